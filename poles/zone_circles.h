// Zone circles of the low-index zone axes (|u| + |v| + |w| ≤ 2).
#pragma once

#include "state/projection_state.h"

namespace tamsel {

/// How one zone_list column is drawn.
enum class ZoneForm {
    Skipped,  ///< |u| + |v| + |w| > 2: no zone circle
    Centre,   ///< axis at the centre: the zone circle is the primitive circle
    Diameter, ///< axis on the primitive circle: a straight diameter
    Arc,      ///< one circular arc from A through the construction pole to B
    Chain,    ///< straight segments from A through the zone's poles to B
};

/// Text used for a form in reports ("skipped", "centre", "diameter", "arc", "chain").
const char* zone_form_name(ZoneForm form);

/// The geometry of one zone_list column, in projection units, as draw_zone_circles draws it
/// under the present out_mode (arc and chain differ by the output radius against limit_r).
struct ZoneGeometry {
    ZoneForm form = ZoneForm::Skipped;
    double centre_x = 0, centre_y = 0; ///< circle centre (Arc and Chain)
    double radius = 0;                 ///< circle radius (Arc and Chain)
};

/// Reads the tables only; changes nothing.
ZoneGeometry zone_geometry(const ProjectionState& st, int column);

/// Draws the zone circles on the surface that out_mode names; rewrites zone_list rows 1 … 50
/// of the processed columns.
void draw_zone_circles(ProjectionState& st);

} // namespace tamsel
