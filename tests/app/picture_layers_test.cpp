// The picture box's picture from its kept images is the picture replayed in one go by one painter
// (within a few grey levels along some edges of a net painted in bands),
// whatever the net, the map diameter, the ratio and where the box lies on the device; a
// changed net shows at once, and a repaint of a region over an unchanged picture replays
// nothing.
#include "app/paint/display_painter.h"
#include "app/paint/fonts.h"
#include "app/paint/picture_layers.h"
#include "app/paint/qt_text_metrics.h"
#include "cycle/cycle.h"
#include "image_difference.h"
#include "panels/rotation.h"
#include "panels/wulff_settings.h"
#include "state/display_list.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace tamsel;

namespace {

constexpr QSize kBox(617, 553); // PictureStereo: 9255 × 8295 twips

// The window's projection state and picture, with the real fonts' metrics.
struct Picture {
    std::unique_ptr<ProjectionState> owned = std::make_unique<ProjectionState>();
    ProjectionState& st = *owned;
    DisplayList list{std::make_shared<QtTextMetrics>()};

    Picture() {
        st.picture = &list;
        st.centre_h = 1;
        st.centre_k = 1;
        st.centre_l = 1;
        st.wulff_shown = 1;
    }
    void project() { QVERIFY(calc_stereo(st)); }
};

using Change = std::function<void(Picture&)>;

// A device: an image of `format` at `ratio` with the box at `offset` (device-independent
// pixels) over a grey window, so that a pixel painted outside the box shows too.
struct Device {
    double ratio;
    QPointF offset;
    QImage::Format format;

    QImage blank() const {
        const QSizeF logical(kBox.width() + 2 * offset.x() + 3, kBox.height() + 2 * offset.y() + 3);
        QImage image(int(std::ceil(logical.width() * ratio)),
                     int(std::ceil(logical.height() * ratio)), format);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(212, 208, 200));
        return image;
    }
};

// A painter on the device within the box, as a widget's is: the box's origin at its origin,
// clipped to the box.
void enter_box(QPainter& painter, const Device& d) {
    painter.translate(d.offset);
    painter.setClipRect(QRect(QPoint(0, 0), kBox));
}

QImage replayed(const Device& d, const DisplayList& list) {
    QImage image = d.blank();
    QPainter painter(&image);
    enter_box(painter, d);
    paint_picture(painter, &list, kBox);
    return image;
}

