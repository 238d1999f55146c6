#include "geometry/projection.h"

#include <algorithm>
#include <cmath>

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
bool stereographic(double rec_x, double rec_y, double rec_z, ProjectedPoint& out) {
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
    const double c = unit ? rec_x : rec_x / rho;
    if (c >= kHemisphere) {
        return false;
    }
    const double dx = c - 1;
    const double dy = (unit ? rec_y : rec_y / rho) - 0;
    const double dz = (unit ? rec_z : rec_z / rho) - 0;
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

} // namespace

bool calc_projected_r_point(double rec_x, double rec_y, double rec_z, ProjectedPoint& out,
                            ProjectionKind kind) {
    switch (kind) {
    case ProjectionKind::Stereographic:
        break;
    }
    return stereographic(rec_x, rec_y, rec_z, out);
}

std::optional<std::array<double, 3>> direction_at(double x, double y, ProjectionKind kind) {
    switch (kind) {
    case ProjectionKind::Stereographic:
        break;
    }
    return stereographic_inverse(x, y);
}

} // namespace tamsel
