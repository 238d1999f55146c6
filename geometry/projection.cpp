#include "geometry/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsel {

namespace {

constexpr double kRadius = 100;       // R, the radius of the projection sphere
constexpr double kRadiusSq = 10000;   // R²
constexpr double kShortest = 0.00001; // shorter vectors have no direction
constexpr double kHemisphere = 0.01;  // largest cosine to the view axis, excluded
/// Beyond this size a point's squared distance from the centre would overflow.
constexpr double kLargeCoordinate = 1e150;

// determinant() of geometry/primitives, the same expression in the same order of operations
// (so the same bits), written here where the compiler can inline it: every net point of a
// segment chain goes through this projection, and four out-of-line calls of nine arguments
// each cost more than the arithmetic itself.
inline double sarrus(double a1, double a2, double a3, double b1, double b2, double b3, double c1,
                     double c2, double c3) {
    return (a1 * b2 * c3 + b1 * c2 * a3 + c1 * a2 * b3) -
           (c1 * b2 * a3 + b1 * a2 * c3 + a1 * c2 * b3);
}

// The stereographic projection from the view-axis pole v = (1, 0, 0) of the sphere of radius R
// onto the tangent plane at T = −R·v, point X on the line through the origin parallel to the
// chord d = u − v (u the unit direction). The three conditions on X, two components of d × X
// and the plane T · X = R², are solved by Cramer's rule; the coefficient determinant is
// R·d_x² = R·(1 − c)², at least 98 for an accepted direction.
// The unit direction of rec when it has one and lies in the shown hemisphere: c = u_x (the
// cosine to the view axis), uy, uz.
bool shown_direction(double rec_x, double rec_y, double rec_z, double& c, double& uy, double& uz) {
    if (!(std::isfinite(rec_x) && std::isfinite(rec_y) && std::isfinite(rec_z))) {
        return false;
    }
    double rho = std::sqrt((rec_x * rec_x + rec_y * rec_y) + rec_z * rec_z);
    if (!std::isfinite(rho)) {
        // Only the direction counts: bring a vector whose squares overflow down to length ~1.
        const double m = std::max({std::fabs(rec_x), std::fabs(rec_y), std::fabs(rec_z)});
        rec_x /= m;
        rec_y /= m;
        rec_z /= m;
        rho = std::sqrt((rec_x * rec_x + rec_y * rec_y) + rec_z * rec_z);
    }
    if (rho < kShortest) {
        return false;
    }
    // A vector of length 1 to the last bit needs no division (x / 1 is x): most net points of
    // the Wulff net are, and the divisions are what a net of segment chains waits for.
    const bool unit = rho == 1;
    c = unit ? rec_x : rec_x / rho;
    if (c >= kHemisphere) {
        return false;
    }
    uy = unit ? rec_y : rec_y / rho;
    uz = unit ? rec_z : rec_z / rho;
    return true;
}

// The stereographic projection from the view-axis pole v = (1, 0, 0) of the sphere of radius R
// onto the tangent plane at T = −R·v, point X on the line through the origin parallel to the
// chord d = u − v (u the unit direction). The three conditions on X, two components of d × X
// and the plane T · X = R², are solved by Cramer's rule; the coefficient determinant is
// R·d_x² = R·(1 − c)², at least 98 for an accepted direction.
bool stereographic(double rec_x, double rec_y, double rec_z, ProjectedPoint& out) {
    double c = 0, uy = 0, uz = 0;
    if (!shown_direction(rec_x, rec_y, rec_z, c, uy, uz))
        return false;
    const double dx = c - 1;
    const double dy = uy - 0;
    const double dz = uz - 0;
    const double t1 = -kRadius, t2 = 0, t3 = 0;

    const double det = sarrus(dy, -dx, 0, -dz, 0, dx, t1, t2, t3);
    const double x1 = sarrus(0, -dx, 0, 0, 0, dx, kRadiusSq, t2, t3) / det;
    const double x2 = sarrus(dy, 0, 0, -dz, 0, dx, t1, kRadiusSq, t3) / det;
    const double x3 = sarrus(dy, -dx, 0, -dz, 0, 0, t1, t2, kRadiusSq) / det;

    out.x = x1 - t1;
    out.y = x2 - t2;
    out.z = x3 - t3;
    return true;
}

// Lambert's azimuthal equal-area projection (Snyder, Map Projections: A Working Manual, USGS
// Professional Paper 1395, ch. 24), scaled so that the primitive circle has radius R: a
// direction at angle θ from the centre lies at R·√2·sin(θ/2) = R·√(1 − cos θ). With
// c = u_x = −cos θ and the in-plane part of length sin θ = √((1 − c)(1 + c)), that is the
// in-plane components times R/√(1 − c). 1 − c stays above 0.99 on the shown hemisphere.
bool equal_area(double rec_x, double rec_y, double rec_z, ProjectedPoint& out) {
    double c = 0, uy = 0, uz = 0;
    if (!shown_direction(rec_x, rec_y, rec_z, c, uy, uz))
        return false;
    const double k = kRadius / std::sqrt(1 - c);
    out.x = 0;
    out.y = k * uy;
    out.z = k * uz;
    return true;
}

// Its inverse: with s = x/R, t = y/R and ρ² = s² + t², the direction is
// ((ρ² − 1), 2t, 2s) / (1 + ρ²). The centre gives (−1, 0, 0), the primitive circle the
// directions at right angles to the viewing axis.
std::optional<std::array<double, 3>> stereographic_inverse(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    const double s = x / kRadius, t = y / kRadius;
    const double m = std::max(std::fabs(s), std::fabs(t));
    if (m > kLargeCoordinate) {
        // Far out: the same formula with numerator and denominator divided by m.
        const double ss = s / m, ts = t / m;
        const double q = ss * ss + ts * ts; // 1 … 2
        const double den = m * q + 1 / m;
        return std::array<double, 3>{(m * q - 1 / m) / den, 2 * ts / den, 2 * ss / den};
    }
    const double rho2 = s * s + t * t;
    const double den = 1 + rho2;
    return std::array<double, 3>{(rho2 - 1) / den, 2 * t / den, 2 * s / den};
}

// Its inverse: with s = x/R, t = y/R and q = s² + t² (at most 2), cos θ = 1 − q, so
// u_x = q − 1 and the in-plane part is (t, s)·√(2 − q).
std::optional<std::array<double, 3>> equal_area_inverse(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    const double s = x / kRadius, t = y / kRadius;
    const double q = s * s + t * t;
    if (!(q <= 2))
        return std::nullopt;
    const double k = std::sqrt(2 - q);
    return std::array<double, 3>{q - 1, t * k, s * k};
}

} // namespace

