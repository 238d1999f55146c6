// For the fuzz targets: whether a recorded drawing call holds only finite numbers (and no
// negative radius), as every surface promises its callers.
#pragma once

#include "state/display_list.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <variant>

namespace tamsel::fuzz {

inline bool finite_op(const DrawOp& op) {
    using namespace tamsel::op;
    auto fin = [](std::initializer_list<double> values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    if (const auto* l = std::get_if<Line>(&op))
        return fin({l->x1, l->y1, l->x2, l->y2});
    if (const auto* c = std::get_if<Circle>(&op))
        return fin({c->x, c->y, c->r}) && c->r >= 0;
    if (const auto* a = std::get_if<Arc>(&op))
        return fin({a->x, a->y, a->r, a->start, a->end}) && a->r >= 0;
    if (const auto* t = std::get_if<Text>(&op))
        return fin({t->x, t->y});
    if (const auto* f = std::get_if<FontSize>(&op))
        return fin({f->points});
    return true;
}

} // namespace tamsel::fuzz
