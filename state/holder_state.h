// The microscope's holder in the record: whether it is drawn, its settings, where it stands and
// what the user asked of it.
#pragma once

#include "state/holder_settings.h"

#include <array>
#include <optional>
#include <vector>

namespace tamsel {

/// The orientation at zero tilt is not kept: it is the view in force turned back by the present
/// tilts, so that the view and the tilts never disagree.
struct HolderState {
    bool shown = false; ///< the reachable region drawn and the holder reported
    HolderSettings settings;
    HolderTilts tilts; ///< the present tilts
    /// The spacing (degrees) of the holder's own net drawn over the projection; 0: none.
    double net_step = 0;
    /// Zone axes [u v w] whose tilts are asked for, in order.
    std::vector<std::array<double, 3>> targets;
    /// The way asked for: from [u1 v1 w1] to [u2 v2 w2].
    std::optional<std::array<std::array<double, 3>, 2>> path;
};

} // namespace tamsel
