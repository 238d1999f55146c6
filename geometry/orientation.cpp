#include "geometry/orientation.h"

#include "geometry/axes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsel {

namespace {

constexpr double kRadian = std::numbers::pi / 180;

/// Below this sin Φ the angles are at the gimbal lock.
constexpr double kLockSine = 1e-12;

/// How far a typed matrix may lie from a rotation.
constexpr double kRotationTolerance = 1e-6;

double det(const Matrix3& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

bool all_finite(const Matrix3& m) {
    return std::all_of(m.begin(), m.end(), [](const Vec3& r) {
        return std::isfinite(r[0]) && std::isfinite(r[1]) && std::isfinite(r[2]);
    });
}

/// Largest |(m · mᵀ − I)ᵢⱼ|.
double orthogonality_error(const Matrix3& m) {
    const Matrix3 p = matrix_product(m, transposed(m));
    double worst = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            worst = std::max(worst, std::fabs(p[i][j] - (i == j ? 1.0 : 0.0)));
    return worst;
}

/// An angle in degrees brought into [0°, 360°).
double wrapped(double degrees) {
    double w = std::fmod(degrees, 360.0);
    if (w < 0)
        w += 360;
    return w >= 360 ? 0 : w;
}

double atan2_degrees(double y, double x) {
    return std::atan2(y, x) / kRadian;
}

} // namespace

Matrix3 matrix_product(const Matrix3& a, const Matrix3& b) {
    Matrix3 p{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p[i][j] = (a[i][0] * b[0][j] + a[i][1] * b[1][j]) + a[i][2] * b[2][j];
    return p;
}

Matrix3 transposed(const Matrix3& a) {
    Matrix3 t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t[i][j] = a[j][i];
    return t;
}

void sin_cos_degrees(double degrees, double& s, double& c) {
    // Reduce to [−45°, 45°] and a quarter: the sine and cosine of the remainder are the
    // library's, and the quarters are exact.
    const double turns = std::round(std::fmod(degrees, 360.0) / 90);
    const double rest = (std::fmod(degrees, 360.0) - 90 * turns) * kRadian;
    const double rs = std::sin(rest), rc = std::cos(rest);
    switch ((static_cast<int>(turns) % 4 + 4) % 4) {
    case 0:
        s = rs, c = rc;
        break;
    case 1:
        s = rc, c = -rs;
        break;
    case 2:
        s = -rs, c = -rc;
        break;
    default:
        s = -rc, c = rs;
        break;
    }
    s += 0.0, c += 0.0; // no −0
}

Matrix3 euler_matrix(const EulerAngles& e) {
    double s1 = 0, c1 = 1, s = 0, c = 1, s2 = 0, c2 = 1;
    sin_cos_degrees(e.phi1, s1, c1);
    sin_cos_degrees(e.Phi, s, c);
    sin_cos_degrees(e.phi2, s2, c2);
    return {{{c1 * c2 - s1 * s2 * c, s1 * c2 + c1 * s2 * c, s2 * s},
             {-c1 * s2 - s1 * c2 * c, -s1 * s2 + c1 * c2 * c, c2 * s},
             {s1 * s, -c1 * s, c}}};
}

EulerAngles euler_angles(const Matrix3& g) {
    const double sin_Phi = std::hypot(g[2][0], g[2][1]);
    EulerAngles e;
    e.Phi = atan2_degrees(sin_Phi, g[2][2]);
    // The upper-left 2 × 2 block gives φ1 + φ2 accurately where cos Φ ≥ 0 and φ1 − φ2 where
    // cos Φ < 0 (g11 + g22 = (1 + c)·cos(φ1 + φ2), g12 − g21 = (1 + c)·sin(φ1 + φ2),
    // g11 − g22 = (1 − c)·cos(φ1 − φ2), g12 + g21 = (1 − c)·sin(φ1 − φ2)); φ1 comes from the
    // third row, and φ2 from the two. Near the lock φ1 alone is then ill-defined, but the
    // pair still reproduces g.
    const bool upper = g[2][2] >= 0;
    const double combined = upper ? atan2_degrees(g[0][1] - g[1][0], g[0][0] + g[1][1])
                                  : atan2_degrees(g[0][1] + g[1][0], g[0][0] - g[1][1]);
    if (sin_Phi < kLockSine) {
        e.Phi = upper ? 0 : 180;
        e.phi1 = wrapped(combined);
        e.phi2 = 0;
        return e;
    }
    e.phi1 = atan2_degrees(g[2][0], -g[2][1]);
    e.phi2 = upper ? combined - e.phi1 : e.phi1 - combined;
    e.phi1 = wrapped(e.phi1);
    e.phi2 = wrapped(e.phi2);
    return e;
}

std::optional<Matrix3> checked_rotation(const Matrix3& m) {
    if (!all_finite(m) || orthogonality_error(m) > kRotationTolerance ||
        std::fabs(det(m) - 1) > kRotationTolerance)
        return std::nullopt;
    // Newton's iteration for the orthogonal polar factor, X ← (X + X⁻ᵀ)/2, converges
    // quadratically from this close; X⁻ᵀ is the cofactor matrix over the determinant.
    Matrix3 x = m;
    for (int step = 0; step < 8; ++step) {
        const double d = det(x);
        Matrix3 cof{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
                cof[i][j] = x[i1][j1] * x[i2][j2] - x[i1][j2] * x[i2][j1];
            }
        double change = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const double next = (x[i][j] + cof[i][j] / d) / 2;
                change = std::max(change, std::fabs(next - x[i][j]));
                x[i][j] = next;
            }
        if (change < 1e-16)
            break;
    }
    return x;
}

namespace {

/// `v` scaled by a power of two so that its largest component lies in [1, 2): its squares then
/// neither overflow nor underflow, and the scaling itself is exact.
Vec3 scaled_to_unity(const Vec3& v) {
    const double largest = std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])});
    if (!(largest > 0) || !std::isfinite(largest))
        return v;
    const int exponent = std::ilogb(largest);
    return {std::ldexp(v[0], -exponent), std::ldexp(v[1], -exponent), std::ldexp(v[2], -exponent)};
}

} // namespace

