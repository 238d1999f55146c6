// Comparing two pictures pixel for pixel, with a message that says where they differ.
#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include <algorithm>
#include <cstdlib>

// The largest difference of a channel (alpha included) between two pixels.
inline int channel_difference(QRgb a, QRgb b) {
    int most = 0;
    for (int shift : {0, 8, 16, 24})
        most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return most;
}

// A picture painted in bands at once is one painter's picture but along some antialiased edges:
// Qt's rasterisers round a stroke's coverage a little differently on an image of a band's rows
// than on the whole image, by up to this many levels of a channel (5 or 6 seen, on under 1 % of
// the pixels of a net at ratio 1.5 or 2).
constexpr int kBandedLevels = 8;

// "" when the images are equal (every channel of every pixel within `levels`), else how many
// pixels differ by more and where the first is.
inline QString image_difference(const QImage& a, const QImage& b, int levels = 0) {
    if (a.size() != b.size())
        return QStringLiteral("sizes differ: %1×%2 against %3×%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    long count = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (channel_difference(a.pixel(x, y), b.pixel(x, y)) > levels && count++ == 0)
                first = QStringLiteral("(%1, %2): %3 against %4")
                            .arg(x)
                            .arg(y)
                            .arg(a.pixel(x, y), 8, 16)
                            .arg(b.pixel(x, y), 8, 16);
    return count == 0 ? QString()
                      : QStringLiteral("%1 pixels differ by more than %2 levels, first at %3")
                            .arg(count)
                            .arg(levels)
                            .arg(first);
}

// How many pixels differ between two images of the same size.
inline long changed_pixels(const QImage& a, const QImage& b) {
    long count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}
