// Inside the crystal room: how its sources build a Symmetry from its parts.
#pragma once

#include "crystal/symmetry.h"
#include "crystal/symmetry_types.h"

namespace tamsel::crystal {

struct SymmetryAccess {
    static Symmetry make(SymmetryParts parts);
};

} // namespace tamsel::crystal
