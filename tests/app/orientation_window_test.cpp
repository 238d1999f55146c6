// The orientation panel and the crystal dragged with the right button, in the real window: the
// panel reads the view back after every change, typed angles give tamsel-render's view, a matrix
// that is no rotation is refused, a drag turns the crystal by the dragged angle and Esc undoes
// it, and the arrows keep their 5° step at start-up.
#include "app/widgets/picture_box.h"
#include "app/window/form1stereo.h"
#include "geometry/orientation.h"
#include "image_difference.h"
#include "panels/number_text.h"
#include "panels/orientation.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>

using namespace tamsel;

namespace {

constexpr double kDegree = std::numbers::pi / 180;

/// Where the crystal direction `c` (Cartesian) lies on the screen: gᵀ · c.
Vec3 on_screen(const Matrix3& g, const Vec3& c) {
    return {g[0][0] * c[0] + g[1][0] * c[1] + g[2][0] * c[2],
            g[0][1] * c[0] + g[1][1] * c[1] + g[2][1] * c[2],
            g[0][2] * c[0] + g[1][2] * c[1] + g[2][2] * c[2]};
}

} // namespace

class OrientationWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }
    QString text(const char* name) { return window_test::caption_of(find(name)); }
    void click(const char* button, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    }
    void type_line(const char* box, const QString& keys, bool enter = false) {
        auto* edit = find<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    void set_indices(const char* h, const char* k, const char* l) {
        for (const auto& [box, value] : {std::pair{"h", h}, {"k", k}, {"l", l}}) {
            auto* edit = find<QPlainTextEdit>(box);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromUtf8(value));
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }
    void open_panel() {
        if (!find("方位設定")->isVisible())
            click("方位");
        QVERIFY(find("方位設定")->isVisible());
    }
    /// The panel's three angles as the user reads them.
    QString angles() { return text("方位φ1") + ' ' + text("方位Φ") + ' ' + text("方位φ2"); }
    /// The angles the view in force has, as the panel shows them.
    QString angles_in_force() {
        const auto t = orientation_box_texts(w_->state());
        return QString::fromStdString(t->angles[0] + ' ' + t->angles[1] + ' ' + t->angles[2]);
    }
    QString indices() { return text("h") + ' ' + text("k") + ' ' + text("l"); }
    QPoint centre() { return {300, 270}; } // (4500, 4050) twips
    Matrix3 g() { return *current_orientation(w_->state()); }

  private slots:
    void initTestCase() { window_test::quiet_platform_notes(); }
    void init() {
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
        w_->on_splash_timer();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    void cleanup() { w_.reset(); }

    // The panel shows the view in force after every change made elsewhere.
    void panelReadsBackAfterArrowsPickAndTop() {
        click("計算");
        open_panel();
        QCOMPARE(angles(), QStringLiteral("90 90 90"));
        QCOMPARE(text("方位g13"), QStringLiteral("1"));
        QCOMPARE(text("方位刻み"), QStringLiteral("5"));
        click("左回転");
        QCOMPARE(angles(), angles_in_force());
        QVERIFY(angles() != QStringLiteral("90 90 90"));
        set_indices("1", "1", "1");
        click("計算");
        QCOMPARE(angles(), angles_in_force());
        QTest::mouseClick(find("PictureStereo"), Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
        click("Command2");
        QCOMPARE(angles(), angles_in_force());
        const QString before = angles();
        click("下回転");
        QVERIFY(angles() != before);
        QCOMPARE(angles(), angles_in_force());
        // Ctrl+Shift+C copies the angles and the matrix in force.
        QTest::keyClick(find("h"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString::fromStdString(orientation_text(w_->state())));
    }

    // The three angles typed into the panel give the view and the picture that tamsel-render
    // draws for them.
    void typedAnglesGiveTheRenderedView() {
        click("ウルフネット");
        open_panel();
        type_line("方位φ1", QStringLiteral("30"));
        type_line("方位Φ", QStringLiteral("54.7356"));
        type_line("方位φ2", QStringLiteral("45"));
        click("方位OK");
        QCOMPARE(angles(), QStringLiteral("30 54.7356 45"));
        QCOMPARE(indices(), QString::fromStdString(index_box_text(w_->state().centre_h) + ' ' +
                                                   index_box_text(w_->state().centre_k) + ' ' +
                                                   index_box_text(w_->state().centre_l)));
#ifdef TAMSEL_RENDER_PATH
        QTemporaryDir dir;
        const QString json = dir.filePath(QStringLiteral("o.json"));
        const QString png = dir.filePath(QStringLiteral("o.png"));
        QProcess render;
        render.start(QStringLiteral(TAMSEL_RENDER_PATH),
                     {"--euler", "30", "54.7356", "45", "--net", "--json", json, "--png", png});
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        QFile file(json);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
        const ProjectionState& st = w_->state();
        const QJsonArray poles = report["poles"].toArray();
        QCOMPARE(poles.size(), st.n_poles);
        for (int i = 0; i < st.n_poles; ++i) {
            const QJsonObject p = poles[i].toObject();
            QCOMPARE(p["h"].toInt(), st.pole_h[i]);
            QCOMPARE(p["k"].toInt(), st.pole_k[i]);
            QCOMPARE(p["l"].toInt(), st.pole_l[i]);
            QVERIFY(std::abs(p["x"].toDouble() - st.pole_x[i]) < 1e-9);
            QVERIFY(std::abs(p["y"].toDouble() - st.pole_y[i]) < 1e-9);
        }
        // The same picture, pixel for pixel, once the box has painted it.
        auto* picture = find<PictureBox>("PictureStereo");
        // The box's one-pixel border is the window's, not the picture's.
        const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = QImage(png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), drawn.size());
        const QRect inside = shown.rect().adjusted(1, 1, -1, -1);
        QCOMPARE(image_difference(shown.copy(inside), drawn.copy(inside)), QString());
#endif
    }

    // A matrix that is no rotation is refused with a notice; nothing changes. A pasted rotation
    // fills the nine boxes and OK takes it over.
    void matrixNotARotationIsRefused() {
        click("計算");
        open_panel();
        const auto& st = w_->state();
        const char* boxes[] = {"方位g11", "方位g12", "方位g13", "方位g21", "方位g22",
                               "方位g23", "方位g31", "方位g32", "方位g33"};
        const char* shear[] = {"1", "0.1", "0", "0", "1", "0", "0", "0", "1"};
        for (int i = 0; i < 9; ++i)
            type_line(boxes[i], QString::fromUtf8(shear[i]));
        const auto ops = w_->picture().ops().size();
        const unsigned long revision = w_->picture().revision();
        click("方位OK");
        QVERIFY(text("notice").contains(QStringLiteral("回転を表していません")));
        QCOMPARE(text("方位g12"), QStringLiteral("0.1")); // kept for correcting
        QCOMPARE(st.centre_h, 1.0);
        QCOMPARE(st.centre_k, 0.0);
        QCOMPARE(st.turn_cos, 1.0);
        QCOMPARE(w_->picture().revision(), revision);
        QCOMPARE(w_->picture().ops().size(), ops);
        QCOMPARE(indices(), QStringLiteral("1 0 0"));

        QApplication::clipboard()->setText(QStringLiteral("[[1, 0, 0],\n [0, 1, 0],\n [0, 0, 1]]"));
        auto* g22 = find<QLineEdit>("方位g22");
        g22->setFocus();
        QTest::keyClick(g22, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text("方位g12"), QStringLiteral("0"));
        QCOMPARE(text("方位g33"), QStringLiteral("1"));
        QTest::keyClick(g22, Qt::Key_Return);
        QCOMPARE(angles(), QStringLiteral("0 0 0"));
        QCOMPARE(indices(), QStringLiteral("0 0 1"));
    }

    // A right-button drag from the centre straight to the right by 20° turns the crystal by
    // 20° about the vertical: the pole that stood at the centre lies under the pointer, the h k
    // l boxes show the new centre when the button is released.
    void dragMovesAPoleByTheDraggedAngle() {
        click("計算");
        auto* picture = find("PictureStereo");
        const double r_twips = 40 * 100 * std::tan(10 * kDegree); // 20° from the centre
        const QPoint to = centre() + QPoint(int(std::lround(r_twips / 15)), 0);
        const double dragged = 2 * std::atan((to.x() - 300) * 15 / 4000.0) / kDegree;
        QTest::mousePress(picture, Qt::RightButton, Qt::NoModifier, centre());
        QTest::mouseMove(picture, centre() + QPoint(10, 0));
        QTest::mouseMove(picture, to);
        QCOMPARE(indices(), QStringLiteral("1 0 0")); // during the drag the boxes wait
        QTest::mouseRelease(picture, Qt::RightButton, Qt::NoModifier, to);
        const Vec3 s = on_screen(g(), {1, 0, 0});
        QVERIFY2(std::abs(std::acos(s[2]) / kDegree - dragged) < 1e-9,
                 qPrintable(QString::number(std::acos(s[2]) / kDegree, 'g', 12)));
        QVERIFY(s[0] > 0 && std::abs(s[1]) < 1e-12); // to the right
        QCOMPARE(indices(), QString::fromStdString(index_box_text(w_->state().centre_h) + ' ' +
                                                   index_box_text(w_->state().centre_k) + ' ' +
                                                   index_box_text(w_->state().centre_l)));
        QVERIFY(indices() != QStringLiteral("1 0 0"));
        // The pole (1 0 0) is drawn where the pointer was released.
        const auto& st = w_->state();
        bool found = false;
        for (int i = 0; i < st.n_poles; ++i)
            if (st.pole_h[i] == 1 && st.pole_k[i] == 0 && st.pole_l[i] == 0)
                found = std::abs(st.pole_x[i] * 40 - (to.x() - 300) * 15) < 1e-6 &&
                        std::abs(st.pole_y[i]) < 1e-9;
        QVERIFY(found);
    }

    // Esc during the drag puts the view back where it began, the picture with it; the
    // release then changes nothing and opens no menu. A right click that does not drag opens
    // the picture's context menu (and picks, as any button does).
    void escapeRestoresAndAClickOpensTheMenu() {
        set_indices("1", "1", "0");
        click("計算");
        auto* picture = find<PictureBox>("PictureStereo");
        picture->setContextMenuPolicy(Qt::CustomContextMenu);
        QSignalSpy menus(picture, &QWidget::customContextMenuRequested);
        const auto ops = w_->picture().ops();
        const ProjectionState& st = w_->state();
        const double h_before = st.centre_h, k_before = st.centre_k, l_before = st.centre_l,
                     coss = st.turn_cos, sins = st.turn_sin;

        QTest::mousePress(picture, Qt::RightButton, Qt::NoModifier, QPoint(350, 250));
        const auto picked = w_->picture().ops();
        for (int x = 360; x <= 460; x += 20)
            QTest::mouseMove(picture, QPoint(x, 250 + (x - 350) / 2));
        QVERIFY(st.turn_cos != coss || st.centre_h != h_before);
        QTest::keyClick(find("h"), Qt::Key_Escape);
        QCOMPARE(st.centre_h, h_before);
        QCOMPARE(st.centre_k, k_before);
        QCOMPARE(st.centre_l, l_before);
        QCOMPARE(st.turn_cos, coss);
        QCOMPARE(st.turn_sin, sins);
        QVERIFY(w_->picture().ops() == picked); // the picture as the press left it
        QTest::mouseMove(picture, QPoint(200, 200));
        QTest::mouseRelease(picture, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
        QCOMPARE(st.turn_cos, coss);
        QCOMPARE(indices(), QStringLiteral("1 1 0"));
        QCOMPARE(menus.count(), 0);

        QTest::mouseClick(picture, Qt::RightButton, Qt::NoModifier, QPoint(350, 250));
        QCOMPARE(menus.count(), 1);
        QCOMPARE(st.pick_waits_for_top, true);
        QVERIFY(st.pick.has_value());
        QVERIFY(!(w_->picture().ops() == ops));
    }

    // The arrows keep their 5° step at start-up, turn by a step typed into the panel,
    // and take their start-up step again once it is 5 once more.
    void arrowStepIsSettable() {
        set_indices("1", "1", "1");
        click("計算");
        click("左回転");
        QCOMPARE(indices(), QStringLiteral("0.54 0.54 0.65"));
        open_panel();
        type_line("方位刻み", QStringLiteral("90"), true);
        const Matrix3 before = g();
        click("上回転");
        const Vec3 old_centre{before[0][2], before[1][2], before[2][2]};
        const Vec3 s = on_screen(g(), old_centre);
        QVERIFY(std::abs(s[1] - 1) < 1e-12); // the old centre is now at the top of the circle
        type_line("方位刻み", QStringLiteral("95"), true);
        QVERIFY(text("notice").contains(QStringLiteral("0.1° から 90°")));
        QCOMPARE(text("方位刻み"), QStringLiteral("90"));
        // Back at 5°, a step holds the indices to hundredths again.
        type_line("方位刻み", QStringLiteral("5"), true);
        click("左回転");
        const ProjectionState& st = w_->state();
        for (const double index : {st.centre_h, st.centre_k, st.centre_l})
            QVERIFY2(std::abs(index * 100 - std::round(index * 100)) < 1e-9, qPrintable(indices()));
    }

    // 回す: about [u v w], and about the picked direction, whose mark stays.
    void turnAboutADirectionOrThePick() {
        click("計算");
        open_panel();
        type_line("方位回転角", QStringLiteral("90"));
        type_line("方位u", QStringLiteral("1"));
        type_line("方位v", QStringLiteral("0"));
        type_line("方位w", QStringLiteral("0"), true);
        // About [1 0 0], at the centre: an in-plane quarter turn.
        QCOMPARE(indices(), QStringLiteral("1 0 0"));
        QVERIFY(std::abs(w_->state().turn_sin - 1) < 1e-12 ||
                std::abs(w_->state().turn_sin + 1) < 1e-12);
        QTest::mouseClick(find<QRadioButton>("方位軸ピック"), Qt::LeftButton);
        QTest::mouseClick(find("PictureStereo"), Qt::LeftButton, Qt::NoModifier, QPoint(440, 270));
        QVERIFY(w_->state().pick.has_value());
        const Pick picked = *w_->state().pick;
        click("方位回す");
        QVERIFY(w_->state().pick.has_value());
        QCOMPARE(w_->state().pick->x, picked.x);
        QCOMPARE(angles(), angles_in_force());
    }
};

QTEST_MAIN(OrientationWindowTest)
#include "orientation_window_test.moc"
