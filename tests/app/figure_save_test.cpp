// Ctrl+S in the window: the save dialog's answer (put in place of the dialog, as a user would
// fill it in) gives a PNG of the picture box as shown, or the page or the projection alone as
// SVG or PDF; a path that cannot be written gives a notice and keeps any earlier file.
#include "app/paint/fonts.h"
#include "app/window/figure_export.h"
#include "app/window/form1stereo.h"
#include "print_test_pdf.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QXmlStreamReader>

#include <csignal>
#include <memory>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tamsel;
using namespace print_test;

namespace {

/// Width and height of an SVG file, in millimetres; zero when unreadable.
QSizeF svg_size_mm(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"svg") {
            const auto a = xml.attributes();
            return {a.value("width").chopped(2).toDouble(),
                    a.value("height").chopped(2).toDouble()};
        }
    }
    return {};
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class FigureSaveTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;
    QTemporaryDir dir_;
    FigureChoice answer_;
    int asked_ = 0;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }

    void type(const char* box, const char* keys) {
        auto* edit = find<QPlainTextEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(keys));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    /// Ctrl+S as the user presses it, in the window that has the focus.
    void press_save() { QTest::keyClick(w_.get(), Qt::Key_S, Qt::ControlModifier); }

    QLabel* notice() { return find<QLabel>("notice"); }

    static QString filter(int index) { return figure_filters().at(index); }

  private slots:
    void initTestCase() {
        install_font_substitutions();
        set_figure_file_chooser([this](QWidget*) {
            ++asked_;
            return answer_;
        });
    }
    void cleanupTestCase() { set_figure_file_chooser({}); }

    // A window with the projection 1 1 1 and the net, shown and active.
    void init() {
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
        w_->on_splash_timer();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        type("h", "1");
        type("k", "1");
        type("l", "1");
        QTest::mouseClick(find<QPushButton>("ウルフネット"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>("計算"), Qt::LeftButton);
        asked_ = 0;
    }
    void cleanup() { w_.reset(); }

    void eachFormat_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("PNG of the picture box") << 0 << "figure.png"
                                                << "figure.png";
        QTest::newRow("SVG of the page") << 1 << "page.svg"
                                         << "page.svg";
        QTest::newRow("SVG of the projection alone, extension added") << 2 << "crop"
                                                                      << "crop.svg";
        QTest::newRow("PDF of the page") << 3 << "page.pdf"
                                         << "page.pdf";
        QTest::newRow("PDF of the projection alone") << 4 << "crop.pdf"
                                                     << "crop.pdf";
        QTest::newRow("the extension typed wins over the type") << 1 << "typed.pdf"
                                                                << "typed.pdf";
    }

    void eachFormat() {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, written);
        const QString path = dir_.filePath(written);
        QFile::remove(path);
        answer_ = {dir_.filePath(name), filter(type)};
        const auto picture_ops = w_->picture().ops().size();
        const auto revision = w_->picture().revision();

        press_save();
        QCOMPARE(asked_, 1);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY(!notice()->isVisible());
        // Saving leaves the picture and the output as they were.
        QCOMPARE(w_->state().picture, static_cast<const Surface*>(&w_->picture()));
        QCOMPARE(w_->picture().ops().size(), picture_ops);
        QCOMPARE(w_->picture().revision(), revision);
        QCOMPARE(QDir(dir_.path()).entryList({"*.tmp", ".*"}, QDir::Files | QDir::Hidden),
                 QStringList());

        const QByteArray bytes = contents(path);
        if (written.endsWith(".png")) {
            const QImage image = QImage::fromData(bytes, "PNG");
            QVERIFY(!image.isNull());
            // The picture box as shown: its size in device pixels, the primitive circle 4000
            // twips right of the centre (4500, 4050), nothing outside it.
            auto* box = find("PictureStereo");
            const double ratio = box->devicePixelRatioF();
            QCOMPARE(image.size(), (QSizeF(617, 553) * ratio).toSize());
            const auto at = [&](double x_twips, double y_twips) {
                return image.pixelColor(int(x_twips / 15 * ratio), int(y_twips / 15 * ratio));
            };
            QVERIFY(at(4500 + 3995, 4050).lightness() < 200);
            QCOMPARE(at(4500 + 4300, 4050), QColor(Qt::white));
        } else if (written.endsWith(".svg")) {
            QVERIFY(bytes.startsWith("<?xml"));
            const QSizeF mm = svg_size_mm(path);
            if (type == 2) {
                // The projection alone: the 20 cm map (11240 twips, 198.3 mm) and a margin.
                QVERIFY2(mm.width() > 198 && mm.width() < 210,
                         qPrintable(QString::number(mm.width())));
                QVERIFY(!bytes.contains("Ver. 2.0")); // no header
            } else {
                QCOMPARE(qRound(mm.width()), 210);
                QCOMPARE(qRound(mm.height()), 297);
                QVERIFY(bytes.contains("Ver. 2.0"));
            }
            QVERIFY(bytes.contains(" 1  1  1 "));
            // Every text names its face with faces of the same width after it: a renderer
            // without IPAMincho keeps the header's texts apart.
            const QString svg = QString::fromUtf8(bytes);
            const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
            int named = 0;
            for (auto it = family.globalMatch(svg); it.hasNext(); ++named) {
                const QString names = it.next().captured(1);
                QVERIFY2(names.endsWith(QStringLiteral("serif")), qPrintable(names));
                if (names.contains(QStringLiteral("IPA")))
                    QVERIFY2(names.contains(QStringLiteral("MS ")), qPrintable(names));
            }
            QVERIFY(named > 0);
            QVERIFY(svg.contains(QStringLiteral("font-family=\"IPAMincho, ")));
        } else {
            QVERIFY(bytes.startsWith("%PDF"));
            if (!have_poppler())
                return;
            const QString words = pdf_words(path);
            QVERIFY2(words.contains(" 1 1 1 "), qPrintable(words));
            QCOMPARE(words.contains("Tamsel Standard Stereographic Projection"), type != 4);
        }
    }

    // A path that cannot be written: a notice says so, the dialog's answer is not lost on a
    // half-written file, and an earlier file of that name stays as it was.
    void refusedPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("full_disk");
        QTest::newRow("a folder that does not exist")
            << dir_.filePath("no/such/folder/figure.pdf") << 3 << false;
        QTest::newRow("a folder for a name") << dir_.path() << 1 << false;
        QTest::newRow("a place where no file can be made") << "/proc/tamsel.svg" << 2 << false;
        QTest::newRow("a full disk, over an earlier file")
            << dir_.filePath("kept.pdf") << 3 << true;
        QTest::newRow("a full disk, PNG") << dir_.filePath("kept.png") << 0 << true;
    }

    void refusedPath() {
        QFETCH(QString, path);
        QFETCH(int, type);
        QFETCH(bool, full_disk);
        const QByteArray earlier("the figure saved yesterday");
        if (full_disk) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(earlier);
        }
        answer_ = {path, filter(type)};
        const QStringList before = QDir(dir_.path()).entryList(QDir::Files);

        rlimit saved{};
        if (full_disk) {
            // Files of this process may grow to 2000 bytes; every figure is larger.
            std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            rlimit small = saved;
            small.rlim_cur = 2000;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        press_save();
        if (full_disk) {
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, SIG_DFL);
        }

        QCOMPARE(asked_, 1);
        QVERIFY(notice()->isVisible());
        QVERIFY2(notice()->text().contains(QStringLiteral("保存できませんでした")),
                 qPrintable(notice()->text()));
        QVERIFY2(notice()->text().contains(QFileInfo(path).fileName()),
                 qPrintable(notice()->text()));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
        if (full_disk)
            QCOMPARE(contents(path), earlier);
        QCOMPARE(w_->state().picture, static_cast<const Surface*>(&w_->picture()));
    }

    // The reason of a failed save in Japanese, for the causes people meet; the place named
    // stays as it was (a device stays the device, a pipe the pipe).
    void japaneseReason_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("reason");
        QTest::addRow("read-only file system") << "read-only"
                                               << "読み取り専用のファイルシステムです";
        QTest::addRow("no permission") << "no permission"
                                       << "書き込む権限がありません";
        QTest::addRow("disk full") << "/dev/full"
                                   << "ディスクの空きが足りません";
        QTest::addRow("no such folder") << "no/such/folder/figure.png"
                                        << "保存先のフォルダーがありません";
        QTest::addRow("a file in the way") << "in-the-way.txt/figure.png"
                                           << "フォルダーではなくファイルがあります";
        QTest::addRow("a folder") << "."
                                  << "フォルダーです";
        QTest::addRow("a pipe nobody reads") << "nobody-reads.pipe"
                                             << "読み出すプロセスのないパイプです";
    }
    void japaneseReason() {
        QFETCH(QString, place);
        QFETCH(QString, reason);
        QTemporaryDir scratch;
        QString path = place.startsWith('/') ? place : scratch.filePath(place);
        const QByteArray folder = QFile::encodeName(scratch.path());
        bool mounted = false, other_user = false;
        if (place == "read-only") {
            if (::mount("tamsel-test", folder.constData(), "tmpfs", MS_RDONLY, nullptr) != 0)
                QSKIP("no file system can be mounted here");
            mounted = true;
            path = scratch.filePath("figure.png");
        } else if (place == "no permission") {
            if (::geteuid() != 0)
                QSKIP("needs the superuser, to act as another user");
            // The save runs as the user nobody, for whom the root's folder is closed.
            path = scratch.filePath("figure.png");
            other_user = true;
        } else if (place.startsWith("in-the-way.txt")) {
            QFile f(scratch.filePath("in-the-way.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (place.endsWith(".pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        struct stat before {};
        const bool existed = ::stat(QFile::encodeName(path).constData(), &before) == 0;

        answer_ = {path, filter(0)};
        if (other_user)
            ::setfsuid(65534);
        press_save();
        if (other_user)
            ::setfsuid(0);
        if (mounted)
            ::umount(folder.constData());

        QVERIFY(notice()->isVisible());
        QVERIFY2(notice()->text().contains(reason), qPrintable(notice()->text()));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after) == 0, existed);
        if (existed) {
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_rdev, before.st_rdev);
            QCOMPARE(after.st_size, before.st_size);
        }
    }

    // The real dialog: Japanese title and file types; choosing a type changes the extension of
    // the name typed, and the file is written as that type.
    void theSaveDialog() {
        set_figure_file_chooser({});
        const QString typed = dir_.filePath(QStringLiteral("dialog.png"));
        const QString written = dir_.filePath(QStringLiteral("dialog.pdf"));
        QFile::remove(written);
        QString title;
        QStringList filters;
        QString name_after_choice;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QStringLiteral("figureSaveDialog"))
                return;
            poll.stop();
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (!name || !types) {
                dialog->reject();
                return;
            }
            name->setText(typed);
            // Down to the fifth type, PDF of the projection alone, as a user picks it.
            types->setFocus();
            for (int i = types->currentIndex(); i < 4; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            name_after_choice = name->text();
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll.start(10);
        press_save();
        poll.stop();
        set_figure_file_chooser([this](QWidget*) {
            ++asked_;
            return answer_;
        });

        QCOMPARE(title, QStringLiteral("図を保存"));
        QCOMPARE(filters, figure_filters());
        QCOMPARE(name_after_choice, written);
        QVERIFY2(QFile::exists(written), qPrintable(written));
        QVERIFY(contents(written).startsWith("%PDF"));
        QVERIFY(!notice()->isVisible());
        if (have_poppler())
            QVERIFY(!pdf_words(written).contains(QStringLiteral("Ver. 2.0")));
    }

    // Cancelling the dialog writes nothing and says nothing.
    void cancelled() {
        answer_ = {};
        const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
        press_save();
        QCOMPARE(asked_, 1);
        QVERIFY(!notice()->isVisible());
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FigureSaveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "figure_save_test.moc"
