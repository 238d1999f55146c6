// The projections of a direction onto the plane of the picture, each beside its inverse.
//
// Directions are given in the view frame: first component along the viewing axis (the centre of
// the picture towards its negative end), second upward, third rightward. Projection units: the
// primitive circle has radius 100.
#pragma once

#include "state/projection_kind.h"

#include <array>
#include <optional>

namespace tamsel {

/// A projected point: y is the upward and z the rightward coordinate (x, along the viewing
/// axis, is always 0).
struct ProjectedPoint {
    double x = 0, y = 0, z = 0;
};

/// True when |rec| ≥ 0.00001 and the unit direction u has u_x < 0.01; then `out` gets x = 0 and
///  - stereographic: y = 100·u_y/(1 − u_x), z = 100·u_z/(1 − u_x) (distance 100·tan(θ/2));
///  - equal area: y = 100·u_y/√(1 − u_x), z = 100·u_z/√(1 − u_x) (distance 100·√2·sin(θ/2),
///    since 1 − u_x = 1 + cos θ and the in-plane part has length sin θ).
/// θ is the angle from the centre direction (−1, 0, 0). False otherwise, and then `out` keeps
/// its values. A non-finite input is refused the same way; a finite vector whose squares
/// overflow is scaled down first, since only its direction counts.
bool calc_projected_r_point(double rec_x, double rec_y, double rec_z, ProjectedPoint& out,
                            ProjectionKind kind = ProjectionKind::Stereographic);

/// How far (as the cosine to the viewing axis of the unit direction) a pole or an axis may lie
/// behind the primitive circle and still be drawn: rounding alone, so that a pole exactly on
/// the primitive circle of a view set by whole indices stays (with its opposite), and one
/// measurably behind it (5.7e-8° and more) goes. calc_projected_r_point accepts a band of 0.57°
/// beyond, which a mark must not show: it would stand outside the circle beside its opposite.
inline constexpr double kNearHemisphereTolerance = 1e-9;

/// The direction `rec` (any length) lies on the near hemisphere, the primitive circle
/// included: its unit vector's first component is at most kNearHemisphereTolerance. False for
/// a vector without a direction (zero, not finite).
bool on_near_hemisphere(double rec_x, double rec_y, double rec_z);

/// The unit direction (view frame) whose projection is (x, y), x right and y up: the exact
/// inverse of calc_projected_r_point. Stereographic: every finite point has one (beyond the
/// primitive circle it lies on the far hemisphere). Equal area: every point within 100·√2 of the
/// centre (the whole sphere maps inside that circle). A non-finite point has none.
std::optional<std::array<double, 3>>
direction_at(double x, double y, ProjectionKind kind = ProjectionKind::Stereographic);

/// The projected point (x right, y up) of a unit direction u of the shown hemisphere
/// (u_x ≤ 0), by the closed form of calc_projected_r_point: a point of a curve traced on the
/// sphere costs no normalisation and no test.
struct PlaneXY {
    double x = 0, y = 0;
};
PlaneXY project_unit(const std::array<double, 3>& u, ProjectionKind kind);

/// The distance from the centre (projection units) of a direction at `theta` radians from the
/// centre: 100·tan(θ/2) or 100·√2·sin(θ/2).
double projected_radius(double theta, ProjectionKind kind);

/// The angle (radians) from the centre of the direction that `kind` puts at distance r: the
/// inverse of projected_radius (equal area: at most π, reached at 100·√2 and beyond).
double angle_from_centre(double r, ProjectionKind kind);

/// The distance at which `to` puts the direction that `from` puts at distance r.
double carried_radius(double r, ProjectionKind from, ProjectionKind to);

/// The half of a great circle that faces the viewer: its points are cos t·rim + sin t·top for
/// t in [0, π], from `rim` on the primitive circle through `top` (x ≤ 0, the point farthest
/// towards the viewer) to −rim. Unit vectors, view frame.
struct NearHalf {
    std::array<double, 3> rim{}, top{};
};
/// The near half of the great circle with normal `normal` (any length). Nothing when the normal
/// is no direction, or (within 1e-9) the viewing axis: that great circle is the primitive circle.
std::optional<NearHalf> near_half(const std::array<double, 3>& normal);

/// Name of a kind in reports and on the command line: "stereographic", "equal-area".
const char* projection_name(ProjectionKind kind);

} // namespace tamsel
