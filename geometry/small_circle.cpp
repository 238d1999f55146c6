/*
 * Builds a circle on the unit sphere from an axis and the cosine and sine of its angle, together
 * with an orthonormal frame (axis, e1, e2) for its parameter t. It then answers three questions
 * about that circle: the point at a given t, the interval of t that lies on the near hemisphere
 * (u_x ≤ 0), and its stereographic image in the plane. sphere_circle must run first, because the
 * other three functions read only the frame it fills and rely on a unit axis with e1_x ≥ 0 and
 * e2_x = 0.
 */
#include "geometry/small_circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsel {

namespace {

// Scales the plane image, so that the image of the primitive circle has radius 100.
constexpr double kRadius = 100; // the primitive circle (projection units)

double dot(const Direction3& a, const Direction3& b) {
    return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
}

Direction3 cross(const Direction3& a, const Direction3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

bool finite(const Direction3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

std::optional<SphereCircle> sphere_circle(const Direction3& axis, double angle_cos,
                                          double angle_sin) {
    // The test !(angle_sin > 0) refuses a sine of zero, which would be a circle shrunk to a point,
    // and also a negative sine.
    if (!finite(axis) || !std::isfinite(angle_cos) || !std::isfinite(angle_sin) || !(angle_sin > 0))
        return std::nullopt;
    // Scaled first, so that a long or a very short vector keeps its direction.
    const double m = std::max({std::fabs(axis[0]), std::fabs(axis[1]), std::fabs(axis[2])});
    // The divisor m is zero only for the zero vector. Dividing by m puts the largest component at
    // ±1, so the squared length stays between 1 and 3. For example, (1e200, 0, 0) would overflow
    // to infinity when squared, but after scaling it becomes (1, 0, 0) with len 1.
    if (!(m > 0))
        return std::nullopt;
    const Direction3 s{axis[0] / m, axis[1] / m, axis[2] / m};
    const double len = std::sqrt(dot(s, s));
    SphereCircle c;
    c.axis = {s[0] / len, s[1] / len, s[2] / len};
    c.cos_angle = angle_cos;
    c.sin_angle = angle_sin;
    // e1: the viewing axis without its part along a, or, for an axis along the viewing axis,
    // any unit vector at right angles to it.
    const Direction3& a = c.axis;
    // Builds e1 as x̂ − a_x·a. Its x component, 1 − a_x², is never negative, and shown_part
    // depends on that. For a = (0, 1, 0), e1 = (1, 0, 0).
    Direction3 e1{1 - a[0] * a[0], -a[0] * a[1], -a[0] * a[2]};
    double e1_len = std::sqrt(dot(e1, e1));
    // When the axis lies along ±x, e1 vanishes. In that case (0, 1, 0) is at right angles to it.
    if (!(e1_len > 1e-12)) {
        e1 = {0, 1, 0};
        e1_len = 1;
    }
    c.e1 = {e1[0] / e1_len, e1[1] / e1_len, e1[2] / e1_len};
    // Because a and e1 are unit vectors at right angles, e2 is also a unit vector.
    c.e2 = cross(a, c.e1);
    return c;
}

Direction3 circle_point(const SphereCircle& c, double t) {
    const double ct = std::cos(t), st = std::sin(t);
    Direction3 u;
    for (int i = 0; i < 3; ++i)
        u[i] = c.cos_angle * c.axis[i] + c.sin_angle * (ct * c.e1[i] + st * c.e2[i]);
    return u;
}

ShownPart shown_part(const SphereCircle& c) {
    ShownPart part;
    // u_x(t) = cos θ·a_x + sin θ·e1_x·cos t, e1_x ≥ 0.
    const double fixed = c.cos_angle * c.axis[0];
    const double swing = c.sin_angle * c.e1[0];
    if (!(swing > 0)) {
        part.extent = fixed <= 0 ? ShownPart::Extent::Whole : ShownPart::Extent::None;
        return part;
    }
    // The condition u_x ≤ 0 means fixed + swing·cos t ≤ 0, which is cos t ≤ q. For a great circle
    // with axis (0, 0, 1): fixed = 0 and swing = 1, so q = 0, t0 = π/2 and t1 = 3π/2, which is
    // half the circle.
    const double q = -fixed / swing; // shown where cos t ≤ q
    if (q >= 1) {
        part.extent = ShownPart::Extent::Whole;
        return part;
    }
    // When q is exactly −1, the code falls through to an Arc of zero length with t0 = t1 = π, the
    // single touching point.
    if (q < -1) {
        part.extent = ShownPart::Extent::None;
        return part;
    }
    part.extent = ShownPart::Extent::Arc;
    part.t0 = std::acos(q);
    part.t1 = 2 * std::numbers::pi - part.t0;
    return part;
}

std::optional<PlaneCircle> stereographic_image(const SphereCircle& c) {
    const Direction3& a = c.axis;
    const double den = a[0] - c.cos_angle;
    PlaneCircle image;
    if (den == 0) {
        image.line = true;
        return image;
    }
    // Worked example: axis (−1, 0, 0) with cos 0.6 and sin 0.8 gives den = −1.6. The centre is (0,
    // 0) and the radius is 100·0.8/1.6 = 50. A den that is tiny but not zero overflows here and is
    // caught by the finiteness check below.
    image.centre = {-kRadius * a[2] / den, -kRadius * a[1] / den};
    image.radius = kRadius * c.sin_angle / std::fabs(den);
    if (!std::isfinite(image.centre.x) || !std::isfinite(image.centre.y) ||
        !std::isfinite(image.radius))
        return std::nullopt;
    return image;
}

} // namespace tamsel
