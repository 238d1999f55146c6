// Circle constructions in the plane of the projection (projection units, y up): the circle
// through a point and two opposite points, and the angle of a point about a centre.
#pragma once

namespace tamsel {

/// Centre (a, b) of the circle through P1 = (x1, y1), P3 = (x3, y3) and −P3, with
/// dl = |P1|² − |P3|². Always called as a pair, 中心b first. When y1·x3 = x1·y3 (P1 on the
/// line through P3 and −P3) no finite circle exists and both give 0; callers draw such a circle
/// as a diameter before they get here.
double 中心a(double x1, double y1, double x3, double y3, double dl);
double 中心b(double x1, double y1, double x3, double y3, double dl);
/// Distance from P1 to the centre (a, b); x3, y3, R02 and dl are accepted and not used.
double 円r(double x1, double y1, double x3, double y3, double R02, double dl, double a, double b);

/// Polar angle of (x, y) about (a, b) in [0, 2π), counterclockwise from the right.
/// Straight above the centre gives π/2, straight below 3π/2, the centre itself 0.
double pi2rad(double x, double y, double a, double b);

} // namespace tamsel
