/*
 * Index lookups into the palette and line-type tables; an out-of-range index is clamped to the
 * first or last entry.
 */
#include "render/pens.h"

#include <algorithm>

namespace tamsel {

const PaletteColour& palette_colour(int index) {
    return palette[static_cast<std::size_t>(std::clamp(index, 0, int(palette.size()) - 1))];
}

const LineType& line_type(int index) {
    return line_types[static_cast<std::size_t>(std::clamp(index, 0, int(line_types.size()) - 1))];
}

} // namespace tamsel
