// Printing without a printer: the spooler is pointed at a socket where nobody answers, so the
// system has no default printer. The 印刷 path then tells the user, leaves the state as it was,
// and offers to save the page as a PDF file, which is written whole or not at all.
#include "app/window/print_job.h"
#include "cycle/cycle.h"
#include "dialog_answers.h"
#include "print_test_pdf.h"
#include "state/display_list.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <functional>
#include <map>
#include <sys/resource.h>

using namespace tamsel;
using namespace print_test;

namespace {

using tamsel::window_test::DialogAnswers;
using tamsel::window_test::press;

struct Projected {
    DisplayList picture;
    DisplayList window;
    ProjectionState st;
    Projected() {
        st.picture = &picture;
        st.window_surface = &window;
        calc_stereo(st);
    }
};

/// What printing may not change, compared field by field.
void expect_unchanged(const Projected& before_copy, const ProjectionState& st,
                      unsigned long picture_revision, const DisplayList& picture) {
    QCOMPARE(st.centre_h, before_copy.st.centre_h);
    QCOMPARE(st.centre_k, before_copy.st.centre_k);
    QCOMPARE(st.centre_l, before_copy.st.centre_l);
    QCOMPARE(st.n_poles, before_copy.st.n_poles);
    QCOMPARE(st.n_axes, before_copy.st.n_axes);
    QVERIFY(st.pole_x == before_copy.st.pole_x);
    QVERIFY(st.pole_y == before_copy.st.pole_y);
    QCOMPARE(st.map_diameter, before_copy.st.map_diameter);
    QCOMPARE(st.page_centre_x, before_copy.st.page_centre_x);
    QCOMPARE(picture.revision(), picture_revision);
}

QStringList files_in(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class PrintNoPrinterTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { set_pdf_file_chooser({}); }

    void initTestCase() {
        if (!have_poppler())
            PRINT_TEST_UNAVAILABLE(QStringLiteral("pdftotext/pdftoppm (poppler-utils) missing"));
    }

    // No default printer: a message, output back on the screen, nothing else changed.
    void noPrinterLeavesTheStateAlone() {
        Projected p, reference;
        const unsigned long revision = p.picture.revision();
        const PrintOutcome outcome = print_on_default_printer(p.st);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(QStringLiteral("プリンターが見つかりません")),
                 qPrintable(outcome.message));
        expect_unchanged(reference, p.st, revision, p.picture);
        QVERIFY(!QTest::currentTestFailed());
    }

    // 印刷 without a printer: the question shows why and offers a PDF file; yes, a file name,
    // and the page is in that file, with nothing else left in the folder.
    void fallbackSavesThePageAsPdf() {
        Projected p, reference;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("投影図.pdf"));
        const unsigned long revision = p.picture.revision();
        set_pdf_file_chooser([path](QWidget*) { return path; });
        DialogAnswers answers({{QStringLiteral("printFailedQuestion"), press(QMessageBox::Yes)}});
        print_with_fallback(nullptr, p.st);

