// The projections of a direction onto the plane of the picture, each beside its inverse.
//
// Directions are given in the view frame: first component along the viewing axis (the centre of
// the picture towards its negative end), second upward, third rightward. Projection units: the
// primitive circle has radius 100.
#pragma once

#include <array>
#include <optional>

namespace tamsel {

/// How a direction goes onto the plane. Stereographic (Wulff): angles are kept; a direction
/// at angle θ from the centre lies at 100·tan(θ/2).
enum class ProjectionKind { Stereographic };

/// A projected point: y is the upward and z the rightward coordinate (x, along the viewing
/// axis, is always 0).
struct ProjectedPoint {
    double x = 0, y = 0, z = 0;
};

/// True when |rec| ≥ 0.00001 and the unit direction u has u_x < 0.01; then `out` gets x = 0,
/// y = 100·u_y/(1 − u_x), z = 100·u_z/(1 − u_x). False otherwise, and then `out` keeps its
/// values. A non-finite input is refused the same way; a finite vector whose squares overflow
/// is scaled down first, since only its direction counts.
bool calc_projected_r_point(double rec_x, double rec_y, double rec_z, ProjectedPoint& out,
                            ProjectionKind kind = ProjectionKind::Stereographic);

/// The unit direction (view frame) whose projection is (x, y), x right and y up: the exact
/// inverse of calc_projected_r_point. Every finite point has one (beyond the primitive circle it
/// lies on the far hemisphere); a non-finite point has none.
std::optional<std::array<double, 3>>
direction_at(double x, double y, ProjectionKind kind = ProjectionKind::Stereographic);

} // namespace tamsel
