// A picture painted in bands at once is one painter's picture within a few grey levels along
// some edges (whole pictures: nets, zones, the user's traces and cones, at ratios 1, 1.5 and 2 on
// both pixel formats of the picture box's images), and what the replay passes over or draws in runs
// changes no pixel of the engine's own stroke (single curves of every shape: several widths, arcs
// leaving the image, wholly off it, of a huge circle, a circle smaller than a pixel, a dashed pen).
#include "app/paint/display_painter.h"
#include "app/paint/fonts.h"
#include "app/paint/qt_text_metrics.h"
#include "cycle/cycle.h"
#include "panels/lattice.h"
#include "panels/user_entries.h"
#include "render/pens.h"
#include "state/display_list.h"

#include "image_difference.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QTransform>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>

using namespace tamsel;

namespace {

constexpr QSize kBox(617, 553); // the picture box, 9255 × 8295 twips
constexpr double kPixelsPerTwip = 1.0 / 15;

// How far apart two images are: the pixels that differ, those that differ by more than a few
// levels, and the largest difference of a channel.
struct Difference {
    long pixels = 0;
    long visible = 0; // by more than kFaint levels
    int largest = 0;
    static constexpr int kFaint = 24;

    QString text(double ratio) const {
        return QStringLiteral("ratio %1: %2 pixels differ, %3 by more than %4 levels, by up to %5")
            .arg(ratio)
            .arg(pixels)
            .arg(visible)
            .arg(kFaint)
            .arg(largest);
    }
};

Difference difference(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (p[x] == q[x])
                continue;
            ++d.pixels;
            int most = 0;
            for (int shift : {0, 8, 16})
                most = std::max(
                    most, std::abs(int((p[x] >> shift) & 0xff) - int((q[x] >> shift) & 0xff)));
            d.largest = std::max(d.largest, most);
            d.visible += most > Difference::kFaint ? 1 : 0;
        }
    }
    return d;
}

QImage blank(QSize size, double ratio, QImage::Format format = QImage::Format_RGB32) {
    QImage image(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)),
                 format);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// The list replayed by one painter.
QImage one_painter(const DisplayList& list, double ratio, QImage::Format format) {
    QImage image = blank(kBox, ratio, format);
    QPainter painter(&image);
    paint_display_list(painter, list, kPixelsPerTwip);
    painter.end();
    return image;
}

// The list replayed in bands at once.
QImage in_bands(const DisplayList& list, double ratio, QImage::Format format) {
    QImage image = blank(kBox, ratio, format);
    paint_display_list_in_bands(image, QTransform(), list, kPixelsPerTwip, 0, list.ops().size());
    return image;
}

using Setup = std::function<void(ProjectionState&)>;

// One curve of the display list (pixels: the list is replayed at one pixel a twip) with a pen
// of `width` pixels: a whole circle when `span` is 0.
struct Curve {
    QPointF centre;
    double r = 0;
    double start = 0; // radians, counterclockwise as seen
    double span = 0;
    int width = 1;
    LineKind kind = LineKind::Solid;
};

DisplayList list_of(const Curve& c) {
    DisplayList list;
    list.set_pen_width(c.width);
    list.set_pen_color(5);
    list.set_pen_style(static_cast<int>(c.kind));
    if (c.span == 0)
        list.circle(c.centre.x(), c.centre.y(), c.r);
    else
        list.arc(c.centre.x(), c.centre.y(), c.r, c.start,
                 std::fmod(c.start + c.span, 2 * std::numbers::pi));
    return list;
}

// Over a few lines drawn first, so that blending over colours shows too.
QImage ground(double ratio) {
    QImage image = blank(QSize(300, 200), ratio);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(200, 60, 60), 3));
    for (int i = 0; i < 300; i += 37)
        painter.drawLine(QPointF(i, 0), QPointF(300 - i, 200));
    return image;
}

// The curve as the engine strokes it: the pen the replay sets, the curve as one path.
QImage engine_stroke(const Curve& c, double ratio) {
    QImage image = ground(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()));
    const PaletteColour& colour = palette_colour(5);
    QPen pen(QColor(colour.red, colour.green, colour.blue));
    pen.setCosmetic(true);
    pen.setWidthF(c.width * ratio);
    if (c.kind == LineKind::Dash)
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    if (c.span == 0) {
        painter.drawEllipse(c.centre, c.r, c.r);
    } else {
        // The span as the list holds it: from the start to the end, through angle 0.
        const double end = std::fmod(c.start + c.span, 2 * std::numbers::pi);
        const double span = end > c.start ? end - c.start : end - c.start + 2 * std::numbers::pi;
        constexpr double kDegrees = 180 / std::numbers::pi;
        const QRectF box(c.centre.x() - c.r, c.centre.y() - c.r, 2 * c.r, 2 * c.r);
        QPainterPath path;
        path.arcMoveTo(box, c.start * kDegrees);
        path.arcTo(box, c.start * kDegrees, span * kDegrees);
        painter.drawPath(path);
    }
    return image;
}

QImage replayed(const Curve& c, double ratio) {
    QImage image = ground(ratio);
    QPainter painter(&image);
    paint_display_list(painter, list_of(c), 1);
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Curve)

class BandPaintingTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        install_font_substitutions();
        QApplication::setFont(window_default_font());
    }

    // Whole pictures, in bands and by one painter, on the pixel formats of the picture box's
    // images: a few grey levels apart at most, on under 1 % of the pixels; the same at ratio 1,
    // where one painter paints them.
    void bandsAreOnePainter_data() {
        QTest::addColumn<Setup>("setup");
        const Setup cube111 = [](ProjectionState&) {};
        const Setup fine_net = [](ProjectionState& st) {
            st.thin_interval = 1;
            st.limit_r = 0;
            st.thick_width = 3;
            st.map_diameter = 12.5;
        };
        const Setup hexagonal = [](ProjectionState& st) {
            QVERIFY(apply_lattice(st, {2.95, 2.95, 4.68, 90, 90, 120}).accepted);
            st.centre_h = 0;
            st.centre_k = 0;
            st.centre_l = 1;
        };
        const Setup traces = [](ProjectionState& st) {
            UserEntry trace;
            trace.kind = UserKind::Trace;
            trace.indices = {1, 1, 1};
            trace.family = true;
            trace.colour = 3;
            QVERIFY(add_user_entry(st, trace).accepted);
            UserEntry cone;
            cone.kind = UserKind::Cone;
            cone.axis = UserAxis::Direction;
            cone.indices = {1, 0, 0};
            cone.cone_angle = 40;
            cone.colour = 5;
            QVERIFY(add_user_entry(st, cone).accepted);
        };
        const Setup schmidt = [](ProjectionState& st) {
            st.projection = ProjectionKind::EqualArea;
            st.thick_width = 2;
        };
        struct Row {
            const char* name;
            Setup setup;
        };
        for (const Row& row :
             {Row{"1 1 1 over the default net", cube111}, Row{"a net of 1 degree, zones", fine_net},
              Row{"hexagonal 0 0 0 1", hexagonal}, Row{"traces and a cone", traces},
              Row{"the Schmidt net, thick lines of 2", schmidt}})
            QTest::newRow(row.name) << row.setup;
    }
    void bandsAreOnePainter() {
        QFETCH(Setup, setup);
        auto st = std::make_unique<ProjectionState>();
        DisplayList list(std::make_shared<QtTextMetrics>());
        st->picture = &list;
        st->centre_h = st->centre_k = st->centre_l = 1;
        st->wulff_shown = 1;
        setup(*st);
        QVERIFY(calc_stereo(*st));
        for (const double ratio : {1.0, 1.5, 2.0})
            for (const QImage::Format format :
                 {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
                const QImage one = one_painter(list, ratio, format);
                const QImage bands = in_bands(list, ratio, format);
                QVERIFY2(difference(one, blank(kBox, ratio, format)).visible > 10000,
                         "nothing drawn");
                const Difference d = difference(bands, one);
                QVERIFY2(d.largest <= kBandedLevels, qPrintable(d.text(ratio)));
                QVERIFY2(d.pixels < one.width() * one.height() / 100, qPrintable(d.text(ratio)));
            }
    }

    // Single curves of a pen wider than a device pixel are the engine's own stroke of the
    // curve, pixel for pixel, however they lie: several widths, an arc through angle 0, arcs
    // leaving the image or wholly off it (passed over), huge circles, a circle under a pixel,
    // a dashed pen; at ratios 1, 1.5 and 2, over lines of another colour.
    void wideCurvesAreTheEnginesStroke_data() {
        QTest::addColumn<Curve>("curve");
        constexpr double pi = std::numbers::pi;
        QTest::newRow("arc, width 1") << Curve{{150, 450}, 400, pi / 6, 2 * pi / 3, 1};
        QTest::newRow("arc, width 2") << Curve{{150, 450}, 400, pi / 6, 2 * pi / 3, 2};
        QTest::newRow("arc, width 5") << Curve{{150, 100}, 80, -pi / 4, 1.6 * pi, 5};
        QTest::newRow("arc through angle 0") << Curve{{150, 100}, 70, 1.8 * pi, 0.5 * pi, 3};
        QTest::newRow("arc leaving the picture") << Curve{{30, 70}, 150, 0, 2 * pi - 0.01, 2};
        QTest::newRow("arc of a huge circle")
            << Curve{{150, 1e5 + 20}, 1e5, pi / 2 - 0.002, 0.004, 2};
        QTest::newRow("arc wholly off the picture") << Curve{{425, 325}, 25, 0, pi, 2};
        QTest::newRow("circle") << Curve{{150, 100}, 70, 0, 0, 2};
        QTest::newRow("circle of less than a pixel") << Curve{{40.3, 60.7}, 0.4, 0, 0, 2};
        QTest::newRow("circle far off, reaching in") << Curve{{150, 1e7 + 20}, 1e7, 0, 0, 2};
        QTest::newRow("dashed") << Curve{{150, 100}, 80, -pi / 4, 1.6 * pi, 2, LineKind::Dash};
    }
    void wideCurvesAreTheEnginesStroke() {
        QFETCH(Curve, curve);
        for (const double ratio : {1.0, 1.5, 2.0}) {
            const QImage replay = replayed(curve, ratio);
            const QImage engine = engine_stroke(curve, ratio);
            QVERIFY2(difference(engine, ground(ratio)).pixels > 0 || curve.centre.x() > 300,
                     "nothing drawn");
            const Difference d = difference(replay, engine);
            QVERIFY2(d.pixels == 0, qPrintable(d.text(ratio)));
        }
    }
};

QTEST_MAIN(BandPaintingTest)
#include "band_painting_test.moc"
