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

double rotax(const ProjectionState& st, double px, double py, double pz) {
    return (st.CS11 * px + st.CS12 * py) + st.CS13 * pz;
}

double rotay(const ProjectionState& st, double px, double py, double pz) {
    return (st.CS21 * px + st.CS22 * py) + st.CS23 * pz;
}

double rotaz(const ProjectionState& st, double px, double py, double pz) {
    return (st.CS31 * px + st.CS32 * py) + st.CS33 * pz;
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
double solve_row(const ProjectionState& st, int row, double vx, double vy, double vz) {
    const double d = determinant(st.xatt, st.yatt, st.zatt, st.xbtt, st.ybtt, st.zbtt, st.xctt,
                                 st.yctt, st.zctt);
    double n = 0;
    switch (row) {
    case 0:
        n = determinant(vx, vy, vz, st.xbtt, st.ybtt, st.zbtt, st.xctt, st.yctt, st.zctt);
        break;
    case 1:
        n = determinant(st.xatt, st.yatt, st.zatt, vx, vy, vz, st.xctt, st.yctt, st.zctt);
        break;
    default:
        n = determinant(st.xatt, st.yatt, st.zatt, st.xbtt, st.ybtt, st.zbtt, vx, vy, vz);
        break;
    }
    if (d == 0) {
        return 0;
    }
    return n / d;
}

} // namespace

double solve_h(const ProjectionState& st, double vx, double vy, double vz) {
    return solve_row(st, 0, vx, vy, vz);
}

double solve_k(const ProjectionState& st, double vx, double vy, double vz) {
    return solve_row(st, 1, vx, vy, vz);
}

double solve_l(const ProjectionState& st, double vx, double vy, double vz) {
    return solve_row(st, 2, vx, vy, vz);
}

} // namespace tamsel
