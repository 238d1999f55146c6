// The projection inputs: Enter in the index and map-diameter boxes, the index spin bars and
// the calculate button. The window reads the widget, calls one of these, writes the widget.
#pragma once

#include "state/projection_state.h"

#include <cstdint>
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
/// non-finite reading is refused and the index keeps its value.
InputOutcome enter_index(ProjectionState& st, IndexBox box, std::string_view text);
/// Enter in Map径: MapD := the number read, at most 20. Nothing is drawn. A diameter of 0 or
/// below, one too small to draw (below 1e-100 cm) or a non-finite one is refused and MapD keeps
/// its value.
InputOutcome enter_map_diameter(ProjectionState& st, std::string_view text);

/// Change of VScroll1 … VScroll3 to `position`: the index one up or down, LastVs updated,
/// and the cycle runs unless h = k = l = 0. True when the picture was redrawn.
bool spin_index(ProjectionState& st, IndexBox box, std::int16_t position);

/// Click of 計算: runs the cycle with the indices in force. False (nothing drawn, nothing
/// changed) when they give no direction.
bool calculate(ProjectionState& st);

/// The position of the index's spin bar as the state last saw it (LastVs1 … LastVs3).
std::int16_t index_spin_position(const ProjectionState& st, IndexBox box);

} // namespace tamsel
