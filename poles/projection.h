// Stereographic projection of a direction given in the view frame.
#pragma once

#include "state/projection_state.h"

namespace tamsel {

/// True when |rec| ≥ 0.00001 and the unit direction u has u_x < 0.01; then prj_x = 0,
/// prj_y = 100·u_y/(1 − u_x), prj_z = 100·u_z/(1 − u_x). False otherwise, and then prj_* keep
/// their values. A non-finite input is refused the same way; a finite vector whose squares
/// overflow is scaled down first, since only its direction counts.
bool calc_projected_r_point(ProjectionState& st, double rec_x, double rec_y, double rec_z);

} // namespace tamsel
