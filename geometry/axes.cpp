#include "geometry/axes.h"

#include "geometry/primitives.h"

#include <algorithm>
#include <cmath>

namespace tamsel {

namespace {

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

// SL = −g/|g| for the plane normal g = h·a* + k·b* + l·c* on the reciprocal axes `t`. False,
// with nothing written, when there is no direction: an index or an axis not finite, or g = 0.
//
// Ordinary indices take the plain formulas. Indices so large that g or |g|² overflows, or so
// small that |g|² underflows, are scaled first: the direction does not depend on the scale.
bool negated_unit_normal(double h, double k, double l, const CellAxes& r, double& sl1, double& sl2,
                         double& sl3) {
    if (!all_finite(h, k, l)) {
        return false;
    }
    double gx = (r[0][0] * h + r[1][0] * k) + r[2][0] * l;
    double gy = (r[0][1] * h + r[1][1] * k) + r[2][1] * l;
    double gz = (r[0][2] * h + r[1][2] * k) + r[2][2] * l;
    if (!all_finite(gx, gy, gz)) {
        const double m = largest_magnitude(h, k, l);
        if (m == 0) {
            return false; // zero indices on non-finite axes
        }
        const double hs = h / m, ks = k / m, ls = l / m;
        gx = (r[0][0] * hs + r[1][0] * ks) + r[2][0] * ls;
        gy = (r[0][1] * hs + r[1][1] * ks) + r[2][1] * ls;
        gz = (r[0][2] * hs + r[1][2] * ks) + r[2][2] * ls;
        if (!all_finite(gx, gy, gz)) {
            return false;
        }
    }
    if (gx == 0 && gy == 0 && gz == 0) {
        return false;
    }
    const double len = std::sqrt((gx * gx + gy * gy) + gz * gz);
    if (std::isfinite(len) && len >= kSquaresUnderflow) {
        sl1 = -gx / len;
        sl2 = -gy / len;
        sl3 = -gz / len;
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

} // namespace

bool has_projection_direction(double h, double k, double l, const UnitCell& cell) {
    double sl1 = 0, sl2 = 0, sl3 = 0;
    return negated_unit_normal(h, k, l, cell.reciprocal, sl1, sl2, sl3);
}

bool lattice_gives_sound_axes(const crystal::Cell& constants) {
    return cell_gives_sound_axes(make_unit_cell(constants));
}

// Rows: SL; the unit vector of the xy plane at right angles to SL; their cross product. θ is
// the polar angle of SL from +z, φ its azimuth from +x.
std::optional<ViewMatrix> view_matrix(double h, double k, double l, const UnitCell& cell) {
    double sl1 = 0, sl2 = 0, sl3 = 0;
    if (!negated_unit_normal(h, k, l, cell.reciprocal, sl1, sl2, sl3)) {
        return std::nullopt;
    }
    double q = std::sqrt(sl1 * sl1 + sl2 * sl2);
    if (q > 0 && q < kSquaresUnderflow) {
        // SL lies within 1e-140 of the z axis: the squares have gone subnormal and lost their
        // digits, which would make row 2 longer or shorter than 1.
        q = std::hypot(sl1, sl2);
    }
    const double s = std::sqrt((sl1 * sl1 + sl2 * sl2) + sl3 * sl3);
    const double sin_t = q / s;
    const double cos_t = sl3 / s;
    double sin_p = 0;
    double cos_p = 1;
    if (q != 0) {
        sin_p = sl2 / q;
        cos_p = sl1 / q;
    }
    return ViewMatrix{{{sin_t * cos_p, sin_t * sin_p, cos_t},
                       {-sin_p, cos_p, 0},
                       {-cos_t * cos_p, -cos_t * sin_p, sin_t}}};
}

} // namespace tamsel
