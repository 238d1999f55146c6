// Inside the crystal room: how its sources build a Symmetry from its parts.
#pragma once

#include "crystal/symmetry.h"

namespace tamsel::crystal {

struct SymmetryParts {
    int number = 0;
    std::string hm, point_group, laue_class, system;
    bool from_metric = false;
    /// One operation per rotation, identity first; centring translations, zero first.
    std::vector<SymOp> ops;
    std::vector<std::array<int, 3>> centring;
};

struct SymmetryAccess {
    /// The parts must form a group (as gemmi's tables and the metric's search give).
    static Symmetry make(SymmetryParts parts);
};

} // namespace tamsel::crystal
