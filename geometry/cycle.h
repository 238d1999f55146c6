// The compute-and-draw cycle.
#pragma once

#include "state/projection_state.h"

namespace tamsel {

/// Computes and draws the whole standard projection on st.picture: clears it, lays the Wulff
/// net when wulff_shown is 1, rebuilds the axes and the view, enumerates, plots and labels the
/// poles and zone axes, draws the zone circles, the primitive circle and the centre mark.
/// When the indices give no direction (h = k = l = 0, or not finite), or there is no picture
/// to draw (MapD not finite or not above 0, Coss or Sins not finite), nothing at all is done
/// and the answer is false: the picture and the state stay as they were.
bool calc_stereo(ProjectionState& st);

} // namespace tamsel
