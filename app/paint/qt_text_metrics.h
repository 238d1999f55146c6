// Text measurements from the real fonts, for the window's display lists.
#pragma once

#include "state/text_metrics.h"

namespace tamsel {

/// Measures with QFontMetricsF at the screen's reference scale (15 twips per pixel), with the
/// same font choice as the painter that replays the lists, so that a text written "just after"
/// another lands where the painter ends the first one.
class QtTextMetrics final : public TextMetrics {
  public:
    double text_width(const FontSpec& font, std::string_view utf8) const override;
    double average_char_width(const FontSpec& font) const override;
    double line_height(const FontSpec& font) const override;
};

} // namespace tamsel
