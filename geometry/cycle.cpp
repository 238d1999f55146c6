#include "geometry/cycle.h"

namespace tamsel {} // namespace tamsel
