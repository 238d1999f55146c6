// Plane poles and zone axes: the tables of one projection, computed from the rotated axes of the
// cycle (reciprocal_axes and direct_axes) and the cell. Nothing is drawn here.
#pragma once

#include "geometry/cell.h"
#include "state/projection_state.h"

namespace tamsel {

/// All three indices lie in −1 … 1.
bool is_low_index(int i, int j, int k);

/// Rebuilds the plane-pole table: every reduced triple of the walk (length at most walk_bound),
/// then every member of the families of planes shown (poles/families.h) that the walk did not
/// reach, each whose normal lies on the near hemisphere (on_near_hemisphere: the primitive circle
/// included, nothing behind it), with its projection. A member of a family
/// shown is drawn (pole_family); its indices are the member's (the reduced triple times the
/// family's multiple when absences are applied). False when the table ran full (the walk then
/// stopped).
bool enum_plane_poles(ProjectionState& st, const UnitCell& cell);
/// Rebuilds the zone-axis table (the same walk, with the families of directions) and
/// zone_list: row 0 gets the axes drawn (those with zone circles always, the others while
/// there is room); when the table did not run full, rows 1 … 50 get each zone's construction
/// pole and poles (fill_zone_rows).
/// False when the table ran full.
bool enum_zone_axes(ProjectionState& st, const UnitCell& cell);

struct TablesOutcome {
    bool poles_complete = true; ///< the pole table did not run full
    bool axes_complete = true;  ///< the zone-axis table did not run full: zone circles stand
};

/// The tables of the cycle: poles, then zone axes and zones.
TablesOutcome compute_tables(ProjectionState& st, const UnitCell& cell);

/// The message written on the window's own surface when a table is full.
inline constexpr const char* kTableFullMessage = "err : data too many";

} // namespace tamsel
