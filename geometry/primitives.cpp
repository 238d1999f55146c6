#include "geometry/primitives.h"

#include <cmath>
#include <numbers>

namespace tamsel {

double d_sin(double x) {
    return std::sin(x * std::numbers::pi / 180);
}

double d_cos(double x) {
    return std::cos(x * std::numbers::pi / 180);
}

double zero_adj(double x) {
    if (std::fabs(x) < 0.00001) {
        return 0.0;
    }
    return x;
}

double DotPro(double x1, double y1, double z1, double x2, double y2, double z2) {
    return (x1 * x2 + y1 * y2) + z1 * z2;
}

// A zero divisor only comes from a cell without volume; such a cell has no reciprocal axes,
// and 0 keeps the numbers finite (a zero reciprocal axis then gives no projection direction).
double CrossProX(double /*a1*/, double a2, double a3, double /*b1*/, double b2, double b3,
                 double dv) {
    if (dv == 0) {
        return 0;
    }
    return (a2 * b3 - a3 * b2) / dv;
}

double CrossProY(double a1, double /*a2*/, double a3, double b1, double /*b2*/, double b3,
                 double dv) {
    if (dv == 0) {
        return 0;
    }
    return (a3 * b1 - a1 * b3) / dv;
}

double CrossProZ(double a1, double a2, double /*a3*/, double b1, double b2, double /*b3*/,
                 double dv) {
    if (dv == 0) {
        return 0;
    }
    return (a1 * b2 - a2 * b1) / dv;
}

double rotax(const ViewMatrix& m, double px, double py, double pz) {
    return (m[0][0] * px + m[0][1] * py) + m[0][2] * pz;
}

double rotay(const ViewMatrix& m, double px, double py, double pz) {
    return (m[1][0] * px + m[1][1] * py) + m[1][2] * pz;
}

double rotaz(const ViewMatrix& m, double px, double py, double pz) {
    return (m[2][0] * px + m[2][1] * py) + m[2][2] * pz;
}

// Sarrus' rule: the three positive triple products minus the three negative ones.
double determinant(double a1, double a2, double a3, double b1, double b2, double b3, double c1,
                   double c2, double c3) {
    return (a1 * b2 * c3 + b1 * c2 * a3 + c1 * a2 * b3) -
           (c1 * b2 * a3 + b1 * a2 * c3 + a1 * c2 * b3);
}

namespace {

// Cramer's rule for v = h·a* + k·b* + l·c*: the determinant of the rows a*, b*, c* with row
// `row` replaced by v, over the determinant of a*, b*, c*. A flat basis (determinant 0) has no
// coefficients; 0 is answered so that no infinity or NaN leaves here.
double solve_row(const CellAxes& r, int row, double vx, double vy, double vz) {
    const auto& [a, b, c] = r;
    const double d = determinant(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
    double n = 0;
    switch (row) {
    case 0:
        n = determinant(vx, vy, vz, b[0], b[1], b[2], c[0], c[1], c[2]);
        break;
    case 1:
        n = determinant(a[0], a[1], a[2], vx, vy, vz, c[0], c[1], c[2]);
        break;
    default:
        n = determinant(a[0], a[1], a[2], b[0], b[1], b[2], vx, vy, vz);
        break;
    }
    if (d == 0) {
        return 0;
    }
    return n / d;
}

} // namespace

double solve_h(const CellAxes& reciprocal, double vx, double vy, double vz) {
    return solve_row(reciprocal, 0, vx, vy, vz);
}

double solve_k(const CellAxes& reciprocal, double vx, double vy, double vz) {
    return solve_row(reciprocal, 1, vx, vy, vz);
}

double solve_l(const CellAxes& reciprocal, double vx, double vy, double vz) {
    return solve_row(reciprocal, 2, vx, vy, vz);
}

} // namespace tamsel
