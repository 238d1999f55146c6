// The Wulff net, drawn on the surface that out_mode names.
#pragma once

#include "state/projection_state.h"

namespace tamsel {

/// Draws the whole net (diameters, meridians, parallels, primitive circle) with the thick and
/// thin pens of the settings, then leaves the pen black, solid, width 1, and marks what the
/// surface holds so far as the picture's ground (Surface::mark_ground).
void draw_wulff_net(ProjectionState& st);

} // namespace tamsel
