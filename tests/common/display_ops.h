// The calls of one kind in a recorded drawing, in the order they were made.
#pragma once

#include "state/display_list.h"

#include <variant>
#include <vector>

namespace tamsel::testing_ops {

/// Every call of kind Op (DrawLine, DrawCircle, …) that `list` recorded, in order.
template <class Op> std::vector<Op> ops_of(const DisplayList& list) {
    std::vector<Op> out;
    for (const auto& op : list.ops())
        if (const auto* o = std::get_if<Op>(&op))
            out.push_back(*o);
    return out;
}

} // namespace tamsel::testing_ops
