// The extent of a recorded drawing: what a figure cut to its content must hold.
#pragma once

#include "state/display_list.h"
#include "state/text_metrics.h"

#include <vector>

namespace tamsel {

/// A rectangle in twips, x to the right, y down. Empty until a point is added.
struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;

    void add(double x, double y);
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

/// The smallest rectangle that holds the outline of every line, circle and arc in `ops` and
/// the box of every text: from its top-left corner, as wide as `metrics` measures it in the font
/// in force at that point of the list (the list's defaults before any font call: no name,
/// 9 points) and one line high. Pen widths are not included. An arc counts only the part drawn:
/// counterclockwise as seen from its start to its end angle (radians, 0 pointing right), through
/// angle 0 when start > end.
Bounds drawing_bounds(const std::vector<DrawOp>& ops, const TextMetrics& metrics);

} // namespace tamsel
