// The printer surface on a real QPrinter writing a PDF file: what lands on the page, where,
// read back with poppler (pdftotext for texts and their boxes, pdftoppm for pixels).
#include "app/paint/printer_surface.h"
#include "print_test_pdf.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>

#include <functional>
#include <limits>

using namespace tamsel;
using namespace print_test;

namespace {

constexpr int kDpi = 72;                // pixels of the rendered page: one per point
constexpr double kMarginPt = 36;        // the printable area starts half an inch in
constexpr double kMarginTwips = 720;    // the same in twips
constexpr double kTwipsPerPoint = 20.0; // twips → points of the PDF

/// A page drawn by `draw` on a PrinterSurface over a QPrinter in PDF format (A4, half-inch
/// margins), then ended.
struct DrawnPage {
    QTemporaryDir dir;
    QString pdf;
    long refused = 0;
    int ended = 0;
    bool ended_ok = false;
    /// Average character width and line spacing of IPAMincho 12 pt, in points.
    double avg12 = 0, line12 = 0, space12 = 0;

    explicit DrawnPage(const std::function<void(PrinterSurface&)>& draw) {
        pdf = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(kMarginPt, kMarginPt, kMarginPt, kMarginPt),
                                          QPageLayout::Point));
        {
            PrinterSurface surface(printer);
            surface.set_on_document_end([this](bool ok) {
                ++ended;
                ended_ok = ok;
            });
            if (!surface.begin())
                return;
            draw(surface);
            surface.end_document();
            refused = surface.refused();
        }
        QFont mincho(QStringLiteral("IPAMincho"));
        mincho.setPointSizeF(12);
        const QFontMetricsF m(mincho, &printer);
        const double pt_per_dot = 72.0 / printer.resolution();
        avg12 = m.averageCharWidth() * pt_per_dot;
        line12 = m.lineSpacing() * pt_per_dot;
        space12 = m.horizontalAdvance(QStringLiteral(" ")) * pt_per_dot;
    }

    QImage image(bool grey = true) const {
        if (grey)
            return render_page(pdf, kDpi, QDir(dir.path()));
        const QString prefix = QDir(dir.path()).filePath(QStringLiteral("colour"));
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-singlefile"),
             QStringLiteral("-png"), pdf, prefix});
        return QImage(prefix + QStringLiteral(".png"));
    }
};

/// Page pixel (at 72 dpi) of a point given in surface twips.
QPointF pixel(double x_twips, double y_twips) {
    return {kMarginPt + x_twips / kTwipsPerPoint, kMarginPt + y_twips / kTwipsPerPoint};
}

const Word* find_word(const QList<Word>& words, const QString& text, int nth = 0) {
    for (const Word& w : words)
        if (w.text == text && nth-- == 0)
            return &w;
    return nullptr;
}

bool any_dark(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(image, x, y))
                return true;
    return false;
}

} // namespace

class PrintSurfaceTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (!have_poppler())
            PRINT_TEST_UNAVAILABLE(QStringLiteral("pdftotext/pdftoppm (poppler-utils) missing"));
    }

    // The header of the page: texts read back, "MS Mincho" printed in IPAMincho, lines one
    // under the other, and the indices at the starts of print zones 14 average character
    // widths apart, counted from the left edge of the printable area.
    void headerLinesAndPrintZones() {
        DrawnPage page([](PrinterSurface& s) {
            s.set_font_name("MS Mincho");
            s.set_font_size(12);
            s.write_text("  ", TextAdvance::NewLine);
            s.write_text(" ", TextAdvance::NewLine);
            s.write_text("　　　　Tamsel Standard Stereographic Projection　Ver. 2.0",
                         TextAdvance::NewLine);
            s.write_text("　　　　投影方位", TextAdvance::NextZone);
            s.write_text(" 1 ", TextAdvance::NextZone);
            s.write_text(" 0 ", TextAdvance::NextZone);
            s.write_text(" .09 ", TextAdvance::Stay);
        });
        QCOMPARE(page.ended, 1);
        QVERIFY(page.ended_ok);

        const QString words = pdf_words(page.pdf);
        QVERIFY2(
            words.contains(QStringLiteral("Tamsel Standard Stereographic Projection Ver. 2.0")),
            qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("投影方位 1 0 .09")), qPrintable(words));
        const auto fonts = run(QStringLiteral("pdffonts"), {page.pdf});
        QVERIFY(fonts && fonts->contains("IPAMincho"));

        const QList<Word> boxes = pdf_word_boxes(page.pdf);
        const Word* title = find_word(boxes, QStringLiteral("Tamsel"));
        const Word* direction = find_word(boxes, QStringLiteral("投影方位"));
        QVERIFY(title && direction);
        // Two lines above the title: it starts on the third line of the printable area.
        QVERIFY(std::abs(title->y_min - (kMarginPt + 2 * page.line12)) < 1.5);
        QVERIFY(std::abs(direction->y_min - (kMarginPt + 3 * page.line12)) < 1.5);
        // Four ideographic spaces of 12 points before the title and the direction.
        QVERIFY(std::abs(title->x_min - (kMarginPt + 48)) < 1);
        QVERIFY(std::abs(direction->x_min - (kMarginPt + 48)) < 1);

        const double zone = 14 * page.avg12;
        QVERIFY(zone > 0);
        int last_zone = 0;
        for (const auto& [text, nth] :
             {std::pair{QStringLiteral("1"), 0}, std::pair{QStringLiteral("0"), 0},
              std::pair{QStringLiteral(".09"), 0}}) {
            const Word* w = find_word(boxes, text, nth);
            QVERIFY2(w, qPrintable(text));
            QVERIFY(std::abs(w->y_min - direction->y_min) < 0.5);
            // Each index text starts with one space, at the start of a zone.
            const double start = w->x_min - kMarginPt - page.space12;
            const double zones = start / zone;
            QVERIFY2(std::abs(zones - std::round(zones)) < 0.02,
                     qPrintable(QStringLiteral("%1 starts %2 zones in").arg(text).arg(zones)));
            QVERIFY(std::lround(zones) > last_zone);
            last_zone = int(std::lround(zones));
        }
    }

    // A text after a circle starts at the circle's centre (top-left corner of the text there),
    // and a text after "stay" goes on right after it.
    void textAfterCircleStartsAtItsCentre() {
        DrawnPage page([](PrinterSurface& s) {
            s.set_font_name("MS Mincho");
            s.set_font_size(12);
            s.circle(2000, 3000, 10);
            s.write_text("Pole", TextAdvance::Stay);
            s.write_text("Next", TextAdvance::NewLine);
            s.write_text("Below", TextAdvance::NewLine);
        });
        const QList<Word> boxes = pdf_word_boxes(page.pdf);
        const Word* pole = find_word(boxes, QStringLiteral("PoleNext"));
        const Word* below = find_word(boxes, QStringLiteral("Below"));
        QVERIFY2(pole && below, "texts missing");
        QVERIFY(std::abs(pole->x_min - pixel(2000, 3000).x()) < 1);
        QVERIFY(std::abs(pole->y_min - pixel(2000, 3000).y()) < 1);
        // A new line goes back to the left edge of the printable area, one line lower.
        QVERIFY(std::abs(below->x_min - kMarginPt) < 1);
        QVERIFY(std::abs(below->y_min - (pole->y_min + page.line12)) < 1);
    }

    // Circles and arcs where they must be, in twips from the corner of the printable area;
    // an arc runs counterclockwise as seen, through angle 0 when start > end.
    void circlesAndArcs() {
        const double r = 1440; // one inch: 72 pixels
        DrawnPage page([r](PrinterSurface& s) {
            s.set_pen_width(4);
            s.circle(3000, 3000, r);
            s.arc(3000, 8000, r, 6.0, 0.5);
            s.arc(8000, 8000, r, 1.0, 2.0);
        });
        const QImage img = page.image();
        QVERIFY(!img.isNull());
        const auto at = [&](double cx, double cy, double rr, double a) {
            const QPointF p = on_circle(cx, cy, rr, a, kDpi);
            return QPointF(p.x() + kMarginPt, p.y() + kMarginPt);
        };
        for (int deg = 0; deg < 360; deg += 5) {
            const double a = deg * std::numbers::pi / 180;
            const QPointF on = at(3000, 3000, r, a);
            QVERIFY2(dark_near(img, on.x(), on.y(), 1), qPrintable(QString::number(deg)));
            const QPointF in = at(3000, 3000, r - 120, a), out = at(3000, 3000, r + 120, a);
            QVERIFY(!dark_near(img, in.x(), in.y(), 1));
            QVERIFY(!dark_near(img, out.x(), out.y(), 1));
        }
        struct Probe {
            double cx, angle;
            bool inked;
        };
        const Probe probes[] = {
            {3000, 0.0, true},     {3000, 0.25, true},    {3000, 6.1, true},
            {3000, 1.5708, false}, {3000, 3.1416, false}, {3000, 4.7124, false},
            {8000, 1.5, true},     {8000, 0.0, false},    {8000, 3.1416, false},
        };
        for (const Probe& p : probes) {
            const QPointF q = at(p.cx, 8000, r, p.angle);
            QVERIFY2(dark_near(img, q.x(), q.y(), 1) == p.inked,
                     qPrintable(QStringLiteral("arc at %1, angle %2").arg(p.cx).arg(p.angle)));
        }
    }

    // Pens: palette colour, width in printer dots, an invisible line type, dashes with gaps,
    // and the inside-solid type keeping a wide pen within the circle's outline.
    void pens() {
        constexpr int wide = 120; // dots at 1200 per inch: 0.1 inch, 7.2 pixels
        DrawnPage page([](PrinterSurface& s) {
            s.set_pen_width(wide);
            s.set_pen_color(12); // bright red
            s.line(1000, 1000, 5000, 1000);
            s.set_pen_color(0);
            s.set_pen_style(5); // transparent
            s.line(1000, 2000, 5000, 2000);
            s.circle(3000, 4000, 500);
            s.set_pen_width(10);
            s.set_pen_style(1); // dashed
            s.line(1000, 3000, 5000, 3000);
            s.set_pen_width(wide);
            s.set_pen_style(6); // inside solid
            s.circle(3000, 9000, 1440);
            s.set_pen_style(0);
            s.circle(8000, 9000, 1440);
        });
        const QImage colour = page.image(false);
        const QPointF red = pixel(3000, 1000);
        const QColor c = colour.pixelColor(red.toPoint());
        QVERIFY2(c.red() > 200 && c.green() < 60 && c.blue() < 60, qPrintable(c.name()));
        // 0.1 inch wide: ink 3 pixels off the line, none 6 pixels off.
        const QImage img = page.image();
        QVERIFY(dark_near(img, red.x(), red.y() + 3, 0));
        QVERIFY(!dark_near(img, red.x(), red.y() + 6, 0));

        for (double x = 1000; x <= 5000; x += 100)
            QVERIFY(!dark_near(img, pixel(x, 2000).x(), pixel(x, 2000).y(), 2));
        QVERIFY(!dark_near(img, pixel(3500, 4000).x(), pixel(3500, 4000).y(), 2));

        int inked = 0, gaps = 0;
        for (double x = 1200; x <= 4800; x += 5) {
            const QPointF p = pixel(x, 3000);
            (dark_near(img, p.x(), p.y(), 0) ? inked : gaps)++;
        }
        QVERIFY2(inked > 0 && gaps > 0, qPrintable(QStringLiteral("%1 %2").arg(inked).arg(gaps)));

        // Inside solid: the 0.1-inch stroke lies within radius 72 pixels; the plain solid
        // one straddles it.
        const auto ink_at = [&](double cx, double radius_px) {
            const QPointF p = pixel(cx, 9000);
            return dark_near(img, p.x() + radius_px, p.y(), 0);
        };
        QVERIFY(ink_at(3000, 69));
        QVERIFY(!ink_at(3000, 75));
        QVERIFY(ink_at(8000, 75));
    }

    // Nothing with a number that is not finite reaches the page; the calls are counted.
    void nonFiniteCallsDrawNothing() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        double x_after = -1;
        DrawnPage page([&](PrinterSurface& s) {
            s.set_pen_width(40);
            s.line(1000, 1000, nan, 2000);
            s.circle(inf, 3000, 500);
            s.arc(3000, 3000, 500, 0, nan);
            s.arc(3000, 3000, -inf, 0, 1);
            s.set_font_size(nan);
            s.set_font_size(0);
            x_after = s.current_x();
        });
        QCOMPARE(page.refused, 6);
        QCOMPARE(x_after, 0.0);
        QVERIFY(page.ended_ok);
        QVERIFY(!any_dark(page.image()));
    }

    // A line drawn through a label after it passes under it: on the line's row the paper shows
    // white around the label's strokes, while the line runs unbroken beside the label.
    void aLineThroughALabelPassesUnderItsHalo() {
        constexpr double kLeft = 2000, kTop = 3000, kPoints = 24, kEm = kPoints * kTwipsPerPoint;
        const double row = kTop + kEm / 2; // through the middle of the digits
        DrawnPage page([&](PrinterSurface& s) {
            s.set_font_name("MS Mincho");
            s.set_font_size(kPoints);
            s.circle(kLeft, kTop, 1);
            s.write_text("-1 1 1", TextAdvance::NewLine);
            s.set_pen_width(4);
            s.line(kLeft - kEm, row, kLeft + 5 * kEm, row);
        });
        if (!have_poppler())
            QSKIP("poppler-utils are not installed");
        const QImage image = page.image();
        const int y = int(std::floor(pixel(0, row).y()));
        int white_in_label = 0, dark_beside = 0;
        for (double x = kLeft + 0.2 * kEm; x < kLeft + 2.5 * kEm; x += 5)
            white_in_label += qGray(image.pixel(pixel(x, row).toPoint().x(), y)) > 200 ? 1 : 0;
        for (double x = kLeft - 0.9 * kEm; x < kLeft - 0.2 * kEm; x += 5)
            dark_beside += dark(image, pixel(x, row).toPoint().x(), y) ? 1 : 0;
        QVERIFY2(white_in_label >= 2, qPrintable(QString::number(white_in_label)));
        QCOMPARE(dark_beside, int(std::ceil(0.7 * kEm / 5)));
        // The label is still searchable text.
        QVERIFY(pdf_words(page.pdf).contains(QStringLiteral("-1 1 1")));
    }

    // Ending the document hands it over and starts the next one at the top-left corner.
    void endDocumentStartsAfreshAtTheCorner() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(kMarginPt, kMarginPt, kMarginPt, kMarginPt),
                                          QPageLayout::Point));
        int ended = 0;
        {
            PrinterSurface s(printer);
            s.set_on_document_end([&](bool ok) { ended += ok; });
            QVERIFY(s.begin());
            s.set_font_name("MS Mincho");
            s.set_font_size(12);
            s.circle(4000, 4000, 10);
            s.write_text("First", TextAdvance::Stay);
            s.end_document();
            QCOMPARE(ended, 1);
            QVERIFY(!s.is_open());
            QCOMPARE(s.current_x(), 0.0);
            QCOMPARE(s.current_y(), 0.0);
            s.write_text("Second", TextAdvance::NewLine); // opens the next document
            QVERIFY(s.is_open());
        } // the surface ends the open document
        QCOMPARE(ended, 2);
        // The file holds the last document: its text at the corner of the printable area.
        const QList<Word> boxes = pdf_word_boxes(pdf);
        const Word* second = find_word(boxes, QStringLiteral("Second"));
        QVERIFY(second);
        QVERIFY(!find_word(boxes, QStringLiteral("First")));
        QVERIFY(std::abs(second->x_min - kMarginPt) < 1);
        QVERIFY(std::abs(second->y_min - kMarginPt) < 1);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PrintSurfaceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "print_surface_test.moc"
