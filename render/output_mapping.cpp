#include "render/output_mapping.h"

#include "state/surface.h"

#include <cmath>
#include <numbers>
#include <string>

namespace tamsel {

namespace {

constexpr double kScreenScale = 2;     // twips per projection unit and per cm of MapD
constexpr double kPrinterScale = 2.81; // the same on the printed page

// The mapping runs for every point of every chain: compare the two characters in place
// rather than through a library call.
bool mode_is(const std::string& mode, char first, char second) {
    return mode.size() == 2 && mode[0] == first && mode[1] == second;
}
bool on_screen(const ProjectionState& st) {
    return mode_is(st.out_mode, 'd', 's');
}
bool on_printer(const ProjectionState& st) {
    return mode_is(st.out_mode, 'p', 'r');
}

// The map diameter as a divisor: 0 when it cannot be one.
bool usable_divisor(double map_d) {
    return std::isfinite(map_d) && map_d > 0;
}

} // namespace

double 座標変換x(const ProjectionState& st, double x) {
    if (on_screen(st))
        return kScreenCentreX + kScreenScale * st.MapD * x;
    if (on_printer(st))
        return st.pr_cnt_x + kPrinterScale * st.MapD * x;
    return 0;
}

double 座標変換y(const ProjectionState& st, double y) {
    if (on_screen(st))
        return kScreenCentreY - kScreenScale * st.MapD * y;
    if (on_printer(st))
        return st.pr_cnt_y - kPrinterScale * st.MapD * y;
    return 0;
}

double 座標変換r(const ProjectionState& st, double r) {
    if (on_screen(st))
        return kScreenScale * st.MapD * r;
    if (on_printer(st))
        return kPrinterScale * st.MapD * r;
    return 0;
}

double 逆座標変換x(const ProjectionState& st, double x) {
    if (!usable_divisor(st.MapD))
        return 0;
    return (x - kScreenCentreX) / (kScreenScale * st.MapD);
}

double 逆座標変換y(const ProjectionState& st, double y) {
    if (!usable_divisor(st.MapD))
        return 0;
    return (kScreenCentreY - y) / (kScreenScale * st.MapD);
}

std::pair<double, double> picture_twips(const ProjectionState& st, double x, double y) {
    const double scale = 2 * st.picture_MapD;
    return {kScreenCentreX + scale * x, kScreenCentreY - scale * y};
}

std::pair<double, double> picture_point(const ProjectionState& st, double x_twips, double y_twips) {
    if (!usable_divisor(st.picture_MapD))
        return {0, 0};
    const double scale = 2 * st.picture_MapD;
    return {(x_twips - kScreenCentreX) / scale, (kScreenCentreY - y_twips) / scale};
}

// C = (dl / (2·D))·(y3, −x3) with D = x1·y3 − x3·y1: the point with C·P3 = 0 and C·P1 = dl/2.
// With dl = |P1|² − |P3|² it is equidistant from P1, P3 and −P3.
namespace {
double centre_factor(double x1, double y1, double x3, double y3, double dl) {
    const double denominator = 2 * (y1 * x3 - x1 * y3);
    if (denominator == 0)
        return 0; // P1 on the line through P3 and −P3: no finite circle
    const double factor = dl / denominator;
    return std::isfinite(factor) ? factor : 0;
}
} // namespace

double 中心a(double x1, double y1, double x3, double y3, double dl) {
    const double a = -centre_factor(x1, y1, x3, y3, dl) * y3;
    return std::isfinite(a) ? a + 0.0 : 0;
}

double 中心b(double x1, double y1, double x3, double y3, double dl) {
    const double b = centre_factor(x1, y1, x3, y3, dl) * x3;
    return std::isfinite(b) ? b + 0.0 : 0;
}

double 円r(double x1, double y1, double /*x3*/, double /*y3*/, double /*R02*/, double /*dl*/,
           double a, double b) {
    return std::sqrt((x1 - a) * (x1 - a) + (y1 - b) * (y1 - b));
}

double pi2rad(double x, double y, double a, double b) {
    constexpr double pi = std::numbers::pi;
    const double dx = x - a;
    const double dy = y - b;
    if (dx == 0) {
        // Straight above or below: the slope is infinite. The centre itself has no angle.
        if (dy > 0)
            return pi / 2;
        if (dy < 0)
            return 3 * pi / 2;
        return 0;
    }
    const double t = std::atan(dy / dx);
    double angle = 0;
    if (dy == 0 && dx < 0) {
        angle = pi;
    } else if (t >= 0) {
        if (dy >= 0 && dx >= 0)
            angle = t;
        else if (dy < 0 && dx < 0)
            angle = pi + t;
    } else {
        if (dy < 0 && dx >= 0)
            angle = 2 * pi + t;
        else if (dy >= 0 && dx < 0)
            angle = pi + t;
    }
    // 2π + t rounds to 2π for a point a hair below the rightward direction: that is angle 0.
    return angle < 2 * pi ? angle : 0;
}

void select_draw_target(ProjectionState& st) {
    if (on_screen(st))
        st.draw_target = st.picture;
    else if (on_printer(st))
        st.draw_target = st.printer;
}

void draw_minor_arc(ProjectionState& st, double cx, double cy, double r, double s, double e) {
    if (st.draw_target == nullptr)
        return;
    for (double v : {cx, cy, r, s, e})
        if (!std::isfinite(v))
            return;
    constexpr double pi = std::numbers::pi;
    // The surface runs counterclockwise from the first angle to the second, through 0 when the
    // first is larger: of the two orders, take the one that covers at most a half circle.
    if (s < e) {
        if (e - s < pi)
            st.draw_target->arc(cx, cy, r, s, e);
        else
            st.draw_target->arc(cx, cy, r, e, s);
    } else {
        if (s - e >= pi)
            st.draw_target->arc(cx, cy, r, s, e);
        else
            st.draw_target->arc(cx, cy, r, e, s);
    }
}

} // namespace tamsel
