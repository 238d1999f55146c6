#include "geometry/circles.h"

#include <cmath>
#include <numbers>

namespace tamsel {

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

} // namespace tamsel
