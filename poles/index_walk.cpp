#include "poles/index_walk.h"

namespace tamsel {} // namespace tamsel
