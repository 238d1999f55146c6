// The lattice constants panel: the six values a, b, c (lengths, any unit) and α, β, γ
// (degrees), the test that they form a cell this program can draw, and their taking over.
#pragma once

#include "crystal/crystal_file.h"
#include "crystal/families.h"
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
crystal::Cell cubic_cell();
/// A hexagonal cell with the ideal axial ratio of close-packed spheres, c/a = √(8/3) ≈ 1.633:
/// c rounded to 4 decimals (to 5 significant digits when c is below 1), so that its box shows
/// the value in force.
crystal::Cell ideal_hexagonal_cell(double a);
/// The space groups the panel's named cells carry: the holohedries of the two lattices.
inline constexpr const char* kCubicCellGroup = "Pm-3m";
inline constexpr const char* kHexagonalCellGroup = "P6/mmm";

/// Nothing when the six values form a cell this program can draw; otherwise one sentence in
/// Japanese that names the first problem found:
///  - a length not finite, not above 0, or outside 1e-100 … 1e100;
///  - the longest length more than 1e9 times the shortest;
///  - an angle not finite or not strictly between 0° and 180°;
///  - angles that admit no cell: a volume term (unit_volume_squared) not above 0 (each
///    angle must be less than the sum of the other two, and the sum under 360°);
///  - a cell so flat that its axes lose their precision (see lattice_gives_sound_axes).
std::optional<std::string> lattice_problem(const crystal::Cell& cell);

/// The same test, the problem worded in English for the command line.
std::optional<std::string> lattice_problem_english(const crystal::Cell& cell);

/// What the OK of the panel did.
struct LatticeOutcome {
    bool accepted = false;
    bool redrawn = false; ///< a projection stood and was drawn anew with the new lattice
    std::string reason;   ///< why the values were refused (Japanese); empty when accepted
    /// What an accepted change did that the text typed did not say (Japanese), else empty: the
    /// axes an R group was taken on when the text named none or the other setting.
    std::string note;
};

/// Takes a sound cell over into cell and, when a projection stands (projection_stands), runs
/// the cycle. A cell with a problem is refused: nothing changes. The space group in force stays
/// when it fits the new cell (an R group goes over to the cell's axes); a cell it does not fit
/// is refused. The user's entries stay (their indices name the same planes and directions of
/// the new cell); the crystal of a file stays named while its cell and group stay as they were.
LatticeOutcome apply_lattice(ProjectionState& st, const crystal::Cell& cell);

/// Everything the panel sets besides the six values.
struct CrystalChoice {
    /// Empty: the symmetry of the cell's metric. Otherwise a Hermann–Mauguin symbol, a number
    /// 1 … 230 or a Hall symbol.
    std::string space_group;
    int index_bound = 1; ///< 1 … 6
    bool absences = false;
};

/// The choice in force: the space group's symbol (empty when the metric gives the symmetry),
/// the index bound and the absences.
CrystalChoice crystal_choice(const ProjectionState& st);

/// The cell and the choice taken over together, as apply_lattice. A space group that no table
/// knows, one whose lattice the cell does not fit, or an index bound outside 1 … 6 is refused
/// (the reason in Japanese): nothing changes. An R group goes on the cell's axes; when the text
/// did not name that setting ("R-3c" or "R-3c:H" on a rhombohedral cell, "167"), the note says
/// which was taken: "空間群は R -3 c:R（菱面体軸）として使います。".
LatticeOutcome apply_crystal(ProjectionState& st, const crystal::Cell& cell,
                             const CrystalChoice& choice);

/// The crystal of a file takes effect as the panel's OK would (its cell and space group, or the
/// metric's symmetry when the file gave none that fits; the index bound and absences stay),
/// is named (st.crystal_name …), and the projection is drawn at once along the direction in
/// force. A cell that cannot be drawn is refused (the reason in Japanese): nothing changes.
LatticeOutcome open_crystal(ProjectionState& st, const crystal::Crystal& crystal);

/// How a crystal file opens: along the direction in force, or, for a file given when the
/// program starts (nothing drawn yet), on the crystal's standard projection.
enum class OpenedView { InForce, Standard };

/// The standard projection a file given at start opens on: (0 0 1) at the centre (the basal
/// projection (0 0 0 1) of a hexagonal crystal) and the families up to index 2, so that the
/// {1 1 -2 0} poles of a hexagonal crystal stand on the primitive circle.
constexpr int kStandardIndexBound = 2;

/// As open_crystal; with OpenedView::Standard and no projection drawn yet, the centre and the
/// index bound are first set to the standard projection's (kept as they were on refusal).
LatticeOutcome open_crystal(ProjectionState& st, const crystal::Crystal& crystal, OpenedView view);

/// What the 空間群 box of the panel says of the symmetry in force when it is left empty, e.g.
/// "m-3m（立方晶系、格子定数から）".
std::string metric_symmetry_text(const crystal::Cell& cell);

/// The OK of the panel: reads the six box texts with the one number reader, then as
/// apply_lattice. A text that is no finite number is refused and nothing changes.
LatticeOutcome enter_lattice(ProjectionState& st,
                             const std::array<std::string_view, kLatticeBoxes>& texts);
/// The same with the rest of the panel.
LatticeOutcome enter_crystal(ProjectionState& st,
                             const std::array<std::string_view, kLatticeBoxes>& texts,
                             const CrystalChoice& choice);

} // namespace tamsel
