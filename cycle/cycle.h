// The compute-and-draw cycle.
#pragma once

#include "geometry/cell.h"
#include "state/projection_state.h"

namespace tamsel {

/// Computes the standard projection and draws it on st.picture: builds the cell, the view
/// matrix and the rotated axes, computes the pole, zone-axis and zone tables (poles/), then
/// clears the picture and draws the tables on it (cycle/drawing.h); a table that ran full is
/// reported on the window's own surface. When the indices give no direction (h = k = l = 0,
/// or not finite), or there is no picture to draw (MapD not finite or not above 0, Coss or
/// Sins not finite), nothing at all is done and the answer is false: the picture and the
/// state stay as they were.
bool calc_stereo(ProjectionState& st);

/// The cell's reciprocal axes (xatt … zctt) and direct axes (z_xatt … z_zctt) in the view frame
/// of CS11 … CS33, after the in-plane turn Coss, Sins.
void set_view_axes(ProjectionState& st, const UnitCell& cell);

} // namespace tamsel
