// The microscope's holder on the projection: the edge of what it reaches, its own net of
// constant α and β (or θ) and the way asked for between two zone axes, as arcs on the sphere in
// the view in force, then drawn onto a surface through a mapping (the near hemisphere only).
#pragma once

#include "geometry/holder.h"
#include "render/output_mapping.h"
#include "state/projection_state.h"

#include <optional>
#include <vector>

namespace tamsel {

class Surface;

/// The holder's pens: its net in grey, the edge of what it reaches in green, the way in
/// light magenta (palette indices).
inline constexpr int kHolderNetColour = 8;   // 灰色
inline constexpr int kHolderEdgeColour = 2;  // 緑
inline constexpr int kHolderPathColour = 13; // 明るいマゼンタ

/// The orientation at zero tilt: the view in force turned back by the present tilts. Nothing
/// when the view gives no orientation on the lattice in force.
std::optional<Matrix3> holder_zero(const ProjectionState& st);

/// The way of st.holder.path on the lattice in force, within the index bound; nothing when none
/// is asked for or its ends give no single great circle.
std::optional<TiltPath> holder_path(const ProjectionState& st);

/// What is drawn of the holder, screen frame of the view in force.
struct HolderFigure {
    std::vector<SphereArc> boundary; ///< the edge of the reachable region
    std::vector<SphereArc> net;      ///< the holder's net (empty unless asked for)
    std::optional<SphereArc> path;   ///< the way asked for
};
/// The figure of st.holder; empty when the holder is not shown.
HolderFigure holder_figure(const ProjectionState& st);

/// The parts of t0 … t1 (radians) where the arc lies on the near hemisphere (screen Z ≥ 0), in
/// order.
std::vector<std::pair<double, double>> near_parts(const SphereArc& arc);

/// Draws the figure of st.holder (nothing when it is not shown): the net in grey, the reachable
/// region's edge in green, the way in light magenta, each traced as fine as the target
/// needs. The pen is left at colour 0, width 1, style 0.
void draw_holder_figure(const ProjectionState& st, Surface& surface, const Mapping& map);

} // namespace tamsel
