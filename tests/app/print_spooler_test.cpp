// The page printed through the system's spooler: the projection 1 0 0 goes to the default
// printer (the cups-pdf queue that scripts/print_spooler.sh sets up), and the PDF that the
// queue writes is read back: header, pole labels, and the primitive circle from its pixels.
#include "app/paint/figure_files.h"
#include "app/window/print_job.h"
#include "cycle/cycle.h"
#include "panels/lattice.h"
#include "panels/rotation.h"
#include "print_test_pdf.h"
#include "state/display_list.h"

#include <QApplication>
#include <QPrinterInfo>

using namespace tamsel;
using namespace print_test;

namespace {

constexpr int kDpi = 100;

/// The state after the projection 1 0 0, drawn on its own picture.
struct Projected {
    DisplayList picture;
    DisplayList window;
    ProjectionState st;
    Projected() {
        st.picture = &picture;
        st.window_surface = &window;
        st.centre_h = 1;
        st.centre_k = 0;
        st.centre_l = 0;
        calc_stereo(st);
    }
};

QStringList low_index_labels(const ProjectionState& st) {
    QStringList labels;
    for (int i = 0; i < st.n_poles; ++i) {
        const int h = st.pole_h[i], k = st.pole_k[i], l = st.pole_l[i];
        if (std::abs(h) <= 1 && std::abs(k) <= 1 && std::abs(l) <= 1)
            labels << QStringLiteral("%1 %2 %3").arg(h).arg(k).arg(l);
    }
    return labels;
}

} // namespace

class PrintSpoolerTest : public QObject {
    Q_OBJECT

    QString out_;

    /// Prints and returns the PDF the queue wrote (empty on failure, with the test failed).
    QString print_and_collect(ProjectionState& st) {
        const QStringList before = QDir(out_).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        const PrintOutcome outcome = print_on_default_printer(st);
        if (!outcome.ok) {
            qWarning("printing failed: %s", qPrintable(outcome.message));
            return {};
        }
        return wait_for_new_pdf(out_, before, 90);
    }

  private slots:
    void initTestCase() {
        out_ = qEnvironmentVariable("TAMSEL_PDF_OUT");
        if (out_.isEmpty())
            PRINT_TEST_UNAVAILABLE(QStringLiteral("no print spooler: TAMSEL_PDF_OUT is not set "
                                                  "(source scripts/print_spooler.sh and call "
                                                  "start_print_spooler)"));
        if (QPrinterInfo::defaultPrinter().isNull())
            PRINT_TEST_UNAVAILABLE(QStringLiteral("no default printer"));
        if (!have_poppler())
            PRINT_TEST_UNAVAILABLE(QStringLiteral("pdftotext/pdftoppm (poppler-utils) missing"));
    }

    // The page of 1 0 0: header lines, the 17 pole labels, the (1 0 0) label at the centre,
    // and the primitive circle of radius 281·map_diameter twips about (page_centre_x,
    // page_centre_y).
    void pageOfTheProjection100() {
        Projected p;
        QCOMPARE(p.st.n_poles > 0, true);
        const unsigned long picture_revision = p.picture.revision();

        const QString pdf = print_and_collect(p.st);
        QVERIFY2(!pdf.isEmpty(), "no page came out of the print queue");

        // What the user sees on the screen is untouched, and output is the screen again.
        QCOMPARE(p.st.picture, static_cast<Surface*>(&p.picture));
        QCOMPARE(p.picture.revision(), picture_revision);
        QCOMPARE(p.st.centre_h, 1.0);

        const QString words = pdf_words(pdf);
        QVERIFY2(
            words.contains(QStringLiteral("Tamsel Standard Stereographic Projection Ver. 2.0")),
            qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("投影方位 1 0 0")), qPrintable(words));

        const QStringList labels = low_index_labels(p.st);
        QCOMPARE(labels.size(), 17);
        QCOMPARE(labels.first(), QStringLiteral("0 -1 -1"));
        for (const QString& label : labels)
            QVERIFY2(words.contains(QStringLiteral(" ") + label + QStringLiteral(" ")),
                     qPrintable(label));

