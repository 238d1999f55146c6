// Vector and angle primitives. Vectors are passed as three Cartesian components.
// Angles given to d_sin/d_cos are degrees.
#pragma once

#include "state/vectors.h"

#include <array>

namespace tamsel {

/// sin(x·π/180), x in degrees.
double d_sin(double x);
/// cos(x·π/180), x in degrees.
double d_cos(double x);
/// 0 (positive zero) when |x| < 0.00001, otherwise x unchanged.
double zero_adj(double x);

/// (x1·x2 + y1·y2) + z1·z2.
double DotPro(double x1, double y1, double z1, double x2, double y2, double z2);
/// Components of (a × b)/dv.
double CrossProX(double a1, double a2, double a3, double b1, double b2, double b3, double dv);
double CrossProY(double a1, double a2, double a3, double b1, double b2, double b3, double dv);
double CrossProZ(double a1, double a2, double a3, double b1, double b2, double b3, double dv);

/// Rows 0, 1, 2 of the view matrix `m` applied to (px, py, pz).
double rotax(const ViewMatrix& m, double px, double py, double pz);
double rotay(const ViewMatrix& m, double px, double py, double pz);
double rotaz(const ViewMatrix& m, double px, double py, double pz);

/// Determinant of the 3 × 3 matrix with rows (a1 a2 a3), (b1 b2 b3), (c1 c2 c3).
double determinant(double a1, double a2, double a3, double b1, double b2, double b3, double c1,
                   double c2, double c3);

/// Coefficients h, k, l of v = h·a* + k·b* + l·c*, a*, b*, c* being the three axes of
/// `reciprocal` in the frame of v (Cramer's rule).
double solve_h(const CellAxes& reciprocal, double vx, double vy, double vz);
double solve_k(const CellAxes& reciprocal, double vx, double vy, double vz);
double solve_l(const CellAxes& reciprocal, double vx, double vy, double vz);

} // namespace tamsel
