// The picture box in the real window on three screens (device pixel ratios 1, 1.5 and 2): what
// it shows is always the picture replayed in one go (within a few grey levels along some edges
// of a net painted in bands), so a change of a net setting, of Map径 or
// of the screen shows the new net at once, and an overlay that moves leaves the picture whole.
#include "app/paint/picture_layers.h"
#include "app/widgets/picture_box.h"
#include "app/window/form1stereo.h"
#include "image_difference.h"
#include "scroll_bar_parts.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace tamsel;

namespace {

QScreen* screen_with_ratio(double ratio) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio)
            return screen;
    qFatal("no screen with ratio %g", ratio);
}

} // namespace

class PictureBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }
    PictureBox* box() { return find<PictureBox>("PictureStereo"); }

    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    void click_upper_arrow(const char* bar) {
        auto* b = find<QScrollBar>(bar);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier,
                          scroll_bar_part(*b, QStyle::SC_ScrollBarSubLine).center());
    }

    void type_and_enter(const char* box_name, const QString& keys) {
        auto* edit = find<QPlainTextEdit>(box_name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    void move_to(QScreen* screen) {
        const QSize size = w_->size();
        w_->windowHandle()->setScreen(screen);
        w_->move(screen->geometry().topLeft() + QPoint(20, 20));
        QTRY_COMPARE(w_->devicePixelRatioF(), screen->devicePixelRatio());
        // The offscreen platform keeps the window's size in device pixels; a desktop keeps it
        // in the window's own pixels, as here.
        QApplication::processEvents();
        w_->resize(size);
        QTRY_COMPARE(w_->size(), size);
    }

    // What the box shows, painted as the window system asks for it.
    QImage shown() { return box()->grab().toImage(); }

    // The picture of the window's list replayed in one go, as the box painted it before it
    // kept images: same size, ratio and pixel format as `like`.
    QImage replayed(const QImage& like) {
        QImage image(like.size(), like.format());
        image.setDevicePixelRatio(like.devicePixelRatio());
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setClipRect(box()->rect());
        paint_picture(painter, &w_->picture(), box()->size());
        return image;
    }

    // The box shows its list's picture now; returns what it shows.
    QImage check_shown(const char* step) {
        const QImage now = shown();
        const QString difference = image_difference(now, replayed(now), kBandedLevels);
        if (!difference.isEmpty())
            QTest::qFail(
                qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(step), difference)),
                __FILE__, __LINE__);
        return now;
    }

  private slots:
    void initTestCase() {
        window_test::quiet_platform_notes();
        QCOMPARE(QGuiApplication::screens().size(), 3);
    }

    void init() {
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->on_splash_timer(); // the splash gives way to the window
    }
    void cleanup() { w_.reset(); }

    // Every change of the net, each through its own control, shows at once on every screen.
    void netChangesShowAtOnce_data() {
        QTest::addColumn<double>("ratio");
        QTest::newRow("ratio 1") << 1.0;
        QTest::newRow("ratio 1.5") << 1.5;
        QTest::newRow("ratio 2") << 2.0;
    }
    void netChangesShowAtOnce() {
        QFETCH(double, ratio);
        move_to(screen_with_ratio(ratio));
        QImage before = check_shown("start-up");
        if (QTest::currentTestFailed())
            return;

        click("ウルフネット");
        QImage now = check_shown("the net alone, before any projection");
        QVERIFY(changed_pixels(before, now) > 1000);
        click("計算");
        before = check_shown("1 0 0 over the net");

        struct Step {
            const char* bar;
            bool changes_the_picture; // widths are for paper; on screen the net stays
        };
        const Step steps[] = {{"VScroll4", true},  {"VScroll5", true},  {"VScroll6", true},
                              {"VScroll7", true},  {"VScroll8", false}, {"VScroll9", false},
                              {"VScroll10", true}, {"VScroll11", true}};
        for (const Step& step : steps) {
            click("ウルフネット設定");
            click_upper_arrow(step.bar);
            click("ウルフOK");
            now = check_shown(step.bar);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2((changed_pixels(before, now) > 0) == step.changes_the_picture, step.bar);
            before = now;
        }

        type_and_enter("Map径", QStringLiteral("12"));
        click("計算");
        now = check_shown("Map径 12");
        QVERIFY(changed_pixels(before, now) > 1000);

        click("ウルフネット");
        before = now;
        now = check_shown("the net off");
        QVERIFY(changed_pixels(before, now) > 1000);
    }

    // The window goes from screen to screen: the net is painted at the new ratio at once.
    void aMoveToAnotherScreenShowsTheNetAtItsRatio() {
        click("ウルフネット");
        click("計算");
        for (double ratio : {1.0, 2.0, 1.5, 1.0, 2.0}) {
            move_to(screen_with_ratio(ratio));
            const QImage now = check_shown(qPrintable(QStringLiteral("ratio %1").arg(ratio)));
            QCOMPARE(now.devicePixelRatio(), ratio);
        }
    }

    // The overlay moves twice, each time repainting only where it was and where it is: the
    // window then shows the picture with the overlay at its last place, and nothing of the
    // places before.
    void aMovingOverlayLeavesThePictureWhole() {
        move_to(screen_with_ratio(1.5));
        click("ウルフネット");
        click("計算");
        QPoint at(100, 100);
        const QSize mark(40, 20);
        box()->set_overlay([&at, mark](QPainter& painter) {
            painter.fillRect(QRect(at, mark), QColor(255, 0, 0));
        });
        QApplication::processEvents();
        for (const QPoint next : {QPoint(130, 110), QPoint(300, 260)}) {
            const QRect was(at, mark);
            at = next;
            box()->overlay_changed(was | QRect(at, mark));
            QApplication::processEvents();
        }

        QBackingStore* store = w_->backingStore();
        QVERIFY(store && store->paintDevice() &&
                store->paintDevice()->devType() == QInternal::Image);
        const QImage& window = *static_cast<const QImage*>(store->paintDevice());
        const double ratio = 1.5;
        const QRect on_window(box()->pos() * ratio, box()->size() * ratio);
        QImage on_screen = window.copy(on_window);
        on_screen.setDevicePixelRatio(ratio);

        QImage expected = replayed(on_screen);
        {
            QPainter painter(&expected);
            painter.fillRect(QRect(at, mark), QColor(255, 0, 0));
        }
        // The arrow buttons overlap the box's edges by a pixel: compare within them.
        const QRect inside(QPoint(3, 3) * ratio, (box()->size() - QSize(6, 6)) * ratio);
        QCOMPARE(image_difference(on_screen.copy(inside), expected.copy(inside), kBandedLevels),
                 QString());
    }
};

int main(int argc, char** argv) {
    // Three screens side by side, at device pixel ratios 1, 1.5 and 2.
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" TAMSEL_SOURCE_DIR "/tests/app/three_screens.json");
    QApplication app(argc, argv);
    PictureBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "picture_box_test.moc"
