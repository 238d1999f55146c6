#include "render/output_mapping.h"

namespace tamsel {} // namespace tamsel
