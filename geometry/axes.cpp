#include "geometry/axes.h"

#include "geometry/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tamsel {

namespace {

/// Three axes a, b, c as nine Cartesian components, in the order xa, ya, za, xb, … zc.
struct Triad {
    double xa, ya, za, xb, yb, zb, xc, yc, zc;
};

/// Below this a length computed from squares may have lost its precision to underflow (its
/// square is within a few hundred decades of the smallest double); above it the plain formula
/// is exact to rounding.
constexpr double kSquaresUnderflow = 1e-140;

bool all_finite(double x, double y, double z) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

double largest_magnitude(double x, double y, double z) {
    return std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
}

// Direct axes in the crystal's Cartesian frame (International Tables for Crystallography,
// vol. B, 1.1.3: a along x, b in the xy plane). Components that vanish in exact arithmetic
// (cos 90°) are snapped to exact zeros. The snap is taken on the component divided by its
// axis length, so that a cell keeps its shape in any unit (lengths in metres snap no axis
// away); for lengths of 1 this is the plain snap of the component.
Triad direct_axes_of(const ProjectionState& st) {
    Triad d{};
    d.xa = st.at;
    d.ya = 0;
    d.za = 0;
    d.xb = st.bt * zero_adj(d_cos(st.gammat));
    d.yb = st.bt * zero_adj(d_sin(st.gammat));
    d.zb = 0;
    const double ca = d_cos(st.alphat);
    const double cb = d_cos(st.betat);
    const double cg = d_cos(st.gammat);
    const double sg = d_sin(st.gammat);
    d.xc = st.ct * zero_adj(cb);
    d.yc = st.ct * zero_adj((ca - cb * cg) / sg);
    d.zc = st.ct * zero_adj(std::sqrt(sg * sg - cb * cb - ca * ca + 2 * ca * cb * cg) / sg);
    return d;
}

// Reciprocal axes without the 2π factor: a* = (b × c)/V, b* = (c × a)/V, c* = (a × b)/V with
// V = a · (b × c).
Triad reciprocal_axes_of(const Triad& d) {
    const double wx = CrossProX(d.xb, d.yb, d.zb, d.xc, d.yc, d.zc, 1);
    const double wy = CrossProY(d.xb, d.yb, d.zb, d.xc, d.yc, d.zc, 1);
    const double wz = CrossProZ(d.xb, d.yb, d.zb, d.xc, d.yc, d.zc, 1);
    const double v = DotPro(d.xa, d.ya, d.za, wx, wy, wz);
    Triad r{};
    r.xa = CrossProX(d.xb, d.yb, d.zb, d.xc, d.yc, d.zc, v);
    r.ya = CrossProY(d.xb, d.yb, d.zb, d.xc, d.yc, d.zc, v);
    r.za = CrossProZ(d.xb, d.yb, d.zb, d.xc, d.yc, d.zc, v);
    r.xb = CrossProX(d.xc, d.yc, d.zc, d.xa, d.ya, d.za, v);
    r.yb = CrossProY(d.xc, d.yc, d.zc, d.xa, d.ya, d.za, v);
    r.zb = CrossProZ(d.xc, d.yc, d.zc, d.xa, d.ya, d.za, v);
    r.xc = CrossProX(d.xa, d.ya, d.za, d.xb, d.yb, d.zb, v);
    r.yc = CrossProY(d.xa, d.ya, d.za, d.xb, d.yb, d.zb, v);
    r.zc = CrossProZ(d.xa, d.ya, d.za, d.xb, d.yb, d.zb, v);
    return r;
}

// SL = −g/|g| for the plane normal g = h·a* + k·b* + l·c* on the reciprocal axes `t`. False,
// with nothing written, when there is no direction: an index or an axis not finite, or g = 0.
//
// Ordinary indices take the plain formulas. Indices so large that g or |g|² overflows, or so
// small that |g|² underflows, are scaled first: the direction does not depend on the scale.
bool negated_unit_normal(double h, double k, double l, const Triad& t, double& sl1, double& sl2,
                         double& sl3) {
    if (!all_finite(h, k, l)) {
        return false;
    }
    double gx = (t.xa * h + t.xb * k) + t.xc * l;
    double gy = (t.ya * h + t.yb * k) + t.yc * l;
    double gz = (t.za * h + t.zb * k) + t.zc * l;
    if (!all_finite(gx, gy, gz)) {
        const double m = largest_magnitude(h, k, l);
        if (m == 0) {
            return false; // zero indices on non-finite axes
        }
        const double hs = h / m, ks = k / m, ls = l / m;
        gx = (t.xa * hs + t.xb * ks) + t.xc * ls;
        gy = (t.ya * hs + t.yb * ks) + t.yc * ls;
        gz = (t.za * hs + t.zb * ks) + t.zc * ls;
        if (!all_finite(gx, gy, gz)) {
            return false;
        }
    }
    if (gx == 0 && gy == 0 && gz == 0) {
        return false;
    }
    const double r = std::sqrt((gx * gx + gy * gy) + gz * gz);
    if (std::isfinite(r) && r >= kSquaresUnderflow) {
        sl1 = -gx / r;
        sl2 = -gy / r;
        sl3 = -gz / r;
        return true;
    }
    const double m = largest_magnitude(gx, gy, gz);
    const double ux = gx / m, uy = gy / m, uz = gz / m;
    const double rs = std::sqrt((ux * ux + uy * uy) + uz * uz);
    sl1 = -ux / rs;
    sl2 = -uy / rs;
    sl3 = -uz / rs;
    return true;
}

Triad view_input_axes(const ProjectionState& st) {
    return {st.xat, st.yat, st.zat, st.xbt, st.ybt, st.zbt, st.xct, st.yct, st.zct};
}

} // namespace

