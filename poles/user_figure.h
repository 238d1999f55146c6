// The user's entries in the view of a cycle: the marks of planes and directions, and the circles
// of traces and cones, each member of a family on its own. Computed from the rotated axes of the
// cycle (reciprocal_axes and direct_axes) and the crystal's symmetry; nothing is drawn here
// (cycle/user_drawing.h).
#pragma once

#include "crystal/symmetry.h"
#include "geometry/small_circle.h"
#include "state/projection_state.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamsel {

using UserIndices = std::array<double, 3>;

/// Why an entry cannot be taken.
enum class UserEntryProblem {
    NotFinite,      ///< an index or the angle is not a finite number
    AllZero,        ///< the indices name no direction
    ConeAngle,      ///< a cone's angle is not above 0° and below 180°
    FourIndices,    ///< (h k i l) with i ≠ −(h + k), or [u v t w] with t ≠ −(u + v)
    Colour,         ///< the colour is no palette index 0 … 15
    TooManyEntries, ///< one more than kMostUserEntries
    TooManyMembers, ///< their marks and curves together over kMostUserMembers
};

/// The bound on the user's entries, the same in the window and in tamsel-render ...
inline constexpr std::size_t kMostUserEntries = 100;
/// ... and on the marks and curves they make together (each member of a family one, under the
/// crystal's symmetry when the entry is added). The report gives each curve through
/// kUserCurveSegments + 1 points: at most 1 000 × 181 points of curves.
inline constexpr std::size_t kMostUserMembers = 1000;
inline constexpr int kUserCurveSegments = 180;

/// The first problem of an entry, or nothing when it can be drawn.
std::optional<UserEntryProblem> user_entry_problem(const UserEntry& e);

/// TooManyEntries or TooManyMembers when `entries` go beyond the bound under `symmetry`.
std::optional<UserEntryProblem> user_entries_beyond_bound(const std::vector<UserEntry>& entries,
                                                          const crystal::Symmetry& symmetry);

/// Three indices from the four of a hexagonal cell: (h k i l) → (h k l); [U V T W] →
/// [U − T, V − T, W]. Nothing (UserEntryProblem::FourIndices) when the third index is not
/// −(first + second) (to 1e-9 of the largest), or a number is not finite.
std::optional<UserIndices> three_indices(UserAxis axis, const std::array<double, 4>& four);

/// The entry's indices and, for a family, every member of it under the Laue class of
/// `symmetry` (acting on planes or on directions as the entry's axis says), the entry's own
/// indices first, each member once. A trace's family keeps one of each pair ±(h k l): they are
/// the same great circle.
std::vector<UserIndices> user_members(const UserEntry& e, const crystal::Symmetry& symmetry);

/// The direction of indices in the view frame of the last cycle: h·a* + k·b* + l·c* for a
/// plane, u·a + v·b + w·c for a direction (not unit).
Direction3 user_direction(const ProjectionState& st, UserAxis axis, const UserIndices& v);

/// cos θ and sin θ of a cone's angle (degrees), exact at 90°.
std::pair<double, double> cone_cos_sin(double degrees);

struct UserMark {
    std::size_t entry = 0; ///< index into st.user_entries
    UserIndices indices{}; ///< the member's
    double x = 0, y = 0;   ///< projection units, x right, y up
};

struct UserCurve {
    std::size_t entry = 0;
    UserIndices indices{}; ///< the member's axis
    SphereCircle circle;
};

/// Every shown entry's marks on the near hemisphere, the primitive circle included (as the
/// plane poles: on_near_hemisphere), and circles.
struct UserFigure {
    std::vector<UserMark> marks;
    std::vector<UserCurve> curves;
};

/// The figure of st.user_entries in the view of the last cycle, under the symmetry `symmetry`.
UserFigure compute_user_figure(const ProjectionState& st, const crystal::Symmetry& symmetry);

/// The symmetry the figure closes families under: that of the tables of the last cycle, or
/// the one in force for the state's crystal.
crystal::Symmetry user_symmetry(const ProjectionState& st);

/// Recomputes st.user_figure for the view of the last cycle (nothing before the first cycle).
void update_user_figure(ProjectionState& st);

/// The points of a curve's shown part, from one end to the other (a whole circle closed),
/// `segments` + 1 of them, in projection units. Empty when nothing of it is shown.
std::vector<PlaneXY> user_curve_points(const UserCurve& c, ProjectionKind kind, int segments);

/// The indices as text: "(1 1 1)", "[1 -1 0]", four of them for a hexagonal cell ("(1 0 -1 2)",
/// "[2 -1 -1 3]"); whole numbers plainly, others to hundredths. A hexagonal direction is written
/// in its smallest whole four indices whenever its three indices have a whole multiple (up to
/// 1000 times; [0.5 0 1] → "[2 -1 -1 6]"), in decimals only otherwise ([1 1.41421356 0]).
std::string user_indices_text(bool hexagonal, UserAxis axis, const UserIndices& v);

} // namespace tamsel
