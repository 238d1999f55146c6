// The crystal on the microscope's holder: the tilts that bring a direction to the beam, what the
// holder reaches within its limits, the way from one zone axis to another, and the holder's own
// lines on the sphere. Values in, values out; angles in degrees unless a name says radians.
//
// Frames. The screen's frame is the view's (x right, y up, Z toward the viewer, along the beam);
// the orientation g takes screen coordinates to crystal coordinates (crystal = g · screen). The
// orientation in force at zero tilt is g₀, and a crystal direction d lies at zero tilt at
// v = g₀ᵀ · d (unit). The holder's frame is the screen's turned by φ (alpha_axis_degrees) about Z:
// its x is the α axis. With v' = R_z(−φ) · v and the right-handed turns R_x, R_y, R_z:
//  - double tilt: the tilts (α, β) put the direction at R_z(φ)·R_x(α)·R_y(β)·v'. It is on the
//    beam when α = asin v'_y and β = atan2(−v'_x, v'_z). Lines of constant α are small circles
//    about the holder's y; lines of constant β are half great circles through ±y.
//  - tilt-rotation: the tilts (α, θ) put it at R_z(φ)·R_x(α)·R_z(θ)·v'. It is on the beam when
//    α = acos v'_z and θ = atan2(v'_x, v'_y).
// A reversed reading (HolderSettings) is the negative of the turn in these formulas.
// The orientation at tilts t is g = g₀ · Rᵀ(t), R(t) the turn above.
//
// Worked example: the cube at Bunge (0°, 0°, 0°) at zero tilt has [0 0 1] on the beam; [1 1 2]
// lies at v = (1, 1, 2)/√6 and comes to the beam at α = asin(1/√6) = 24.09°,
// β = atan2(−1, 2) = −26.57°, outside β ±25°.
#pragma once

#include "geometry/cell.h"
#include "geometry/orientation.h"
#include "state/holder_settings.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace tamsel {

/// Indices of a direction [u v w] on the cell's direct axes.
using DirectionIndices = std::array<double, 3>;

/// The turn R(t) of the holder at the tilts: screen coordinates at these tilts = R · screen
/// coordinates at zero tilt.
Matrix3 holder_rotation(const HolderSettings& holder, const HolderTilts& tilts);

/// The orientation at the tilts of a crystal whose orientation at zero tilt is `zero`:
/// zero · Rᵀ.
Matrix3 tilted_orientation(const Matrix3& zero, const HolderSettings& holder,
                           const HolderTilts& tilts);

/// The orientation at zero tilt of a crystal seen as `g` at the tilts: g · R.
Matrix3 zero_tilt_orientation(const Matrix3& g, const HolderSettings& holder,
                              const HolderTilts& tilts);

/// The direction (screen frame at zero tilt, unit) that the tilts bring to the beam: Rᵀ · Z.
Vec3 beam_direction(const HolderSettings& holder, const HolderTilts& tilts);

/// Whether the holder reaches the tilts: each reading within its limit (to 1e-9°).
struct Reach {
    bool alpha = true; ///< |α| ≤ alpha_limit
    bool beta = true;  ///< |β| ≤ beta_limit; always true for the tilt-rotation holder
    bool both() const { return alpha && beta; }
};
Reach holder_reach(const HolderSettings& holder, const HolderTilts& tilts);

/// Tilts that bring a direction to the beam, and whether the holder reaches them.
struct TiltAnswer {
    HolderTilts tilts;
    Reach reach;
};

/// The tilts that bring the direction v (screen frame at zero tilt, any length) to the beam, by
/// the formulas above. Nothing when v is no direction (zero or not finite).
std::optional<TiltAnswer> tilts_to_screen_direction(const HolderSettings& holder, const Vec3& v);

/// The unit Cartesian vector (crystal frame) of [u v w] on the cell, or nothing when it gives
/// no direction.
std::optional<Vec3> crystal_direction(const UnitCell& cell, const DirectionIndices& uvw);

/// The tilts that bring [u v w] to the beam for a crystal oriented as `zero` at zero tilt.
/// Nothing when [u v w] gives no direction.
std::optional<TiltAnswer> tilts_to_direction(const Matrix3& zero, const UnitCell& cell,
                                             const HolderSettings& holder,
                                             const DirectionIndices& uvw);

/// The angle (degrees) through which the crystal turns between the direction on the beam at
/// `present` and the direction v (screen frame at zero tilt, unit): how far the target lies from
/// the present position. Lists of targets are sorted by it.
double tilt_angle(const HolderSettings& holder, const HolderTilts& present, const Vec3& v);

/// A zone axis with the tilts that bring it to the beam.
struct ZoneAxisTilts {
    std::array<int, 3> uvw{};
    TiltAnswer answer;
    double tilt_angle = 0; ///< from the present position, degrees
};

