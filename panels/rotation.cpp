#include "panels/rotation.h"

namespace tamsel {} // namespace tamsel
