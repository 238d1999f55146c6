/*
 * Turns the user's typed entries into what the view shows for them: each entry is checked, widened
 * to its family under the Laue rotations of a symmetry, carried into the view frame through the
 * cycle's rotated axes, and kept as a projected mark (planes and directions) or a sphere circle
 * (traces and cones). update_user_figure runs that path into st.user_figure only once a projection
 * stands. The rest converts between three and four hexagonal indices and writes indices as text.
 */
#include "poles/user_figure.h"

#include "geometry/cell.h"
#include "geometry/projection.h"
#include "poles/crystal_labels.h"
#include "poles/families.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

namespace tamsel {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
/// Whole indices up to this size are written and turned as integers.
constexpr double kLargestWhole = 1e9;

bool finite(const UserIndices& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The bound keeps the cast to long long in number_text in range: 2.0 is whole, 2.5 and 1e10 are
// not.
bool whole(double x) {
    return std::fabs(x) <= kLargestWhole && std::floor(x) == x;
}

// Integer matrix times the index vector; adding 0.0 turns a negative zero into positive zero, as
// in negated.
UserIndices turned(const crystal::IntMatrix& m, const UserIndices& v) {
    UserIndices r{};
    for (int i = 0; i < 3; ++i)
        r[i] = (m[i][0] * v[0] + m[i][1] * v[1]) + m[i][2] * v[2] + 0.0;
    return r;
}

UserIndices negated(const UserIndices& v) {
    return {-v[0] + 0.0, -v[1] + 0.0, -v[2] + 0.0};
}

// Fractions go through "%.2f" and lose trailing zeros and a bare dot: 0.25 → "0.25", 0.5 → "0.50"
// → "0.5", −0.001 → "-0.00" → "-0" → "0".
std::string number_text(double x) {
    if (whole(x))
        return std::to_string(static_cast<long long>(x));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

} // namespace

// Checks run in this order, so an entry with a non-finite index reports NotFinite even if it is
// also all zero; the cone angle is read only for cones.
std::optional<UserEntryProblem> user_entry_problem(const UserEntry& e) {
    if (!finite(e.indices) || (e.kind == UserKind::Cone && !std::isfinite(e.cone_angle)))
        return UserEntryProblem::NotFinite;
    if (e.indices[0] == 0 && e.indices[1] == 0 && e.indices[2] == 0)
        return UserEntryProblem::AllZero;
    if (e.kind == UserKind::Cone && !(e.cone_angle > 0 && e.cone_angle < 180))
        return UserEntryProblem::ConeAngle;
    if (e.colour < 0 || e.colour > 15)
        return UserEntryProblem::Colour;
    return std::nullopt;
}

std::optional<UserIndices> three_indices(UserAxis axis, const std::array<double, 4>& four) {
    for (const double x : four)
        if (!std::isfinite(x))
            return std::nullopt;
    const double largest = std::max(
        {std::fabs(four[0]), std::fabs(four[1]), std::fabs(four[2]), std::fabs(four[3]), 1.0});
    // The tolerance is relative to the largest magnitude, floored at 1, so small indices get an
    // absolute 1e-9.
    if (std::fabs(four[2] + (four[0] + four[1])) > 1e-9 * largest)
        return std::nullopt;
    if (axis == UserAxis::Plane)
        return UserIndices{four[0], four[1], four[3]};
    // [2 −1 −1 3] → [2 − (−1), −1 − (−1), 3] = [3 0 3].
    return UserIndices{four[0] - four[2] + 0.0, four[1] - four[2] + 0.0, four[3]};
}

std::vector<UserIndices> user_members(const UserEntry& e, const crystal::Symmetry& symmetry) {
    std::vector<UserIndices> members{e.indices};
    if (!e.family)
        return members;
    const auto kind =
        e.axis == UserAxis::Plane ? crystal::IndexKind::Planes : crystal::IndexKind::Directions;
    const bool trace = e.kind == UserKind::Trace;
    // Each rotated copy is compared with every member kept so far, so the entry itself and
    // duplicates from several rotations stay once, in first-found order.
    for (const crystal::IntMatrix& m : symmetry.laue_rotations(kind)) {
        const UserIndices v = turned(m, e.indices);
        const auto same = [&](const UserIndices& w) {
            return w == v || (trace && w == negated(v));
        };
        if (std::none_of(members.begin(), members.end(), same))
            members.push_back(v);
    }
    return members;
}

std::optional<UserEntryProblem> user_entries_beyond_bound(const std::vector<UserEntry>& entries,
                                                          const crystal::Symmetry& symmetry) {
    // The entry count is checked before any family is expanded, and the sum stops as soon as it
    // passes the bound; an entry that is no family counts one.
    if (entries.size() > kMostUserEntries)
        return UserEntryProblem::TooManyEntries;
    std::size_t members = 0;
    for (const UserEntry& e : entries) {
        members += e.family ? user_members(e, symmetry).size() : 1;
        if (members > kMostUserMembers)
            return UserEntryProblem::TooManyMembers;
    }
    return std::nullopt;
}

Direction3 user_direction(const ProjectionState& st, UserAxis axis, const UserIndices& v) {
    // Row i of reciprocal_axes (or direct_axes) is the i-th axis in the view frame; each output
    // component sums that component over the three rows weighted by the indices.
    if (axis == UserAxis::Plane)
        return {v[0] * st.reciprocal_axes[0][0] + v[1] * st.reciprocal_axes[1][0] +
                    v[2] * st.reciprocal_axes[2][0],
                v[0] * st.reciprocal_axes[0][1] + v[1] * st.reciprocal_axes[1][1] +
                    v[2] * st.reciprocal_axes[2][1],
                v[0] * st.reciprocal_axes[0][2] + v[1] * st.reciprocal_axes[1][2] +
                    v[2] * st.reciprocal_axes[2][2]};
    return {v[0] * st.direct_axes[0][0] + v[1] * st.direct_axes[1][0] + v[2] * st.direct_axes[2][0],
            v[0] * st.direct_axes[0][1] + v[1] * st.direct_axes[1][1] + v[2] * st.direct_axes[2][1],
            v[0] * st.direct_axes[0][2] + v[1] * st.direct_axes[1][2] +
                v[2] * st.direct_axes[2][2]};
}

std::pair<double, double> cone_cos_sin(double degrees) {
    // cos θ = sin(90° − θ): exactly 0 at 90°, where a cone is its axis's zone.
    const double rest = (90 - degrees) * kDegree;
    // For 60°: rest is 30°, so c = 0.5 and s ≈ 0.866.
    return {std::sin(rest), std::cos(rest)};
}

UserFigure compute_user_figure(const ProjectionState& st, const crystal::Symmetry& symmetry) {
    UserFigure figure;
    for (std::size_t i = 0; i < st.user_entries.size(); ++i) {
        const UserEntry& e = st.user_entries[i];
        // Hidden or faulty entries are left out without a trace, but i still counts them, so a
        // mark's or curve's entry always indexes the full st.user_entries.
        if (!e.shown || user_entry_problem(e))
            continue;
        const bool curve = e.kind == UserKind::Trace || e.kind == UserKind::Cone;
        const auto [c, s] = e.kind == UserKind::Cone ? cone_cos_sin(e.cone_angle)
                                                     : std::pair<double, double>{0.0, 1.0};
        for (const UserIndices& v : user_members(e, symmetry)) {
            const Direction3 d = user_direction(st, e.axis, v);
            if (curve) {
                // A member for which sphere_circle gives no circle adds nothing.
                if (const auto circle = sphere_circle(d, c, s))
                    figure.curves.push_back({i, v, *circle});
                continue;
            }
            // Only the direction counts: brought to length about 1 before it is projected. A
            // mark stands on the near hemisphere only, as the poles do.
            const double m = std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
            ProjectedPoint p;
            if (m > 0 && std::isfinite(m) && on_near_hemisphere(d[0] / m, d[1] / m, d[2] / m) &&
                calc_projected_r_point(d[0] / m, d[1] / m, d[2] / m, p, st.projection))
                figure.marks.push_back({i, v, p.z, p.y});
        }
    }
    return figure;
}

crystal::Symmetry user_symmetry(const ProjectionState& st) {
    // Prefers the symmetry stored with the families of the last tables, so families close the same
    // way the poles did.
    if (st.families)
        return st.families->symmetry;
    return symmetry_in_force(st.space_group, st.cell);
}

void update_user_figure(ProjectionState& st) {
    if (!st.projection_stands) {
        st.user_figure.reset();
        return;
    }
    // With no entries an old figure is still recomputed, to an empty one, so stale marks do not
    // linger.
    if (st.user_entries.empty() && !st.user_figure)
        return;
    st.user_figure = std::make_shared<const UserFigure>(compute_user_figure(st, user_symmetry(st)));
}

std::vector<PlaneXY> user_curve_points(const UserCurve& c, ProjectionKind kind, int segments) {
    std::vector<PlaneXY> points;
    const ShownPart part = shown_part(c.circle);
    if (part.extent == ShownPart::Extent::None || segments < 1)
        return points;
    // A whole circle runs the full turn from 0; otherwise only the shown part between part.t0 and
    // part.t1.
    const double t0 = part.extent == ShownPart::Extent::Whole ? 0 : part.t0;
    const double t1 = part.extent == ShownPart::Extent::Whole ? 2 * std::numbers::pi : part.t1;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        // The last point takes t1 itself, so rounding in the division cannot leave the end short.
        const double t = i == segments ? t1 : t0 + (t1 - t0) * i / segments;
        Direction3 u = circle_point(c.circle, t);
        u[0] = std::min(u[0], 0.0); // an end lies on the primitive circle, not beyond it
        points.push_back(project_unit(u, kind));
    }
    return points;
}

namespace {

/// The largest multiplier tried, and the largest whole index kept, by whole_multiple.
constexpr int kLargestMultiplier = 1000;
constexpr double kLargestWholeIndex = 1e6;

/// The indices times the smallest multiplier 1 … kLargestMultiplier that makes all three whole
/// (to 1e-9 of their size, the digits a typed decimal keeps): [0.5 0 1] → [1 0 2]. Nothing for
/// indices no such multiplier makes whole (√2) or that grow beyond kLargestWholeIndex.
std::optional<std::array<int, 3>> whole_multiple(const UserIndices& v) {
    const double largest = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
    // The loop also stops once the largest index times m passes kLargestWholeIndex, which keeps
    // the casts to int in range. [1/3 0 1] fails at m = 1 and 2 and gives [1 0 3] at m = 3.
    for (int m = 1; m <= kLargestMultiplier && largest * m <= kLargestWholeIndex; ++m) {
        std::array<int, 3> w{};
        bool all = true;
        for (std::size_t i = 0; i < 3; ++i) {
            const double x = v[i] * m;
            const double r = std::round(x);
            // The slack is relative to |x|, floored at 1, so near-zero indices get an absolute
            // 1e-9.
            all = all && std::fabs(x - r) <= 1e-9 * std::max(1.0, std::fabs(x));
            w[i] = static_cast<int>(r);
        }
        if (all)
            return w;
    }
    return std::nullopt;
}

} // namespace

std::string user_indices_text(bool hexagonal, UserAxis axis, const UserIndices& v) {
    std::vector<double> shown(v.begin(), v.end());
    if (hexagonal) {
        if (axis == UserAxis::Plane) {
            // A plane gains i = −(h + k): (1 0 2) → (1 0 −1 2).
            shown = {v[0], v[1], -(v[0] + v[1]) + 0.0, v[2]};
        } else if (const auto whole_indices = whole_multiple(v)) {
            const auto four =
                zone_uvtw((*whole_indices)[0], (*whole_indices)[1], (*whole_indices)[2]);
            shown.assign(four.begin(), four.end());
        } else {
            // Directions with no whole multiple are written from U = u − t, V = v − t in decimals:
            // [1 √2 0] gives u ≈ 0.195, v ≈ 0.609, t ≈ −0.805, shown as "[0.2 0.61 -0.8 0]".
            const double u = (2 * v[0] - v[1]) / 3, w = (2 * v[1] - v[0]) / 3;
            shown = {u, w, -(u + w), v[2]};
        }
    }
    std::string text(1, axis == UserAxis::Plane ? '(' : '[');
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += number_text(shown[i] + 0.0);
    }
    text += axis == UserAxis::Plane ? ')' : ']';
    return text;
}

} // namespace tamsel
