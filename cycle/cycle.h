// The compute-and-draw cycle.
#pragma once

#include "geometry/cell.h"
#include "state/projection_state.h"

namespace tamsel {

/// Computes the standard projection and draws it on st.picture: builds the cell, the view
/// matrix and the rotated axes, computes the pole, zone-axis and zone tables (poles/), then
/// clears the picture and draws the tables on it (cycle/drawing.h); a table that ran full is
/// reported on the window's own surface. When the indices give no direction (h = k = l = 0,
/// or not finite) while a projection stands, the indices go back to the centre of the projection
/// in force (drawn_centre) and that projection is drawn. When they give none before any
/// projection, or there is no picture to draw (map_diameter not finite or not above 0, turn_cos
/// or turn_sin not finite), nothing at all is done and the answer is false: the picture and the
/// state stay as they were.
bool calc_stereo(ProjectionState& st);

/// The cell's reciprocal axes (reciprocal_axes) and direct axes (direct_axes) in the view frame
/// of view_matrix, after the in-plane turn turn_cos, turn_sin.
void set_view_axes(ProjectionState& st, const UnitCell& cell);

} // namespace tamsel
