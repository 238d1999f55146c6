// Output mapping (projection units → twips), arc geometry and the choice of surface.
//
// Screen: centre (4500, 4050) in the picture box, 2·MapD twips per projection unit.
// Printer: centre (pr_cnt_x, pr_cnt_y) on the page, 2.81·MapD twips per unit.
// Projection y points up, output y down.
#pragma once

#include "state/projection_state.h"

#include <utility>

namespace tamsel {

inline constexpr double kScreenCentreX = 4500;
inline constexpr double kScreenCentreY = 4050;

/// Projection x → output x for out_mode ("ds" or "pr"; 0 for any other mode).
double 座標変換x(const ProjectionState& st, double x);
/// Projection y → output y.
double 座標変換y(const ProjectionState& st, double y);
/// Projection length → output length.
double 座標変換r(const ProjectionState& st, double r);
/// Screen twips → projection units, whatever out_mode is. 0 when MapD is not above 0.
double 逆座標変換x(const ProjectionState& st, double x);
double 逆座標変換y(const ProjectionState& st, double y);

/// Where a point in projection units lies on the picture box (twips), whatever out_mode holds:
/// on the picture as it stands, drawn at picture_MapD (MapD may have changed since).
std::pair<double, double> picture_twips(const ProjectionState& st, double x, double y);
/// The inverse: the point of the projection (projection units) under (x, y) twips of the
/// picture as it stands; (0, 0) when picture_MapD gives the picture no scale.
std::pair<double, double> picture_point(const ProjectionState& st, double x_twips, double y_twips);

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

/// draw_target := the surface out_mode names (picture for "ds", printer for "pr").
void select_draw_target(ProjectionState& st);

/// Draws on draw_target the shorter arc (at most a half circle) between angles s and e of the
/// circle with output centre (cx, cy) and output radius r.
void draw_minor_arc(ProjectionState& st, double cx, double cy, double r, double s, double e);

} // namespace tamsel
