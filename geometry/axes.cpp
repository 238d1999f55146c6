#include "geometry/axes.h"

namespace tamsel {} // namespace tamsel
