// The unit cell as six numbers, and its metric.
//
// a, b, c are lengths in one unit (ångström in a CIF file); α (between b and c), β (between c and
// a), γ (between a and b) are in degrees. The metric tensor G has G_ij = a_i · a_j for the direct
// axes a_1 = a, a_2 = b, a_3 = c; a direction [u v w] has the squared length [u v w] G [u v w]ᵀ.
#pragma once

#include "crystal/message.h"

#include <array>
#include <optional>

namespace tamsel::crystal {

struct Cell {
    double a = 1, b = 1, c = 1;
    double alpha = 90, beta = 90, gamma = 90;
    bool operator==(const Cell&) const = default;
};

using Metric = std::array<std::array<double, 3>, 3>;

/// Nothing when the six numbers are a real cell: lengths finite and within 1e-100 … 1e100, the
/// longest at most 1e9 times the shortest, angles finite and strictly between 0° and 180°, and a
/// positive volume (1 − cos²α − cos²β − cos²γ + 2 cos α cos β cos γ > 1e-12). Otherwise the first
/// problem found.
std::optional<Message> cell_problem(const Cell& cell);

/// The metric tensor of a real cell with its lengths divided by the longest one (so that every
/// entry lies within −1 … 1 whatever the unit): the metric's symmetry is that of the cell.
Metric scaled_metric(const Cell& cell);

} // namespace tamsel::crystal
