// The holder panel (ホルダー) in the real window: its button where no other control lies and
// its panel, a small window of its own, the tilts of the zone axes of the microscopist's table read
// off the panel, the present tilts that turn the crystal, a refused tilt that changes nothing, the
// zone axes reached, 「ここへ傾斜」 from the picture's context menu, and the way from one zone
// axis to another: drawn where tamsel-render draws it, listed step by step, refused and cleared.
#include "app/widgets/picture_box.h"
#include "app/window/form1stereo.h"
#include "app/window/window_layout.h"
#include "geometry/holder.h"
#include "image_difference.h"
#include "panels/number_text.h"
#include "panels/orientation.h"
#include "panels/readout.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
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
    /// The way's ends typed into the six boxes.
    void type_path_ends(const QStringList& ends) {
        const char* const names[] = {"ホルダー経路u1", "ホルダー経路v1", "ホルダー経路w1",
                                     "ホルダー経路u2", "ホルダー経路v2", "ホルダー経路w2"};
        for (int i = 0; i < 6; ++i)
            type_line(names[i], ends[i]);
    }
    QStringList path_rows() {
        QStringList rows;
        auto* list = find<QListWidget>("ホルダー経路一覧");
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    /// The picture as the box shows it, inside its one-pixel border.
    QImage shown_picture() {
        auto* box = find<PictureBox>("PictureStereo");
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shown.copy(shown.rect().adjusted(1, 1, -1, -1));
    }
    /// Pixels of the light magenta the way is drawn in.
    static int magenta_pixels(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                count += qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) > 200 ? 1 : 0;
            }
        return count;
    }
    /// The action of the menu by its object name.
    static QAction* action(QMenu* menu, const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    void set_index_bound(int bound) {
        click("格子定数");
        find<QSpinBox>("最大指数")->setValue(bound);
        click("格子OK");
    }
    /// The cube at zero tilt from Bunge (0, 0, 0), the holder's panel open.
    void cube_at_zero() {
        click("計算");
        set_bunge("0", "0", "0");
        open_holder();
        click("ゼロ点に設定");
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

    // The way from [0 0 1] to [1 1 2] on the cube at zero: drawn in light magenta; within index
    // bound 6 listed from its start every degree with the zone axes it crosses, its middle at
    // (12.37°, −12.67°) and its end beyond β, with the warning; a step chosen tilts there, one
    // beyond the limits is refused; 経路を消す leaves the picture as it was before the way.
    void wayBetweenTwoZoneAxes() {
        cube_at_zero();
        const QImage without = shown_picture();
        QCOMPARE(magenta_pixels(without), 0);
        QCOMPARE(path_rows(), QStringList());

        type_path_ends({"0", "0", "1", "1", "1", "2"});
        click("ホルダー経路描く");
        QCOMPARE(w_->state().holder.path,
                 (std::optional(std::array<DirectionIndices, 2>{{{0, 0, 1}, {1, 1, 2}}})));
        QVERIFY(magenta_pixels(shown_picture()) > 100);
        set_index_bound(6);
        QCOMPARE(text("ホルダー経路概要"),
                 QString::fromUtf8("[0 0 1] → [1 1 2]  35.26°  通る晶帯軸 5　一部が範囲外"));

        const QStringList rows = path_rows();
        QCOMPARE(rows.size(), 37 + 5 + 1); // 0° … 35°, the end, five crossings, the middle
        QCOMPARE(rows.front(), QString::fromUtf8("0.00°  α 0.00° β 0.00°  [0 0 1] 始点"));
        QCOMPARE(rows[1], QString::fromUtf8("1.00°  α 0.71° β -0.71°"));
        QCOMPARE(rows.back(),
                 QString::fromUtf8("35.26°  α 24.09° β -26.57°  [1 1 2] 終点 範囲外（β）"));
        const int middle = int(rows.indexOf(QString::fromUtf8("17.63°  α 12.37° β -12.67°  中点")));
        QVERIFY2(middle > 0, qPrintable(rows.join('\n')));
        QStringList crossed;
        for (const QString& row : rows.mid(1, rows.size() - 2))
            if (row.contains('['))
                crossed << row.mid(row.indexOf('['));
        QCOMPARE(crossed, (QStringList{"[1 1 6]", "[1 1 5]", "[1 1 4]", "[1 1 3]", "[2 2 5]"}));

        // The middle chosen: the holder tilts there, the list and its selection stay.
        auto* list = find<QListWidget>("ホルダー経路一覧");
        list->setCurrentRow(middle);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(std::abs(w_->state().holder.tilts.alpha - 12.37) < 0.005);
        QVERIFY(std::abs(w_->state().holder.tilts.beta + 12.67) < 0.005);
        QCOMPARE(text("ホルダーα"),
                 QString::fromStdString(box_text(w_->state().holder.tilts.alpha)));
        QCOMPARE(path_rows(), rows);
        QCOMPARE(list->currentRow(), middle);
        // The end lies beyond β: refused, the tilts stay.
        const HolderTilts at_middle = w_->state().holder.tilts;
        list->setCurrentRow(int(rows.size()) - 1);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(text("ホルダー結果").contains(QString::fromUtf8("届きません")));
        QCOMPARE(w_->state().holder.tilts, at_middle);

        // Back at zero and bound 1, the way cleared: the picture is the one before it.
        type_line("ホルダーα", QStringLiteral("0"));
        type_line("ホルダーβ", QStringLiteral("0"), true);
        click("ホルダー経路消去");
        QVERIFY(!w_->state().holder.path);
        QCOMPARE(path_rows(), QStringList());
        QCOMPARE(text("ホルダー経路概要"), QString());
        set_index_bound(1);
        QCOMPARE(image_difference(shown_picture(), without), QString());
    }

    // The way drawn in the window is the one tamsel-render draws for the same holder, pixel for
    // pixel: at zero tilt and tilted away from it.
    void wayDrawnWhereTamselRenderDrawsIt_data() {
        QTest::addColumn<QString>("alpha");
        QTest::addColumn<QString>("beta");
        QTest::newRow("at zero") << "0"
                                 << "0";
        QTest::newRow("tilted") << "8"
                                << "-4";
    }
    void wayDrawnWhereTamselRenderDrawsIt() {
#ifndef TAMSEL_RENDER_PATH
        QSKIP("tamsel-render is not built");
#else
        QFETCH(QString, alpha);
        QFETCH(QString, beta);
        cube_at_zero();
        type_line("ホルダーα", alpha);
        type_line("ホルダーβ", beta, true);
        type_path_ends({"0", "0", "1", "1", "1", "2"});
        click("ホルダー経路描く");
        const QImage shown = shown_picture();
        QVERIFY(magenta_pixels(shown) > 100);

        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("way.png"));
        QProcess render;
        render.start(QStringLiteral(TAMSEL_RENDER_PATH),
                     {"--holder-zero", "euler", "0", "0", "0", "--tilt", alpha, beta, "--tilt-path",
                      "0", "0", "1", "1", "1", "2", "--png", png});
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        const QImage drawn = QImage(png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size() + QSize(2, 2), drawn.size());
        QCOMPARE(image_difference(shown, drawn.copy(drawn.rect().adjusted(1, 1, -1, -1))),
                 QString());
#endif
    }

    // Ends that give no single great circle or no direction are refused with the reason: the
    // way drawn before, its list and the picture stay as they were.
    void refusedWayLeavesThePicture() {
        cube_at_zero();
        type_path_ends({"0", "0", "1", "0", "1", "2"});
        click("ホルダー経路描く");
        const QImage before = shown_picture();
        const QStringList rows = path_rows();
        QVERIFY(!rows.isEmpty());
        const struct {
            QStringList ends;
            const char* why;
        } cases[] = {
            {{"0", "0", "1", "0", "0", "2"}, "平行か逆向き"},
            {{"1", "1", "2", "-1", "-1", "-2"}, "平行か逆向き"},
            {{"0", "0", "0", "1", "1", "2"}, "すべて 0"},
        };
        for (const auto& c : cases) {
            type_path_ends(c.ends);
            click("ホルダー経路描く");
            QVERIFY2(text("ホルダー結果").contains(QString::fromUtf8(c.why)),
                     qPrintable(text("ホルダー結果")));
            QVERIFY(find<QLabel>("notice")->text().contains(QString::fromUtf8(c.why)));
            QCOMPARE(w_->state().holder.path,
                     (std::optional(std::array<DirectionIndices, 2>{{{0, 0, 1}, {0, 1, 2}}})));
            QCOMPARE(path_rows(), rows);
            QCOMPARE(image_difference(shown_picture(), before), QString());
        }
        // From the present tilts: [0 0 1] is on the beam, so the way to [0 0 -1] is refused.
        type_path_ends({"1", "0", "0", "0", "0", "-1"});
        click("ホルダー経路現在");
        QVERIFY(text("ホルダー結果").contains(QString::fromUtf8("平行か逆向き")));
        QCOMPARE(path_rows(), rows);
        QCOMPARE(image_difference(shown_picture(), before), QString());
    }

    // 現在の傾斜から starts the way at the present tilts; 「ここまでの経路」 in the picture's
    // context menu draws it to the zone axis whose mark stands under the pointer, and is greyed
    // out where none does.
    void wayFromThePresentTiltsAndFromTheMenu() {
        cube_at_zero();
        type_line("ホルダーα", QStringLiteral("8"));
        type_line("ホルダーβ", QStringLiteral("-4"), true);
        type_path_ends({"0", "0", "0", "1", "1", "2"});
        click("ホルダー経路現在");
        QStringList rows = path_rows();
        QVERIFY(!rows.isEmpty());
        QVERIFY2(rows.front().startsWith(QString::fromUtf8("0.00°  α 8.00° β -4.00°  [")),
                 qPrintable(rows.front()));
        QVERIFY(rows.back().contains(QString::fromUtf8("[1 1 2] 終点")));
        // The first end's boxes show the direction on the beam.
        QVERIFY(text("ホルダー経路u1") != QStringLiteral("0") ||
                text("ホルダー経路v1") != QStringLiteral("0"));

        // Back at zero: from the menu, the way from [0 0 1] to [0 1 2] (index bound 2).
        type_line("ホルダーα", QStringLiteral("0"));
        type_line("ホルダーβ", QStringLiteral("0"), true);
        set_index_bound(2);
        const double r = 100 * std::tan(std::atan(0.5) / 2); // [0 1 2], stereographic
        QTest::mouseClick(find("PictureStereo"), Qt::RightButton, {},
                          window_test::picture_pixel(w_->state(), 0, r) + QPoint(3, 2));
        QMenu* menu = open_menu();
        QVERIFY(menu);
        QAction* way = action(menu, "pathHere");
        QVERIFY(way && way->isEnabled());
        way->trigger();
        menu->close();
        QCOMPARE(w_->state().holder.path,
                 (std::optional(std::array<DirectionIndices, 2>{{{0, 0, 1}, {0, 1, 2}}})));
        rows = path_rows();
        QCOMPARE(rows.back(), QString::fromUtf8("26.57°  α 26.57° β 0.00°  [0 1 2] 終点"));
        QCOMPARE(text("ホルダー経路w2"), QStringLiteral("2"));

        // Between marks, and with the panel closed, there is nothing to go to.
        const QPoint between = window_test::picture_pixel(w_->state(), 20, 45);
        QTest::mouseClick(find("PictureStereo"), Qt::RightButton, {}, between);
        menu = open_menu();
        QVERIFY(menu);
        QVERIFY(!action(menu, "pathHere")->isEnabled());
        menu->close();
        click("ホルダー閉じる");
        QTest::mouseClick(find("PictureStereo"), Qt::RightButton, {},
                          window_test::picture_pixel(w_->state(), 0, r));
        menu = open_menu();
        QVERIFY(menu);
        QVERIFY(!action(menu, "pathHere")->isEnabled());
        menu->close();
    }
};

QTEST_MAIN(HolderWindowTest)
#include "holder_window_test.moc"
