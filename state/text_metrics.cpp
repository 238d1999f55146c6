/*
 * Measures text without a font engine, from the point size alone at 20 twips a point, and finds
 * where a text advancing by zones goes next.
 */
#include "state/text_metrics.h"

#include <cmath>

namespace tamsel {

namespace {
constexpr double kTwipsPerPoint = 20.0;
}

double ApproximateMetrics::text_width(const FontSpec& font, std::string_view utf8) const {
    const double em = font.points * kTwipsPerPoint;
    double width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // An ASCII byte takes half an em: at 9 points, 90 twips.
        if (c < 0x80) {
            width += em / 2;
            i += 1;
        } else if ((c == 0xCC || (c == 0xCD && i + 1 < utf8.size() &&
                                  static_cast<unsigned char>(utf8[i + 1]) < 0xB0))) {
            i += 2; // a combining mark (U+0300 … U+036F) takes no room of its own
        } else {
            width += em;
            i += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        }
    }
    return width;
}

double ApproximateMetrics::average_char_width(const FontSpec& font) const {
    return font.points * kTwipsPerPoint / 2;
}

double ApproximateMetrics::line_height(const FontSpec& font) const {
    return font.points * kTwipsPerPoint * 1.2;
}

double next_print_zone(double x, double average_char_width) {
    const double zone = 14 * average_char_width;
    // A zero, negative or NaN zone width, or a non-finite x, leaves x unchanged.
    if (!(zone > 0) || !std::isfinite(x))
        return x;
    // The result is always past x: with zones of 1260 twips, x = 1260 goes to 2520.
    return (std::floor(x / zone) + 1) * zone;
}

} // namespace tamsel
