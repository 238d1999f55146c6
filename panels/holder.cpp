/*
 * Carries out the holder panel's actions on a ProjectionState. Each change first computes the
 * orientation at zero tilt from the view in force and the current holder, then hands the new
 * holder state to show_tilted. show_tilted applies the new state and puts the old one back if
 * set_orientation refuses. holder_report, holder_target and path_steps only read state and build
 * lists. The remaining functions map problems to messages and turn the beam direction or a picture
 * point into indices or tilts. The functions that change state without show_tilted redraw through
 * calc_stereo, but only when a projection stands.
 */
#include "panels/holder.h"

#include "crystal/families.h"
#include "cycle/cycle.h"
#include "geometry/projection.h"
#include "panels/number_text.h"
#include "panels/orientation.h"
#include "poles/user_figure.h"
#include "render/output_mapping.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tamsel {

namespace {

/// Each problem's words, in the order of HolderProblem: English for tamsel-render, Japanese for
/// the window.
struct ProblemWords {
    const char* en;
    const char* ja;
};
// This table is indexed by the numeric value of HolderProblem, so its rows must follow the enum's
// order.
constexpr ProblemWords kProblemWords[] = {
    {"the α limit must lie from 0 to 90 degrees", "α の限界は 0 から 90 度です"},
    {"the β limit must lie from 0 to 180 degrees", "β の限界は 0 から 180 度です"},
    {"the α axis's angle must be a finite number of degrees",
     "α 軸の角度は有限の数値で入力してください"},
    {"a tilt must be a finite number of degrees", "傾斜角は有限の数値で入力してください"},
    {"the holder does not reach these tilts within its limits", "ホルダーはこの傾斜に届きません"},
    {"the view gives no orientation to tilt", "この投影方向では傾斜できません"},
    {"the zone axis gives no direction", "晶帯軸の指数がすべて 0 です"},
    {"the reflection gives no plane", "反射の指数がすべて 0 か、角度が有限の数値ではありません"},
    {"the reflection does not lie in the zone (h·u + k·v + l·w must be 0)",
     "反射が晶帯に含まれません（h·u + k·v + l·w = 0 が必要です）"},
    {"the two directions are parallel or opposite: no single great circle joins them",
     "二つの方向が平行か逆向きで、一つの大円に定まりません"},
    {"at most 100 zone axes", "晶帯軸は 100 個までです"},
};

// Catches a row count that does not match the enum, counting up to TooManyTargets. It does not
// catch rows that are out of order.
static_assert(std::size(kProblemWords) ==
              static_cast<std::size_t>(HolderProblem::TooManyTargets) + 1);

} // namespace

std::string holder_problem_english(HolderProblem p) {
    // There is no range check here: p must be one of the enumerators.
    return kProblemWords[static_cast<int>(p)].en;
}

std::string holder_problem_japanese(HolderProblem p) {
    return kProblemWords[static_cast<int>(p)].ja;
}

std::optional<HolderProblem> calibration_problem(CalibrationFault fault) {
    switch (fault) {
    case CalibrationFault::None:
        return std::nullopt;
    case CalibrationFault::NoZoneAxis:
        return HolderProblem::NoZoneAxis;
    case CalibrationFault::NoReflection:
        return HolderProblem::NoReflection;
    case CalibrationFault::ReflectionOffZone:
        return HolderProblem::ReflectionOffZone;
    case CalibrationFault::TiltsNotFinite:
        return HolderProblem::TiltNotFinite;
    }
    // Reached only for a value that is none of the enumerators.
    return std::nullopt;
}

std::optional<HolderProblem> holder_settings_problem(const HolderSettings& s) {
    // Testing the negation of the range means a NaN limit fails both comparisons and is refused.
    if (!(s.alpha_limit >= 0 && s.alpha_limit <= 90))
        return HolderProblem::AlphaLimit;
    if (!(s.beta_limit >= 0 && s.beta_limit <= 180))
        return HolderProblem::BetaLimit;
    if (!std::isfinite(s.alpha_axis_degrees))
        return HolderProblem::AxisAngle;
    return std::nullopt;
}