Matrix3 rotation_about(const Vec3& unscaled_axis, double degrees) {
    double s = 0, c = 1;
    sin_cos_degrees(degrees, s, c);
    const Vec3 axis = scaled_to_unity(unscaled_axis);
    const double n = std::sqrt((axis[0] * axis[0] + axis[1] * axis[1]) + axis[2] * axis[2]);
    const double x = axis[0] / n, y = axis[1] / n, z = axis[2] / n;
    const double t = 1 - c;
    // Rodrigues: c·I + s·[k]ₓ + (1 − c)·k kᵀ.
    return {{{c + t * x * x, t * x * y - s * z, t * x * z + s * y},
             {t * y * x + s * z, c + t * y * y, t * y * z - s * x},
             {t * z * x - s * y, t * z * y + s * x, c + t * z * z}}};
}

std::optional<Matrix3> turned_about_direction(const Matrix3& g, const UnitCell& cell, double u,
                                              double v, double w, double degrees) {
    // Any axis but 0 0 0 turns: the indices are scaled first, so that neither 1e-320 nor
    // 1e200 is lost on the way to the cell's frame.
    const Vec3 uvw = scaled_to_unity({u, v, w});
    const CellAxes& d = cell.direct;
    Vec3 axis{};
    for (int i = 0; i < 3; ++i)
        axis[i] = (uvw[0] * d[0][i] + uvw[1] * d[1][i]) + uvw[2] * d[2][i];
    const double n = std::hypot(axis[0], axis[1], axis[2]);
    if (!(n > 0) || !std::isfinite(n) || !std::isfinite(degrees))
        return std::nullopt;
    // The crystal turns by R about the axis: a direction x of the crystal then lies on the
    // screen at R_s · gᵀ · x, so the new gᵀ is R_s · gᵀ with R_s = gᵀ R g, and the new g is
    // Rᵀ · g, the rotation by −degrees.
    return matrix_product(rotation_about(axis, -degrees), g);
}

std::optional<Matrix3> turned_about_screen_axis(const Matrix3& g, const Vec3& axis,
                                                double degrees) {
    const double n = std::hypot(axis[0], axis[1], axis[2]);
    if (!(n > 0) || !std::isfinite(n) || !std::isfinite(degrees))
        return std::nullopt;
    // The crystal turns by R on the screen: a direction x of the crystal then lies at R · gᵀ · x,
    // so the new gᵀ is R · gᵀ and the new g is g · Rᵀ, Rᵀ being the turn by −degrees.
    return matrix_product(g, rotation_about({axis[0] / n, axis[1] / n, axis[2] / n}, -degrees));
}

