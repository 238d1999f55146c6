// The installed icon is the window icon's drawing: at every size of the hicolor theme and as
// the SVG that the build writes.
#include "app/paint/artwork.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tamsel;

namespace {

/// Mean difference of the two pictures over all pixels and the three channels, 0 … 255.
double mean_difference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

QImage shrunk(const QImage& image, int size) {
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

class IconTest : public QObject {
    Q_OBJECT

  private slots:
    void everySizeIsTheWindowIcon_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64, 128, 256})
            QTest::addRow("%d px", size) << size;
    }

    // Green ground, white disc, the centre pole dark: at every size, and shrunk to the
    // smaller of the two sizes close to the window icon.
    void everySizeIsTheWindowIcon() {
        QFETCH(int, size);
        const QImage icon = icon_image(size);
        QCOMPARE(icon.size(), QSize(size, size));
        const double unit = size / 32.0;
        QCOMPARE(icon.pixelColor(int(unit / 2), int(unit / 2)), QColor(0, 128, 0));
        QCOMPARE(icon.pixelColor(int(9 * unit), int(9 * unit)), QColor(255, 255, 255));
        QVERIFY(icon.pixelColor(int(16 * unit), int(16 * unit)).lightness() < 60);
        const int common = std::min(size, kIconSize);
        const double difference =
            mean_difference(shrunk(icon, common), shrunk(icon_image(), common));
        // Smoothing alone gives 16 to 19 here; the green ground alone differs by 117, the
        // picture turned upside down by 39.
        QVERIFY2(difference < 25, qPrintable(QString::number(difference)));
    }

    // The installed 32-pixel icon is drawn smooth as the larger ones are (the window icon's
    // stair-stepped pixels would stand out beside them): it is the 256-pixel icon shrunk, to
    // within what drawing at the size itself changes.
    void theThirtyTwoPixelIconIsAsSmoothAsTheOthers() {
        const QImage reference = shrunk(icon_image(256), 32);
        const double smooth = mean_difference(icon_image(32), reference);
        const double stepped = mean_difference(icon_image(), reference);
        QVERIFY2(smooth < 0.5 * stepped,
                 qPrintable(QStringLiteral("%1 against %2").arg(smooth).arg(stepped)));
    }

    // The SVG that the build installs draws the same picture as the 256-pixel icon.
    void scalableIconIsTheSameDrawing() {
        QSvgRenderer svg(QStringLiteral(TAMSEL_ICON_DIR "/scalable.svg"));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox(), QRect(0, 0, 32, 32));
        QImage drawn(256, 256, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        svg.render(&painter);
        painter.end();
        const double difference = mean_difference(drawn, icon_image(256));
        QVERIFY2(difference < 1, qPrintable(QString::number(difference)));
    }
};

QTEST_GUILESS_MAIN(IconTest)
#include "icon_test.moc"
