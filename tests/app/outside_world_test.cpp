// Faults of the world outside the program, met through the real window's 印刷 button: the
// printer queue is deleted between two prints, the print spooler (cupsd) is stopped, and the PDF
// file offered instead cannot be written (a read-only folder, a full disk, a path that cannot
// exist). Each ends with a message that says what happened, the output back on the screen, the
// state, the boxes and the picture as they were, and no half-written file under the chosen name.
//
// The printer and spooler cases need the local spooler of scripts/print_spooler.sh (test.sh
// starts it) and restore it with the same script; the disk cases mount small tmpfs file systems
// and need root.
#include "app/window/form1stereo.h"
#include "app/window/print_job.h"
#include "dialog_answers.h"
#include "print_test_pdf.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>

using namespace tamsel;
using namespace print_test;

namespace {

using tamsel::window_test::DialogAnswers;
using tamsel::window_test::press;

/// Runs a command through bash in the source tree (to reach scripts/print_spooler.sh); its
/// output, or nothing when it fails.
std::optional<QString> shell(const QString& command, int timeout_ms = 60000) {
    QProcess p;
    p.setWorkingDirectory(QStringLiteral(TAMSEL_SOURCE_DIR));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    if (!p.waitForFinished(timeout_ms) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        qWarning("`%s` failed: %s", qPrintable(command), p.readAll().constData());
        return std::nullopt;
    }
    return QString::fromLocal8Bit(p.readAll());
}

std::optional<QString> spooler(const QString& function) {
    return shell(QStringLiteral("source scripts/print_spooler.sh && ") + function);
}

bool spooler_running() {
    const auto out = shell(QStringLiteral("env -u CUPS_SERVER LC_ALL=C lpstat -r || true"));
    return out && out->contains(QStringLiteral("is running"));
}

/// Waits until this process sees `queue` as the default printer again.
bool wait_for_default_printer(const QString& queue) {
    for (int i = 0; i < 100; ++i) {
        if (QPrinterInfo::defaultPrinter().printerName() == queue)
            return true;
        QTest::qWait(100);
    }
    return false;
}

/// Waits until `queue` holds no job, so that no page lands later in another test's folder.
void wait_for_queue_empty(const QString& queue) {
    for (int i = 0; i < 600; ++i) {
        const auto out = shell(QStringLiteral("LC_ALL=C lpstat -o %1 || true").arg(queue));
        if (!out || out->trimmed().isEmpty())
            return;
        QTest::qWait(200);
    }
}

/// A small tmpfs mounted on a fresh folder for the length of a test; unmounted at the end.
class SmallDisk {
  public:
    explicit SmallDisk(const QString& options) {
        if (!dir_.isValid())
            return;
        mounted_ =
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               options, QStringLiteral("tamsel-test"), dir_.path()}) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {dir_.path()});
    }
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    bool remount(const QString& options) {
        return QProcess::execute(
                   QStringLiteral("mount"),
                   {QStringLiteral("-o"), QStringLiteral("remount,") + options, dir_.path()}) == 0;
    }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

/// Fills the free space of the file system at `folder` but for about `leave` bytes.
bool fill(const QString& folder, qint64 leave) {
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(1024, 'x');
    const QStorageInfo disk(folder);
    qint64 room = disk.bytesAvailable() - leave;
    while (room >= block.size() && filler.write(block) == block.size())
        room -= block.size();
    return filler.flush();
}

} // namespace

class OutsideWorldTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;
    QString queue_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }

    void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }

    /// What printing must leave as it was: the state the user sees and the picture.
    struct Seen {
        double centre_h, centre_k, centre_l, turn_cos, turn_sin, map_diameter;
        int n_poles, n_axes;
        bool projection_stands;
        int wulff_shown;
        std::vector<double> poles;
        QStringList boxes;
        unsigned long revision;
        std::size_t ops;
    };

    Seen seen() {
        const ProjectionState& st = w_->state();
        Seen s{st.centre_h,
               st.centre_k,
               st.centre_l,
               st.turn_cos,
               st.turn_sin,
               st.map_diameter,
               st.n_poles,
               st.n_axes,
               st.projection_stands,
               st.wulff_shown,
               {},
               {},
               w_->picture().revision(),
               w_->picture().ops().size()};
        for (int i = 0; i < st.n_poles; ++i) {
            s.poles.push_back(st.pole_x[i]);
            s.poles.push_back(st.pole_y[i]);
        }
        for (const char* box : {"h", "k", "l", "Map径"})
            s.boxes << find<QPlainTextEdit>(box)->toPlainText();
        return s;
    }

    void expect_as_before(const Seen& before) {
        const ProjectionState& st = w_->state();
        QCOMPARE(st.picture, static_cast<const Surface*>(&w_->picture()));
        const Seen now = seen();
        QCOMPARE(now.centre_h, before.centre_h);
        QCOMPARE(now.centre_k, before.centre_k);
        QCOMPARE(now.centre_l, before.centre_l);
        QCOMPARE(now.turn_cos, before.turn_cos);
        QCOMPARE(now.turn_sin, before.turn_sin);
        QCOMPARE(now.map_diameter, before.map_diameter);
        QCOMPARE(now.n_poles, before.n_poles);
        QCOMPARE(now.n_axes, before.n_axes);
        QCOMPARE(now.projection_stands, before.projection_stands);
        QCOMPARE(now.wulff_shown, before.wulff_shown);
        QVERIFY(now.poles == before.poles);
        QCOMPARE(now.boxes, before.boxes);
        QCOMPARE(now.revision, before.revision);
        QCOMPARE(now.ops, before.ops);
        QVERIFY(!QApplication::activeModalWidget());
    }

    /// The projection the tests print: 1 1 1 over the Wulff net, turned once.
    void project() {
        for (const auto& [box, text] : {std::pair{"h", "1"}, {"k", "1"}, {"l", "1"}}) {
            auto* edit = find<QPlainTextEdit>(box);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromUtf8(text));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        click("ウルフネット");
        click("計算");
        click("左回転");
        QCOMPARE(w_->state().projection_stands, true);
        QCOMPARE(w_->state().wulff_shown, 1);
    }

    /// 印刷 while no printer answers; `path` is given when the PDF file is asked for. Returns
    /// the texts of the message boxes shown, in order.
    QStringList print_without_printer(const QString& path) {
        set_pdf_file_chooser([path](QWidget*) { return path; });
        DialogAnswers answers({{QStringLiteral("printFailedQuestion"), press(QMessageBox::Yes)},
                               {QStringLiteral("pdfWriteFailed"), press(QMessageBox::Ok)}});
        click("印刷");
        set_pdf_file_chooser({});
        return answers.texts;
    }

    void require_spooler() {
        if (queue_.isEmpty())
            PRINT_TEST_UNAVAILABLE(QStringLiteral("no print spooler: TAMSEL_PRINT_QUEUE is not set "
                                                  "(source scripts/print_spooler.sh and call "
                                                  "start_print_spooler)"));
        if (QPrinterInfo::defaultPrinter().printerName() != queue_)
            PRINT_TEST_UNAVAILABLE(QStringLiteral("%1 is not the default printer").arg(queue_));
    }

    /// Mounting a small file system, deleting a queue and stopping the spooler need root.
    void require_root() {
        if (geteuid() != 0)
            QSKIP("this case needs root (CI runs test.sh as root)");
    }

  private slots:
    void initTestCase() {
        window_test::quiet_platform_notes();
        queue_ = qEnvironmentVariable("TAMSEL_PRINT_QUEUE");
    }

    void init() {
        qunsetenv("PRINTER");
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
        w_->on_splash_timer();
        project();
    }

    void cleanup() {
        w_.reset();
        set_pdf_file_chooser({});
        qunsetenv("PRINTER");
    }

    // The queue is deleted between two prints: the first page comes out, the second print says
    // that there is no printer, and once the queue is back printing works again.
    void printerDisappearsBetweenTwoPrints() {
        require_root();
        require_spooler();
        const QString out = qEnvironmentVariable("TAMSEL_PDF_OUT");
        const Seen before = seen();

        QStringList pages = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        {
            DialogAnswers answers({});
            click("印刷");
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.texts.join(u'\n')));
        }
        const QString first = wait_for_new_pdf(out, pages, 90);
        QVERIFY2(!first.isEmpty(), "the first page did not come out");
        expect_as_before(before);

        QVERIFY(shell(QStringLiteral("lpadmin -x %1").arg(queue_)));
        struct Restore {
            ~Restore() { spooler(QStringLiteral("start_print_spooler")); }
        } restore;
        QVERIFY(QPrinterInfo::defaultPrinter().printerName() != queue_);

        DialogAnswers answers({{QStringLiteral("printFailedQuestion"), press(QMessageBox::No)}});
        click("印刷");
        QCOMPARE(answers.seen, QStringList{QStringLiteral("printFailedQuestion")});
        QVERIFY2(answers.texts.first().contains(QStringLiteral("プリンターが見つかりません")),
                 qPrintable(answers.texts.first()));
        expect_as_before(before);

        // The queue comes back: the next print goes through.
        QVERIFY(spooler(QStringLiteral("start_print_spooler")));
        QVERIFY(wait_for_default_printer(queue_));
        pages = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        {
            DialogAnswers again({});
            click("印刷");
            QVERIFY2(again.seen.isEmpty(), qPrintable(again.texts.join(u'\n')));
        }
        QVERIFY2(!wait_for_new_pdf(out, pages, 90).isEmpty(), "no page after the queue came back");
        expect_as_before(before);
    }

    // The spooler is stopped: the message says that the print service does not answer, and
    // nothing else changes. The spooler is started again at the end.
    void spoolerStopped() {
        require_root();
        require_spooler();
        wait_for_queue_empty(queue_);
        const Seen before = seen();
        QVERIFY(spooler(QStringLiteral("stop_print_spooler")));
        struct Restart {
            QString queue;
            ~Restart() {
                spooler(QStringLiteral("start_print_spooler"));
                wait_for_default_printer(queue);
            }
        } restart{queue_};
        if (spooler_running())
            QSKIP("cupsd was not started by scripts/print_spooler.sh, so it is left running");

        DialogAnswers answers({{QStringLiteral("printFailedQuestion"), press(QMessageBox::No)}});
        click("印刷");
        QCOMPARE(answers.seen, QStringList{QStringLiteral("printFailedQuestion")});
        const QString message = answers.texts.first();
        qInfo("%s", qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("プリンターが見つかりません")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("印刷サービス")), qPrintable(message));
        expect_as_before(before);
    }

    // The PDF file offered instead cannot be written: the message names the file and the
    // reason, and nothing is left under the chosen name or beside it.
    void pdfCannotBeWritten_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("read-only folder") << QStringLiteral("read-only");
        QTest::newRow("full disk") << QStringLiteral("full");
        QTest::newRow("full disk, a page already there") << QStringLiteral("full, old page");
        QTest::newRow("folder that does not exist") << QStringLiteral("missing");
        QTest::newRow("under a file") << QStringLiteral("under a file");
        QTest::newRow("name too long") << QStringLiteral("long name");
        QTest::newRow("name of a folder") << QStringLiteral("folder");
    }
    void pdfCannotBeWritten() {
        QFETCH(QString, where);
        qputenv("PRINTER", "TamselNoSuchPrinter");
        const Seen before = seen();

        QTemporaryDir scratch;
        std::unique_ptr<SmallDisk> disk;
        QString folder = scratch.path();
        QString path;
        QByteArray old_page;
        if (where == QStringLiteral("read-only") || where.startsWith(QStringLiteral("full"))) {
            require_root();
            disk = std::make_unique<SmallDisk>(QStringLiteral("size=64k,mode=0755"));
            QVERIFY2(disk->mounted(), "mount -t tmpfs was refused");
            folder = disk->path();
            path = disk->file(QStringLiteral("page.pdf"));
            if (where == QStringLiteral("full, old page")) {
                old_page = "the page printed yesterday";
                QFile old(path);
                QVERIFY(old.open(QIODevice::WriteOnly));
                QCOMPARE(old.write(old_page), old_page.size());
            }
            if (where == QStringLiteral("read-only"))
                QVERIFY(disk->remount(QStringLiteral("ro")));
            else
                QVERIFY(fill(folder, 2048));
        } else if (where == QStringLiteral("missing")) {
            path = scratch.filePath(QStringLiteral("missing/page.pdf"));
        } else if (where == QStringLiteral("under a file")) {
            QFile file(scratch.filePath(QStringLiteral("notes.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            path = scratch.filePath(QStringLiteral("notes.txt/page.pdf"));
        } else if (where == QStringLiteral("long name")) {
            path = scratch.filePath(QString(300, QLatin1Char('p')) + QStringLiteral(".pdf"));
        } else {
            QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("pages")));
            path = scratch.filePath(QStringLiteral("pages"));
        }
        const QStringList files_before = entries(folder);

        const QStringList messages = print_without_printer(path);
        QCOMPARE(messages.size(), 2);
        const QString failed = messages.last();
        QVERIFY2(failed.contains(QFileInfo(path).fileName().left(40)), qPrintable(failed));
        QVERIFY2(failed.contains(QStringLiteral("保存できませんでした")), qPrintable(failed));
        // The reason is given in the brackets after the name.
        QVERIFY2(failed.contains(QStringLiteral("（")) && !failed.contains(QStringLiteral("（）")),
                 qPrintable(failed));
        expect_as_before(before);

        QCOMPARE(entries(folder), files_before);
        if (!old_page.isEmpty()) {
            QFile kept(path);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), old_page);
        } else if (where != QStringLiteral("folder")) {
            QVERIFY(!QFileInfo::exists(path));
        } else {
            QVERIFY(QFileInfo(path).isDir());
            QVERIFY(entries(path).isEmpty());
        }
    }

    // The disk is full, then there is room again: the same file name now holds the whole page.
    void pdfWrittenOnceThereIsRoom() {
        require_root();
        qputenv("PRINTER", "TamselNoSuchPrinter");
        SmallDisk disk(QStringLiteral("size=1m,mode=0755"));
        QVERIFY2(disk.mounted(), "mount -t tmpfs was refused");
        const QString path = disk.file(QStringLiteral("page.pdf"));
        QVERIFY(fill(disk.path(), 2048));
        QCOMPARE(print_without_printer(path).size(), 2);
        QVERIFY(!QFileInfo::exists(path));

        QVERIFY(QFile::remove(disk.file(QStringLiteral("filler"))));
        QCOMPARE(print_without_printer(path).size(), 1); // the question only
        QVERIFY(have_poppler());
        const QString words = pdf_words(path);
        QVERIFY2(words.contains(QStringLiteral("投影方位 .54 .54 .65")), qPrintable(words));
        QCOMPARE(entries(disk.path()), QStringList{QStringLiteral("page.pdf")});
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    OutsideWorldTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "outside_world_test.moc"