void set_direct_axes(ProjectionState& st) {
    const Triad d = direct_axes_of(st);
    st.dire_xa = d.xa;
    st.dire_ya = d.ya;
    st.dire_za = d.za;
    st.s_dire_xa = st.dire_xa;
    st.s_dire_ya = st.dire_ya;
    st.s_dire_za = st.dire_za;
    st.dire_xb = d.xb;
    st.dire_yb = d.yb;
    st.dire_zb = d.zb;
    st.s_dire_xb = st.dire_xb;
    st.s_dire_yb = st.dire_yb;
    st.s_dire_zb = st.dire_zb;
    st.dire_xc = d.xc;
    st.dire_yc = d.yc;
    st.dire_zc = d.zc;
    st.s_dire_xc = st.dire_xc;
    st.s_dire_yc = st.dire_yc;
    st.s_dire_zc = st.dire_zc;
}

void set_reciprocal_axes(ProjectionState& st) {
    const Triad r = reciprocal_axes_of({st.dire_xa, st.dire_ya, st.dire_za, st.dire_xb, st.dire_yb,
                                        st.dire_zb, st.dire_xc, st.dire_yc, st.dire_zc});
    st.reci_xa = r.xa;
    st.s_reci_xa = st.reci_xa;
    st.reci_ya = r.ya;
    st.s_reci_ya = st.reci_ya;
    st.reci_za = r.za;
    st.s_reci_za = st.reci_za;
    st.reci_xb = r.xb;
    st.s_reci_xb = st.reci_xb;
    st.reci_yb = r.yb;
    st.s_reci_yb = st.reci_yb;
    st.reci_zb = r.zb;
    st.s_reci_zb = st.reci_zb;
    st.reci_xc = r.xc;
    st.s_reci_xc = st.reci_xc;
    st.reci_yc = r.yc;
    st.s_reci_yc = st.reci_yc;
    st.reci_zc = r.zc;
    st.s_reci_zc = st.reci_zc;
}

bool has_projection_direction(const ProjectionState& st) {
    double sl1 = 0, sl2 = 0, sl3 = 0;
    return negated_unit_normal(st.ht, st.kt, st.lt, view_input_axes(st), sl1, sl2, sl3);
}

bool lattice_has_projection_direction(const ProjectionState& st) {
    double sl1 = 0, sl2 = 0, sl3 = 0;
    return negated_unit_normal(st.ht, st.kt, st.lt, reciprocal_axes_of(direct_axes_of(st)), sl1,
                               sl2, sl3);
}

bool lattice_gives_sound_axes(const ProjectionState& st) {
    const Triad d = direct_axes_of(st);
    const Triad r = reciprocal_axes_of(d);
    const std::array<std::array<double, 3>, 3> direct{
        {{d.xa, d.ya, d.za}, {d.xb, d.yb, d.zb}, {d.xc, d.yc, d.zc}}};
    const std::array<std::array<double, 3>, 3> reciprocal{
        {{r.xa, r.ya, r.za}, {r.xb, r.yb, r.zb}, {r.xc, r.yc, r.zc}}};
    for (int i = 0; i < 3; ++i) {
        if (!all_finite(direct[i][0], direct[i][1], direct[i][2]) ||
            !all_finite(reciprocal[i][0], reciprocal[i][1], reciprocal[i][2]))
            return false;
    }
    // Positive volume: c has a component above the ab plane and b one off the a axis.
    if (!(d.xa > 0 && d.yb > 0 && d.zc > 0))
        return false;
    constexpr double kDualityTolerance = 1e-9;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double p = DotPro(reciprocal[i][0], reciprocal[i][1], reciprocal[i][2],
                                    direct[j][0], direct[j][1], direct[j][2]);
            if (!(std::fabs(p - (i == j ? 1.0 : 0.0)) <= kDualityTolerance))
                return false;
        }
    }
    return true;
}

// Rows: SL; the unit vector of the xy plane at right angles to SL; their cross product. θ is
// the polar angle of SL from +z, φ its azimuth from +x.
bool set_view_matrix(ProjectionState& st) {
    double sl1 = 0, sl2 = 0, sl3 = 0;
    if (!negated_unit_normal(st.ht, st.kt, st.lt, view_input_axes(st), sl1, sl2, sl3)) {
        return false;
    }
    st.SL1 = sl1;
    st.SL2 = sl2;
    st.SL3 = sl3;

    double q = std::sqrt(st.SL1 * st.SL1 + st.SL2 * st.SL2);
    if (q > 0 && q < kSquaresUnderflow) {
        // SL lies within 1e-140 of the z axis: the squares have gone subnormal and lost their
        // digits, which would make row 2 longer or shorter than 1.
        q = std::hypot(st.SL1, st.SL2);
    }
    const double s = std::sqrt((st.SL1 * st.SL1 + st.SL2 * st.SL2) + st.SL3 * st.SL3);
    const double sin_t = q / s;
    const double cos_t = st.SL3 / s;
    double sin_p = 0;
    double cos_p = 1;
    if (q != 0) {
        sin_p = st.SL2 / q;
        cos_p = st.SL1 / q;
    }

    st.CS11 = sin_t * cos_p;
    st.CS12 = sin_t * sin_p;
    st.CS13 = cos_t;
    st.CS21 = -sin_p;
    st.CS22 = cos_p;
    st.CS23 = 0;
    st.CS31 = -cos_t * cos_p;
    st.CS32 = -cos_t * sin_p;
    st.CS33 = sin_t;
    return true;
}

} // namespace tamsel
