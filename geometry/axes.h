// Crystal axes and the view matrix.
//
// Cartesian frame of the crystal: a along +x; b in the xy plane with positive y; c completes
// the right-handed set with positive z. Reciprocal axes carry no 2π factor (a*·a = 1).
#pragma once

#include "state/projection_state.h"

namespace tamsel {

/// Direct axes from at, bt, ct, alphat, betat, gammat into dire_* and s_dire_*.
void set_direct_axes(ProjectionState& st);
/// Reciprocal axes from dire_* into reci_* and s_reci_*.
void set_reciprocal_axes(ProjectionState& st);
/// True when ht, kt, lt with the reciprocal axes xat … zct give a direction: finite and not
/// zero. set_view_matrix refuses exactly what this refuses.
bool has_projection_direction(const ProjectionState& st);
/// The same test on the reciprocal axes that set_direct_axes and set_reciprocal_axes give for
/// the present lattice, i.e. on what calc_stereo will hand to set_view_matrix. Reads only the
/// lattice and ht, kt, lt; a lattice that admits no cell (non-finite axes) gives false.
bool lattice_has_projection_direction(const ProjectionState& st);
/// True when the lattice in at … gammat gives direct and reciprocal axes that can be worked
/// with: every component finite, a right-handed cell of positive volume, and reciprocal axes
/// dual to the direct ones (a*·a = 1, a*·b = 0, …) to within 1e-9. A cell so flat that its
/// axes lose their precision to rounding fails. Reads only the lattice.
bool lattice_gives_sound_axes(const ProjectionState& st);
/// View matrix CS11 … CS33 (and SL1 … SL3) that sends the normal of (ht kt lt) to the negative
/// first axis. Refuses (returns false and leaves every field as it was) when there is no
/// direction.
bool set_view_matrix(ProjectionState& st);

} // namespace tamsel
