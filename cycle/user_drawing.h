// Drawing the user's entries (poles/user_figure.h) onto a surface through a mapping: a plane's
// pole a filled mark, a direction an open one, each with its indices written from the mark's
// centre in the font in force; a trace or a cone the part of its circle on the near hemisphere,
// in the entry's colour. Drawing reads the figure and changes nothing.
#pragma once

#include "poles/user_figure.h"
#include "render/output_mapping.h"
#include "state/projection_state.h"

namespace tamsel {

class Surface;

/// Radius of a user's mark (twips), larger than the standard poles' marks.
inline constexpr double kUserMarkRadius = 40;

/// Draws st.user_figure (nothing when there is none or it is empty); the pen is left at colour
/// 0, width 1, as the drawing found it.
void draw_user_entries(const ProjectionState& st, Surface& surface, const Mapping& map);

/// One curve of the figure: on the stereographic projection a circle, a circular arc or a
/// straight chord (a great circle at right angles to the primitive: a diameter), traced as a
/// curve only when its output radius exceeds limit_r; on the equal-area projection a traced
/// curve.
void draw_user_curve(const ProjectionState& st, Surface& surface, const Mapping& map,
                     const UserCurve& curve);
/// The same for any circle on the sphere (view frame): the part on the near hemisphere.
void draw_sphere_circle(const ProjectionState& st, Surface& surface, const Mapping& map,
                        const SphereCircle& circle);

} // namespace tamsel
