// Wide antialiased arcs drawn by WideStroker are the raster engine's own pixels: whole pictures
// (nets, zones, the user's traces and cones) replayed both ways at ratios 1, 1.5 and 2, and
// single strokes of every shape the engine might round differently (pens of several widths,
// caps and joins, arcs leaving the image, tiny and huge circles).
#include "app/qt/display_painter.h"
#include "app/qt/fonts.h"
#include "app/qt/qt_text_metrics.h"
#include "app/qt/wide_stroke.h"
#include "cycle/cycle.h"
#include "panels/lattice.h"
#include "panels/user_entries.h"
#include "state/display_list.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace tamsel;

namespace {

constexpr QSize kBox(617, 553); // the picture box, 9255 × 8295 twips
constexpr double kPixelsPerTwip = 1.0 / 15;

// How far apart two images are: the pixels that differ and the largest difference of a channel.
struct Difference {
    long pixels = 0;
    int largest = 0;

    QString text(double ratio) const {
        return QStringLiteral("ratio %1: %2 pixels differ, by up to %3 levels")
            .arg(ratio)
            .arg(pixels)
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
            for (int shift : {0, 8, 16})
                d.largest = std::max(
                    d.largest, std::abs(int((p[x] >> shift) & 0xff) - int((q[x] >> shift) & 0xff)));
        }
    }
    return d;
}

QImage blank(double ratio, QImage::Format format) {
    QImage image(int(std::ceil(kBox.width() * ratio)), int(std::ceil(kBox.height() * ratio)),
                 format);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

QImage replay(const DisplayList& list, double ratio, QImage::Format format, WideArcs arcs) {
    QImage image = blank(ratio, format);
    QPainter painter(&image);
    paint_display_list(painter, list, kPixelsPerTwip, 0, list.ops().size(), arcs);
    painter.end();
    return image;
}

using Setup = std::function<void(ProjectionState&)>;

// A path and the pen to stroke it with, in device-independent pixels of a 300 × 200 picture.
struct Stroke {
    QPainterPath path;
    QPen pen;
    bool ellipse = false; // drawn by the engine with drawEllipse(path's bounds)
};

QPen cosmetic(double width, Qt::PenCapStyle cap = Qt::SquareCap,
              Qt::PenJoinStyle join = Qt::BevelJoin, QColor colour = QColor(40, 90, 160)) {
    QPen pen(colour, width, Qt::SolidLine, cap, join);
    pen.setCosmetic(true);
    return pen;
}

QPainterPath arc(QRectF box, double start, double span) {
    QPainterPath path;
    path.arcMoveTo(box, start);
    path.arcTo(box, start, span);
    return path;
}

// The painter as the replay sets it up: antialiased, no brush, clipped to the whole device.
void replay_state(QPainter& painter, const QImage& image) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()));
}

