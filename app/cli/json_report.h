// The JSON report of tamsel-render: the direction, the tables the cycle left, the zone forms
// and every drawing call in order.
#pragma once

#include "app/state/display_list.h"
#include "app/state/projection_state.h"

#include <string>

namespace tamsel {

std::string json_report(const ProjectionState& st, const DisplayList& picture);

} // namespace tamsel
