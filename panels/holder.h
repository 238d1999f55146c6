// The holder panel's procedures: the holder's settings checked and set, the present tilts that
// turn the crystal as the holder would, the zero set from the view, from Bunge angles or from a
// calibration, and what the holder reaches as a report (the tilts of the zone axes asked for,
// every zone axis reached, the way between two of them).
//
// The orientation at zero tilt is the view in force turned back by the present tilts
// (holder_zero, cycle/holder_figure.h): setting tilts turns the view, the zero stays.
#pragma once

#include "cycle/holder_figure.h"
#include "geometry/holder.h"
#include "state/projection_state.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tamsel {

/// The most zone axes whose tilts are asked for at once (the window's list, --tilts-to).
inline constexpr std::size_t kMostHolderTargets = 100;

enum class HolderProblem {
    AlphaLimit, ///< the α limit is not from 0° to 90°
    BetaLimit,  ///< the β limit is not from 0° to 180°
    AxisAngle,  ///< the α axis's angle is not a finite number
    TiltNotFinite,
    BeyondLimits,      ///< the holder does not reach the tilts
    NoView,            ///< the view gives no orientation, or the cycle refuses it
    NoZoneAxis,        ///< the indices of a zone axis give no direction (all 0)
    NoReflection,      ///< the reflection gives no plane, or its angle is not finite
    ReflectionOffZone, ///< the reflection of a calibration does not lie in the zone
    ParallelEnds,      ///< a way's two ends are parallel or opposite: no single great circle
    TooManyTargets,    ///< one more than kMostHolderTargets
};
std::string holder_problem_english(HolderProblem p);
std::string holder_problem_japanese(HolderProblem p);

/// The problem of a calibration's fault; nothing for none.
std::optional<HolderProblem> calibration_problem(CalibrationFault fault);

/// The first problem of the settings, or nothing.
std::optional<HolderProblem> holder_settings_problem(const HolderSettings& s);

/// New settings; the zero and the present tilts stay and the view follows them, and the cycle
/// runs. Refused, nothing changed, when the settings are unsound or the holder no longer reaches
/// the present tilts.
std::optional<HolderProblem> set_holder_settings(ProjectionState& st, const HolderSettings& s);

/// The present tilts: the crystal turns as the holder would (the zero stays) and the cycle
/// runs. Refused, nothing changed, when a tilt is not finite or beyond the limits.
std::optional<HolderProblem> tilt_holder(ProjectionState& st, const HolderTilts& tilts);

/// ゼロ点に設定: the view in force becomes the orientation at zero tilt; the tilts read 0, 0 and
/// the reachable region is drawn about them.
void set_zero_here(ProjectionState& st);

/// The holder drawn (the reachable region, its net and its way) and read under the pointer, or
/// not; the picture is drawn anew when a projection stands.
void set_holder_shown(ProjectionState& st, bool shown);

/// The calibration: the zone axis [n0 n1 n2] seen on the beam at the tilts (n3, n4) with the
/// reflection (n5 n6 n7) at n8 degrees counterclockwise from the screen's x. The view becomes
/// what the microscope shows there: the present tilts are (n3, n4). Refused, nothing changed,
/// when the calibration gives no frame or the holder does not reach those tilts.
std::optional<HolderProblem> calibrate_holder(ProjectionState& st,
                                              const std::array<double, 9>& numbers);

/// The orientation at zero tilt given (Bunge angles, a calibration): the view becomes it at the
/// present tilts, and the cycle runs. Refused, nothing changed, when the cycle refuses the view.
std::optional<HolderProblem> set_holder_zero(ProjectionState& st, const Matrix3& zero);

/// A zone axis asked for, with its tilts and, of its family, the member nearest the present
/// position that the holder reaches.
struct HolderTarget {
    DirectionIndices uvw{};
    std::optional<TiltAnswer> answer; ///< nothing when [u v w] gives no direction
    std::optional<DirectionIndices> nearest_member;
    std::optional<NearestMember> nearest;
};

struct HolderReport {
    Matrix3 zero{};
    std::vector<HolderTarget> targets;    ///< st.holder.targets, in order
    std::vector<ZoneAxisTilts> reachable; ///< within the index bound, nearest first
    std::optional<TiltPath> path;         ///< st.holder.path, when it gives a way
};
/// The report of st.holder on the view in force; nothing when the view gives no orientation.
std::optional<HolderReport> holder_report(const ProjectionState& st);

/// The tilts of one zone axis [u v w] and its family's nearest reachable member.
HolderTarget holder_target(const ProjectionState& st, const Matrix3& zero,
                           const DirectionIndices& uvw);

/// Why the way from [u1 v1 w1] to [u2 v2 w2] cannot be drawn on the view in force: an end that
/// gives no direction, two ends that are parallel or opposite, or a view that gives no
/// orientation; nothing when it can.
std::optional<HolderProblem> holder_path_problem(const ProjectionState& st,
                                                 const DirectionIndices& from,
                                                 const DirectionIndices& to);

/// The way from [u1 v1 w1] to [u2 v2 w2], drawn while the holder is shown and listed by
/// path_steps; the picture is drawn anew when a projection stands. Refused, nothing changed, for
/// holder_path_problem's reasons.
std::optional<HolderProblem> set_holder_path(ProjectionState& st, const DirectionIndices& from,
                                             const DirectionIndices& to);

/// The direction on the beam at the present tilts (the centre of the view) as indices [u v w],
/// the largest magnitude 1 and an index within 1e-9 of a whole number written whole. Nothing
/// when the view gives no orientation.
std::optional<DirectionIndices> beam_zone_axis(const ProjectionState& st);

/// The way from the direction on the beam at the present tilts to [u v w]; as set_holder_path.
std::optional<HolderProblem> set_holder_path_from_beam(ProjectionState& st,
                                                       const DirectionIndices& to);

/// No way asked for any more; the picture is drawn anew without it.
void clear_holder_path(ProjectionState& st);

/// One row of the way's list: a whole degree along it, a zone axis it crosses, its middle, or
/// one of its ends.
struct PathStep {
    enum class Kind { Start, Degree, Crossing, Middle, End };
    Kind kind = Kind::Degree;
    double arc_degrees = 0; ///< from the start
    TiltAnswer answer;
    std::optional<DirectionIndices> uvw; ///< the ends' indices and each crossing's
};
/// The rows of the way in order along it: its start, every whole degree after it, the zone axes
/// it crosses where they lie, its middle, and its end.
std::vector<PathStep> path_steps(const TiltPath& path);

/// The zone axis whose mark stands nearest the point (x, y) of the projection (projection units)
/// within `radius_twips` of it on the picture; nothing where none does.
std::optional<DirectionIndices> zone_axis_near_point(const ProjectionState& st, double x, double y,
                                                     double radius_twips);

/// The tilts that bring the direction under the point (x, y) of the projection (units of the
/// primitive circle's radius 100, x right, y up) to the beam. Nothing where no direction lies.
std::optional<TiltAnswer> tilts_at_point(const ProjectionState& st, double x, double y);

} // namespace tamsel
