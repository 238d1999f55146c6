#include "cycle/user_drawing.h"

#include "geometry/circles.h"
#include "poles/crystal_labels.h"
#include "render/traced_curve.h"
#include "state/surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace tamsel {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kTwipsPerPoint = 20;
/// A line of text is about this many times its size in points.
constexpr double kLineSpacing = 1.2;
/// An index label's characters are at most about this wide, in units of its size.
constexpr double kCharWidth = 0.6;
/// Cells a label may cover at most (a label longer than that is taken as that long).
constexpr std::size_t kLongestLabel = 64;
/// Twips per unit of pen width: a pixel on the picture, a printer dot (1200 per inch) on paper.
constexpr double kTwipsPerPrinterDot = 1440.0 / 1200;

double twips_per_pen_unit(const Mapping& map) {
    return map.target == OutputTarget::Page ? kTwipsPerPrinterDot : kTwipsPerPixel;
}

/// The point of the circle at t, kept on the near hemisphere (an end lies on the primitive).
PlaneXY projected(const SphereCircle& c, double t, ProjectionKind kind) {
    Direction3 u = circle_point(c, t);
    u[0] = std::min(u[0], 0.0);
    return project_unit(u, kind);
}

void traced(Surface& surface, const Mapping& map, const SphereCircle& c, double t0, double t1,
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
    draw_sphere_circle(st, surface, map, c.circle);
}

void draw_sphere_circle(const ProjectionState& st, Surface& surface, const Mapping& map,
                        const SphereCircle& c) {
    const ShownPart part = shown_part(c);
    if (part.extent == ShownPart::Extent::None)
        return;
    const bool whole = part.extent == ShownPart::Extent::Whole;
    const double t0 = whole ? 0 : part.t0, t1 = whole ? kTurn : part.t1;
    const auto image =
        st.projection == ProjectionKind::Stereographic ? stereographic_image(c) : std::nullopt;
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
    // Drawn a pen at a time (by colour, then planes' filled marks before directions' open
    // ones), each group in the order of the list: a long list in many colours changes the pen
    // a few times only.
    const auto by_pen = [&](const auto& items, auto key) {
        std::vector<const std::remove_cvref_t<decltype(items[0])>*> order;
        order.reserve(items.size());
        for (const auto& item : items)
            order.push_back(&item);
        std::stable_sort(order.begin(), order.end(),
                         [&](const auto* a, const auto* b) { return key(*a) < key(*b); });
        return order;
    };
    const auto curve_key = [&](const UserCurve& c) { return st.user_entries[c.entry].colour; };
    const auto mark_key = [&](const UserMark& m) {
        const UserEntry& e = st.user_entries[m.entry];
        return e.colour * 2 + (e.axis == UserAxis::Plane ? 0 : 1);
    };
    for (const UserCurve* curve : by_pen(figure.curves, curve_key)) {
        const UserCurve& c = *curve;
        pen(st.user_entries[c.entry].colour, 1);
        draw_user_curve(st, surface, map, c);
    }
    // A label that would cover one written before it is left out: a crowd of marks keeps its
    // labels readable, and a long list stays quick to draw. Cells of a label's height.
    const double char_width = kCharWidth * label_height / kLineSpacing;
    std::unordered_set<long long> taken;
    const auto room_for = [&](double left, double top, std::size_t chars) {
        const double cell = label_height;
        const auto first_x = static_cast<long long>(std::floor(left / cell));
        const auto last_x =
            static_cast<long long>(std::floor((left + char_width * double(chars)) / cell));
        const auto row = static_cast<long long>(std::floor(top / cell));
        std::vector<long long> cells;
        for (long long x = first_x; x <= last_x && cells.size() < kLongestLabel; ++x)
            for (long long y = row; y <= row + 1; ++y)
                cells.push_back(x * 1000003 + y);
        for (const long long c : cells)
            if (taken.count(c))
                return false;
        taken.insert(cells.begin(), cells.end());
        return true;
    };
    for (const UserMark* marked : by_pen(figure.marks, mark_key)) {
        const UserMark& mark = *marked;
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
        const double left = x + kUserMarkRadius / 2, top = y - kUserMarkRadius / 2 - label_height;
        const std::string label = user_indices_text(hexagonal, e.axis, mark.indices);
        if (!room_for(left, top, label.size()))
            continue;
        surface.move_to(left, top);
        surface.write_text(label, TextAdvance::NewLine);
    }
    surface.set_pen_color(0);
    surface.set_pen_width(1);
}

} // namespace tamsel
