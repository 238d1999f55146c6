#include "geometry/cell.h"

#include "geometry/primitives.h"

#include <cmath>

namespace tamsel {

namespace {

/// Below this the plain sum of the volume term has lost too many digits to cancellation.
constexpr double kPlainVolumeFloor = 0.5;

double dot(const Vec3& u, const Vec3& v) {
    return DotPro(u[0], u[1], u[2], v[0], v[1], v[2]);
}

bool finite(const Vec3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

// The plain sum is written with sin²γ in place of 1 − cos²γ: on a cell with α = β = 90° it is
// then sin²γ itself, and the axis c comes out exactly at right angles to a and b. The product
// form follows from the plain one by the product-to-sum rules (e.g. Giacovazzo et al.,
// Fundamentals of Crystallography, 2.1): every factor is a sine of an angle held in degrees, so
// no difference of nearly equal numbers is ever taken.
double unit_volume_squared(double alpha, double beta, double gamma) {
    const double ca = d_cos(alpha), cb = d_cos(beta), cg = d_cos(gamma);
    const double sg = d_sin(gamma);
    const double plain = sg * sg - cb * cb - ca * ca + 2 * ca * cb * cg;
    if (plain >= kPlainVolumeFloor)
        return plain;
    const double s = (alpha + beta + gamma) / 2;
    return 4 * d_sin(s) * d_sin(s - alpha) * d_sin(s - beta) * d_sin(s - gamma);
}

CellAxes set_direct_axes(const crystal::Cell& k) {
    const double ca = d_cos(k.alpha);
    const double cb = d_cos(k.beta);
    const double cg = d_cos(k.gamma);
    const double sg = d_sin(k.gamma);
    CellAxes d{};
    d[0] = {k.a, 0, 0};
    d[1] = {k.b * zero_adj(cg), k.b * zero_adj(sg), 0};
    d[2] = {k.c * zero_adj(cb), k.c * zero_adj((ca - cb * cg) / sg),
            k.c * zero_adj(std::sqrt(unit_volume_squared(k.alpha, k.beta, k.gamma)) / sg)};
    return d;
}

CellAxes set_reciprocal_axes(const CellAxes& d) {
    const Vec3 &a = d[0], &b = d[1], &c = d[2];
    const double wx = CrossProX(b[0], b[1], b[2], c[0], c[1], c[2], 1);
    const double wy = CrossProY(b[0], b[1], b[2], c[0], c[1], c[2], 1);
    const double wz = CrossProZ(b[0], b[1], b[2], c[0], c[1], c[2], 1);
    const double v = DotPro(a[0], a[1], a[2], wx, wy, wz);
    const auto cross = [v](const Vec3& p, const Vec3& q) {
        return Vec3{CrossProX(p[0], p[1], p[2], q[0], q[1], q[2], v),
                    CrossProY(p[0], p[1], p[2], q[0], q[1], q[2], v),
                    CrossProZ(p[0], p[1], p[2], q[0], q[1], q[2], v)};
    };
    return {cross(b, c), cross(c, a), cross(a, b)};
}

UnitCell make_unit_cell(const crystal::Cell& constants) {
    UnitCell cell;
    cell.constants = constants;
    cell.direct = set_direct_axes(constants);
    cell.reciprocal = set_reciprocal_axes(cell.direct);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            cell.metric[i][j] = dot(cell.direct[i], cell.direct[j]);
    cell.unit_volume =
        std::sqrt(unit_volume_squared(constants.alpha, constants.beta, constants.gamma));
    return cell;
}

bool cell_gives_sound_axes(const UnitCell& cell) {
    for (int i = 0; i < 3; ++i)
        if (!finite(cell.direct[i]) || !finite(cell.reciprocal[i]))
            return false;
    // Positive volume: c has a component above the ab plane and b one off the a axis.
    const CellAxes& d = cell.direct;
    if (!(d[0][0] > 0 && d[1][1] > 0 && d[2][2] > 0))
        return false;
    constexpr double kDualityTolerance = 1e-9;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double p = dot(cell.reciprocal[i], d[j]);
            if (!(std::fabs(p - (i == j ? 1.0 : 0.0)) <= kDualityTolerance))
                return false;
        }
    }
    return true;
}

} // namespace tamsel