std::optional<Matrix3> turned_from_to(const Matrix3& g, const Vec3& from, const Vec3& to) {
    const double nf = std::hypot(from[0], from[1], from[2]);
    const double nt = std::hypot(to[0], to[1], to[2]);
    if (!(nf > 0) || !(nt > 0) || !std::isfinite(nf) || !std::isfinite(nt))
        return std::nullopt;
    const Vec3 f{from[0] / nf, from[1] / nf, from[2] / nf};
    const Vec3 t{to[0] / nt, to[1] / nt, to[2] / nt};
    const Vec3 axis{f[1] * t[2] - f[2] * t[1], f[2] * t[0] - f[0] * t[2],
                    f[0] * t[1] - f[1] * t[0]};
    const double sine = std::hypot(axis[0], axis[1], axis[2]);
    const double cosine = (f[0] * t[0] + f[1] * t[1]) + f[2] * t[2];
    if (!(sine > 1e-15))
        return cosine > 0 ? std::optional<Matrix3>(g) : std::nullopt;
    return turned_about_screen_axis(g, axis, atan2_degrees(sine, cosine));
}

std::optional<Matrix3> view_orientation(const CentreAndTurn& view, const UnitCell& cell) {
    const auto cs = view_matrix(view.h, view.k, view.l, cell);
    const double len = std::hypot(view.turn_cos, view.turn_sin);
    if (!cs || !std::isfinite(len) || !(len > 0))
        return std::nullopt;
    const double c = view.turn_cos / len, s = view.turn_sin / len;
    // M: screen X is the view frame's third component, Y the second, Z minus the first.
    const Matrix3 m{{(*cs)[2], (*cs)[1], {-(*cs)[0][0], -(*cs)[0][1], -(*cs)[0][2]}}};
    const Matrix3 turn{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    // screen = R_z(ψ) · M · crystal, so g = (R_z(ψ) · M)ᵀ.
    return transposed(matrix_product(turn, m));
}

std::optional<CentreAndTurn> view_of_orientation(const UnitCell& cell, const Matrix3& g) {
    if (!all_finite(g) || orthogonality_error(g) > kRotationTolerance)
        return std::nullopt;
    // The direction at the centre, n = g's third column; its plane indices are n · a, n · b,
    // n · c (a* · a = 1, a* · b = 0, …).
    const Vec3 n{g[0][2], g[1][2], g[2][2]};
    std::array<double, 3> hkl{};
    for (int i = 0; i < 3; ++i)
        hkl[i] = (n[0] * cell.direct[i][0] + n[1] * cell.direct[i][1]) + n[2] * cell.direct[i][2];
    const double largest = std::max({std::fabs(hkl[0]), std::fabs(hkl[1]), std::fabs(hkl[2])});
    if (!(largest > 0) || !std::isfinite(largest))
        return std::nullopt;
    for (double& x : hkl)
        x /= largest;
    const auto cs = view_matrix(hkl[0], hkl[1], hkl[2], cell);
    if (!cs)
        return std::nullopt;
    // R_z(ψ) = gᵀ · Mᵀ: its first column holds cos ψ and sin ψ, M's first row being CS row 3.
    // The mean of the two places of each keeps the pair symmetric.
    const Vec3& right = (*cs)[2];
    const Vec3& up = (*cs)[1];
    auto column_dot = [&g](int j, const Vec3& r) {
        return (g[0][j] * r[0] + g[1][j] * r[1]) + g[2][j] * r[2];
    };
    const double c = (column_dot(0, right) + column_dot(1, up)) / 2;
    const double s = (column_dot(1, right) - column_dot(0, up)) / 2;
    const double len = std::hypot(c, s);
    if (!(len > 0) || !std::isfinite(len))
        return std::nullopt;
    return CentreAndTurn{hkl[0] + 0.0, hkl[1] + 0.0, hkl[2] + 0.0, c / len + 0.0, s / len + 0.0};
}

} // namespace tamsel
