#include "panels/printing.h"

namespace tamsel {} // namespace tamsel
