#include "render/wulff_net.h"

namespace tamsel {} // namespace tamsel