        // The label of (1 0 0) starts at the centre mark: top-left of " 1  0  0 " at
        // (5700, 7000) twips, so its first digit lies just right of (285, 350) points.
        const QList<Word> boxes = pdf_word_boxes(pdf);
        bool centre_label = false;
        for (int i = 0; i + 2 < boxes.size(); ++i) {
            if (boxes[i].text == QStringLiteral("1") && boxes[i + 1].text == QStringLiteral("0") &&
                boxes[i + 2].text == QStringLiteral("0") && std::abs(boxes[i].y_min - 350) < 2 &&
                boxes[i].x_min > 285 && boxes[i].x_min < 290)
                centre_label = true;
        }
        QVERIFY2(centre_label, "the label 1 0 0 is not at the centre of the page's projection");

        // The primitive circle, from the page's pixels.
        QTemporaryDir scratch;
        const QImage page = render_page(pdf, kDpi, QDir(scratch.path()));
        QVERIFY(!page.isNull());
        const double cx = p.st.page_centre_x, cy = p.st.page_centre_y, r = 281 * p.st.map_diameter;
        int on_ring = 0, samples = 0;
        for (int deg = 0; deg < 360; deg += 3) {
            const double a = deg * std::numbers::pi / 180;
            ++samples;
            const QPointF at = on_circle(cx, cy, r, a, kDpi);
            if (dark_near(page, at.x(), at.y(), 1))
                ++on_ring;
            // Outside the circle nothing is printed, except the header above it.
            if (deg >= 50 && deg <= 130)
                continue;
            for (double out = 8; out <= 40; out += 4) {
                const QPointF beyond = on_circle(cx, cy, r + out / px(kDpi), a, kDpi);
                QVERIFY2(
                    !dark_near(page, beyond.x(), beyond.y(), 0),
                    qPrintable(
                        QStringLiteral("ink %1 px outside the circle at %2°").arg(out).arg(deg)));
            }
        }
        // A label at the rim stands on its box, which the circle passes under (a sample or two).
        QVERIFY2(on_ring >= samples - 2, qPrintable(QString::number(on_ring)));
        // Inside, well away from the ring, the page is not one dark disc: the circle is a line.
        QVERIFY(!dark_near(page, (cx + 0.5 * r) * px(kDpi), (cy + 0.05 * r) * px(kDpi), 0));
    }

    // After one "←" the header shows the new direction in print form: the third index .09.
    void headerAfterOneStepLeft() {
        Projected p;
        QVERIFY(arrow_step(p.st, Arrow::Left));
        const QString pdf = print_and_collect(p.st);
        QVERIFY2(!pdf.isEmpty(), "no page came out of the print queue");
        const QString words = pdf_words(pdf);
        QVERIFY2(words.contains(QStringLiteral(" .09 ")), qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("投影方位")), qPrintable(words));
    }

    // The page of tamsel-render --pdf (and of Ctrl+S) and the page printed through the spooler
    // carry the same drawing: the same words at the same places, the same ink to a pixel.
    void pdfFileIsThePrintedPage() {
        Projected p;
        p.st.wulff_shown = 1;
        p.st.centre_h = 1;
        p.st.centre_k = 1;
        p.st.centre_l = 1;
        QVERIFY(calc_stereo(p.st));
        const QString printed = print_and_collect(p.st);
        QVERIFY2(!printed.isEmpty(), "no page came out of the print queue");

        QTemporaryDir scratch;
        const QString file = scratch.filePath(QStringLiteral("figure.pdf"));
        const QByteArray bytes = figure_pdf(p.st, FigureExtent::Page, Paper::A4);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(write_whole_file(file, bytes).ok);
        QCOMPARE(p.st.picture, static_cast<Surface*>(&p.picture));

        const QList<Word> a = pdf_word_boxes(printed);
        const QList<Word> b = pdf_word_boxes(file);
        QCOMPARE(b.size(), a.size());
        QVERIFY(a.size() > 40);
        // The two files may hold the words in another order: each word of the printed page has
        // its own twin in the file, the same text within a point of the same place.
        QList<bool> taken(b.size(), false);
        for (const Word& w : a) {
            bool found = false;
            for (qsizetype j = 0; j < b.size() && !found; ++j) {
                if (taken[j] || b[j].text != w.text || std::abs(b[j].x_min - w.x_min) >= 1 ||
                    std::abs(b[j].y_min - w.y_min) >= 1)
                    continue;
                taken[j] = found = true;
            }
            QVERIFY2(
                found,
                qPrintable(QStringLiteral("%1 at %2, %3").arg(w.text).arg(w.x_min).arg(w.y_min)));
        }

        const QImage pa = render_page(printed, kDpi, QDir(scratch.path()));
        QDir second(scratch.path());
        second.mkdir(QStringLiteral("b"));
        second.cd(QStringLiteral("b"));
        const QImage pb = render_page(file, kDpi, second);
        QVERIFY(!pa.isNull() && !pb.isNull());
        QCOMPARE(pb.size(), pa.size());
        // Every dark pixel of one page has ink within a pixel on the other.
        const auto unmatched = [](const QImage& from, const QImage& on, long& ink) {
            long missing = 0;
            for (int y = 0; y < from.height(); ++y)
                for (int x = 0; x < from.width(); ++x)
                    if (dark(from, x, y)) {
                        ++ink;
                        missing += !dark_near(on, x, y, 1);
                    }
            return missing;
        };
        long ink_a = 0, ink_b = 0;
        const long missing_in_b = unmatched(pa, pb, ink_a);
        const long missing_in_a = unmatched(pb, pa, ink_b);
        QVERIFY(ink_a > 10000);
        QVERIFY2(missing_in_b <= ink_a / 1000 && missing_in_a <= ink_b / 1000,
                 qPrintable(QStringLiteral("%1 of %2 and %3 of %4 dark pixels unmatched")
                                .arg(missing_in_b)
                                .arg(ink_a)
                                .arg(missing_in_a)
                                .arg(ink_b)));
    }

    // Titanium with the basal plane at the centre: the crystal is named under the header, the
    // labels carry four indices, and the primitive circle stays where the page puts it.
    void hexagonalPage() {
        Projected p;
        const LatticeOutcome lattice = apply_lattice(p.st, {2.95, 2.95, 4.68, 90, 90, 120});
        QVERIFY2(lattice.accepted, lattice.reason.c_str());
        p.st.centre_h = 0;
        p.st.centre_k = 0;
        p.st.centre_l = 1;
        QVERIFY(calc_stereo(p.st));
        const QString pdf = print_and_collect(p.st);
        QVERIFY2(!pdf.isEmpty(), "no page came out of the print queue");

        const QString words = pdf_words(pdf);
        QVERIFY2(
            words.contains(QStringLiteral("Tamsel Standard Stereographic Projection Ver. 2.0")),
            qPrintable(words));
        // The crystal's line under the header. (The spooler's PDF printer re-embeds the
        // Japanese glyphs of this page as a font without a text mapping, so only its Latin
        // words can be read back; the glyphs themselves print.)
        QVERIFY2(words.contains(QStringLiteral("a 2.95 b 2.95 c 4.68")), qPrintable(words));
        QVERIFY2(words.contains(QString::fromUtf8("120°")), qPrintable(words));
        for (const char* label : {" 0 0 0 1 ", " 1 0 -1 0 ", " -1 1 0 0 ", " 0 1 -1 1 "})
            QVERIFY2(words.contains(QString::fromUtf8(label)), label);

        // The basal pole's label starts at the centre mark, (5700, 7000) twips = (285, 350)
        // points: " 0  0  0  1 ", its first and its fourth index on that line.
        const QList<Word> boxes = pdf_word_boxes(pdf);
        bool first = false, fourth = false;
        for (const Word& w : boxes) {
            if (std::abs(w.y_min - 350) >= 2)
                continue;
            first |= w.text == QStringLiteral("0") && w.x_min > 285 && w.x_min < 290;
            fourth |= w.text == QStringLiteral("1") && w.x_min > 305 && w.x_min < 315;
        }
        const bool centre_label = first && fourth;
        QVERIFY2(centre_label, "the label 0 0 0 1 is not at the centre of the page's projection");

        // The primitive circle where the page puts it, whatever the crystal.
        QTemporaryDir scratch;
        const QImage page = render_page(pdf, kDpi, QDir(scratch.path()));
        QVERIFY(!page.isNull());
        const double cx = p.st.page_centre_x, cy = p.st.page_centre_y, r = 281 * p.st.map_diameter;
        for (int deg = 0; deg < 360; deg += 10)
            QVERIFY2(dark_near(page, on_circle(cx, cy, r, deg * std::numbers::pi / 180, kDpi).x(),
                               on_circle(cx, cy, r, deg * std::numbers::pi / 180, kDpi).y(), 1),
                     qPrintable(QString::number(deg)));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PrintSpoolerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "print_spooler_test.moc"
