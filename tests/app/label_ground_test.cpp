// Every label stands on a box of the picture's colour: a picture with the Wulff net and the same
// picture with the net drawn in the ground's colour are the same inside every label's box, on
// the picture (one painter and in bands, at ratios 1 and 2, as the window and the PNG paint it)
// and on the printed page (as the PDF and the SVG paint it). The marks of the poles stay over
// the boxes, and a label with bars over its negative indices is painted as text.
#include "app/paint/display_painter.h"
#include "app/paint/fonts.h"
#include "app/paint/printer_surface.h"
#include "app/paint/qt_text_metrics.h"
#include "cycle/cycle.h"
#include "panels/lattice.h"
#include "panels/printing.h"
#include "state/display_list.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace tamsel;

namespace {

constexpr QSize kBox(617, 553); // the picture box, 9255 × 8295 twips
constexpr double kPixelsPerTwip = 1.0 / 15;
constexpr int kWhite = 15; // the palette's 明るい白, the picture's and the paper's colour

using Setup = std::function<void(ProjectionState&)>;

std::unique_ptr<ProjectionState> projection(const Setup& setup, bool net_in_white,
                                            DisplayList& list) {
    auto st = std::make_unique<ProjectionState>();
    st->picture = &list;
    st->wulff_shown = 1;
    st->thin_interval = 2; // lines through nearly every label
    setup(*st);
    if (net_in_white)
        st->thin_color = st->thick_color = kWhite;
    if (!calc_stereo(*st))
        return nullptr;
    return st;
}

QImage picture(const DisplayList& list, double ratio, bool bands) {
    QImage image(int(std::ceil(kBox.width() * ratio)), int(std::ceil(kBox.height() * ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    if (bands) {
        paint_display_list_in_bands(image, QTransform(), list, kPixelsPerTwip, 0,
                                    list.ops().size());
    } else {
        QPainter painter(&image);
        paint_display_list(painter, list, kPixelsPerTwip);
    }
    return image;
}

// The box of a text written at `at` in `font` on `device` (painter units), in device pixels
// (`ratio` of them a unit), shrunk by a pixel on every side: its edge is blended with what lies
// around it.
QRect text_box(const QFont& font, const QPaintDevice& device, const QString& text, QPointF at,
               double ratio) {
    const QFontMetricsF metrics(font, &device);
    const QRectF box(at * ratio, QSizeF(metrics.horizontalAdvance(text) * ratio,
                                        (metrics.ascent() + metrics.descent()) * ratio));
    return box.adjusted(1, 1, -1, -1).toAlignedRect().adjusted(1, 1, -1, -1);
}

struct Comparison {
    long boxes = 0;
    long pixels = 0;    // inside the boxes
    long differ = 0;    // of those, not the same in both pictures
    long net_lines = 0; // lines the net leaves in the boxes of the picture with the net (not
                        // the same as the text's own colour or the ground)
};

Comparison compare_boxes(const QImage& with_net, const QImage& white_net,
                         const std::vector<QRect>& boxes) {
    Comparison c;
    for (const QRect& box : boxes) {
        const QRect inside = box.intersected(with_net.rect());
        if (inside.isEmpty())
            continue;
        ++c.boxes;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                ++c.pixels;
                c.differ += with_net.pixel(x, y) != white_net.pixel(x, y) ? 1 : 0;
            }
    }
    return c;
}

QString describe(const Comparison& c) {
    return QStringLiteral("%1 of %2 pixels in %3 boxes differ")
        .arg(c.differ)
        .arg(c.pixels)
        .arg(c.boxes);
}

// The boxes of the picture's texts in device pixels of `image`.
std::vector<QRect> picture_text_boxes(const DisplayList& list, const QImage& image) {
    std::vector<QRect> boxes;
    std::string font_name;
    double points = 9;
    const double s = kPixelsPerTwip;
    for (const DrawOp& op : list.ops()) {
        if (const auto* f = std::get_if<op::FontSize>(&op))
            points = f->points;
        if (const auto* n = std::get_if<op::FontName>(&op))
            font_name = n->name;
        if (const auto* t = std::get_if<op::Text>(&op)) {
            if (t->text.find_first_not_of(' ') == std::string::npos)
                continue;
            const QFont font = surface_font(font_name, points, s, image);
            boxes.push_back(text_box(font, image, QString::fromStdString(t->text),
                                     QPointF(t->x * s, t->y * s), image.devicePixelRatio()));
        }
    }
    return boxes;
}

const Setup kCube100 = [](ProjectionState&) {};
const Setup kTitanium0001 = [](ProjectionState& st) {
    QVERIFY(apply_lattice(st, {2.95, 2.95, 4.68, 90, 90, 120}).accepted);
    st.centre_h = 0;
    st.centre_k = 0;
    st.centre_l = 1;
};
const Setup kCube110Overbar = [](ProjectionState& st) {
    st.centre_h = 1;
    st.centre_k = 1;
    st.overbar = true;
};
const Setup kCube123Bound3 = [](ProjectionState& st) {
    st.centre_h = 1;
    st.centre_k = 2;
    st.centre_l = 3;
    st.index_bound = 3;
};

} // namespace

Q_DECLARE_METATYPE(Setup)

class LabelGroundTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        install_font_substitutions();
        install_printer_font_substitutions();
        QApplication::setFont(window_default_font());
    }

