/*
 * Builds the fonts that controls and drawing surfaces use and, once per process, registers
 * substitutions from Windows Mincho names to IPA faces. surface_font converts a size given in
 * points on a twip page into a device point size. For example, 9 pt with pixels_per_twip 1/15 is 9
 * × 20 / 15 = 12 pixels, which at 96 dpi is 12 × 72 / 96 = 9 pt.
 */
#include "app/paint/fonts.h"

#include <QPaintDevice>
#include <QString>

namespace tamsel {

namespace {
constexpr double kTwipsPerPoint = 20;
constexpr double kPointsPerInch = 72;
} // namespace

void install_font_substitutions() {
    // A function-local static runs the lambda only on the first call, so repeated calls add no
    // duplicate substitutions.
    static const bool installed = [] {
        QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
        QFont::insertSubstitution(QString::fromUtf8("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
        QFont::insertSubstitution(QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho"));
        QFont::insertSubstitution(QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho"));
        return true;
    }();
    (void)installed;
}

QFont window_default_font() {
    return layout_font(kWindowFontFamily, kWindowFontPoints);
}

QFont layout_font(const char* family, double points) {
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(points);
    return font;
}

QFont surface_font(std::string_view name, double points, double pixels_per_twip,
                   const QPaintDevice& device) {
    QFont font = name.empty() ? window_default_font()
                              : QFont(QString::fromUtf8(name.data(), qsizetype(name.size())));
    const double pixels = points * kTwipsPerPoint * pixels_per_twip;
    // A device reporting no positive DPI is treated as 96.
    const int dpi = device.logicalDpiY() > 0 ? device.logicalDpiY() : 96;
    const double size = pixels * kPointsPerInch / dpi;
    // Zero or negative sizes become 1 pt.
    font.setPointSizeF(size > 0 ? size : 1);
    return font;
}

} // namespace tamsel
