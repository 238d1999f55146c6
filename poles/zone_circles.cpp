#include "poles/zone_circles.h"

namespace tamsel {} // namespace tamsel
