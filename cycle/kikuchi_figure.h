// Kikuchi bands on the projection: each reflecting plane (h k l) gives a band whose edges are the
// cones at 90° − θ_B and 90° + θ_B about the plane's normal, θ_B = asin(λ / 2d), drawn as the
// user's cones are (a circle, an arc or a traced curve on the near hemisphere), the band shaded
// lightly between them and labelled (h k l).
#pragma once

#include "crystal/electron_diffraction.h"
#include "cycle/drawing.h"
#include "geometry/small_circle.h"
#include "render/output_mapping.h"
#include "state/projection_state.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tamsel {

class Surface;

/// The bands' pens (palette indices): the edges in blue, those of a band whose |F| is under half
/// the strongest in grey, the shade in the palette's light grey.
inline constexpr int kKikuchiEdgeColour = 1;     // 青
inline constexpr int kKikuchiWeakEdgeColour = 8; // 灰色
inline constexpr int kKikuchiShadeColour = 7;    // 白 (192, 192, 192)

/// The reflections of the bands for one crystal and one set of limits (the voltage changes only
/// their angles): kept in the record and made again when one of these changes.
struct KikuchiReflections {
    crystal::Cell cell;
    std::optional<crystal::Symmetry> space_group;
    std::vector<crystal::AtomSite> atoms;
    crystal::ReflectionLimits limits;
    /// The reflections, or why there are none.
    std::variant<crystal::ReflectionList, crystal::Message> list;
};

/// The reflections for the crystal and limits in force: st.kikuchi_reflections when it was made
/// from them, else made now.
std::shared_ptr<const KikuchiReflections> kikuchi_reflections_for(const ProjectionState& st);
/// The same for other limits (the index bound as given) on the crystal in force.
std::shared_ptr<const KikuchiReflections>
kikuchi_reflections_for(const ProjectionState& st, const crystal::ReflectionLimits& limits);
/// Makes st.kikuchi_reflections fit the crystal and limits in force (nothing while the bands
/// are not shown).
void update_kikuchi_reflections(ProjectionState& st);

struct KikuchiBand {
    crystal::Reflection reflection;
    double bragg_degrees = 0; ///< θ_B
    Direction3 normal{};      ///< the plane's unit normal, view frame of the last cycle
    /// The edges: the cones at 90° − θ_B (toward the normal) and at 90° + θ_B.
    SphereCircle near_edge, far_edge;
};

/// The bands of the reflections in force at the voltage in force, in the view of the last cycle
/// (st.reciprocal_axes), in the order of the reflections; a reflection with λ > 2d gives none.
/// Empty when the bands are not shown or the reflections were refused.
std::vector<KikuchiBand> kikuchi_bands(const ProjectionState& st);

/// The points of a circle's part on the near hemisphere (projection units, x right, y up),
/// `steps` + 1 of them evenly along it from one rim to the other; none when it lies on the far
/// hemisphere.
std::vector<PlaneXY> shown_points(const SphereCircle& circle, ProjectionKind kind, int steps);

/// The label of a band: "(1 1 1)", "(1 0 -1 1)" on a hexagonal cell; with bars over negative
/// indices when st.overbar is set.
std::string band_label(const ProjectionState& st, const crystal::Miller& hkl);

/// Draws the bands of st.kikuchi (nothing when not shown): each band's shade when asked for,
/// then its two edges (in grey for |F| under half the strongest). Drawn before the poles, so
/// that the shade covers no mark. The pen is left at colour 0, width 1.
void draw_kikuchi_bands(const ProjectionState& st, Surface& surface, const Mapping& map);

/// The bands' labels (h k l) when asked for, in `font_name` at `points`, each three quarters of
/// the way along its band's middle toward the rim, placed in `labels`, the space the poles'
/// labels left (draw_labelled_poles, cycle/drawing.h), lower orders first. The pen is left at
/// colour 0.
void draw_kikuchi_labels(const ProjectionState& st, Surface& surface, const Mapping& map,
                         std::string_view font_name, double points, LabelSpace& labels);

} // namespace tamsel
