// The lattice constants panel: the six values a, b, c (lengths, any unit) and α, β, γ
// (degrees), the test that they form a cell this program can draw, and their taking over.
#pragma once

#include "geometry/cell.h"
#include "state/projection_state.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

/// The six boxes of the panel, in the order of the fields above.
enum class LatticeBox { A, B, C, Alpha, Beta, Gamma };
inline constexpr std::size_t kLatticeBoxes = 6;

/// The name of a box as the panel labels it: "a", "b", "c", "α", "β", "γ".
const char* lattice_box_name(LatticeBox box);

/// The start-up cell: a = b = c = 1, α = β = γ = 90°.
LatticeConstants cubic_cell();
/// A hexagonal cell with the ideal axial ratio of close-packed spheres, c/a = √(8/3) ≈ 1.633:
/// c rounded to 4 decimals (to 5 significant digits when c is below 1), so that its box shows
/// the value in force.
LatticeConstants ideal_hexagonal_cell(double a);

/// Nothing when the six values form a cell this program can draw; otherwise one sentence in
/// Japanese that names the first problem found:
///  - a length not finite, not above 0, or outside 1e-100 … 1e100;
///  - the longest length more than 1e9 times the shortest;
///  - an angle not finite or not strictly between 0° and 180°;
///  - angles that admit no cell: a volume term (unit_volume_squared) not above 0 (each
///    angle must be less than the sum of the other two, and the sum under 360°);
///  - a cell so flat that its axes lose their precision (see lattice_gives_sound_axes).
std::optional<std::string> lattice_problem(const LatticeConstants& cell);

/// The same test, the problem worded in English for the command line.
std::optional<std::string> lattice_problem_english(const LatticeConstants& cell);

/// What the OK of the panel did.
struct LatticeOutcome {
    bool accepted = false;
    bool redrawn = false; ///< a projection stood and was drawn anew with the new lattice
    std::string reason;   ///< why the values were refused (Japanese); empty when accepted
};

/// Takes a sound cell over into at … gammat and, when a projection stands (fincalc = 1), runs
/// the cycle. A cell with a problem is refused: nothing changes.
LatticeOutcome apply_lattice(ProjectionState& st, const LatticeConstants& cell);

/// The OK of the panel: reads the six box texts with the one number reader, then as
/// apply_lattice. A text that is no finite number is refused and nothing changes.
LatticeOutcome enter_lattice(ProjectionState& st,
                             const std::array<std::string_view, kLatticeBoxes>& texts);

} // namespace tamsel
