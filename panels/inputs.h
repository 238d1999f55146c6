// The projection inputs: Enter in the index and map-diameter boxes, the index spin bars and
// the calculate button. The window reads the widget, calls one of these, writes the widget.
#pragma once

#include "state/projection_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

enum class IndexBox { H, K, L };

enum class InputOutcome {
    Accepted,    ///< the value was taken over
    NotANumber,  ///< refused: the text reads as a non-finite number; nothing changed
    NotPositive, ///< refused (map diameter): 0 or below, or too small to draw; nothing changed
};

double& index_field(ProjectionState& st, IndexBox box);

/// Enter in h, k or l: the index := the number read from `text`. Nothing is drawn. A
/// non-finite reading is refused and the index keeps its value. The text the box shows for
/// the index (index_box_text, rounded) keeps the index as it is.
InputOutcome enter_index(ProjectionState& st, IndexBox box, std::string_view text);
/// What a box's text that was not a number alone was read as, for the status line (Japanese),
/// `value` being what the box now holds: 「h に入力された「abc」は数ではないので 0
/// と読みました。」, 「Map径 に入力された「30cm」を 30 と読みました。Map径 は 20 です。」; empty
/// for a number alone or a text refused.
std::string reading_note(std::string_view name, std::string_view text, double value);

/// Enter in Map径: map_diameter := the number read, at most 20. Nothing is drawn. A diameter of 0
/// or below, one too small to draw (below 1e-100 cm) or a non-finite one is refused and
/// map_diameter keeps its value.
InputOutcome enter_map_diameter(ProjectionState& st, std::string_view text);

/// The map diameter (cm) a value gives, wherever it is typed or passed: at most 20 (a larger
/// value gives 20); nothing for a value below 1e-100 cm (0 and below included) or one that is
/// not finite.
std::optional<double> map_diameter_value(double value);

/// Change of VScroll1 … VScroll3 by `step` (spin_step, panels/spin_step.h): the index one up
/// (+1) or down (−1), and the cycle runs unless h = k = l = 0. True when the picture was redrawn.
bool spin_index(ProjectionState& st, IndexBox box, int step);

/// Click of 標準方位: the standard projection of the indices in force, without an in-plane turn.
/// False (nothing drawn, nothing changed) when they give no direction.
bool standard_projection(ProjectionState& st);

/// Click of 計算: runs the cycle with the indices in force. False (nothing drawn, nothing
/// changed) when they give no direction.
bool calculate(ProjectionState& st);

} // namespace tamsel
