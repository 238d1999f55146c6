#include "panels/inputs.h"

namespace tamsel {} // namespace tamsel
