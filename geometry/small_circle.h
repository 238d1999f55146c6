// Circles on the sphere of directions (a great circle is the one at 90° from its axis) and the
// part of them the projection shows: the near hemisphere, u_x ≤ 0 in the view frame.
//
// A circle of axis a (unit) and angle θ is the set u = cos θ·a + sin θ·(cos t·e1 + sin t·e2),
// with e1 the unit vector at right angles to a in the plane of a and the viewing axis, pointing
// away from the viewer (e1_x ≥ 0), and e2 = a × e1 (e2_x = 0). Then u_x = cos θ·a_x +
// sin θ·|e1_x|·cos t is least at t = π: the part shown is an interval of t about π.
//
// The stereographic projection takes every circle on the sphere to a circle or a straight line
// in the plane. With the inverse of the projection, u = (ρ² − 1, 2y', 2x')/(1 + ρ²) for
// x' = x/100, y' = y/100, the condition a·u = cos θ becomes
//   (a_x − cos θ)·ρ² + 2a_z·x' + 2a_y·y' − (a_x + cos θ) = 0:
// a circle of centre 100·(−a_z, −a_y)/(a_x − cos θ) and radius 100·sin θ/|a_x − cos θ|, or,
// when a_x = cos θ (the circle passes through the far pole), the line a_z·x + a_y·y = 100·cos θ.
#pragma once

#include "geometry/projection.h"

#include <array>
#include <optional>

namespace tamsel {

using Direction3 = std::array<double, 3>;

struct SphereCircle {
    Direction3 axis{};     ///< unit, view frame
    double cos_angle = 0;  ///< cos θ (exactly 0 for a great circle)
    double sin_angle = 1;  ///< sin θ ≥ 0
    Direction3 e1{}, e2{}; ///< the frame of the parameter t (see above)
};

/// The circle at `angle_cos`, `angle_sin` (cos θ, sin θ; sin θ > 0) from the direction `axis`
/// (view frame, any length). Nothing when the axis is no direction or a number is not finite.
std::optional<SphereCircle> sphere_circle(const Direction3& axis, double angle_cos,
                                          double angle_sin);

/// The point of the circle at parameter t (unit, view frame).
Direction3 circle_point(const SphereCircle& c, double t);

/// The part of a circle that lies on the near hemisphere (u_x ≤ 0): none, all of it, or the
/// parameters from t0 to t1 (t0 < π < t1, both ends on the primitive circle).
struct ShownPart {
    enum class Extent { None, Whole, Arc } extent = Extent::None;
    double t0 = 0, t1 = 0;
};
ShownPart shown_part(const SphereCircle& c);

/// The stereographic image of a circle: a circle (centre and radius, projection units) or,
/// when it passes through the far pole, a straight line. `line` is true for a line.
struct PlaneCircle {
    bool line = false;
    PlaneXY centre;
    double radius = 0;
};
/// Nothing when a number of the image would not be finite.
std::optional<PlaneCircle> stereographic_image(const SphereCircle& c);

} // namespace tamsel
