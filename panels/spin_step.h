// A spin bar's Change as one step: the window keeps where each bar was last seen.
#pragma once

#include <cstdint>

namespace tamsel {

/// One Change is one step, however far the bar moved: +1 when `position` lies above `last`, −1
/// below it, 0 at it. `last` takes `position`.
inline int spin_step(std::int16_t& last, std::int16_t position) {
    const int step = position > last ? 1 : position < last ? -1 : 0;
    last = position;
    return step;
}

} // namespace tamsel