QImage layered(const Device& d, PictureLayers& layers, const DisplayList& list,
               const QRect& dirty = QRect(QPoint(0, 0), kBox), QImage image = {}) {
    if (image.isNull())
        image = d.blank();
    QPainter painter(&image);
    enter_box(painter, d);
    layers.paint(painter, &list, kBox, dirty);
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class PictureLayersTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        install_font_substitutions();
        QApplication::setFont(window_default_font());
    }

    // Each row paints the default picture (1 1 1 over the default net) from the images, makes
    // the row's change and paints again with the same images kept: both paints must be the
    // picture replayed in one go, so a kept image never shows what is no longer drawn.
    void layeredIsTheReplay_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<Change>("change");

        const Change project = [](Picture& p) { p.project(); };
        struct Row {
            const char* name;
            Change change;
        };
        const Row rows[] = {
            {"the default net again", project},
            {"net off",
             [](Picture& p) {
                 p.st.wulff_shown = 0;
                 p.project();
             }},
            {"net alone before any projection",
             [](Picture& p) {
                 p.st.projection_stands = false;
                 apply_wulff_settings(p.st);
             }},
            {"another direction, same net",
             [](Picture& p) {
                 p.st.centre_l = 0;
                 p.project();
             }},
            {"a pick standing",
             [](Picture& p) {
                 p.project();
                 QVERIFY(pick(p.st, PickMode::Orientation, 6200, 3100));
             }},
            {"thin interval 1, limit_r 0",
             [](Picture& p) {
                 p.st.thin_interval = 1;
                 p.st.limit_r = 0;
                 p.project();
             }},
            {"colours and line types",
             [](Picture& p) {
                 p.st.thick_color = 12;
                 p.st.thin_color = 9;
                 p.st.thick_style = 3;
                 p.st.thin_style = 2;
                 p.project();
             }},
            {"thin lines invisible, thick filled",
             [](Picture& p) {
                 p.st.thin_style = 5;
                 p.st.thick_style = 6;
                 p.project();
             }},
            {"map diameter 12.5",
             [](Picture& p) {
                 p.st.map_diameter = 12.5;
                 p.project();
             }},
            {"map diameter 3",
             [](Picture& p) {
                 p.st.map_diameter = 3;
                 p.project();
             }},
            {"thick interval 15",
             [](Picture& p) {
                 p.st.thick_interval = 15;
                 p.project();
             }},
            {"thin interval 5",
             [](Picture& p) {
                 p.st.thin_interval = 5;
                 p.project();
             }},
            {"thick colour",
             [](Picture& p) {
                 p.st.thick_color = 4;
                 p.project();
             }},
            {"thin colour",
             [](Picture& p) {
                 p.st.thin_color = 10;
                 p.project();
             }},
            {"thick and thin widths",
             [](Picture& p) {
                 p.st.thick_width = 5;
                 p.st.thin_width = 2;
                 p.project();
             }},
            {"thick line type",
             [](Picture& p) {
                 p.st.thick_style = 1;
                 p.project();
             }},
            {"thin line type",
             [](Picture& p) {
                 p.st.thin_style = 4;
                 p.project();
             }},
        };
        for (double ratio : {1.0, 1.5, 2.0})
            for (const Row& row : rows)
                QTest::addRow("ratio %g, %s", ratio, row.name) << ratio << QPointF() << row.change;
        // The box within a window: at 1.5 an odd offset puts its corner half-way into a pixel.
        for (double ratio : {1.0, 1.5, 2.0})
            QTest::addRow("ratio %g, box at (33, 97), map diameter 12.5", ratio)
                << ratio << QPointF(33, 97) << rows[8].change;
    }
    void layeredIsTheReplay() {
        QFETCH(double, ratio);
        QFETCH(QPointF, offset);
        QFETCH(Change, change);
        const Device device{ratio, offset, QImage::Format_RGB32};
        Picture p;
        p.project();
        PictureLayers layers;
        const QImage before = layered(device, layers, p.list);
        QCOMPARE(image_difference(before, replayed(device, p.list), kBandedLevels), QString());
        layers.make_ground(&p.list); // as the box does when idle

        change(p);
        const QImage after = layered(device, layers, p.list);
        QCOMPARE(image_difference(after, replayed(device, p.list), kBandedLevels), QString());
        QVERIFY(layers.image_count() <= 2);
    }

    // The images follow the pixel format of the device, as a backing store with alpha has it.
    void layeredIsTheReplayOnAnImageWithAlpha() {
        const Device device{1.5, QPointF(1, 1), QImage::Format_ARGB32_Premultiplied};
        Picture p;
        p.project();
        PictureLayers layers;
        QCOMPARE(image_difference(layered(device, layers, p.list), replayed(device, p.list),
                                  kBandedLevels),
                 QString());
    }

    // A change of the ratio (the window went to another screen) paints at the new ratio at
    // once, and only the new ratio's images are kept.
    void aChangeOfRatioPaintsAtTheNewRatio() {
        Picture p;
        p.project();
        PictureLayers layers;
        for (double ratio : {1.0, 2.0, 1.5, 1.0}) {
            const Device device{ratio, QPointF(), QImage::Format_RGB32};
            QCOMPARE(image_difference(layered(device, layers, p.list), replayed(device, p.list),
                                      kBandedLevels),
                     QString());
            layers.make_ground(&p.list);
            QCOMPARE(layers.image_count(), 2);
            QCOMPARE(layers.image_bytes(), 2 * qsizetype(std::ceil(kBox.width() * ratio)) *
                                               qsizetype(std::ceil(kBox.height() * ratio)) * 4);
        }
    }

    // An arrow step paints over the kept net; a repaint of a region of the same picture (the
    // pointer readout moved) copies it from the kept picture and replays nothing.
    void keptImagesAreUsedWhileTheirCallsStand() {
        const Device device{2, QPointF(), QImage::Format_RGB32};
        Picture p;
        p.project();
        PictureLayers layers;
        QImage screen = layered(device, layers, p.list);
        QCOMPARE(layers.ground_made(), 0L);
        QCOMPARE(layers.picture_made(), 1L);
        QVERIFY(layers.ground_pending());
        layers.make_ground(&p.list); // when the box is idle
        QCOMPARE(layers.ground_made(), 1L);
        QVERIFY(!layers.ground_pending());

        QVERIFY(arrow_step(p.st, Arrow::Left));
        screen = layered(device, layers, p.list);
        QCOMPARE(layers.ground_made(), 1L);
        QCOMPARE(layers.picture_made(), 2L);

        // A region scribbled over, then repainted: the picture comes back there and only there.
        const QRect dirty(200, 150, 90, 40);
        {
            QPainter painter(&screen);
            painter.fillRect(QRect(0, 0, kBox.width(), kBox.height()), Qt::green);
        }
        const QImage repainted = layered(device, layers, p.list, dirty, screen);
        QCOMPARE(layers.ground_made(), 1L);
        QCOMPARE(layers.picture_made(), 2L);
        const QImage whole = replayed(device, p.list);
        const QRect on_device(dirty.topLeft() * 2, dirty.size() * 2);
        QCOMPARE(image_difference(repainted.copy(on_device), whole.copy(on_device)), QString());
        QCOMPARE(repainted.pixelColor(on_device.left() - 1, on_device.top()), QColor(Qt::green));
        QCOMPARE(repainted.pixelColor(on_device.right() + 1, on_device.bottom()),
                 QColor(Qt::green));

        // A region of a picture not made yet: it is made over the kept net, then copied.
        QVERIFY(arrow_step(p.st, Arrow::Up));
        const QImage region = layered(device, layers, p.list, dirty, screen);
        QCOMPARE(layers.ground_made(), 1L);
        QCOMPARE(layers.picture_made(), 3L);
        QCOMPARE(image_difference(region.copy(on_device), replayed(device, p.list).copy(on_device),
                                  kBandedLevels),
                 QString());

        // Without a net only the picture's image is kept.
        const DisplayList empty;
        QCOMPARE(image_difference(layered(device, layers, empty), replayed(device, empty),
                                  kBandedLevels),
                 QString());
        QCOMPARE(layers.image_count(), 1);
    }

    // A change of the net is seen however it came: the net's calls themselves are compared.
    void aChangedNetIsNeverTheKeptOne() {
        const Device device{1, QPointF(), QImage::Format_RGB32};
        Picture p;
        p.project();
        PictureLayers layers;
        const QImage first = layered(device, layers, p.list);
        layers.make_ground(&p.list);
        p.st.thin_color = 12;
        p.project();
        const QImage second = layered(device, layers, p.list);
        QVERIFY(changed_pixels(first, second) > 1000);
        QCOMPARE(image_difference(second, replayed(device, p.list), kBandedLevels), QString());
        QVERIFY(layers.ground_pending());
        layers.make_ground(&p.list);
        QCOMPARE(layers.ground_made(), 2L);
        QVERIFY(arrow_step(p.st, Arrow::Down));
        QCOMPARE(image_difference(layered(device, layers, p.list), replayed(device, p.list),
                                  kBandedLevels),
                 QString());
        QCOMPARE(layers.ground_made(), 2L);
    }
};

QTEST_MAIN(PictureLayersTest)
#include "picture_layers_test.moc"
