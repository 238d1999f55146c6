/*
 * Implements the recording Surface. Each drawing call is either refused by accept, which counts
 * calls that carry a non-finite number, or appended to ops_ through record, which also bumps the
 * revision. Lines, circles and moves keep a current position. write_text places its text at that
 * position and then advances it using the text metrics. clear resets the position together with
 * the ground mark.
 */
#include "state/display_list.h"

#include <cmath>
#include <utility>

namespace tamsel {

DisplayList::DisplayList(std::shared_ptr<const TextMetrics> metrics) {
    set_metrics(std::move(metrics));
}

void DisplayList::set_metrics(std::shared_ptr<const TextMetrics> metrics) {
    // A null metrics falls back to ApproximateMetrics, so write_text can always dereference
    // metrics_.
    metrics_ = metrics ? std::move(metrics) : std::make_shared<ApproximateMetrics>();
}

bool DisplayList::accept(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) {
            // A refused call counts once, however many of its numbers are not finite.
            ++refused_;
            return false;
        }
    }
    return true;
}

void DisplayList::clear() {
    ops_.clear();
    // The ground mark is dropped with the list it counted; the font name and size are kept.
    ground_size_ = 0;
    cur_x_ = cur_y_ = 0;
    // clear records no op, so the revision is bumped here for widgets to notice.
    ++revision_;
}

void DisplayList::line(double x1, double y1, double x2, double y2) {
    if (!accept({x1, y1, x2, y2}))
        return;
    record(op::Line{x1, y1, x2, y2});
    cur_x_ = x2;
    cur_y_ = y2;
}

void DisplayList::circle(double x, double y, double r) {
    if (!accept({x, y, r}))
        return;
    record(op::Circle{x, y, r});
    // A circle leaves the current position at its centre, not on its rim.
    cur_x_ = x;
    cur_y_ = y;
}

void DisplayList::move_to(double x, double y) {
    if (!accept({x, y}))
        return;
    cur_x_ = x;
    cur_y_ = y;
}

void DisplayList::arc(double x, double y, double r, double start, double end) {
    if (!accept({x, y, r, start, end}))
        return;
    // Unlike line and circle, an arc leaves the current position where it was.
    record(op::Arc{x, y, r, start, end});
}

void DisplayList::set_pen_width(int width) {
    record(op::PenWidth{width});
}
void DisplayList::set_pen_color(int index) {
    record(op::PenColor{index});
}
void DisplayList::set_pen_style(int index) {
    record(op::PenStyle{index});
}

void DisplayList::set_font_name(std::string_view name) {
    font_name_ = name;
    record(op::FontName{std::string(name)});
}

void DisplayList::set_font_size(double points) {
    if (!accept({points}))
        return;
    // A refused size leaves the previous one in force (9 points at start).
    font_size_ = points;
    record(op::FontSize{points});
}

void DisplayList::write_text(std::string_view text, TextAdvance advance) {
    // The text is recorded at the position before it moves, as its top-left corner.
    record(op::Text{cur_x_, cur_y_, std::string(text), advance});
    const FontSpec font{font_name_, font_size_};
    switch (advance) {
    case TextAdvance::NewLine:
        cur_x_ = 0;
        cur_y_ += metrics_->line_height(font);
        break;
    case TextAdvance::NextZone:
        // The position jumps past the text's end to the next print zone, sized by the average
        // character width.
        cur_x_ = next_print_zone(cur_x_ + metrics_->text_width(font, text),
                                 metrics_->average_char_width(font));
        break;
    case TextAdvance::Stay:
        cur_x_ += metrics_->text_width(font, text);
        break;
    }
}

void DisplayList::mark_ground() {
    // Everything recorded so far becomes ground; a later call moves the boundary to the new end.
    ground_size_ = ops_.size();
}

void DisplayList::end_document() {
    record(op::EndDocument{});
    // Only the position is reset; ops, ground mark and font stay.
    cur_x_ = cur_y_ = 0;
}

} // namespace tamsel
