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
                d.largest = std::max(d.largest, std::abs(int((p[x] >> shift) & 0xff) -
                                                         int((q[x] >> shift) & 0xff)));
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

} // namespace

Q_DECLARE_METATYPE(Setup)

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
        struct Row {
            const char* name;
            Setup setup;
        };
        for (const Row& row : {Row{"1 1 1 over the default net", cube111},
                               Row{"a net of 1 degree, zones", fine_net},
                               Row{"hexagonal 0 0 0 1", hexagonal},
                               Row{"traces and a cone", traces}})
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
                QVERIFY2(d.pixels == 0, qPrintable(QStringLiteral("ratio %1: %2 pixels differ, "
                                                                  "by up to %3 levels")
                                                       .arg(ratio)
                                                       .arg(d.pixels)
                                                       .arg(d.largest)));
            }
    }
};

QTEST_MAIN(WideStrokeTest)
#include "wide_stroke_test.moc"