namespace {

/// The view of `zero` at the holder's tilts, set and drawn; the holder as it was when refused.
std::optional<HolderProblem> show_tilted(ProjectionState& st, const Matrix3& zero,
                                         const HolderState& next) {
    // The next holder state is put in place before set_orientation runs. It is replaced by the
    // saved state only when set_orientation refuses, so a refusal leaves the holder exactly as it
    // was.
    const HolderState before = st.holder;
    st.holder = next;
    if (set_orientation(st, tilted_orientation(zero, next.settings, next.tilts)))
        return std::nullopt;
    st.holder = before;
    return HolderProblem::NoView;
}

} // namespace

std::optional<HolderProblem> set_holder_settings(ProjectionState& st, const HolderSettings& s) {
    if (const auto problem = holder_settings_problem(s))
        return problem;
    // The present tilts must still be reachable under the new limits before anything changes.
    if (!holder_reach(s, st.holder.tilts).both())
        return HolderProblem::BeyondLimits;
    // The zero is computed while st.holder still holds the old settings, so the zero stays fixed
    // and the view follows the new settings.
    const auto zero = holder_zero(st);
    if (!zero)
        return HolderProblem::NoView;
    HolderState next = st.holder;
    next.settings = s;
    return show_tilted(st, *zero, next);
}

std::optional<HolderProblem> tilt_holder(ProjectionState& st, const HolderTilts& tilts) {
    if (!std::isfinite(tilts.alpha) || !std::isfinite(tilts.beta))
        return HolderProblem::TiltNotFinite;
    if (!holder_reach(st.holder.settings, tilts).both())
        return HolderProblem::BeyondLimits;
    // The zero comes from the present tilts. The new tilts are then applied to that same zero.
    const auto zero = holder_zero(st);
    if (!zero)
        return HolderProblem::NoView;
    HolderState next = st.holder;
    next.tilts = tilts;
    return show_tilted(st, *zero, next);
}

void set_zero_here(ProjectionState& st) {
    // Only the tilts are reset and the view is left alone, so the view in force becomes the
    // orientation at zero tilt.
    st.holder.tilts = {};
    if (st.projection_stands)
        calc_stereo(st); // the reachable region about the new zero
}

void set_holder_shown(ProjectionState& st, bool shown) {
    st.holder.shown = shown;
    if (st.projection_stands)
        calc_stereo(st);
}

std::optional<HolderProblem> calibrate_holder(ProjectionState& st,
                                              const std::array<double, 9>& numbers) {
    // The nine numbers are the zone axis (0–2), the tilts it was seen at (3–4), the reflection
    // (5–7) and the reflection's angle in degrees (8).
    const DirectionIndices zone{numbers[0], numbers[1], numbers[2]};
    const HolderTilts seen_at{numbers[3], numbers[4]};
    const std::array<double, 3> reflection{numbers[5], numbers[6], numbers[7]};
    const Calibration c = calibrated_zero(make_unit_cell(st.cell), st.holder.settings, zone,
                                          seen_at, reflection, numbers[8]);
    if (!c.zero)
        return calibration_problem(c.fault);
    // The reach check runs after the calibration, so an unsound calibration reports its own fault
    // first.
    if (!holder_reach(st.holder.settings, seen_at).both())
        return HolderProblem::BeyondLimits;
    HolderState next = st.holder;
    next.tilts = seen_at;
    return show_tilted(st, *c.zero, next);
}

std::optional<HolderProblem> set_holder_zero(ProjectionState& st, const Matrix3& zero) {
    // Keeps the present tilts and holder settings, so the new zero is shown at those tilts.
    return show_tilted(st, zero, st.holder);
}

