#include "geometry/primitives.h"

namespace tamsel {} // namespace tamsel
