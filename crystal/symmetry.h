// The crystal's symmetry: a space group (from gemmi's tables, by Hermann–Mauguin symbol, Hall
// symbol, number or a list of operations) or, when none is given, the holohedry of the cell's
// metric.
//
// Conventions. An operation acts on fractional coordinates as x' = R x + t, R an integer matrix
// in the basis of the cell's direct axes. A direction [u v w] (a direct-lattice vector, a column)
// goes to R [u v w]; a plane (h k l) (a reciprocal-lattice vector, a row) goes to (h k l) R, which
// is gemmi's Op::apply_to_hkl. Both sets of images run over the same group, so rotations() gives
// each kind its own matrices M, used alike as v' = M v: R for directions, Rᵀ for planes.
#pragma once

#include "crystal/cell.h"
#include "crystal/message.h"
#include "crystal/symmetry_types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tamsel::crystal {

enum class IndexKind { Planes, Directions };

/// How far a rotation may change the cell's metric and still count as keeping it, relative to
/// the metric's entries (G'_ij − G_ij against the tolerance times √(G_ii G_jj)): a length may
/// differ by about half the tolerance (relative), a cosine by the tolerance.
/// A space group fits a cell within 1e-3 (lengths to 0.05 %, angles to about 0.06°: the rounding
/// of a measured cell); the metric's own holohedry is found within 1e-4 (what the six numbers
/// say, so that a cell typed with c/a = 1.001 stays tetragonal).
inline constexpr double kFitTolerance = 1e-3;
inline constexpr double kHolohedryTolerance = 1e-4;

class Symmetry {
  public:
    /// P 1: the identity alone.
    Symmetry();

    /// True for a space group (operations with their translations and centring), false for the
    /// holohedry of a metric (rotations only: no absences).
    bool has_space_group() const { return !from_metric_; }
    /// The International Tables number 1 … 230, or 0: the metric's holohedry, or operations
    /// that match no tabulated setting.
    int number() const { return number_; }
    /// gemmi's Hermann–Mauguin symbol with its setting ("P 63/m m c", "R -3 c:H", "F d -3 m:1");
    /// empty when number() is 0.
    const std::string& hm() const { return hm_; }
    /// The point group's Hermann–Mauguin symbol ("6/mmm", "m-3m", "2/m", "-1").
    const std::string& point_group() const { return point_group_; }
    /// The Laue class: the point group with the inversion added ("6/mmm", "m-3m", "-3").
    const std::string& laue_class() const { return laue_class_; }
    /// The crystal system of a space group ("cubic", "hexagonal", "trigonal", …) or the lattice
    /// system of a metric ("cubic", "hexagonal", "rhombohedral", "tetragonal", "orthorhombic",
    /// "monoclinic", "triclinic").
    const std::string& system() const { return system_; }

    /// The point group's rotations for index triples of the kind (v' = M v), identity first,
    /// each once.
    const std::vector<IntMatrix>& rotations(IndexKind kind) const;
    /// The Laue class's rotations (the point group's and their negatives), identity first.
    const std::vector<IntMatrix>& laue_rotations(IndexKind kind) const;

    /// The space group's operations (one per rotation, identity first) and its centring
    /// translations (zero first), in units of 1/24; for a metric, the rotations with zero
    /// translations and no centring.
    const std::vector<SymOp>& operations() const { return ops_; }
    const std::vector<std::array<int, 3>>& centring() const { return centring_; }

    /// What a user reads: "P 63/m m c (194)", or "6/mmm (hexagonal, from the cell's metric)".
    Message description() const;

    bool operator==(const Symmetry&) const = default;

  private:
    friend struct SymmetryAccess;
    struct Unset {};
    explicit Symmetry(Unset) {}
    int number_ = 1;
    std::string hm_ = "P 1";
    std::string point_group_ = "1";
    std::string laue_class_ = "-1";
    std::string system_ = "triclinic";
    bool from_metric_ = false;
    std::vector<SymOp> ops_;
    std::vector<std::array<int, 3>> centring_;
    std::vector<IntMatrix> direct_, reciprocal_, direct_laue_, reciprocal_laue_;
};

/// M v.
Miller apply(const IntMatrix& m, const Miller& v);

/// True when every rotation of the symmetry keeps the cell's metric within kFitTolerance: a
/// hexagonal group on a cell with γ = 90°, or a tetragonal one whose four-fold axis is not the
/// cell's unique axis, does not fit. The cell must be real (cell_problem gives nothing).
bool lattice_fits(const Symmetry& symmetry, const Cell& cell);

/// The symmetry itself when its lattice fits the cell; an R group given on the other axes (its
/// hexagonal setting on a rhombohedral cell, or the reverse) as the same group on the cell's
/// axes; otherwise nothing.
std::optional<Symmetry> fitted_to_cell(const Symmetry& symmetry, const Cell& cell);

/// The holohedry of a real cell's metric (within kHolohedryTolerance), in the cell's own
/// setting: m-3m, 6/mmm, -3m, 4/mmm, mmm, 2/m or -1, about whichever axes the metric says (a
/// monoclinic cell's two-fold lies along b when β is the odd angle, along c when γ is).
Symmetry metric_symmetry(const Cell& cell);

/// A Hermann–Mauguin symbol in the form gemmi's table knows: the old cubic forms without the bar
/// ("F m 3 m" → "F m -3 m", "Pn3m" → "Pn-3m"), full symbols ("P 2/m 2/m 2/m" → "P m m m"),
/// subscripts ("P6_3/mmc", "P6₃/mmc" → "P63/mmc"), a bar written over a digit, the Unicode
/// minus, and trailing setting words: "H", "R", "{rhombohedral axes}", "(hexagonal axes)" →
/// ":H"/":R"; "S" (the standard origin) dropped; "Z", "origin choice 2" → ":2".
std::string normalise_hm(std::string_view symbol);

/// The tabulated groups behind a symbol or number (no check against a cell):
///  - by Hermann–Mauguin symbol, normalised as above; an R group without its setting goes on
///    the axes that α and γ say (rhombohedral when γ < 1.125 α, as gemmi does);
///  - by Hall symbol ("-P 6c 2c");
///  - by number 1 … 230 (the standard setting; R groups as above);
///  - by operations ("x,y,z", "-y,x-y,z+1/2", …): the group they generate with their centring,
///    kept as given when it matches no tabulated setting (number 0).
/// Nothing when the text is unknown or the operations form no crystallographic group.
std::optional<Symmetry> symmetry_from_hm(std::string_view symbol, double alpha, double gamma);
std::optional<Symmetry> symmetry_from_hall(std::string_view hall);
std::optional<Symmetry> symmetry_from_number(int number, double alpha, double gamma);
std::optional<Symmetry> symmetry_from_operations(const std::vector<std::string>& operations);

/// What the user gives for a cell: empty text (the metric's holohedry), a number 1 … 230, a
/// Hermann–Mauguin symbol or a Hall symbol (tried in that order). A text no table knows, or a
/// group whose lattice does not fit the cell, gives the reason instead. The cell must be real.
std::variant<Symmetry, Message> symmetry_for_cell(std::string_view text, const Cell& cell);

} // namespace tamsel::crystal
