// The view matrix: the rotation that brings the normal of (ht kt lt) to the centre.
#pragma once

#include "geometry/cell.h"
#include "state/projection_state.h"

namespace tamsel {

/// True when ht, kt, lt on the cell's reciprocal axes give a direction: finite and not zero.
/// set_view_matrix refuses exactly what this refuses.
bool has_projection_direction(const ProjectionState& st, const UnitCell& cell);
/// The same test on the cell of the lattice in force; a lattice that admits no cell
/// (non-finite axes) gives false.
bool lattice_has_projection_direction(const ProjectionState& st);
/// cell_gives_sound_axes of the cell of these constants.
bool lattice_gives_sound_axes(const LatticeConstants& constants);
/// View matrix CS11 … CS33 (and SL1 … SL3) that sends the normal of (ht kt lt) on the cell's
/// reciprocal axes to the negative first axis. Refuses (returns false and leaves every field as
/// it was) when there is no direction.
bool set_view_matrix(ProjectionState& st, const UnitCell& cell);
/// The same on the cell of the lattice in force.
bool set_view_matrix(ProjectionState& st);

} // namespace tamsel
