// The pointer readout of the real window: the pointer moved over the picture box by Qt Test,
// the text in the strip at the bottom, the zone drawn over the picture and kept out of its
// drawing and of the printed page, and Ctrl+C.
#include "app/widgets/picture_box.h"
#include "app/window/form1stereo.h"
#include "app/window/pointer_readout.h"
#include "app/window/print_job.h"
#include "render/output_mapping.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace tamsel;

namespace {

// The overlay's light blue, told apart from the picture's black and white and from grey
// antialiasing.
bool overlay_blue(QRgb c) {
    return qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c) + 20;
}

int blue_pixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += overlay_blue(image.pixel(x, y)) ? 1 : 0;
    return n;
}

/// Counts the paint events of a widget and keeps the region of each.
class PaintCounter : public QObject {
  public:
    QList<QRect> painted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted << static_cast<QPaintEvent*>(event)->rect();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class PointerReadoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }
    PictureBox* picture() { return find<PictureBox>("PictureStereo"); }
    QString readout() { return find<QLabel>("readout")->text(); }
    PointerReadout* pointer() { return w_->findChild<PointerReadout*>(); }

    void reveal_and_project() {
        w_->on_splash_timer();
        QTest::mouseClick(find<QPushButton>("計算"), Qt::LeftButton);
    }

    QPoint pole_pixel(int h, int k, int l) { return window_test::pole_pixel(w_->state(), h, k, l); }
    QPoint axis_pixel(int u, int v, int w) {
        const ProjectionState& st = w_->state();
        for (int i = 0; i < st.n_axes; ++i)
            if (st.axis_u[i] == u && st.axis_v[i] == v && st.axis_w[i] == w)
                return window_test::picture_pixel(st, st.axis_x[i], st.axis_y[i]);
        qFatal("no axis %d %d %d", u, v, w);
    }

    void move_to(QPoint at) { QTest::mouseMove(picture(), at); }
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(picture(), &event);
    }

  private slots:
    void initTestCase() { window_test::quiet_platform_notes(); }
    void init() {
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        // The platform passes on no move to where the pointer already is: start off the
        // picture, so that every test's first move over it arrives.
        QTest::mouseMove(w_.get(), QPoint(2, 2));
    }
    void cleanup() { w_.reset(); }

    void theReadoutStandsRightOfTheDownArrow() {
        w_->on_splash_timer();
        auto* label = find<QLabel>("readout");
        QVERIFY(label->isVisible());
        QCOMPARE(label->geometry(), QRect(Form1Stereo::pixels(5355), Form1Stereo::pixels(9750),
                                          Form1Stereo::pixels(4680), Form1Stereo::pixels(450)));
        const QRect arrow = find("下回転")->geometry();
        QVERIFY(label->geometry().left() > arrow.right());
        QVERIFY(!label->geometry().intersects(picture()->geometry()));
        QVERIFY(readout().isEmpty());
    }

    void hoveringOverThe111PoleReadsItsAngleFromTheCentre() {
        w_->on_splash_timer();
        // Before the first projection the pointer reads nothing.
        move_to(QPoint(300, 270));
        QVERIFY(readout().isEmpty());

        QTest::mouseClick(find<QPushButton>("計算"), Qt::LeftButton);
        move_to(pole_pixel(1, 1, 1));
        QCOMPARE(readout(), QString::fromUtf8("面 (1 1 1)  中心から 54.74°\n最近接 (1 1 1) 0.00°"));
        // The centre reads the projection direction.
        move_to(QPoint(300, 270));
        QVERIFY(readout().startsWith(QString::fromUtf8("面 (1 0 0)  中心から 0.00°")));
        // Outside the primitive circle (radius 4000 twips, 266.7 pixels) nothing.
        move_to(QPoint(300 + 270, 270));
        QVERIFY(readout().isEmpty());
        move_to(pole_pixel(1, 1, 0));
        QVERIFY(readout().contains(QString::fromUtf8("中心から 45.00°")));
        leave();
        QVERIFY(readout().isEmpty());
    }

    // The printer panel lies inside the picture box: over it, the picture is hidden from the
    // pointer and nothing is read.
    void overThePrinterPanelNothingIsRead() {
        reveal_and_project();
        QTest::mouseClick(find<QPushButton>("印刷設定"), Qt::LeftButton);
        QWidget* panel = find("プリンター設定");
        QVERIFY(panel->isVisible());
        const QPoint over_panel = panel->geometry().center();
        move_to(over_panel + QPoint(panel->width(), 0)); // right of the panel, on the picture
        QVERIFY(!readout().isEmpty());
        QTest::mouseMove(w_->windowHandle(), panel->mapTo(w_.get(), panel->rect().center()));
        QVERIFY(readout().isEmpty());
    }

    void afterPicking110TheZoneThrough111IsDrawnAndNamed() {
        reveal_and_project();
        const unsigned long revision_before = w_->picture().revision();
        const std::size_t ops_before = w_->picture().ops().size();
        // 方位指定: the click picks the nearest zone axis, [1 1 0].
        QVERIFY(find<QRadioButton>("方位指定Option")->isChecked());
        QTest::mouseClick(picture(), Qt::LeftButton, Qt::NoModifier, axis_pixel(1, 1, 0));
        QCOMPARE(w_->state().pick_waits_for_top, true);
        const unsigned long revision_picked = w_->picture().revision();
        const std::size_t ops_picked = w_->picture().ops().size();
        QVERIFY(revision_picked != revision_before);
        QCOMPARE(ops_picked, ops_before + 1); // the pick mark

        move_to(pole_pixel(1, 1, 1));
        QCOMPARE(readout(), QString::fromUtf8("面 (1 1 1)  中心から 54.74°\n"
                                              "最近接 (1 1 1) 0.00°  指定点から 35.26°  "
                                              "晶帯軸 [1 -1 0]"));
        // The overlay: the zone from rim to rim and the ring at the pick, nothing recorded.
        PointerReadout* overlay = pointer();
        QVERIFY(overlay);
        QCOMPARE(overlay->zone_trace().size(), 91);
        QVERIFY(overlay->ring_centre());
        QVERIFY(std::abs(overlay->ring_centre()->x() - axis_pixel(1, 1, 0).x()) < 1);
        QCOMPARE(w_->picture().revision(), revision_picked);
        QCOMPARE(w_->picture().ops().size(), ops_picked);

        // Seen as the user sees it: light blue along the zone (between (1 1 0) and (1 1 1),
        // at its middle point) and around the pick; none of it once the pointer has left.
        const QImage with = picture()->grab().toImage();
        if (const QByteArray dir = qgetenv("TAMSEL_READOUT_PNG"); !dir.isEmpty()) {
            with.save(QString::fromLocal8Bit(dir) + "/readout_zone.png");
            w_->grab().save(QString::fromLocal8Bit(dir) + "/readout_window.png");
        }
        const double scale = with.width() / double(picture()->width());
        const QPointF middle = overlay->zone_trace()[45] * scale;
        bool near_middle = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                near_middle |= overlay_blue(with.pixel(int(middle.x()) + dx, int(middle.y()) + dy));
        QVERIFY(near_middle);
        QVERIFY(blue_pixels(with) > 200);

        leave();
        QVERIFY(overlay->zone_trace().isEmpty());
        QVERIFY(!overlay->ring_centre());
        QCOMPARE(blue_pixels(picture()->grab().toImage()), 0);
    }

    void aRedrawTakesTheOldOverlayAway() {
        reveal_and_project();
        QTest::mouseClick(find<QRadioButton>("自由回転Option"), Qt::LeftButton);
        QTest::mouseClick(picture(), Qt::LeftButton, Qt::NoModifier, QPoint(340, 230));
        // Inside the ring around the pick: the angle, but no zone through two points so close.
        move_to(QPoint(341, 230));
        QVERIFY(readout().contains(QString::fromUtf8("指定点から 0.")));
        QVERIFY(pointer()->ring_centre());
        QVERIFY(pointer()->zone_trace().isEmpty());
        move_to(QPoint(250, 300));
        QVERIFY(pointer()->zone_trace().size() > 1);
        QVERIFY(readout().contains(QString::fromUtf8("指定点から")));
        // The arrow redraws the picture without the pick's mark: what the pointer reads now
        // belongs to the new picture, and no zone stands.
        QTest::mouseClick(find<QPushButton>("右回転"), Qt::LeftButton);
        QVERIFY(pointer()->zone_trace().isEmpty());
        move_to(QPoint(251, 300));
        QVERIFY(!readout().contains(QString::fromUtf8("指定点から")));
        QVERIFY(pointer()->zone_trace().isEmpty());
        QCOMPARE(blue_pixels(picture()->grab().toImage()), 0);
    }

    // The readout's text changes with every move; the picture is repainted only where the
    // overlay was or is.
    void movingThePointerRepaintsOnlyTheOverlay() {
        reveal_and_project();
        QCoreApplication::processEvents();
        PaintCounter counter;
        picture()->installEventFilter(&counter);
        for (const QPoint at : {QPoint(200, 200), QPoint(320, 300), pole_pixel(1, 1, 1)})
            move_to(at);
        QCoreApplication::processEvents();
        QVERIFY(readout().contains(QString::fromUtf8("54.74")));
        QCOMPARE(counter.painted.size(), 0); // no pick: no overlay, nothing to repaint

        QTest::mouseClick(picture(), Qt::LeftButton, Qt::NoModifier, axis_pixel(1, 0, 0));
        move_to(pole_pixel(1, 1, 0)); // the zone [0 0 1]: a diameter, a narrow strip
        QCoreApplication::processEvents();
        counter.painted.clear();
        const QRect before = picture()->rect();
        move_to(pole_pixel(1, 1, 0) + QPoint(3, 0)); // the diameter turns a little
        move_to(pole_pixel(1, 1, 0));
        QCoreApplication::processEvents();
        QVERIFY(!counter.painted.isEmpty());
        for (const QRect& r : counter.painted)
            QVERIFY2(r.width() < before.width() / 4 || r.height() < before.height() / 4,
                     "a move along a narrow zone repainted most of the picture");
        picture()->removeEventFilter(&counter);
    }

    void ctrlCCopiesTheReadoutLine() {
        reveal_and_project();
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        find<QPushButton>("計算")->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        move_to(pole_pixel(1, 1, 1));
        QTest::keyClick(w_.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromUtf8("面 (1 1 1)  中心から 54.74°  最近接 (1 1 1) 0.00°"));
        // Off the picture there is nothing to copy: the clipboard keeps what it had.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        leave();
        QTest::keyClick(w_.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    // In a text box, Ctrl+C copies the selection when there is one and the readout otherwise.
    void ctrlCInABoxCopiesTheReadoutWithoutASelection() {
        reveal_and_project();
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        QTest::mouseClick(find<QPushButton>("格子定数"), Qt::LeftButton); // its boxes show
        auto* h = find<QPlainTextEdit>("h");
        auto* lattice_a = find<QLineEdit>("格子a");
        QVERIFY(lattice_a->isVisible());
        for (QWidget* box : {static_cast<QWidget*>(h), static_cast<QWidget*>(lattice_a)}) {
            // A pole in the left half, away from the lattice panel.
            move_to(pole_pixel(1, -1, -1));
            const QString line = pointer()->line();
            QVERIFY(line.startsWith(QString::fromUtf8("面 (1 -1 -1)")));
            box->setFocus();
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), line);
        }
        h->setFocus();
        h->selectAll();
        QTest::keyClick(h, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("1"));
    }

    void theOverlayIsNeverPrinted() {
        reveal_and_project();
        QTest::mouseClick(picture(), Qt::LeftButton, Qt::NoModifier, axis_pixel(1, 1, 0));
        move_to(pole_pixel(1, 1, 1));
        QVERIFY(pointer()->zone_trace().size() > 1);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QVERIFY(print_to_pdf_file(w_->state(), pdf).ok);
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                        QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
        if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
            QSKIP("pdftoppm is not installed");
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        QCOMPARE(blue_pixels(page.convertToFormat(QImage::Format_RGB32)), 0);
        // The page has its picture: it is not blank.
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        QVERIFY(dark > 100);
        // Printing redraws nothing on the screen: the overlay still stands.
        QVERIFY(pointer()->zone_trace().size() > 1);
    }
};

QTEST_MAIN(PointerReadoutTest)
#include "pointer_readout_test.moc"
