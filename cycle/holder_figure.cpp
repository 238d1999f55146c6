#include "cycle/holder_figure.h"

#include "cycle/view.h"
#include "geometry/cell.h"
#include "geometry/projection.h"
#include "render/traced_curve.h"
#include "state/surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsel {

namespace {

constexpr double kPi = std::numbers::pi;

/// The longest piece (radians) handed to the tracer at once, so that its first halving never
/// meets a chord that happens to pass through the curve's middle.
constexpr double kLongestPiece = kPi / 8;

/// Pen widths in twips, turned into the target's pen units.
constexpr double kEdgeWidthTwips = 30; // 2 pixels on the picture
constexpr double kTwipsPerPrinterDot = 1440.0 / 1200;

int pen_units(const Mapping& map, double twips) {
    const double per_unit = map.target == OutputTarget::Page ? kTwipsPerPrinterDot : kTwipsPerPixel;
    return std::max(1, static_cast<int>(std::lround(twips / per_unit)));
}

/// The screen point u (x right, y up, Z toward the viewer) in the view frame of the projection,
/// kept on the near hemisphere (a part's ends lie on the primitive circle).
std::array<double, 3> view_frame(const Vec3& u) {
    return {std::min(-u[2], 0.0), u[1], u[0]};
}

void draw_arc(Surface& surface, const Mapping& map, const SphereArc& arc, ProjectionKind kind) {
    for (const auto& [from, to] : near_parts(arc)) {
        const int pieces = std::max(1, static_cast<int>(std::ceil((to - from) / kLongestPiece)));
        for (int k = 0; k < pieces; ++k) {
            const double a = from + (to - from) * k / pieces;
            const double b = k + 1 == pieces ? to : from + (to - from) * (k + 1) / pieces;
            draw_traced_curve(
                surface, map,
                [&](double t) { return project_unit(view_frame(arc_point(arc, t)), kind); }, a, b);
        }
    }
}

} // namespace

std::optional<Matrix3> holder_zero(const ProjectionState& st) {
    const UnitCell cell = make_unit_cell(st.cell);
    const auto g = view_orientation(st, cell);
    if (!g)
        return std::nullopt;
    return zero_tilt_orientation(*g, st.holder.settings, st.holder.tilts);
}

std::optional<TiltPath> holder_path(const ProjectionState& st) {
    if (!st.holder.path)
        return std::nullopt;
    const auto zero = holder_zero(st);
    if (!zero)
        return std::nullopt;
    const UnitCell cell = make_unit_cell(st.cell);
    return tilt_path(*zero, cell, st.holder.settings, (*st.holder.path)[0], (*st.holder.path)[1],
                     st.index_bound);
}

HolderFigure holder_figure(const ProjectionState& st) {
    HolderFigure figure;
    if (!st.holder.shown)
        return figure;
    const HolderState& h = st.holder;
    figure.boundary = reachable_boundary(h.settings, h.tilts);
    if (h.net_step > 0)
        figure.net = holder_net(h.settings, h.tilts, h.net_step);
    if (const auto path = holder_path(st))
        figure.path = path_arc(*path, h.settings, h.tilts);
    return figure;
}

std::vector<std::pair<double, double>> near_parts(const SphereArc& arc) {
    // Z(t) = A + B·cos(t − t*): near where cos(t − t*) ≥ −A/B.
    const double a = arc.cos_angle * arc.axis[2];
    const double b = arc.sin_angle * std::hypot(arc.e1[2], arc.e2[2]);
    std::vector<std::pair<double, double>> parts;
    if (!(arc.t1 > arc.t0) || !std::isfinite(a) || !std::isfinite(b))
        return parts;
    if (a >= b) {
        parts.emplace_back(arc.t0, arc.t1);
        return parts;
    }
    if (a <= -b)
        return parts;
    const double centre = std::atan2(arc.e2[2], arc.e1[2]);
    const double half = std::acos(std::clamp(-a / b, -1.0, 1.0));
    // The near intervals centre + 2πk ± half that meet t0 … t1, in order.
    const int first = static_cast<int>(std::floor((arc.t0 - centre - half) / (2 * kPi)));
    for (int k = first; centre + 2 * kPi * k - half < arc.t1; ++k) {
        const double from = std::max(arc.t0, centre + 2 * kPi * k - half);
        const double to = std::min(arc.t1, centre + 2 * kPi * k + half);
        if (to > from)
            parts.emplace_back(from, to);
    }
    return parts;
}

void draw_holder_figure(const ProjectionState& st, Surface& surface, const Mapping& map) {
    if (!st.holder.shown)
        return;
    const HolderFigure figure = holder_figure(st);
    surface.set_pen_style(0);
    if (!figure.net.empty()) {
        surface.set_pen_color(kHolderNetColour);
        surface.set_pen_width(1);
        for (const SphereArc& arc : figure.net)
            draw_arc(surface, map, arc, st.projection);
    }
    surface.set_pen_width(pen_units(map, kEdgeWidthTwips));
    surface.set_pen_color(kHolderEdgeColour);
    for (const SphereArc& arc : figure.boundary)
        draw_arc(surface, map, arc, st.projection);
    if (figure.path) {
        surface.set_pen_color(kHolderPathColour);
        draw_arc(surface, map, *figure.path, st.projection);
    }
    surface.set_pen_color(0);
    surface.set_pen_width(1);
}

} // namespace tamsel