        QCOMPARE(answers.seen, QStringList{QStringLiteral("printFailedQuestion")});
        QVERIFY(answers.texts.first().contains(QStringLiteral("プリンターが見つかりません")));
        QVERIFY(answers.texts.first().contains(QStringLiteral("PDF")));
        QCOMPARE(files_in(dir.path()), QStringList{QStringLiteral("投影図.pdf")});
        const QString words = pdf_words(path);
        QVERIFY2(
            words.contains(QStringLiteral("Tamsel Standard Stereographic Projection Ver. 2.0")),
            qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("投影方位 1 0 0")), qPrintable(words));
        QVERIFY(words.contains(QStringLiteral(" 0 -1 -1 ")));
        expect_unchanged(reference, p.st, revision, p.picture);
        QVERIFY(!QTest::currentTestFailed());
    }

    // Yes, then the file dialog is cancelled: no file.
    void fileDialogCancelledWritesNothing() {
        Projected p;
        const QStringList home_before = files_in(QDir::homePath());
        DialogAnswers answers({{QStringLiteral("printFailedQuestion"), press(QMessageBox::Yes)},
                               {QStringLiteral("pdfSaveDialog"), [](QWidget* w) {
                                    QVERIFY(qobject_cast<QFileDialog*>(w));
                                    static_cast<QDialog*>(w)->reject();
                                }}});
        print_with_fallback(nullptr, p.st);
        QCOMPARE(answers.seen, (QStringList{QStringLiteral("printFailedQuestion"),
                                            QStringLiteral("pdfSaveDialog")}));
        QCOMPARE(files_in(QDir::homePath()), home_before);
        QCOMPARE(p.st.picture, static_cast<Surface*>(&p.picture));
    }

    // The user declines: no file dialog, no file.
    void fallbackDeclinedWritesNothing() {
        Projected p;
        QTemporaryDir dir;
        DialogAnswers answers({{QStringLiteral("printFailedQuestion"), press(QMessageBox::No)}});
        print_with_fallback(nullptr, p.st);
        QCOMPARE(answers.seen, QStringList{QStringLiteral("printFailedQuestion")});
        QVERIFY(files_in(dir.path()).isEmpty());
        QCOMPARE(p.st.picture, static_cast<Surface*>(&p.picture));
    }

    // A file that cannot be written: its own message, naming the file; nothing left behind.
    void fallbackToAnUnwritablePlaceSaysSo() {
        Projected p;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/folder/page.pdf"));
        bool write_failed_shown = false;
        set_pdf_file_chooser([path](QWidget*) { return path; });
        DialogAnswers answers({{QStringLiteral("printFailedQuestion"), press(QMessageBox::Yes)},
                               {QStringLiteral("pdfWriteFailed"), [&](QWidget* w) {
                                    write_failed_shown = true;
                                    press(QMessageBox::Ok)(w);
                                }}});
        print_with_fallback(nullptr, p.st);
        QVERIFY2(write_failed_shown, qPrintable(answers.seen.join(u',')));
        QVERIFY(answers.texts.last().contains(QStringLiteral("page.pdf")));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(files_in(dir.path()).isEmpty());
        QCOMPARE(p.st.picture, static_cast<Surface*>(&p.picture));
    }

    // The disk fills up while the page is written: the file that was there before is kept as
    // it was, and no partial or temporary file remains.
    void failedWriteKeepsThePreviousFile() {
        Projected p;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the page printed yesterday");
        }
        // Files of this process may grow to 2000 bytes; a page is larger.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 2000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const PrintOutcome outcome = print_to_pdf_file(p.st, path);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);

        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(QStringLiteral("page.pdf")), qPrintable(outcome.message));
        QCOMPARE(files_in(dir.path()), QStringList{QStringLiteral("page.pdf")});
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the page printed yesterday"));
        QCOMPARE(p.st.picture, static_cast<Surface*>(&p.picture));
    }

    // The Wulff net alone: a page with the net and without the header.
    void wulffNetAloneHasNoHeader() {
        Projected p;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("net.pdf"));
        QVERIFY(print_to_pdf_file(p.st, path, PrintWhat::WulffNetOnly).ok);
        QVERIFY(!pdf_words(path).contains(QStringLiteral("Tamsel")));
        const QImage page = render_page(path, 72, QDir(dir.path()));
        // The net's horizontal diameter crosses the centre of the page's projection.
        QVERIFY(dark_near(page, (p.st.page_centre_x + 1000) / 20, p.st.page_centre_y / 20, 1));
    }
};

int main(int argc, char** argv) {
    // Before anything asks for printers: a spooler that is not there.
    qputenv("CUPS_SERVER", "/nonexistent/tamsel/cups.sock");
    QApplication app(argc, argv);
    PrintNoPrinterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "print_no_printer_test.moc"
