// PNG files decode to exactly the pixels they were made from, as Qt's own PNG writer's do, and
// tamsel-render's PNG is the picture it replays.
#include "app/paint/display_painter.h"
#include "app/paint/fonts.h"
#include "app/paint/png_file.h"
#include "app/paint/qt_text_metrics.h"
#include "app/tamsel_render/render_options.h"
#include "cycle/cycle.h"
#include "image_difference.h"
#include "render/output_mapping.h"
#include "state/display_list.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace tamsel;

namespace {

using tamsel::kTwipsPerPixel;

std::vector<std::string> words(const QStringList& args) {
    std::vector<std::string> out;
    for (const QString& a : args)
        out.push_back(a.toStdString());
    return out;
}

// The picture tamsel-render paints for `args`, painted here: white, then the display list of
// the cycle the options ask for, at their scale.
QImage painted(const QStringList& args) {
    // The parser wants an output; nothing is written here.
    const std::vector<std::string> strings = words(args + QStringList{"--png", "unused.png"});
    const std::vector<std::string_view> views(strings.begin(), strings.end());
    const ParsedOptions parsed = parse_render_options(views);
    if (!parsed.options)
        return {};
    const RenderOptions& o = *parsed.options;
    auto st = std::make_unique<ProjectionState>();
    const auto metrics = std::make_shared<QtTextMetrics>();
    DisplayList picture(metrics), window(metrics);
    st->picture = &picture;
    st->window_surface = &window;
    apply_render_options(*st, o);
    if (!calc_stereo(*st))
        return {};
    QImage image(qRound(617 * o.scale), qRound(553 * o.scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint_display_list(painter, picture, o.scale / kTwipsPerPixel);
    return image;
}

QImage decoded(const QByteArray& png) {
    QImage image;
    if (!image.loadFromData(png, "PNG"))
        return {};
    return image;
}

QByteArray written_by_qt(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? bytes : QByteArray();
}

// The same pixels (within `levels` of each channel), whatever format each image holds them in.
QString pixel_difference(const QImage& a, const QImage& b, int levels = 0) {
    return image_difference(a.convertToFormat(QImage::Format_ARGB32),
                            b.convertToFormat(QImage::Format_ARGB32), levels);
}

} // namespace

class PngFileTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { install_font_substitutions(); }

    // Grey pictures, coloured ones, translucent ones, and shapes whose rows cross the encoder's
    // batches of rows unevenly.
    void decodesToItsPixels_data() {
        QTest::addColumn<QImage>("image");
        QTest::newRow("1 1 1 over the net (grey)") << painted({"--hkl", "1", "1", "1", "--net"});
        QTest::newRow("coloured net at scale 1.5")
            << painted({"--hkl", "1", "2", "3", "--net", "--thin-color", "12", "--thick-color", "9",
                        "--scale", "1.5"});

        QImage translucent(97, 61, QImage::Format_ARGB32);
        translucent.fill(Qt::transparent);
        {
            QPainter p(&translucent);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(200, 30, 40, 120), 3));
            p.drawEllipse(QRectF(5, 5, 80, 50));
        }
        QTest::newRow("translucent") << translucent;

        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(QColor(17, 17, 17));
        QTest::newRow("one grey pixel") << one;

        // A row longer than the encoder's batch (32 KiB), rows one at a time.
        QImage wide(12000, 3, QImage::Format_RGB32);
        for (int y = 0; y < wide.height(); ++y)
            for (int x = 0; x < wide.width(); ++x)
                wide.setPixel(x, y, qRgb(x % 256, (x / 256) % 256, y * 80));
        QTest::newRow("wide and coloured") << wide;

        QImage tall(3, 5000, QImage::Format_RGB32);
        for (int y = 0; y < tall.height(); ++y)
            for (int x = 0; x < tall.width(); ++x)
                tall.setPixel(x, y, qRgb(y % 256, y % 256, y % 256));
        QTest::newRow("tall and grey") << tall;

        // Grey but for one pixel one blue level off, in the last row or in the first: the file
        // must be in colour, however late or early the pixel is met.
        const auto grey_but_at = [](QPoint at) {
            QImage almost(300, 200, QImage::Format_RGB32);
            almost.fill(QColor(90, 90, 90));
            almost.setPixel(at, qRgb(90, 90, 91));
            return almost;
        };
        QTest::newRow("grey but the last pixel") << grey_but_at(QPoint(299, 199));
        QTest::newRow("grey but the first pixel") << grey_but_at(QPoint(0, 0));
    }

    void decodesToItsPixels() {
        QFETCH(QImage, image);
        QVERIFY(!image.isNull());
        image.setDotsPerMeterX(5906); // 150 dots per inch
        image.setDotsPerMeterY(3780);
        const QByteArray png = png_bytes(image);
        const QImage back = decoded(png);
        QVERIFY2(!back.isNull(), "the file does not decode");
        QCOMPARE(pixel_difference(back, image), QString());
        QCOMPARE(back.dotsPerMeterX(), 5906);
        QCOMPARE(back.dotsPerMeterY(), 3780);
        // What Qt's writer made of the same picture decodes to the same pixels.
        QCOMPARE(pixel_difference(back, decoded(written_by_qt(image))), QString());
    }

    void nullImageGivesNoFile() { QVERIFY(png_bytes(QImage()).isEmpty()); }

#ifdef TAMSEL_RENDER_PATH
    // The file tamsel-render writes holds the picture painted here by one painter from the same
    // options (its net painted in bands at once: within a few grey levels along some edges).
    void renderWritesThePicture_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("1 1 1 over the net") << QStringList{"--hkl", "1", "1", "1", "--net"};
        QTest::newRow("coloured net, scale 2")
            << QStringList{"--hkl", "1", "2", "3", "--net", "--thin-color", "12", "--scale", "2"};
        QTest::newRow("no net, scale 0.25")
            << QStringList{"--hkl", "1", "1", "0", "--scale", "0.25"};
        // The crystal's caption comes before the net, so the net painted while the cycle ran is
        // not the picture's ground: the picture is painted again from white.
        QTest::newRow("a caption before the net") << QStringList{
            "--hkl", "1", "1", "0", "--net", "--lattice", "3", "4", "5", "90", "90", "90"};
    }

    void renderWritesThePicture() {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.png"));
        QProcess render;
        render.start(QStringLiteral(TAMSEL_RENDER_PATH), args + QStringList{"--png", path});
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        const QImage file(path);
        QVERIFY(!file.isNull());
        QCOMPARE(pixel_difference(file, painted(args), kBandedLevels), QString());
    }
#endif
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    PngFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "png_file_test.moc"
