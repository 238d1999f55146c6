// The net of the projection (Wulff or Schmidt), drawn on a surface through a mapping.
#pragma once

#include "render/output_mapping.h"
#include "state/projection_state.h"

namespace tamsel {

class Surface;

/// Draws the whole net of the projection in force, the Wulff net (stereographic) or the Schmidt
/// net (equal area, its lines traced as curves): diameters, meridians, parallels and primitive
/// circle, with the thick and thin pens of the settings (on the page: the widths and colours, solid; on the picture: one
/// pixel wide, the colours and line types), then leaves the pen black, solid, width 1, and
/// marks what the surface holds so far as the picture's ground (Surface::mark_ground).
void draw_wulff_net(const ProjectionState& st, Surface& surface, const Mapping& map);

} // namespace tamsel
