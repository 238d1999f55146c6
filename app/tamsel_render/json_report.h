// The JSON report of tamsel-render: the direction, the tables the cycle left, the zone forms
// and every drawing call in order.
#pragma once

#include "state/display_list.h"
#include "state/projection_state.h"

#include <string>
#include <vector>

namespace tamsel {

/// The "schema" of the report: raised when a key changes its meaning or goes; a new key keeps it.
inline constexpr int kJsonSchema = 1;

std::string json_report(const ProjectionState& st, const DisplayList& picture);

/// A point of the projection to read (projection units).
struct ProbePoint {
    double x = 0, y = 0;
};
/// The report with "probes": what each point reads, in order (the pick as the state holds it).
/// Every string in it is valid UTF-8: a byte of a name or a text that is not (a CIF written in
/// Latin-1, a file name in another encoding) is written as U+FFFD, and their number is put in
/// `replaced_bytes` when given.
std::string json_report(const ProjectionState& st, const DisplayList& picture,
                        const std::vector<ProbePoint>& probes,
                        std::size_t* replaced_bytes = nullptr);

} // namespace tamsel
