#include "app/paint/qt_text_metrics.h"

#include "app/paint/fonts.h"
#include "render/output_mapping.h"

#include <QFontMetricsF>
#include <QImage>
#include <QString>

namespace tamsel {

namespace {

// A 96-dpi reference device: the scale at which one pixel is 15 twips.
const QImage& reference_device() {
    static const QImage image(1, 1, QImage::Format_ARGB32);
    return image;
}

QFontMetricsF metrics_for(const FontSpec& font) {
    const QImage& device = reference_device();
    return QFontMetricsF(surface_font(font.name, font.points, 1 / kTwipsPerPixel, device), &device);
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