bool calc_projected_r_point(double rec_x, double rec_y, double rec_z, ProjectedPoint& out,
                            ProjectionKind kind) {
    if (kind == ProjectionKind::EqualArea)
        return equal_area(rec_x, rec_y, rec_z, out);
    return stereographic(rec_x, rec_y, rec_z, out);
}

bool on_near_hemisphere(double rec_x, double rec_y, double rec_z) {
    double c = 0, uy = 0, uz = 0;
    return shown_direction(rec_x, rec_y, rec_z, c, uy, uz) && c <= kNearHemisphereTolerance;
}

std::optional<std::array<double, 3>> direction_at(double x, double y, ProjectionKind kind) {
    if (kind == ProjectionKind::EqualArea)
        return equal_area_inverse(x, y);
    return stereographic_inverse(x, y);
}

PlaneXY project_unit(const std::array<double, 3>& u, ProjectionKind kind) {
    const double den = kind == ProjectionKind::EqualArea ? std::sqrt(1 - u[0]) : 1 - u[0];
    return {kRadius * u[2] / den, kRadius * u[1] / den};
}

double projected_radius(double theta, ProjectionKind kind) {
    if (kind == ProjectionKind::EqualArea)
        return kRadius * std::numbers::sqrt2 * std::sin(theta / 2);
    return kRadius * std::tan(theta / 2);
}

double angle_from_centre(double r, ProjectionKind kind) {
    if (kind == ProjectionKind::EqualArea)
        return 2 * std::asin(std::min(r / (kRadius * std::numbers::sqrt2), 1.0));
    return 2 * std::atan(r / kRadius);
}

double carried_radius(double r, ProjectionKind from, ProjectionKind to) {
    if (from == to)
        return r;
    return projected_radius(angle_from_centre(r, from), to);
}

namespace {

using V3 = std::array<double, 3>;

double dot3(const V3& a, const V3& b) {
    return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
}

V3 cross3(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// Normals shorter than this (after scaling to unit length, for the rim) give no great circle.
constexpr double kNoDirection = 1e-9;

} // namespace

// A great circle meets the primitive circle at the two directions at right angles to both its
// normal and the viewing axis: ±rim = ±(x̂ × n)/|x̂ × n|. top = n × rim lies on the circle at 90°
// from the rim, turned towards the viewer.
std::optional<NearHalf> near_half(const std::array<double, 3>& normal) {
    const double len = std::sqrt(dot3(normal, normal));
    if (!(len > 0) || !std::isfinite(len))
        return std::nullopt;
    const V3 n{normal[0] / len, normal[1] / len, normal[2] / len};
    const V3 rim = cross3({1, 0, 0}, n); // (0, −n_z, n_y)
    const double rim_len = std::sqrt(dot3(rim, rim));
    if (rim_len < kNoDirection)
        return std::nullopt;
    NearHalf h;
    h.rim = {rim[0] / rim_len, rim[1] / rim_len, rim[2] / rim_len};
    h.top = cross3(n, h.rim);
    if (h.top[0] > 0)
        h.top = {-h.top[0], -h.top[1], -h.top[2]};
    return h;
}

const char* projection_name(ProjectionKind kind) {
    return kind == ProjectionKind::EqualArea ? "equal-area" : "stereographic";
}

} // namespace tamsel
