// An atom of a crystal file's structure: its type, its place in the cell and how much of it is
// there. Plain C++17 (the file that includes gemmi reads and uses it).
#pragma once

#include <array>
#include <string>

namespace tamsel::crystal {

struct AtomSite {
    std::string label;
    /// The element and charge as the file gives them ("Cu", "Na1+", "O2-"), else the label's.
    std::string type;
    std::array<double, 3> fract{}; ///< fractional coordinates on the cell's axes
    /// Occupancy as the file gives it (a site on a special position keeps its chemical
    /// occupancy here; the structure factor divides it among the site's images).
    double occupancy = 1;
    double u_iso = 0; ///< isotropic displacement U (Å²), 0 when the file gives none
};

} // namespace tamsel::crystal
