/*
 * Applies the user's own entries to st.user_entries. Each add, remove, show, colour or clear
 * changes the list and then calls redraw, which runs calc_stereo when a projection stands and
 * otherwise updates only the user figure. Typed boxes go through read_box_number, and through
 * three_indices when four are given, before add_user_entry checks the entry alone and then the
 * whole list with it added. Readout results become prefilled entries for the context menu, and
 * entries and refusals are turned into Japanese or English text.
 */
#include "panels/user_entries.h"

#include "cycle/cycle.h"
#include "panels/number_text.h"
#include "poles/crystal_labels.h"

#include <cmath>
#include <cstdio>

namespace tamsel {

namespace {

/// Largest whole index of a zone kept from the pointer.
constexpr int kLargestWholeZone = 12;

/// Draws anew when a projection stands; the figure follows the entries either way.
void redraw(ProjectionState& st) {
    // calc_stereo runs only when a projection stands; the user figure alone is updated when none
    // stands or when calc_stereo returns false.
    if (!st.projection_stands || !calc_stereo(st))
        update_user_figure(st);
}

bool in_range(const ProjectionState& st, std::size_t index) {
    return index < st.user_entries.size();
}

/// The smallest whole multiple of a triple scaled to largest magnitude 1, when one with
/// indices up to kLargestWholeZone lies within 1e-9 (relative) of it.
std::optional<Vec3> whole_multiple(const Vec3& v) {
    // Tries multipliers 1 to 12 in order: (0.5, 1, 0) fails at m = 1 and gives (1, 2, 0) at m = 2.
    // The tolerance grows with m, and a rounding to all zeros is passed over.
    for (int m = 1; m <= kLargestWholeZone; ++m) {
        const Vec3 t{std::round(v[0] * m), std::round(v[1] * m), std::round(v[2] * m)};
        bool close = true;
        for (int i = 0; i < 3; ++i)
            close = close && std::fabs(v[i] * m - t[i]) <= 1e-9 * m;
        if (close && (t[0] != 0 || t[1] != 0 || t[2] != 0))
            return Vec3{t[0] + 0.0, t[1] + 0.0, t[2] + 0.0};
    }
    return std::nullopt;
}

} // namespace

// Each enum value has its own message, matching user_problem_english case by case; a value outside
// the enum gives an empty text.
std::string user_problem_text(UserEntryProblem problem) {
    switch (problem) {
    case UserEntryProblem::NotFinite:
        return "指数と角度は有限の数にしてください。";
    case UserEntryProblem::AllZero:
        return "指数がすべて 0 では方向が決まりません。";
    case UserEntryProblem::ConeAngle:
        return "円錐の角度は 0° より大きく 180° より小さくしてください。";
    case UserEntryProblem::FourIndices:
        return "四指数では i = −(h + k)、t = −(u + v) にしてください。";
    case UserEntryProblem::Colour:
        return "色は 0 から 15 までにしてください。";
    case UserEntryProblem::TooManyEntries:
        return "追加できるのは " + std::to_string(kMostUserEntries) + " 件までです。";
    case UserEntryProblem::TooManyMembers:
        return "極とトレースは族の一つ一つを数えて合わせて " + std::to_string(kMostUserMembers) +
               " までです。";
    }
    return {};
}

std::string user_problem_english(UserEntryProblem problem) {
    switch (problem) {
    case UserEntryProblem::NotFinite:
        return "indices and angles must be finite numbers";
    case UserEntryProblem::AllZero:
        return "indices must not all be 0";
    case UserEntryProblem::ConeAngle:
        return "a cone's angle must lie above 0 and below 180 degrees";
    case UserEntryProblem::FourIndices:
        return "four indices need i = -(h + k) and t = -(u + v)";
    case UserEntryProblem::Colour:
        return "a colour must be a palette index 0 ... 15";
    case UserEntryProblem::TooManyEntries:
        return "at most " + std::to_string(kMostUserEntries) + " entries may be given";
    case UserEntryProblem::TooManyMembers:
        return "the entries may make at most " + std::to_string(kMostUserMembers) +
               " marks and curves together (each member of a family one)";
    }
    return {};
}

// The entry is first checked alone. The list with the entry appended is then checked against the
// bounds on entries and on members under the cell's symmetry. Because that list is the copy
// `with`, st.user_entries is untouched when either check refuses.
UserOutcome add_user_entry(ProjectionState& st, const UserEntry& entry) {
    if (const auto problem = user_entry_problem(entry))
        return {false, user_problem_text(*problem)};
    std::vector<UserEntry> with = st.user_entries;
    with.push_back(entry);
    if (const auto beyond = user_entries_beyond_bound(with, user_symmetry(st)))
        return {false, user_problem_text(*beyond)};
    st.user_entries.push_back(entry);
    redraw(st);
    return {true, {}};
}

// Any box that gives no number refuses with NotFinite. Plane and direction entries fix their own
// axis, while traces and cones keep the chosen one. Four indices go through three_indices, which
// refuses when i or t breaks the rule. The cone angle is read only for cones, and range checks are
// left to add_user_entry.
UserOutcome add_typed_entry(ProjectionState& st, const TypedEntry& typed) {
    const std::size_t count = typed.four_indices ? 4 : 3;
    std::array<double, 4> read{};
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = read_box_number(typed.indices[i]);
        if (!v)
            return {false, user_problem_text(UserEntryProblem::NotFinite)};
        read[i] = *v;
    }
    UserEntry e;
    e.kind = typed.kind;
    e.axis = typed.kind == UserKind::Plane       ? UserAxis::Plane
             : typed.kind == UserKind::Direction ? UserAxis::Direction
                                                 : typed.axis;
    if (typed.four_indices) {
        const auto three = three_indices(e.axis, read);
        if (!three)
            return {false, user_problem_text(UserEntryProblem::FourIndices)};
        e.indices = *three;
    } else {
        e.indices = {read[0], read[1], read[2]};
    }
    e.family = typed.family;
    e.colour = typed.colour;
    if (typed.kind == UserKind::Cone) {
        const auto angle = read_box_number(typed.cone_angle);
        if (!angle)
            return {false, user_problem_text(UserEntryProblem::NotFinite)};
        e.cone_angle = *angle;
    }
    return add_user_entry(st, e);
}

