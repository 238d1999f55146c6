/*
 * Works out the rectangle a recorded drawing covers, with y growing downward. drawing_bounds
 * replays the ops in order and tracks the font name and size in force, so each Text is measured
 * with the font it was drawn in. Lines add their ends, circles their bounding square, arcs their
 * ends plus the axis extremes they pass, and text its measured box. Other ops add nothing.
 */
#include "state/drawing_bounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace tamsel {

// The first point sets all four edges, so an empty Bounds needs no sentinel values.
void Bounds::add(double x, double y) {
    if (empty) {
        left = right = x;
        top = bottom = y;
        empty = false;
        return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

/// The point at `angle` on the circle about (x, y), as seen: y grows downward.
void add_on_circle(Bounds& b, double x, double y, double r, double angle) {
    // Subtracting because y grows downward: angle π/2 lands on the circle's top.
    b.add(x + r * std::cos(angle), y - r * std::sin(angle));
}

void add_arc(Bounds& b, const op::Arc& a) {
    const double r = std::abs(a.r);
    double span = a.end - a.start;
    // A start past the end wraps round: start 6, end 0.5 gives span −5.5 + 2π ≈ 0.78.
    if (a.start > a.end)
        span += kTurn;
    // A full turn or more covers the whole circle, so its square is added as for a Circle.
    if (span >= kTurn) {
        b.add(a.x - r, a.y - r);
        b.add(a.x + r, a.y + r);
        return;
    }
    add_on_circle(b, a.x, a.y, r, a.start);
    add_on_circle(b, a.x, a.y, r, a.end);
    // The right, top, left and bottom extremes that the arc passes on its way.
    const double from = std::fmod(std::fmod(a.start, kTurn) + kTurn, kTurn);
    // Eight quarters, because from + span can pass 2π: with from 5.28 and span 2, only quarter 4
    // (angle 2π) catches the right-most point. The comparisons are strict since the ends were
    // added already.
    for (int quarter = 0; quarter < 8; ++quarter) {
        const double angle = quarter * kTurn / 4;
        if (angle > from && angle < from + span)
            add_on_circle(b, a.x, a.y, r, angle);
    }
}

} // namespace

Bounds drawing_bounds(const std::vector<DrawOp>& ops, const TextMetrics& metrics) {
    Bounds b;
    std::string font_name;
    // 9 points matches DisplayList's starting font size.
    double font_points = 9;
    for (const DrawOp& o : ops) {
        if (const auto* l = std::get_if<op::Line>(&o)) {
            b.add(l->x1, l->y1);
            b.add(l->x2, l->y2);
        } else if (const auto* c = std::get_if<op::Circle>(&o)) {
            const double r = std::abs(c->r);
            b.add(c->x - r, c->y - r);
            b.add(c->x + r, c->y + r);
        } else if (const auto* a = std::get_if<op::Arc>(&o)) {
            add_arc(b, *a);
        } else if (const auto* n = std::get_if<op::FontName>(&o)) {
            font_name = n->name;
        } else if (const auto* s = std::get_if<op::FontSize>(&o)) {
            font_points = s->points;
        } else if (const auto* t = std::get_if<op::Text>(&o)) {
            const FontSpec font{font_name, font_points};
            b.add(t->x, t->y);
            // The box reaches one text width right and one line height down from the top-left
            // corner.
            b.add(t->x + metrics.text_width(font, t->text), t->y + metrics.line_height(font));
        }
    }
    return b;
}

} // namespace tamsel
