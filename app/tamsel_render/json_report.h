// The JSON report of tamsel-render: the direction, the tables the cycle left, the zone forms
// and every drawing call in order.
#pragma once

#include "state/display_list.h"
#include "state/projection_state.h"

#include <string>

namespace tamsel {

std::string json_report(const ProjectionState& st, const DisplayList& picture);

} // namespace tamsel
