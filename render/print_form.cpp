#include "render/print_form.h"

namespace tamsel {} // namespace tamsel