/// Of the given members of a family, the one nearest the present position (by tilt_angle) that
/// the holder reaches; the first of equals. Nothing when none is reached.
struct NearestMember {
    std::size_t member = 0; ///< index into the members
    TiltAnswer answer;
    double tilt_angle = 0;
};
std::optional<NearestMember> nearest_reachable_member(const Matrix3& zero, const UnitCell& cell,
                                                      const HolderSettings& holder,
                                                      const HolderTilts& present,
                                                      const std::vector<DirectionIndices>& members);

/// Every zone axis [u v w] with −bound ≤ u, v, w ≤ bound and no common factor, with its tilts,
/// sorted by tilt_angle from the present position (then by indices); only those the holder
/// reaches when `reachable_only`.
std::vector<ZoneAxisTilts> zone_axis_tilts(const Matrix3& zero, const UnitCell& cell,
                                           const HolderSettings& holder, const HolderTilts& present,
                                           int bound, bool reachable_only);

/// The orientation at zero tilt from a calibration: the zone axis [u v w] seen on the beam at
/// the tilts, with the reflection (h k l) pointing at `psi_degrees` on the screen
/// (counterclockwise from the screen's x).
enum class CalibrationFault {
    None,
    NoZoneAxis,        ///< [u v w] gives no direction
    NoReflection,      ///< (h k l) gives no plane normal, or ψ is not finite
    ReflectionOffZone, ///< (h k l) does not lie in the zone: h·u + k·v + l·w ≠ 0
    TiltsNotFinite,
};
struct Calibration {
    std::optional<Matrix3> zero;
    CalibrationFault fault = CalibrationFault::None;
};
Calibration calibrated_zero(const UnitCell& cell, const HolderSettings& holder,
                            const DirectionIndices& zone_axis, const HolderTilts& seen_at,
                            const std::array<double, 3>& reflection, double psi_degrees);

/// An arc of a circle on the sphere, screen frame: the points
/// cos_angle·axis + sin_angle·(cos t·e1 + sin t·e2) for t from t0 to t1 (radians); axis, e1, e2
/// orthonormal.
struct SphereArc {
    Vec3 axis{}, e1{}, e2{};
    double cos_angle = 0, sin_angle = 1;
    double t0 = 0, t1 = 0;
};
/// The point of the arc at t (unit).
Vec3 arc_point(const SphereArc& arc, double t);

/// The way from one zone axis to another along their common great circle (the Kikuchi band
/// joining them), the shorter way.
struct TiltPath {
    DirectionIndices from{}, to{};
    Vec3 start{}, end{}; ///< screen frame at zero tilt, unit
    Vec3 across{};       ///< unit, at right angles to start in their plane, toward end
    double arc_degrees = 0;
    struct Point {
        double arc_degrees = 0; ///< from the start
        TiltAnswer answer;
    };
    std::vector<Point> points; ///< every whole degree from the start, then the end
    Point middle;              ///< halfway along the way
    /// The zone axes within the index bound that lie on the way strictly between its ends, in
    /// order from the start (reduced indices).
    struct Crossing {
        std::array<int, 3> uvw{};
        double arc_degrees = 0; ///< from the start
        TiltAnswer answer;
    };
    std::vector<Crossing> crossings;
    bool all_reachable = true; ///< false: part of the way lies outside the limits
};
/// The direction at `arc_degrees` along the way (screen frame at zero tilt, unit).
Vec3 path_direction(const TiltPath& path, double arc_degrees);
/// The way between [u1 v1 w1] and [u2 v2 w2]. Nothing when either gives no direction or they
/// are parallel or opposite (no single great circle joins them).
std::optional<TiltPath> tilt_path(const Matrix3& zero, const UnitCell& cell,
                                  const HolderSettings& holder, const DirectionIndices& from,
                                  const DirectionIndices& to, int bound);

/// The way as an arc in the screen frame at the present tilts.
SphereArc path_arc(const TiltPath& path, const HolderSettings& holder, const HolderTilts& present);

/// The boundary of what the holder reaches, in the screen frame at the present tilts: for the
/// double tilt the four edges |α| = α_max (small circles about the holder's y, |β| ≤ β_max) and
/// |β| = β_max (great circles through ±y, |α| ≤ α_max); for the tilt-rotation holder the circle
/// α = α_max about the specimen's normal.
std::vector<SphereArc> reachable_boundary(const HolderSettings& holder, const HolderTilts& present);

/// The holder's own net in the screen frame at the present tilts: lines of constant α and of
/// constant β (or θ) every `step_degrees` (from 1 to 90), over the whole sphere; none for any
/// other step.
std::vector<SphereArc> holder_net(const HolderSettings& holder, const HolderTilts& present,
                                  double step_degrees);

} // namespace tamsel
