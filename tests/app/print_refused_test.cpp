// A printer that refuses the job: the default printer is the spooler's queue that accepts no
// jobs (TamselPDFRejecting, set up by scripts/print_spooler.sh). The spooler's answer reaches
// the user as a message, and the state is left as it was.
#include "app/window/print_job.h"
#include "cycle/cycle.h"
#include "print_test_pdf.h"
#include "state/display_list.h"

#include <QApplication>
#include <QPrinterInfo>

using namespace tamsel;
using namespace print_test;

class PrintRefusedTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        const QString queue = qEnvironmentVariable("TAMSEL_REJECTING_QUEUE");
        if (queue.isEmpty())
            PRINT_TEST_UNAVAILABLE(QStringLiteral("no print spooler: TAMSEL_REJECTING_QUEUE is "
                                                  "not set (source scripts/print_spooler.sh and "
                                                  "call start_print_spooler)"));
        if (QPrinterInfo::defaultPrinter().printerName() != queue)
            PRINT_TEST_UNAVAILABLE(QStringLiteral("the queue %1 is not there").arg(queue));
    }

    void refusedJobIsReported() {
        DisplayList picture, window;
        ProjectionState st;
        st.picture = &picture;
        st.window_surface = &window;
        calc_stereo(st);
        const int poles = st.n_poles;
        const unsigned long revision = picture.revision();

        const PrintOutcome outcome = print_on_default_printer(st);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(QStringLiteral("受け付けませんでした")),
                 qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(qEnvironmentVariable("TAMSEL_REJECTING_QUEUE")),
                 qPrintable(outcome.message));
        QCOMPARE(st.picture, static_cast<Surface*>(&picture));
        QCOMPARE(st.n_poles, poles);
        QCOMPARE(st.centre_h, 1.0);
        QCOMPARE(picture.revision(), revision);
    }
};

int main(int argc, char** argv) {
    // The refusing queue becomes this process's default printer (libcups reads PRINTER).
    const QByteArray queue = qgetenv("TAMSEL_REJECTING_QUEUE");
    if (!queue.isEmpty())
        qputenv("PRINTER", queue);
    QApplication app(argc, argv);
    PrintRefusedTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "print_refused_test.moc"
