#include "panels/wulff_settings.h"

namespace tamsel {} // namespace tamsel