bool remove_user_entry(ProjectionState& st, std::size_t index) {
    if (!in_range(st, index))
        return false;
    // Later entries shift down by one, so any index the caller holds beyond this one now names the
    // next entry.
    st.user_entries.erase(st.user_entries.begin() + static_cast<std::ptrdiff_t>(index));
    redraw(st);
    return true;
}

bool show_user_entry(ProjectionState& st, std::size_t index, bool shown) {
    // Asking for the state the entry already has returns false and does not redraw.
    if (!in_range(st, index) || st.user_entries[index].shown == shown)
        return false;
    st.user_entries[index].shown = shown;
    redraw(st);
    return true;
}

bool colour_user_entry(ProjectionState& st, std::size_t index, int colour) {
    // The range is the same 0 … 15 that the Colour problem names; asking for the entry's current
    // colour changes nothing.
    if (!in_range(st, index) || colour < 0 || colour > 15 ||
        st.user_entries[index].colour == colour)
        return false;
    st.user_entries[index].colour = colour;
    redraw(st);
    return true;
}

void clear_user_entries(ProjectionState& st) {
    if (st.user_entries.empty())
        return;
    st.user_entries.clear();
    redraw(st);
}

// A pole of the user's own gives its own indices, and the entry becomes a direction when that pole
// was one. A pole of the standard set gives its whole h k l with the entry's default kind and
// axis.
std::optional<UserEntry> nearest_pole_entry(const PointReading& r) {
    if (!r.inside || !r.nearest)
        return std::nullopt;
    UserEntry e;
    if (r.nearest->user) {
        e.indices = *r.nearest->user;
        if (r.nearest->user_direction) {
            e.kind = UserKind::Direction;
            e.axis = UserAxis::Direction;
        }
    } else {
        e.indices = {double(r.nearest->h), double(r.nearest->k), double(r.nearest->l)};
    }
    return e;
}

// The zone axis is a direction, so the trace is taken about it. For example, (0.5, 0.5, 1) becomes
// (1, 1, 2), and an axis with no whole multiple up to 12 keeps its raw values.
std::optional<UserEntry> zone_entry(const PointReading& r) {
    if (!r.inside || !r.zone_axis)
        return std::nullopt;
    UserEntry e;
    e.kind = UserKind::Trace;
    e.axis = UserAxis::Direction;
    e.indices = whole_multiple(*r.zone_axis).value_or(*r.zone_axis);
    return e;
}

std::string user_entry_text(const ProjectionState& st, const UserEntry& e) {
    const bool hexagonal = is_hexagonal(st);
    std::string indices = user_indices_text(hexagonal, e.axis, e.indices);
    if (e.family) {
        // {h k l} and ⟨u v w⟩ for a family.
        const bool plane = e.axis == UserAxis::Plane;
        // The bracket pair from user_indices_text is swapped for a family: "(1 1 1)" becomes "{1 1
        // 1}" and "[1 1 0]" becomes "⟨1 1 0⟩".
        indices = (plane ? "{" : "⟨") + indices.substr(1, indices.size() - 2) + (plane ? "}" : "⟩");
    }
    std::string text;
    switch (e.kind) {
    case UserKind::Plane:
        text = e.family ? "面族 " : "面 ";
        break;
    case UserKind::Direction:
        text = e.family ? "方向族 " : "方向 ";
        break;
    case UserKind::Trace:
        text = e.axis == UserAxis::Plane ? "トレース " : "晶帯 ";
        break;
    case UserKind::Cone:
        text = "円錐 ";
        break;
    }
    text += indices;
    if (e.kind == UserKind::Cone) {
        text += ' ';
        text += box_text(e.cone_angle);
        text += "°";
    }
    if (!e.shown)
        text += "（非表示）";
    return text;
}

} // namespace tamsel
