#include "panels/number_text.h"

namespace tamsel {} // namespace tamsel