// Over a few lines drawn first, so that blending over colours shows too.
QImage ground(double ratio) {
    QImage image(int(std::ceil(300 * ratio)), int(std::ceil(200 * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(200, 60, 60), 3));
    for (int i = 0; i < 300; i += 37)
        painter.drawLine(QPointF(i, 0), QPointF(300 - i, 200));
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Stroke)

class WideStrokeTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        install_font_substitutions();
        QApplication::setFont(window_default_font());
    }

    // Whole pictures, both ways, on the pixel formats of the picture box's images.
    void picturesAreTheEngines_data() {
        QTest::addColumn<Setup>("setup");
        const Setup cube111 = [](ProjectionState&) {};
        const Setup fine_net = [](ProjectionState& st) {
            st.thin_interval = 1;
            st.limit_r = 0;
            st.thick_width = 3;
            st.MapD = 12.5;
        };
        const Setup hexagonal = [](ProjectionState& st) {
            QVERIFY(apply_lattice(st, {2.95, 2.95, 4.68, 90, 90, 120}).accepted);
            st.ht = 0;
            st.kt = 0;
            st.lt = 1;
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
    void picturesAreTheEngines() {
        QFETCH(Setup, setup);
        auto st = std::make_unique<ProjectionState>();
        DisplayList list(std::make_shared<QtTextMetrics>());
        st->picture = &list;
        st->ht = st->kt = st->lt = 1;
        st->wulff_shown = 1;
        setup(*st);
        QVERIFY(calc_stereo(*st));
        for (const double ratio : {1.0, 1.5, 2.0})
            for (const QImage::Format format :
                 {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
                const QImage fast = replay(list, ratio, format, WideArcs::Fast);
                const QImage engine = replay(list, ratio, format, WideArcs::Engine);
                const Difference d = difference(fast, engine);
                QVERIFY2(d.pixels == 0, qPrintable(d.text(ratio)));
            }
    }

    // Single strokes of every shape the engine might round differently, both ways, at ratios 1,
    // 1.5 and 2: each must be drawn by WideStroker (not handed back) and give the same pixels.
    void strokesAreTheEngines_data() {
        QTest::addColumn<Stroke>("stroke");
        QPainterPath zigzag;
        zigzag.moveTo(20, 180);
        for (int i = 1; i < 9; ++i)
            zigzag.lineTo(20 + 30 * i, i % 2 ? 30 : 170);
        QPainterPath dot;
        dot.moveTo(150, 100);
        dot.lineTo(150, 100);
        QPainterPath circle;
        circle.addEllipse(QPointF(150, 100), 70, 70);
        QPainterPath speck;
        speck.addEllipse(QPointF(40.3, 60.7), 0.4, 0.4);
        const QRectF wide(-200, 40, 700, 700);
        QTest::newRow("arc, width 2") << Stroke{arc(wide, 30, 120), cosmetic(2)};
        QTest::newRow("arc, width 1.5") << Stroke{arc(wide, 10, 160), cosmetic(1.5)};
        QTest::newRow("arc, width 7.5, round cap")
            << Stroke{arc({20, 20, 260, 160}, -40, 300), cosmetic(7.5, Qt::RoundCap)};
        QTest::newRow("arc, flat cap")
            << Stroke{arc({20, 20, 260, 160}, 200, 100), cosmetic(3, Qt::FlatCap)};
        QTest::newRow("arc leaving the picture")
            << Stroke{arc({-120, -80, 300, 300}, 0, 360), cosmetic(2)};
        QTest::newRow("arc of a huge circle")
            << Stroke{arc({150 - 1e5, 20, 2e5, 2e5}, 89.9, 0.2), cosmetic(2)};
        QTest::newRow("arc wholly off the picture")
            << Stroke{arc({400, 300, 50, 50}, 0, 360), cosmetic(2)};
        QTest::newRow("zigzag, miter joins")
            << Stroke{zigzag, cosmetic(4, Qt::SquareCap, Qt::MiterJoin)};
        QTest::newRow("zigzag, round joins")
            << Stroke{zigzag, cosmetic(2.5, Qt::RoundCap, Qt::RoundJoin)};
        QTest::newRow("a point, square cap") << Stroke{dot, cosmetic(5)};
        QTest::newRow("circle") << Stroke{circle, cosmetic(2), true};
        QTest::newRow("circle of less than a pixel") << Stroke{speck, cosmetic(2), true};
    }
    void strokesAreTheEngines() {
        QFETCH(Stroke, stroke);
        for (const double ratio : {1.0, 1.5, 2.0}) {
            QImage engine = ground(ratio), fast = ground(ratio);
            {
                QPainter painter(&engine);
                replay_state(painter, engine);
                painter.setPen(stroke.pen);
                if (stroke.ellipse)
                    painter.drawEllipse(stroke.path.boundingRect());
                else
                    painter.drawPath(stroke.path);
            }
            {
                QPainter painter(&fast);
                replay_state(painter, fast);
                painter.setPen(stroke.pen);
                WideStroker wide;
                QVERIFY2(wide.stroke(painter, stroke.path),
                         qPrintable(QStringLiteral("handed back at ratio %1").arg(ratio)));
            }
            const Difference d = difference(fast, engine);
            QVERIFY2(d.pixels == 0, qPrintable(d.text(ratio)));
        }
    }

    // What WideStroker does not draw the engine's way it hands back, drawing nothing.
    void handsBackWhatItDoesNotDraw() {
        QImage image = ground(2);
        const QImage before = image;
        QPainter painter(&image);
        replay_state(painter, image);
        const QPainterPath path = arc({20, 20, 260, 160}, 0, 180);
        WideStroker wide;
        QPen dashed = cosmetic(2);
        dashed.setStyle(Qt::DashLine);
        QPen thin = cosmetic(1);
        QPen see_through = cosmetic(2, Qt::SquareCap, Qt::BevelJoin, QColor(0, 0, 0, 128));
        for (const QPen& pen : {dashed, thin, see_through, QPen(Qt::black, 2)}) {
            painter.setPen(pen);
            QVERIFY(!wide.stroke(painter, path));
        }
        painter.setPen(cosmetic(2));
        QPainterPath far;
        far.moveTo(-2e7, 100);
        far.lineTo(2e7, 110);
        QVERIFY(!wide.stroke(painter, far)); // beyond the engine's fixed point: it cuts first
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        QVERIFY(!wide.stroke(painter, path));
        painter.end();
        QCOMPARE(image, before);
    }

    // Strokes prepared on the other cores and asked for in another order, or not at all, still
    // come out as the engine's.
    void preparedStrokesInAnyOrder() {
        const QPainterPath a = arc({20, 20, 260, 160}, 0, 180);
        const QPainterPath b = arc({-200, 40, 700, 700}, 30, 120);
        const QPainterPath c = arc({60, 10, 180, 180}, 90, 270);
        QImage engine = ground(2), fast = ground(2);
        {
            QPainter painter(&engine);
            replay_state(painter, engine);
            painter.setPen(cosmetic(2));
            for (const QPainterPath* p : {&b, &a, &c})
                painter.drawPath(*p);
        }
        {
            QPainter painter(&fast);
            replay_state(painter, fast);
            painter.setPen(cosmetic(2));
            WideStroker wide;
            wide.prepare(painter, {{a, cosmetic(2)}, {b, cosmetic(2)}, {c, cosmetic(2)}});
            for (const QPainterPath* p : {&b, &a, &c})
                QVERIFY(wide.stroke(painter, *p));
            // Prepared again and dropped undrawn.
            wide.prepare(painter, {{a, cosmetic(2)}, {b, cosmetic(2)}});
        }
        QCOMPARE(difference(fast, engine).pixels, 0L);
    }
};

QTEST_MAIN(WideStrokeTest)
#include "wide_stroke_test.moc"
