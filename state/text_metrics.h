// Font measurements a surface needs to move its current position after a text.
#pragma once

#include <string_view>

namespace tamsel {

struct FontSpec {
    std::string_view name;
    double points = 9;
};

/// All lengths are twips.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual double text_width(const FontSpec& font, std::string_view utf8) const = 0;
    virtual double average_char_width(const FontSpec& font) const = 0;
    virtual double line_height(const FontSpec& font) const = 0;
};

/// Metrics without a font engine: half an em per narrow character, a full em per wide one
/// (anything else outside ASCII but the combining marks U+0300 … U+036F, which take none), and a
/// line of 1.2 em. Close enough for headless use; the window
/// and the printer measure with their real fonts.
class ApproximateMetrics final : public TextMetrics {
  public:
    double text_width(const FontSpec& font, std::string_view utf8) const override;
    double average_char_width(const FontSpec& font) const override;
    double line_height(const FontSpec& font) const override;
};

/// The position of the next print zone after `x`: zones start every 14 average character
/// widths, counted from the left edge (x = 0).
double next_print_zone(double x, double average_char_width);

} // namespace tamsel
