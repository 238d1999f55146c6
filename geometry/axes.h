// The view matrix: the rotation that brings the normal of (ht kt lt) to the centre.
#pragma once

#include "geometry/cell.h"
#include "state/projection_state.h"

#include <array>
#include <optional>

namespace tamsel {

/// True when ht, kt, lt on the cell's reciprocal axes give a direction: finite and not zero.
/// set_view_matrix refuses exactly what this refuses.
bool has_projection_direction(const ProjectionState& st, const UnitCell& cell);
/// The same test on the cell of the lattice in force; a lattice that admits no cell
/// (non-finite axes) gives false.
bool lattice_has_projection_direction(const ProjectionState& st);
/// cell_gives_sound_axes of the cell of these constants.
bool lattice_gives_sound_axes(const LatticeConstants& constants);
/// A view matrix, rows first: row 1 is SL, the unit vector opposite to the plane normal; rows 2
/// and 3 complete a right-handed orthonormal basis (row 2 in the xy plane).
using ViewMatrix = std::array<Vec3, 3>;
/// The view matrix of (h k l) on the cell's reciprocal axes, or nothing when they give no
/// direction. set_view_matrix stores exactly this.
std::optional<ViewMatrix> view_matrix(double h, double k, double l, const UnitCell& cell);
/// View matrix CS11 … CS33 (and SL1 … SL3) that sends the normal of (ht kt lt) on the cell's
/// reciprocal axes to the negative first axis. Refuses (returns false and leaves every field as
/// it was) when there is no direction.
bool set_view_matrix(ProjectionState& st, const UnitCell& cell);
/// The same on the cell of the lattice in force.
bool set_view_matrix(ProjectionState& st);

} // namespace tamsel
