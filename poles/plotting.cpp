#include "poles/plotting.h"

namespace tamsel {} // namespace tamsel
