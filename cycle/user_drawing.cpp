#include "cycle/user_drawing.h"

#include "geometry/circles.h"
#include "poles/crystal_labels.h"
#include "render/traced_curve.h"
#include "state/surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsel {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kTwipsPerPoint = 20;
/// A line of text is about this many times its size in points.
constexpr double kLineSpacing = 1.2;
/// Twips per unit of pen width: a pixel on the picture, a printer dot (1200 per inch) on paper.
constexpr double kTwipsPerPrinterDot = 1440.0 / 1200;

double twips_per_pen_unit(const Mapping& map) {
    return map.target == OutputTarget::Page ? kTwipsPerPrinterDot : kTwipsPerPixel;
}

/// The point of the circle at t, kept on the near hemisphere (an end lies on the primitive).
PlaneXY projected(const UserCurve& c, double t, ProjectionKind kind) {
    Direction3 u = circle_point(c.circle, t);
    u[0] = std::min(u[0], 0.0);
    return project_unit(u, kind);
}

void traced(Surface& surface, const Mapping& map, const UserCurve& c, double t0, double t1,
            ProjectionKind kind) {
    draw_traced_curve(
        surface, map, [&](double t) { return projected(c, t, kind); }, t0, t1);
}

bool finite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

} // namespace

void draw_user_curve(const ProjectionState& st, Surface& surface, const Mapping& map,
                     const UserCurve& c) {
    const ShownPart part = shown_part(c.circle);
    if (part.extent == ShownPart::Extent::None)
        return;
    const bool whole = part.extent == ShownPart::Extent::Whole;
    const double t0 = whole ? 0 : part.t0, t1 = whole ? kTurn : part.t1;
    const auto image = st.projection == ProjectionKind::Stereographic
                           ? stereographic_image(c.circle)
                           : std::nullopt;
    if (!image || (!image->line && !(map.r(image->radius) <= st.limit_r))) {
        traced(surface, map, c, t0, t1, st.projection);
        return;
    }
    if (image->line) {
        if (whole)
            return; // a line runs through the far pole: never wholly near
        const PlaneXY a = projected(c, t0, st.projection), b = projected(c, t1, st.projection);
        const double x1 = map.x(a.x), y1 = map.y(a.y), x2 = map.x(b.x), y2 = map.y(b.y);
        if (finite(x1, y1, x2, y2))
            surface.line(x1, y1, x2, y2);
        return;
    }
    const double cx = map.x(image->centre.x), cy = map.y(image->centre.y);
    const double r = map.r(image->radius);
    if (!finite(cx, cy, r, r))
        return;
    if (whole) {
        surface.circle(cx, cy, r);
        return;
    }
    // The arc from one end to the other through the point of the circle nearest the viewer.
    const PlaneXY a = projected(c, t0, st.projection);
    const PlaneXY m = projected(c, std::numbers::pi, st.projection);
    const PlaneXY b = projected(c, t1, st.projection);
    const double angle_a = pi2rad(a.x, a.y, image->centre.x, image->centre.y);
    const double angle_m = pi2rad(m.x, m.y, image->centre.x, image->centre.y);
    const double angle_b = pi2rad(b.x, b.y, image->centre.x, image->centre.y);
    const auto ccw = [](double from, double to) { return std::fmod(to - from + kTurn, kTurn); };
    if (ccw(angle_a, angle_m) < ccw(angle_a, angle_b))
        surface.arc(cx, cy, r, angle_a, angle_b);
    else
        surface.arc(cx, cy, r, angle_b, angle_a);
}

void draw_user_entries(const ProjectionState& st, Surface& surface, const Mapping& map) {
    if (!st.user_figure)
        return;
    const UserFigure& figure = *st.user_figure;
    if (figure.marks.empty() && figure.curves.empty())
        return;
    const bool hexagonal = is_hexagonal(st);
    // A filled mark is a ring whose pen reaches from its rim to its centre.
    const int fill_width =
        std::max(1, static_cast<int>(std::lround(kUserMarkRadius / twips_per_pen_unit(map))));
    // The labels' height in the size of the pole labels: 7 points on the picture, 5 on paper.
    const double label_height =
        kTwipsPerPoint * kLineSpacing * (map.target == OutputTarget::Page ? 5 : 7);
    int colour = -1, width = -1;
    const auto pen = [&](int c, int w) {
        if (c != colour)
            surface.set_pen_color(colour = c);
        if (w != width)
            surface.set_pen_width(width = w);
    };
    for (const UserCurve& c : figure.curves) {
        pen(st.user_entries[c.entry].colour, 1);
        draw_user_curve(st, surface, map, c);
    }
    for (const UserMark& mark : figure.marks) {
        const UserEntry& e = st.user_entries[mark.entry];
        const bool plane = e.axis == UserAxis::Plane;
        const double x = map.x(mark.x), y = map.y(mark.y);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        pen(e.colour, plane ? fill_width : 1);
        surface.circle(x, y, plane ? kUserMarkRadius / 2 : kUserMarkRadius);
        // Above and right of the mark: a standard pole's label starts at its centre and runs
        // down and right, so that both stand side by side where a user's mark is also one of
        // the standard set.
        surface.move_to(x + kUserMarkRadius / 2, y - kUserMarkRadius / 2 - label_height);
        surface.write_text(user_indices_text(hexagonal, e.axis, mark.indices),
                           TextAdvance::NewLine);
    }
    surface.set_pen_color(0);
    surface.set_pen_width(1);
}

} // namespace tamsel
