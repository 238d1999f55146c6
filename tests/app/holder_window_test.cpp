// The holder panel (ホルダー) in the real window: its button where no other control lies and
// its panel, a small window of its own, the tilts of the zone axes of the microscopist's table read
// off the panel, the present tilts that turn the crystal, a refused tilt that changes nothing, the
// zone axes reached, and 「ここへ傾斜」 from the picture's context menu.
#include "app/window/form1stereo.h"
#include "app/window/window_layout.h"
#include "geometry/holder.h"
#include "panels/number_text.h"
#include "panels/orientation.h"
#include "panels/readout.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>

using namespace tamsel;

class HolderWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }
    QString text(const char* name) { return window_test::caption_of(find(name)); }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    void type_line(const char* box, const QString& keys, bool enter = false) {
        auto* edit = find<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    /// The cube at Bunge (φ1, Φ, φ2), typed into the orientation panel.
    void set_bunge(const char* phi1, const char* Phi, const char* phi2) {
        click("方位");
        type_line("方位φ1", QString::fromUtf8(phi1));
        type_line("方位Φ", QString::fromUtf8(Phi));
        type_line("方位φ2", QString::fromUtf8(phi2));
        click("方位OK");
        click("方位閉じる");
    }
    void open_holder() {
        if (!find("ホルダー設定")->isVisible())
            click("ホルダー");
        QVERIFY(find("ホルダー設定")->isVisible());
    }
    /// The tilts of [u v w] as the panel gives them.
    QString tilts_of(const char* u, const char* v, const char* w) {
        type_line("ホルダーu", QString::fromUtf8(u));
        type_line("ホルダーv", QString::fromUtf8(v));
        type_line("ホルダーw", QString::fromUtf8(w));
        click("ホルダー求める");
        return text("ホルダー結果");
    }
    /// The angle (degrees) between the centre of the view and the crystal direction `d`
    /// (Cartesian, cube).
    double from_centre(const Vec3& d) {
        const Matrix3 g = *current_orientation(w_->state());
        const double n = std::hypot(d[0], d[1], d[2]);
        const double c = (g[0][2] * d[0] + g[1][2] * d[1] + g[2][2] * d[2]) / n;
        return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / std::numbers::pi;
    }
    QMenu* open_menu() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible())
                return m;
        return nullptr;
    }

  private slots:
    void initTestCase() { window_test::quiet_platform_notes(); }
    void init() {
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
        w_->on_splash_timer();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    void cleanup() { w_.reset(); }

    // The button lies right of the picture, over no other control of the window; the panel is a
    // window of its own beside the picture, and the reachable region is drawn while it is open.
    void buttonAndPanel() {
        auto* panel = find("ホルダー設定");
        QVERIFY(panel->isHidden());
        QVERIFY(panel->isWindow());
        auto* button = find<QPushButton>("ホルダー");
        QVERIFY(button->isVisible());
        QCOMPARE(button->geometry(), QRect(9765 / 15, 3480 / 15, 375 / 15, 1335 / 15));
        for (const ControlRow& c : window_layout()) {
            if (c.in || std::string_view(c.name) == "ホルダー" ||
                std::string_view(c.name) == "Image1")
                continue;
            QVERIFY2(!button->geometry().intersects(find(c.name)->geometry()), c.name);
        }
        click("計算");
        const auto before = w_->picture().ops().size();
        click("ホルダー");
        QVERIFY(panel->isVisible());
        QVERIFY(w_->state().holder.shown);
        QVERIFY(w_->picture().ops().size() > before); // the region's edge
        // Every control of the panel lies inside it and none over another.
        const auto controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* a : controls) {
            QVERIFY2(panel->rect().contains(a->geometry()), qPrintable(a->objectName()));
            for (QWidget* b : controls)
                if (a != b && !qobject_cast<QLabel*>(a) && !qobject_cast<QLabel*>(b))
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " over " + b->objectName()));
        }
        click("ホルダー閉じる");
        QVERIFY(!panel->isVisible());
        QVERIFY(!w_->state().holder.shown);
        QCOMPARE(w_->picture().ops().size(), before);
        // Esc closes it too; the button opens and closes it.
        click("ホルダー");
        QTest::keyClick(find<QLineEdit>("ホルダーα"), Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        click("ホルダー");
        click("ホルダー");
        QVERIFY(!panel->isVisible());
        QVERIFY(!w_->state().holder.shown);
    }

    // The microscopist's table, read off the panel to 0.01°.
    void tiltsOfTheTableInThePanel() {
        click("計算");
        set_bunge("0", "0", "0");
        open_holder();
        click("ゼロ点に設定");
        QCOMPARE(tilts_of("0", "1", "2"),
                 QString::fromUtf8("[0 1 2] α 26.57° β 0.00°　最寄り [0 1 2] α 26.57° β 0.00°"));
        QVERIFY(tilts_of("1", "1", "2")
                    .startsWith(QString::fromUtf8("[1 1 2] α 24.09° β -26.57° 範囲外（β）")));
        QVERIFY(tilts_of("0", "1", "1")
                    .startsWith(QString::fromUtf8("[0 1 1] α 45.00° β 0.00° 範囲外（α）")));
        set_bunge("10", "20", "30");
        open_holder();
        click("ゼロ点に設定");
        QVERIFY(
            tilts_of("1", "1", "2").startsWith(QString::fromUtf8("[1 1 2] α 15.49° β -6.23°　")));
        QVERIFY(
            tilts_of("0", "1", "1").startsWith(QString::fromUtf8("[0 1 1] α 15.49° β 24.92°　")));
        QVERIFY(tilts_of("1", "1", "1")
                    .startsWith(QString::fromUtf8("[1 1 1] α 34.90° β -7.97° 範囲外（α）")));
        // The tilt-rotation holder.
        set_bunge("0", "0", "0");
        open_holder();
        click("ゼロ点に設定");
        find<QRadioButton>("ホルダーチルト回転")->click();
        QCOMPARE(w_->state().holder.settings.kind, HolderKind::TiltRotation);
        QVERIFY(tilts_of("1", "1", "2")
                    .startsWith(QString::fromUtf8("[1 1 2] α 35.26° θ 45.00° 範囲外（α）")));
    }

    // Typed tilts turn the crystal as the holder would; tilts beyond the limits are refused and
    // change nothing; a zone axis chosen from the list comes onto the beam.
    void tiltsTurnTheCrystal() {
        click("計算");
        set_bunge("0", "0", "0");
        open_holder();
        click("ゼロ点に設定");
        type_line("ホルダーα", QStringLiteral("26.565051177078"));
        type_line("ホルダーβ", QStringLiteral("0"), true);
        QVERIFY(from_centre({0, 1, 2}) < 1e-9);
        QCOMPARE(w_->state().holder.tilts.alpha, 26.565051177078);
        QVERIFY(std::abs(w_->state().centre_k / w_->state().centre_l - 0.5) < 1e-12);
        QVERIFY(std::abs(w_->state().centre_h) < 1e-12);

        const Matrix3 before = *current_orientation(w_->state());
        type_line("ホルダーα", QStringLiteral("40"), true);
        QVERIFY(find<QLabel>("notice")->text().contains(QString::fromUtf8("届きません")));
        QVERIFY(text("ホルダー結果").contains(QString::fromUtf8("届きません")));
        QCOMPARE(w_->state().holder.tilts.alpha, 26.565051177078);
        QVERIFY(*current_orientation(w_->state()) == before);

        // Back to zero at index bound 2, then the nearest zone axis in the list other than
        // [0 0 1] itself.
        type_line("ホルダーα", QStringLiteral("0"), true);
        click("格子定数");
        find<QSpinBox>("最大指数")->setValue(2);
        click("格子OK");
        QVERIFY(from_centre({0, 0, 1}) < 1e-9);
        auto* list = find<QComboBox>("ホルダー到達");
        QVERIFY(list->count() >= 3);
        QVERIFY(list->itemText(0).startsWith(QStringLiteral("[0 0 1]")));
        QVERIFY(list->itemText(1).startsWith(QStringLiteral("[0 -1 2]")));
        list->activated(1);
        QVERIFY(from_centre({0, -1, 2}) < 1e-9);
        QCOMPARE(text("ホルダーα"), QStringLiteral("-26.56505117707799")); // -atan(1/2)
    }

    // The calibration: [0 0 1] seen on the beam at (10°, −5°) with (2 0 0) at 30° on the screen.
    // The view is then what the microscope shows there, and the tilts of [0 0 1] read back; a
    // reflection outside the zone is refused and changes nothing.
    void calibrationFromAZoneAxisAndAReflection() {
        click("計算");
        open_holder();
        type_line("ホルダー校正", QStringLiteral("0 0 1  10 -5  2 0 0  30"), true);
        QCOMPARE(w_->state().holder.tilts, (HolderTilts{10, -5}));
        QVERIFY(from_centre({0, 0, 1}) < 1e-9);
        QCOMPARE(text("ホルダーα"), QStringLiteral("10"));
        QVERIFY(tilts_of("0", "0", "1").startsWith(QString::fromUtf8("[0 0 1] α 10.00° β -5.00°")));
        // (2 0 0) points at 30° on the screen: its pole stands at 90° from the centre, at 30°.
        const Matrix3 g = *current_orientation(w_->state());
        QVERIFY(std::abs(std::atan2(g[0][1], g[0][0]) * 180 / std::numbers::pi - 30) < 1e-9);

        const Matrix3 before = g;
        type_line("ホルダー校正", QStringLiteral("0 0 1 0 0 1 1 1 0"), true);
        QVERIFY(text("ホルダー結果").contains(QString::fromUtf8("晶帯に含まれません")));
        QVERIFY(*current_orientation(w_->state()) == before);
        type_line("ホルダー校正", QStringLiteral("0 0 1 0 0"), true);
        QVERIFY(text("ホルダー結果").contains(QString::fromUtf8("9 個")));
        QVERIFY(*current_orientation(w_->state()) == before);
    }

    // 「ここへ傾斜」 brings the direction under the pointer to the centre; where the holder does
    // not reach it is disabled. The readout gives the tilts under the pointer.
    void tiltHereFromTheContextMenu() {
        click("計算");
        set_bunge("0", "0", "0");
        open_holder();
        click("ゼロ点に設定");
        const QPoint at = window_test::picture_pixel(w_->state(), 15, 20);
        const PointReading r = read_point(w_->state(), 15, 20);
        QVERIFY(r.holder_tilts && r.holder_tilts->reach.both());
        QVERIFY(QString::fromStdString(readout_line(r)).contains(QString::fromUtf8("傾斜 α")));
        // The readout line under the pointer gives them.
        QTest::mouseMove(find("PictureStereo"), at);
        auto* readout = find<QLabel>("readout");
        QVERIFY((readout->text() + readout->toolTip()).contains(QString::fromUtf8("傾斜 α")));
        const Vec3 d = r.axis; // on the cube the direction's indices are its Cartesian axes
        QTest::mouseClick(find("PictureStereo"), Qt::RightButton, {}, at);
        QMenu* menu = open_menu();
        QVERIFY(menu);
        QAction* tilt = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("tiltHere"))
                tilt = a;
        QVERIFY(tilt && tilt->isEnabled());
        tilt->trigger();
        menu->close();
        // The direction under the click is at the centre, within the pixel the mouse gives (15
        // twips, 0.4° there); the panels' tests hold the tilts to 1e-9.
        QVERIFY2(from_centre(d) < 0.5, qPrintable(QString::number(from_centre(d))));
        QCOMPARE(text("ホルダーα"),
                 QString::fromStdString(box_text(w_->state().holder.tilts.alpha)));
        QVERIFY(w_->state().holder.tilts.alpha != 0);

        // Near the rim the holder does not reach: the entry is disabled.
        QTest::mouseClick(find("PictureStereo"), Qt::RightButton, {},
                          window_test::picture_pixel(w_->state(), 90, 0));
        menu = open_menu();
        QVERIFY(menu);
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("tiltHere"))
                QVERIFY(!a->isEnabled());
        menu->close();
    }
};

QTEST_MAIN(HolderWindowTest)
#include "holder_window_test.moc"
