// The user's own entries: what the panel of the list, the picture's context menu and
// tamsel-render do to st.user_entries. Each change draws the projection anew when one stands.
#pragma once

#include "panels/readout.h"
#include "poles/user_figure.h"
#include "state/projection_state.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

/// Why an entry was refused, in Japanese (the window) and English (tamsel-render).
std::string user_problem_text(UserEntryProblem problem);
std::string user_problem_english(UserEntryProblem problem);

struct UserOutcome {
    bool accepted = false;
    std::string reason; ///< Japanese; empty when accepted
};

/// Appends a sound entry and draws anew when a projection stands; a bad one (user_entry_problem)
/// changes nothing.
UserOutcome add_user_entry(ProjectionState& st, const UserEntry& entry);

/// What the panel's boxes hold: three indices, or four on a hexagonal cell ((h k i l), [u v t w]),
/// the cone's angle (cones only).
struct TypedEntry {
    UserKind kind = UserKind::Plane;
    UserAxis axis = UserAxis::Plane;    ///< traces and cones: what the indices name
    std::array<std::string, 4> indices; ///< the fourth is used only with four indices
    bool four_indices = false;
    bool family = false;
    int colour = kUserDefaultColour;
    std::string cone_angle;
};

/// Reads the boxes (the one number reader) into an entry and adds it; a text that gives no
/// finite number, or any problem of the entry, changes nothing.
UserOutcome add_typed_entry(ProjectionState& st, const TypedEntry& typed);

/// The entry `index` removed, shown or hidden, or in another colour; an index out of range or
/// a colour outside 0 … 15 changes nothing. False when nothing changed.
bool remove_user_entry(ProjectionState& st, std::size_t index);
bool show_user_entry(ProjectionState& st, std::size_t index, bool shown);
bool colour_user_entry(ProjectionState& st, std::size_t index, int colour);
/// Every entry removed.
void clear_user_entries(ProjectionState& st);

/// 「この極を追加」: the plane pole the readout of the point names as the nearest (an entry of
/// the standard set or one of the user's own), as an entry; nothing when the point reads none.
std::optional<UserEntry> nearest_pole_entry(const PointReading& r);
/// 「この晶帯を固定」: the zone through the pick and the point as a trace about its axis (whole
/// indices when the axis is a lattice direction of indices up to 12); nothing without a zone.
std::optional<UserEntry> zone_entry(const PointReading& r);

/// One line naming an entry in the panel's list: "面 (1 1 1)", "方向族 ⟨1 1 0⟩", "トレース (1 1
/// 1)", "晶帯 [1 0 0]", "円錐 [0 0 1] 30°", with "（非表示）" while hidden.
std::string user_entry_text(const ProjectionState& st, const UserEntry& e);

} // namespace tamsel
