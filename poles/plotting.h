// Plane poles and zone axes: the tables, the marks and the labels.
#pragma once

#include "state/projection_state.h"

namespace tamsel {

/// Rebuilds the plane-pole table from xatt … zctt and draws the low-index poles with labels.
void enum_plane_poles(ProjectionState& st);
/// Rebuilds the zone-axis table and zone_list from z_xatt … z_zctt, marks the low-index axes,
/// then draws the zone circles on the picture.
void enum_zone_axes(ProjectionState& st);
/// Maps (x, y) from projection units to picture twips in place and draws a pole mark (circle
/// of radius 10 twips) there on st.picture; the current position is left at its centre.
void plot_point(ProjectionState& st, double& x, double& y);

/// The message written on the window's own surface when a table is full.
inline constexpr const char* kTableFullMessage = "err : data too many";

} // namespace tamsel
