// A recorded drawing replayed onto an image lands where its twips say: 15 twips per pixel,
// y downward, arcs counterclockwise as seen, pens from the palette and the line-type table.
#include "app/paint/display_painter.h"
#include "app/paint/figure_files.h"
#include "app/paint/fonts.h"
#include "app/paint/qt_text_metrics.h"
#include "image_difference.h"
#include "render/output_mapping.h"
#include "state/display_list.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

using namespace tamsel;

namespace {

constexpr double kPerTwip = 1.0 / kTwipsPerPixel;

QImage replay(const DisplayList& list, int size = 200, qreal dpr = 1) {
    QImage image(int(size * dpr), int(size * dpr), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint_display_list(painter, list, kPerTwip);
    return image;
}

bool dark(const QImage& image, double x, double y) {
    return qGray(image.pixel(int(std::floor(x)), int(std::floor(y)))) < 160;
}

// Dark within one pixel of (x, y): tolerant of antialiasing.
bool ink_near(const QImage& image, double x, double y) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dark(image, x + dx, y + dy))
                return true;
    return false;
}

QRect ink_bounds(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class DisplayPainterTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { install_font_substitutions(); }

    // A line drawn through a label after it passes under it in the PNG (the picture as the
    // screen shows it): on the line's row the ground shows around the label's strokes, while the
    // line runs unbroken beside the label. The recorded calls stay as they were.
    void aLineThroughALabelPassesUnderItsHalo() {
        constexpr double kLeft = 1500, kTop = 1500, kEm = 24 * 20;         // 24-point type
        const double row = (std::floor((kTop + kEm / 2) / 15) + 0.5) * 15; // a pixel's middle
        DisplayList list(std::make_shared<QtTextMetrics>());
        list.set_font_size(24);
        list.circle(kLeft, kTop, 1);
        list.write_text("-1 1 1", TextAdvance::NewLine);
        list.line(kLeft - kEm, row, kLeft + 5 * kEm, row);
        const auto calls = list.ops();
        const QImage image = QImage::fromData(picture_png(list, 1), "PNG");
        QVERIFY(!image.isNull());
        const int y = int(row / 15);
        int white_in_label = 0, dark_beside = 0;
        for (double x = kLeft + 0.2 * kEm; x < kLeft + 2.5 * kEm; x += 15)
            white_in_label += qGray(image.pixel(int(x / 15), y)) > 200 ? 1 : 0;
        for (double x = kLeft - 0.9 * kEm; x < kLeft - 0.2 * kEm; x += 15)
            dark_beside += dark(image, x / 15, y) ? 1 : 0;
        QVERIFY2(white_in_label >= 2, qPrintable(QString::number(white_in_label)));
        QCOMPARE(dark_beside, int(std::ceil(0.7 * kEm / 15)));
        QVERIFY(list.ops() == calls);
    }

    // A circle about (1500, 1500) twips of radius 750 is a ring of radius 50 px about (100, 100).
    void circleLandsWhereItsTwipsSay() {
        DisplayList list;
        list.circle(1500, 1500, 750);
        const QImage image = replay(list);
        for (double a = 0; a < 6.28; a += 0.25)
            QVERIFY2(ink_near(image, 100 + 50 * std::cos(a), 100 + 50 * std::sin(a)),
                     qPrintable(QString::number(a)));
        QVERIFY(!dark(image, 100, 100));
        QVERIFY(!dark(image, 125, 100));
        QVERIFY(!dark(image, 160, 100));
    }

    void arcsRunCounterclockwiseAsSeen_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("angle"); // where to look, 0 right, π/2 up
        QTest::addColumn<bool>("inked");
        // From 6.0 to 0.5: start > end, so the arc passes through angle 0 and spans ~0.78 rad.
        QTest::newRow("6.0→0.5 right of the centre") << 6.0 << 0.5 << 0.0 << true;
        QTest::newRow("6.0→0.5 just above the right") << 6.0 << 0.5 << 0.35 << true;
        QTest::newRow("6.0→0.5 just below the right") << 6.0 << 0.5 << 6.15 << true;
        QTest::newRow("6.0→0.5 not at the left") << 6.0 << 0.5 << M_PI << false;
        QTest::newRow("6.0→0.5 not at the top") << 6.0 << 0.5 << M_PI / 2 << false;
        QTest::newRow("6.0→0.5 not before its start") << 6.0 << 0.5 << 5.7 << false;
        QTest::newRow("6.0→0.5 not after its end") << 6.0 << 0.5 << 0.8 << false;
        // From 1 to 2: the upper arc, seen above the centre.
        QTest::newRow("1→2 at the top") << 1.0 << 2.0 << M_PI / 2 << true;
        QTest::newRow("1→2 not at the bottom") << 1.0 << 2.0 << 3 * M_PI / 2 << false;
        QTest::newRow("1→2 not at the right") << 1.0 << 2.0 << 0.0 << false;
    }
    void arcsRunCounterclockwiseAsSeen() {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, angle);
        QFETCH(bool, inked);
        DisplayList list;
        list.arc(1500, 1500, 750, start, end);
        const QImage image = replay(list);
        // y points down on the image, up in the arc's angles.
        const double x = 100 + 50 * std::cos(angle), y = 100 - 50 * std::sin(angle);
        QCOMPARE(ink_near(image, x, y), inked);
    }

    void linesTakeThePenColour() {
        DisplayList list;
        list.set_pen_color(12); // 明るい赤
        list.set_pen_width(3);
        list.line(300, 1500, 2700, 1500);
        const QImage image = replay(list);
        QCOMPARE(QColor(image.pixel(100, 100)), QColor(255, 0, 0));
        QCOMPARE(QColor(image.pixel(100, 90)), QColor(Qt::white));
    }

    void lineTypes_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("minInked"); // of the 160 pixels along the line
        QTest::addColumn<int>("maxInked");
        QTest::newRow("実線 solid") << 0 << 158 << 160;
        QTest::newRow("鎖線 dashed") << 1 << 60 << 140;
        QTest::newRow("点線 dotted") << 2 << 40 << 120;
        QTest::newRow("一点鎖線 dash-dot") << 3 << 60 << 140;
        QTest::newRow("二点鎖線 dash-dot-dot") << 4 << 50 << 140;
        QTest::newRow("透明 draws nothing") << 5 << 0 << 0;
        QTest::newRow("塗りつぶし solid") << 6 << 158 << 160;
    }
    void lineTypes() {
        QFETCH(int, style);
        QFETCH(int, minInked);
        QFETCH(int, maxInked);
        DisplayList list;
        list.set_pen_style(style);
        list.line(300, 1507.5, 2700, 1507.5); // along the middle of pixel row 100
        const QImage image = replay(list);
        int inked = 0;
        for (int x = 20; x < 180; ++x)
            inked += dark(image, x, 100) ? 1 : 0;
        QVERIFY2(inked >= minInked && inked <= maxInked, qPrintable(QString::number(inked)));
    }

    // A wide "塗りつぶし" pen stays inside the circle's outline; a solid one straddles it.
    void insideSolidKeepsAWidePenInside() {
        for (int style : {0, 6}) {
            DisplayList list;
            list.set_pen_width(9);
            list.set_pen_style(style);
            list.circle(1500, 1500, 750);
            const QImage image = replay(list);
            QCOMPARE(dark(image, 100 + 53, 100), style == 0);
            QVERIFY(dark(image, 100 + 47, 100));
        }
    }

    // Text stands with its top-left corner at the current position, in the pen colour.
    void textHangsFromItsPosition() {
        DisplayList list(std::make_shared<QtTextMetrics>());
        list.set_font_name("ＭＳ Ｐ明朝");
        list.set_font_size(12);
        list.circle(600, 900, 0.001); // moves the current position to (600, 900) = (40, 60) px
        list.write_text("EH", TextAdvance::Stay);
        const QImage image = replay(list);
        const QRect ink = ink_bounds(image);
        QVERIFY(!ink.isEmpty());
        // 12 pt is 16 px: capitals begin a little below the top and end above 60 + 16.
        QVERIFY2(ink.left() >= 40 && ink.left() <= 43, qPrintable(QString::number(ink.left())));
        QVERIFY2(ink.top() >= 60 && ink.top() <= 66, qPrintable(QString::number(ink.top())));
        QVERIFY2(ink.bottom() < 60 + 16, qPrintable(QString::number(ink.bottom())));
    }

    // "Just after" means just after: two texts written one after the other look like one.
    void textWrittenJustAfterContinuesTheLine() {
        DisplayList parts(std::make_shared<QtTextMetrics>());
        parts.set_font_size(12);
        parts.write_text("Tamsel ", TextAdvance::Stay);
        parts.write_text("HHH", TextAdvance::Stay);
        DisplayList whole(std::make_shared<QtTextMetrics>());
        whole.set_font_size(12);
        whole.write_text("Tamsel HHH", TextAdvance::Stay);
        const QRect a = ink_bounds(replay(parts, 300));
        const QRect b = ink_bounds(replay(whole, 300));
        QVERIFY(std::abs(a.right() - b.right()) <= 1);
        QCOMPARE(a.top(), b.top());
    }

    // At two device pixels per pixel a width-1 pen is still one pixel thick, two device
    // rows of ink, drawn at the full resolution.
    void crispAtAnyPixelRatio() {
        DisplayList list;
        list.line(300, 750, 2700, 750); // y = 50 px
        const QImage image = replay(list, 200, 2.0);
        QCOMPARE(image.width(), 400);
        double ink = 0; // in device rows, summed across the line
        int rows = 0;
        for (int y = 90; y < 110; ++y) {
            const double darkness = (255 - qGray(image.pixel(200, y))) / 255.0;
            ink += darkness;
            rows += darkness > 0.05 ? 1 : 0;
        }
        QVERIFY2(std::abs(ink - 2) < 0.2, qPrintable(QString::number(ink)));
        QVERIFY2(rows <= 3, qPrintable(QString::number(rows)));
    }

    // A curve traced as short pieces end to end keeps the dash pattern of one line: the dashes
    // run on across the joins instead of starting again at every piece (pieces of 3 pixels
    // would otherwise be all dash, a solid line). At ratio 1 and 2, for each broken line type.
    void dashesRunOnAcrossTracedPieces() {
        for (const qreal dpr : {1.0, 2.0}) {
            for (const int style : {1, 2, 3, 4}) {
                const double row = 50.5 * 15; // the middle of a pixel row
                DisplayList whole, pieces;
                for (DisplayList* list : {&whole, &pieces})
                    list->set_pen_style(style);
                whole.line(150, row, 2850, row);
                for (double x = 150; x < 2850; x += 45) // 3-pixel pieces
                    pieces.line(x, row, x + 45, row);
                const QImage a = replay(whole, 200, dpr), b = replay(pieces, 200, dpr);
                QVERIFY2(changed_pixels(a, b) <= 4 * dpr,
                         qPrintable(QStringLiteral("style %1, ratio %2: %3")
                                        .arg(style)
                                        .arg(dpr)
                                        .arg(image_difference(a, b))));
                // A new line (not continuing the last) starts the pattern afresh.
                DisplayList apart = pieces;
                apart.line(150, row + 300, 1500, row + 300);
                DisplayList alone;
                alone.set_pen_style(style);
                alone.line(150, row + 300, 1500, row + 300);
                const QImage c = replay(apart, 200, dpr), d = replay(alone, 200, dpr);
                const int y = int((row + 300) / 15 * dpr);
                for (int x = 0; x < c.width(); ++x)
                    QVERIFY(c.pixel(x, y) == d.pixel(x, y));
            }
        }
    }
};

QTEST_MAIN(DisplayPainterTest)
#include "display_painter_test.moc"