HolderTarget holder_target(const ProjectionState& st, const Matrix3& zero,
                           const DirectionIndices& uvw) {
    const UnitCell cell = make_unit_cell(st.cell);
    HolderTarget target;
    target.uvw = uvw;
    target.answer = tilts_to_direction(zero, cell, st.holder.settings, uvw);
    // When [u v w] gives no direction, the target is returned with no nearest member.
    if (!target.answer)
        return target;
    UserEntry family;
    family.kind = UserKind::Direction;
    family.axis = UserAxis::Direction;
    family.family = true;
    family.indices = uvw;
    const std::vector<UserIndices> members = user_members(family, user_symmetry(st));
    const std::vector<DirectionIndices> directions(members.begin(), members.end());
    target.nearest =
        nearest_reachable_member(zero, cell, st.holder.settings, st.holder.tilts, directions);
    // nearest->member is an index into directions, the family's members in the order user_members
    // listed them.
    if (target.nearest)
        target.nearest_member = directions[target.nearest->member];
    return target;
}

std::optional<HolderReport> holder_report(const ProjectionState& st) {
    const auto zero = holder_zero(st);
    if (!zero)
        return std::nullopt;
    const UnitCell cell = make_unit_cell(st.cell);
    HolderReport report;
    report.zero = *zero;
    for (const DirectionIndices& uvw : st.holder.targets)
        report.targets.push_back(holder_target(st, *zero, uvw));
    report.reachable =
        zone_axis_tilts(*zero, cell, st.holder.settings, st.holder.tilts, st.index_bound, true);
    report.path = holder_path(st);
    return report;
}

std::optional<HolderProblem> holder_path_problem(const ProjectionState& st,
                                                 const DirectionIndices& from,
                                                 const DirectionIndices& to) {
    const auto zero = holder_zero(st);
    if (!zero)
        return HolderProblem::NoView;
    const UnitCell cell = make_unit_cell(st.cell);
    // An end whose indices are all zero gives no direction.
    if (!crystal_direction(cell, from) || !crystal_direction(cell, to))
        return HolderProblem::NoZoneAxis;
    // The smallest bound: only whether a single great circle joins the ends is asked here.
    if (!tilt_path(*zero, cell, st.holder.settings, from, to, crystal::kSmallestIndexBound))
        return HolderProblem::ParallelEnds;
    return std::nullopt;
}

std::optional<HolderProblem> set_holder_path(ProjectionState& st, const DirectionIndices& from,
                                             const DirectionIndices& to) {
    if (const auto problem = holder_path_problem(st, from, to))
        return problem;
    // Stores a single pair, replacing any earlier way.
    st.holder.path = {{from, to}};
    if (st.projection_stands)
        calc_stereo(st);
    return std::nullopt;
}

std::optional<DirectionIndices> beam_zone_axis(const ProjectionState& st) {
    const auto g = current_orientation(st);
    if (!g)
        return std::nullopt;
    // The beam (screen Z) in the crystal's frame is g's last column; its index along a is its
    // product with a* (a*·a = 1, a*·b = a*·c = 0).
    const UnitCell cell = make_unit_cell(st.cell);
    // Takes the third column of g.
    const Vec3 beam{(*g)[0][2], (*g)[1][2], (*g)[2][2]};
    DirectionIndices uvw{};
    double largest = 0;
    for (int i = 0; i < 3; ++i) {
        const Vec3& r = cell.reciprocal[i];
        uvw[i] = (beam[0] * r[0] + beam[1] * r[1]) + beam[2] * r[2];
        largest = std::max(largest, std::fabs(uvw[i]));
    }
    // The result is nothing when every index is zero or when one is not finite.
    if (!(largest > 0) || !std::isfinite(largest))
        return std::nullopt;
    // Scales so the largest magnitude is 1. For example, (0.7071, 0, 0.7071) becomes (1, 0, 1).
    // Adding 0.0 turns a rounded −0.0 into +0.0, so a zero index never reads −0.
    for (double& x : uvw) {
        x /= largest;
        if (std::fabs(x - std::round(x)) <= kWholeIndexTolerance)
            x = std::round(x) + 0.0;
    }
    return uvw;
}

