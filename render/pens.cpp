#include "render/pens.h"

namespace tamsel {} // namespace tamsel
