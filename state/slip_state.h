// Slip systems in the record: which sets and typed systems are asked for, the loading
// direction, the surface whose slip traces are read, and how many of the highest Schmid factors
// are drawn. The table itself is worked out from these on the view in force
// (poles/slip_systems.h), never kept.
#pragma once

#include "crystal/symmetry_types.h"

#include <array>
#include <vector>

namespace tamsel {

/// The named sets of slip systems.
enum class SlipSet {
    Fcc,           ///< {1 1 1}<1 1 0>, 12 systems
    Bcc,           ///< {1 1 0}<1 1 1>, 12
    Bcc112,        ///< {1 1 2}<1 1 1>, 12
    HcpBasal,      ///< {0 0 0 1}<1 1 -2 0>, 3
    HcpPrismatic,  ///< {1 0 -1 0}<1 1 -2 0>, 3
    HcpPyramidalA, ///< {1 0 -1 1}<1 1 -2 0>, 6
    HcpPyramidalCA ///< {1 1 -2 2}<1 1 -2 -3>, 6
};

/// One slip system: a plane (h k l) and a direction [u v w] lying in it (h·u + k·v + l·w = 0),
/// each in the cell's own three indices.
struct SlipSystem {
    crystal::Miller plane{};
    crystal::Miller direction{};
    friend bool operator==(const SlipSystem&, const SlipSystem&) = default;
};

/// Where the load comes from: the direction at the centre of the projection (it follows the
/// view), or a crystal direction (typed, or the direction of a pick when it was taken: it
/// turns with the crystal).
enum class SlipLoad { Centre, Direction };

/// The surface whose slip traces are read: the projection's plane (the screen), or a typed
/// plane of the crystal.
enum class SlipSurface { Projection, Plane };

/// The default number of the highest Schmid factors (distinct values) whose systems are drawn.
inline constexpr int kSlipRanksDrawn = 3;
/// The most ranks that may be drawn (each has its own colour).
inline constexpr int kMostSlipRanks = 3;

struct SlipState {
    bool shown = false; ///< the table worked out and its highest systems drawn
    std::vector<SlipSet> sets;
    std::vector<SlipSystem> typed; ///< in the order typed, after the sets' systems
    /// The named sets are generated under the crystal's own symmetry (its Laue class) instead
    /// of the set's (m-3m for the cubic sets, 6/mmm for the hexagonal ones).
    bool crystal_symmetry = false;
    SlipLoad load = SlipLoad::Centre;
    std::array<double, 3> load_direction{0, 0, 1}; ///< [u v w] of the cell's axes
    SlipSurface surface = SlipSurface::Projection;
    std::array<double, 3> surface_plane{0, 0, 1}; ///< (h k l) of the cell's axes
    int ranks = kSlipRanksDrawn;                  ///< 1 … kMostSlipRanks
};

} // namespace tamsel
