// DisplayList: a Surface that records every drawing call as a value.
//
// It is the memory of the picture box and of the window's own surface: the window replays it
// when it paints, tests read it to see exactly what was drawn and where, and the headless
// front end writes it out. A call with a non-finite number is refused (not recorded) and
// counted, so that nothing undefined ever reaches a painter.
#pragma once

#include "state/surface.h"
#include "state/text_metrics.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace tamsel {

namespace op {
struct Clear {
    friend bool operator==(const Clear&, const Clear&) = default;
};
struct Line {
    double x1, y1, x2, y2;
    friend bool operator==(const Line&, const Line&) = default;
};
struct Circle {
    double x, y, r;
    friend bool operator==(const Circle&, const Circle&) = default;
};
struct Arc {
    double x, y, r, start, end;
    friend bool operator==(const Arc&, const Arc&) = default;
};
struct PenWidth {
    int width;
    friend bool operator==(const PenWidth&, const PenWidth&) = default;
};
struct PenColor {
    int index;
    friend bool operator==(const PenColor&, const PenColor&) = default;
};
struct PenStyle {
    int index;
    friend bool operator==(const PenStyle&, const PenStyle&) = default;
};
struct FontName {
    std::string name;
    friend bool operator==(const FontName&, const FontName&) = default;
};
struct FontSize {
    double points;
    friend bool operator==(const FontSize&, const FontSize&) = default;
};
/// Text as drawn: top-left corner at (x, y).
struct Text {
    double x, y;
    std::string text;
    TextAdvance advance;
    friend bool operator==(const Text&, const Text&) = default;
};
struct EndDocument {
    friend bool operator==(const EndDocument&, const EndDocument&) = default;
};
} // namespace op

using DrawOp = std::variant<op::Clear, op::Line, op::Circle, op::Arc, op::PenWidth, op::PenColor,
                            op::PenStyle, op::FontName, op::FontSize, op::Text, op::EndDocument>;

class DisplayList final : public Surface {
  public:
    /// Uses `metrics` to move the current position after text; approximate metrics if null.
    explicit DisplayList(std::shared_ptr<const TextMetrics> metrics = nullptr);

    void clear() override;
    void line(double x1, double y1, double x2, double y2) override;
    void circle(double x, double y, double r) override;
    void arc(double x, double y, double r, double start, double end) override;
    void move_to(double x, double y) override;
    void set_pen_width(int width) override;
    void set_pen_color(int index) override;
    void set_pen_style(int index) override;
    void set_font_name(std::string_view name) override;
    void set_font_size(double points) override;
    void write_text(std::string_view text, TextAdvance advance) override;
    void end_document() override;
    void mark_ground() override;
    const TextMetrics* text_metrics() const override { return metrics_.get(); }

    /// The calls since the last clear (a clear itself is not kept: it empties the list).
    const std::vector<DrawOp>& ops() const { return ops_; }
    /// How many of the leading ops() are the picture's ground (0 when none was marked since the
    /// last clear): the picture box keeps their image and draws the rest over it.
    std::size_t ground_size() const { return ground_size_; }
    /// Calls refused because a number was not finite, since construction.
    long refused() const { return refused_; }
    /// Bumped on every change; a widget repaints when it moves.
    unsigned long revision() const { return revision_; }

    double current_x() const { return cur_x_; }
    double current_y() const { return cur_y_; }
    const std::string& font_name() const { return font_name_; }
    double font_size() const { return font_size_; }

    void set_metrics(std::shared_ptr<const TextMetrics> metrics);

  private:
    /// Appends `op`, built in place in the list (no temporary DrawOp to move).
    template <class Op> void record(Op&& op) {
        ops_.emplace_back(std::in_place_type<std::remove_cvref_t<Op>>, std::forward<Op>(op));
        ++revision_;
    }
    bool accept(std::initializer_list<double> values);

    std::vector<DrawOp> ops_;
    std::size_t ground_size_ = 0;
    std::shared_ptr<const TextMetrics> metrics_;
    double cur_x_ = 0, cur_y_ = 0;
    std::string font_name_;
    double font_size_ = 9;
    long refused_ = 0;
    unsigned long revision_ = 0;
};

} // namespace tamsel
