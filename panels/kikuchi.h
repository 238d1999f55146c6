// The Kikuchi panel's procedures: the bands' settings checked and set, and the settings read from
// the panel's boxes.
#pragma once

#include "crystal/message.h"
#include "state/projection_state.h"

#include <optional>
#include <string_view>

namespace tamsel {

/// Nothing when the settings can be taken on the crystal in force; otherwise the first problem:
/// the voltage outside 1 … 3000 kV, the d-spacing bound outside 0.1 … 100 Å, the index bound
/// outside 1 … 6, the |F| cut outside 0 … 1, or a bound that gives the cell too many
/// reflections.
std::optional<crystal::Message> kikuchi_problem(const ProjectionState& st, const KikuchiState& k);

/// New settings of the bands (shown or not among them): checked first (refused, nothing
/// changed), then taken, and the picture drawn anew when a projection stands.
std::optional<crystal::Message> set_kikuchi(ProjectionState& st, const KikuchiState& k);

/// The panel's boxes as texts: the voltage (kV), the d-spacing bound (Å; used when by_spacing,
/// else the index bound in force), the |F| cut as a fraction; each read with the one number
/// reader. A text that gives no finite number is refused like a value out of range.
struct KikuchiEntries {
    std::string_view kilovolts, d_min, f_cut;
    bool by_spacing = true;
    bool shown = true;
    bool shaded = true;
    bool labels = true;
};
/// The panel's OK: the bands shown (or not) with the settings of its boxes (as set_kikuchi).
std::optional<crystal::Message> enter_kikuchi(ProjectionState& st, const KikuchiEntries& e);

} // namespace tamsel
