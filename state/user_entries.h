// The user's own entries on the projection: plane poles, directions, their families, the traces
// of planes and cones about an axis. Each is a value in crystal indices; where it lies on the
// picture follows from the cell and the view of every cycle (poles/user_figure.h).
#pragma once

#include <array>
#include <cstddef>

namespace tamsel {

enum class UserKind {
    Plane,     ///< the pole of the plane (h k l)
    Direction, ///< the direction [u v w]
    Trace,     ///< the great circle of the directions at right angles to the axis
    Cone,      ///< the small circle of the directions at cone_angle from the axis
};

/// What the indices of an entry name: a plane (its normal) or a lattice direction.
enum class UserAxis { Plane, Direction };

/// The palette index an entry gets when none is given (明るい赤).
inline constexpr int kUserDefaultColour = 12;

struct UserEntry {
    UserKind kind = UserKind::Plane;
    /// Plane for a pole, Direction for a direction; a trace or a cone about either. The trace of
    /// a plane (h k l) is the zone of directions lying in it; the trace about a direction
    /// [u v w] is the zone of which [u v w] is the axis.
    UserAxis axis = UserAxis::Plane;
    /// Three indices, (h k l) or [u v w] of the cell's own axes (a hexagonal cell's four-index
    /// form converted); finite, not all zero.
    std::array<double, 3> indices{0, 0, 1};
    bool family = false;             ///< every member of its family under the crystal's symmetry
    int colour = kUserDefaultColour; ///< palette index 0 … 15
    bool shown = true;
    double cone_angle = 0; ///< degrees, 0 < θ < 180 (cones only)

    friend bool operator==(const UserEntry&, const UserEntry&) = default;
};

} // namespace tamsel
