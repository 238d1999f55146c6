#include "app/paint/qt_text_metrics.h"

#include "app/paint/fonts.h"
#include "render/output_mapping.h"

#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace tamsel {

namespace {

// A 96-dpi reference device: the scale at which one pixel is 15 twips.
const QImage& reference_device() {
    static const QImage image(1, 1, QImage::Format_ARGB32);
    return image;
}

// The metrics of the last font measured on this thread: a drawing measures many texts in one
// font, and making the font and its metrics anew for each would cost more than the measuring.
const QFontMetricsF& metrics_for(const FontSpec& font) {
    struct Measured {
        std::string name;
        double points = -1;
        std::optional<QFontMetricsF> metrics;
    };
    thread_local Measured last;
    if (!last.metrics || last.points != font.points || last.name != font.name) {
        const QImage& device = reference_device();
        last.name = std::string(font.name);
        last.points = font.points;
        last.metrics.emplace(surface_font(font.name, font.points, 1 / kTwipsPerPixel, device),
                             &device);
    }
    return *last.metrics;
}

} // namespace

double QtTextMetrics::text_width(const FontSpec& font, std::string_view utf8) const {
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return metrics_for(font).horizontalAdvance(text) * kTwipsPerPixel;
}

double QtTextMetrics::average_char_width(const FontSpec& font) const {
    return metrics_for(font).averageCharWidth() * kTwipsPerPixel;
}

double QtTextMetrics::line_height(const FontSpec& font) const {
    return metrics_for(font).lineSpacing() * kTwipsPerPixel;
}

} // namespace tamsel
