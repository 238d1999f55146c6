// The JSON report of tamsel-render: the direction, the tables the cycle left, the zone forms
// and every drawing call in order.
#pragma once

#include "state/display_list.h"
#include "state/projection_state.h"

#include <string>
#include <vector>

namespace tamsel {

std::string json_report(const ProjectionState& st, const DisplayList& picture);

/// A point of the projection to read (projection units).
struct ProbePoint {
    double x = 0, y = 0;
};
/// The report with "probes": what each point reads, in order (the pick as the state holds it).
std::string json_report(const ProjectionState& st, const DisplayList& picture,
                        const std::vector<ProbePoint>& probes);

} // namespace tamsel