std::optional<HolderProblem> set_holder_path_from_beam(ProjectionState& st,
                                                       const DirectionIndices& to) {
    const auto from = beam_zone_axis(st);
    if (!from)
        return HolderProblem::NoView;
    return set_holder_path(st, *from, to);
}

void clear_holder_path(ProjectionState& st) {
    st.holder.path.reset();
    if (st.projection_stands)
        calc_stereo(st);
}

std::vector<PathStep> path_steps(const TiltPath& path) {
    using Kind = PathStep::Kind;
    std::vector<PathStep> steps;
    // Reserves one row per point, one per crossing, and one more for the middle.
    steps.reserve(path.points.size() + path.crossings.size() + 1);
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        const TiltPath::Point& p = path.points[i];
        // With a single point, "first" wins, so that point becomes a Start row and no End row is
        // made.
        const bool first = i == 0, last = i + 1 == path.points.size();
        steps.push_back({first  ? Kind::Start
                         : last ? Kind::End
                                : Kind::Degree,
                         p.arc_degrees, p.answer,
                         first  ? std::optional(path.from)
                         : last ? std::optional(path.to)
                                : std::nullopt});
    }
    for (const TiltPath::Crossing& c : path.crossings)
        steps.push_back({Kind::Crossing, c.arc_degrees, c.answer,
                         DirectionIndices{double(c.uvw[0]), double(c.uvw[1]), double(c.uvw[2])}});
    steps.push_back({Kind::Middle, path.middle.arc_degrees, path.middle.answer, std::nullopt});
    // In order along the way; at the same place in the order Kind lists them (a whole degree
    // before the zone axis or the middle that falls on it).
    std::stable_sort(steps.begin(), steps.end(), [](const PathStep& a, const PathStep& b) {
        if (a.arc_degrees != b.arc_degrees)
            return a.arc_degrees < b.arc_degrees;
        return a.kind < b.kind;
    });
    return steps;
}

std::optional<DirectionIndices> zone_axis_near_point(const ProjectionState& st, double x, double y,
                                                     double radius_twips) {
    if (!st.projection_stands || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    // Converts to picture twips so that radius_twips is measured on the picture.
    const auto [px, py] = picture_twips(st, x, y);
    std::optional<DirectionIndices> nearest;
    // Compares squared distances. For example, a radius of 60 twips gives 3600. Because the test
    // uses <=, a later axis at the same distance replaces an earlier one.
    double best = radius_twips * radius_twips;
    // Clamps n_axes so the loop never reads past the table's capacity, even if n_axes is negative
    // or too large.
    const int axes = std::clamp(st.n_axes, 0, kTableCapacity);
    for (int j = 0; j < axes; ++j) {
        if (st.axis_family[j] < 0)
            continue; // no mark drawn
        const auto [ax, ay] = picture_twips(st, st.axis_x[j], st.axis_y[j]);
        const double d = (ax - px) * (ax - px) + (ay - py) * (ay - py);
        if (d <= best) {
            best = d;
            nearest =
                DirectionIndices{double(st.axis_u[j]), double(st.axis_v[j]), double(st.axis_w[j])};
        }
    }
    return nearest;
}

std::optional<TiltAnswer> tilts_at_point(const ProjectionState& st, double x, double y) {
    const auto u = direction_at(x, y, st.projection);
    if (!u)
        return std::nullopt;
    // The view frame (into the picture, up, right) to the screen's (right, up, toward the
    // viewer), then back to zero tilt.
    const Vec3 screen{(*u)[2], (*u)[1], -(*u)[0]};
    const Matrix3 r = holder_rotation(st.holder.settings, st.holder.tilts);
    Vec3 v{};
    for (int j = 0; j < 3; ++j)
        v[j] = (r[0][j] * screen[0] + r[1][j] * screen[1]) + r[2][j] * screen[2];
    // Returns the tilts that bring v, the direction at zero tilt, onto the beam.
    return tilts_to_screen_direction(st.holder.settings, v);
}

} // namespace tamsel