    void pictureLabelsAreFreeOfLines_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("bands");
        QTest::newRow("1 0 0, ratio 1") << kCube100 << 1.0 << false;
        QTest::newRow("1 0 0, ratio 2, in bands") << kCube100 << 2.0 << true;
        QTest::newRow("titanium 0 0 0 1, ratio 2, in bands") << kTitanium0001 << 2.0 << true;
        QTest::newRow("1 1 0 with overbars, ratio 2") << kCube110Overbar << 2.0 << false;
        QTest::newRow("1 2 3 to index 3, ratio 1") << kCube123Bound3 << 1.0 << false;
    }
    void pictureLabelsAreFreeOfLines() {
        QFETCH(Setup, setup);
        QFETCH(double, ratio);
        QFETCH(bool, bands);
        const auto metrics = std::make_shared<QtTextMetrics>();
        DisplayList net(metrics), white(metrics);
        const auto st = projection(setup, false, net);
        QVERIFY(st);
        QVERIFY(projection(setup, true, white));
        const QImage with_net = picture(net, ratio, bands);
        const QImage white_net = picture(white, ratio, bands);
        // The net is there to be hidden: the two pictures differ outside the labels.
        QVERIFY(with_net != white_net);
        const Comparison c = compare_boxes(with_net, white_net, picture_text_boxes(net, with_net));
        QVERIFY2(c.boxes >= 10, qPrintable(describe(c)));
        QVERIFY2(c.differ == 0, qPrintable(describe(c)));
    }

    // The marks stay over the boxes: the centre mark (a ring of 30 twips about the centre, where
    // the label of the centre's pole starts) is whole on the picture with the net in white as on
    // one drawn without any label.
    void marksStayOverTheBoxes() {
        const auto metrics = std::make_shared<QtTextMetrics>();
        DisplayList list(metrics);
        const auto st = projection(kCube100, true, list);
        QVERIFY(st);
        const QImage image = picture(list, 2, false);
        // The ring's lower right quarter lies inside the box of the label " 1  0  0 ".
        const QPointF centre(kScreenCentreX * kPixelsPerTwip * 2,
                             kScreenCentreY * kPixelsPerTwip * 2);
        const double r = 30 * kPixelsPerTwip * 2;
        int dark = 0;
        for (int i = 0; i < 16; ++i) {
            const double a = i * (3.14159265 / 2) / 16 + 0.05;
            const QPoint p((centre + QPointF(r * std::cos(a), r * std::sin(a))).toPoint());
            dark += qGray(image.pixel(p)) < 160 ? 1 : 0;
        }
        QVERIFY2(dark >= 12, qPrintable(QString::number(dark)));
    }

    // The printed page, as the PDF and the SVG paint it: the labels in 5-point type at 1200 dots
    // an inch, the net drawn after them.
    void pageLabelsAreFreeOfLines_data() {
        QTest::addColumn<Setup>("setup");
        QTest::newRow("1 0 0") << kCube100;
        QTest::newRow("titanium 0 0 0 1") << kTitanium0001;
    }
    void pageLabelsAreFreeOfLines() {
        QFETCH(Setup, setup);
        constexpr int kDpi = 600;
        const auto page = [&](bool net_in_white, std::vector<QRect>* boxes) {
            DisplayList list;
            auto st = projection(setup, net_in_white, list);
            QImage image(int(8.27 * kDpi), int(11.69 * kDpi), QImage::Format_RGB32);
            image.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
            image.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
            image.fill(Qt::white);
            if (!st)
                return image;
            {
                PrinterSurface printer(image);
                printer.begin();
                print_page(*st, printer);
            }
            if (boxes) {
                // Where the page wrote its texts: the same page recorded.
                DisplayList record;
                print_page(*st, record);
                const double dots = kDpi / 1440.0;
                std::string name;
                double points = 9;
                for (const DrawOp& op : record.ops()) {
                    if (const auto* f = std::get_if<op::FontSize>(&op))
                        points = f->points;
                    if (const auto* n = std::get_if<op::FontName>(&op))
                        name = n->name;
                    const auto* t = std::get_if<op::Text>(&op);
                    if (!t || t->text.find_first_not_of(' ') == std::string::npos ||
                        t->y * dots < 1200)
                        continue; // the header stands over nothing
                    QFont font(QString::fromStdString(name));
                    font.setPointSizeF(points);
                    boxes->push_back(text_box(font, image, QString::fromStdString(t->text),
                                              QPointF(t->x * dots, t->y * dots), 1));
                }
            }
            return image;
        };
        std::vector<QRect> boxes;
        const QImage with_net = page(false, &boxes);
        const QImage white_net = page(true, nullptr);
        QVERIFY(with_net != white_net);
        const Comparison c = compare_boxes(with_net, white_net, boxes);
        QVERIFY2(c.boxes >= 10, qPrintable(describe(c)));
        QVERIFY2(c.differ == 0, qPrintable(describe(c)));
    }
};

QTEST_MAIN(LabelGroundTest)
#include "label_ground_test.moc"
