#include "poles/projection.h"

namespace tamsel {} // namespace tamsel
