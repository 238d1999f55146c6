// The crystal's cell with its axes: the six constants (crystal::Cell, the one cell type), and the
// direct and reciprocal axes and the metric made from them once, by make_unit_cell.
//
// Conventions: lengths in any one unit; angles in degrees (α between b and c, β between c and a,
// γ between a and b). Cartesian frame of the crystal: a along +x; b in the xy plane with
// positive y; c completes the right-handed set with positive z (International Tables for
// Crystallography, vol. B, 1.1.3). Reciprocal axes carry no 2π factor (a*·a = 1).
#pragma once

#include "crystal/cell.h"
#include "geometry/primitives.h"

#include <array>

namespace tamsel {

struct UnitCell {
    crystal::Cell constants;
    CellAxes direct{};     ///< a, b, c
    CellAxes reciprocal{}; ///< a*, b*, c*
    /// G[i][j] = direct[i] · direct[j]: a², ab cos γ, … .
    std::array<Vec3, 3> metric{};
    /// V / (abc) = √(1 − cos²α − cos²β − cos²γ + 2 cos α cos β cos γ): the volume of the cell
    /// with unit edges; 0 or NaN when the angles admit no cell.
    double unit_volume = 0;
};

/// (V / abc)², the volume term of the angles, in the form that keeps its digits: the plain
/// 1 − cos²α − cos²β − cos²γ + 2 cos α cos β cos γ, exact on right angles, while it is not
/// small; below 1/2 the product 4 sin s sin(s−α) sin(s−β) sin(s−γ), s = (α+β+γ)/2, which
/// keeps its relative precision on the flattest cells, where the plain sum cancels.
double unit_volume_squared(double alpha, double beta, double gamma);

/// Direct axes of the constants. Components that vanish in exact arithmetic (cos 90°) are
/// snapped to exact zeros, on the component divided by its axis length, so that a cell keeps
/// its shape in any unit.
CellAxes set_direct_axes(const crystal::Cell& constants);
/// Reciprocal axes of the direct axes: a* = (b × c)/V, b* = (c × a)/V, c* = (a × b)/V with
/// V = a · (b × c).
CellAxes set_reciprocal_axes(const CellAxes& direct);

/// The cell: every derived value made here, once.
UnitCell make_unit_cell(const crystal::Cell& constants);

/// True when the cell's axes can be worked with: every component finite, a right-handed cell
/// of positive volume, and reciprocal axes dual to the direct ones (a*·a = 1, a*·b = 0, …) to
/// within 1e-9. A cell so flat that its axes lose their precision to rounding fails.
bool cell_gives_sound_axes(const UnitCell& cell);

} // namespace tamsel
