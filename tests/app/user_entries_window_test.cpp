// The user's own entries in the real window: the 極 panel typed into, the picture's context menu
// on a right click, and the entries following the arrows.
#include "app/widgets/picture_box.h"
#include "app/window/form1stereo.h"
#include "app/window/user_panel.h"
#include "panels/user_entries.h"
#include "render/output_mapping.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <memory>

using namespace tamsel;

class UserEntriesWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }
    PictureBox* picture() { return find<PictureBox>("PictureStereo"); }

    QPoint pixel_of(double x, double y) {
        const auto [tx, ty] = picture_twips(w_->state(), x, y);
        return QPoint(int(std::lround(tx / kTwipsPerPixel)), int(std::lround(ty / kTwipsPerPixel)));
    }

    /// The menu the last right click opened.
    QMenu* open_menu() {
        QMenu* menu = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible())
                menu = m;
        return menu;
    }

    QAction* action(QMenu* menu, const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }

    void type_into(const char* box, const char* text) {
        auto* e = find<QLineEdit>(box);
        e->clear();
        QTest::keyClicks(e, QString::fromUtf8(text));
    }

  private slots:
    // A popup menu on the offscreen platform: it can neither raise nor grab the keyboard.
    void initTestCase() {
        window_test::quiet_platform_notes({QStringLiteral("does not support raise()"),
                                           QStringLiteral("does not support grabbing")});
    }
    void init() {
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->on_splash_timer();
        QTest::mouseClick(find<QPushButton>("計算"), Qt::LeftButton);
    }
    void cleanup() { w_.reset(); }

    void theButtonStandsClearOfEveryOtherControl() {
        auto* button = find<QPushButton>("極");
        QVERIFY(button->isVisible());
        for (const char* other : {"投影法", "右回転", "開く", "印刷設定", "PictureStereo"})
            QVERIFY2(!button->geometry().intersects(find(other)->geometry()), other);
        QVERIFY(w_->rect().contains(button->geometry()));
        // The panel lies over the picture, clear of the controls around it.
        QTest::mouseClick(button, Qt::LeftButton);
        QWidget* panel = w_->user_panel();
        QVERIFY(panel->isVisible());
        QVERIFY(picture()->geometry().contains(panel->geometry()));
        for (const char* other : {"左回転", "下回転", "readout"})
            QVERIFY2(!panel->geometry().intersects(find(other)->geometry()), other);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!panel->isVisible());
    }

    // Enter in an index box adds the entry; a refused one leaves the list and picture as they
    // were, with a notice.
    void enterInTheBoxesAddsAnEntry() {
        QTest::mouseClick(find<QPushButton>("極"), Qt::LeftButton);
        auto* kind = find<QComboBox>("極種類");
        kind->setCurrentIndex(2); // the trace of a plane
        type_into("極指数1", "1");
        type_into("極指数2", "1");
        type_into("極指数3", "1");
        QTest::keyClick(find<QLineEdit>("極指数3"), Qt::Key_Return);
        QCOMPARE(int(w_->state().user_entries.size()), 1);
        QCOMPARE(w_->state().user_entries[0].kind, UserKind::Trace);
        auto* list = find<QListWidget>("極一覧");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString::fromUtf8("トレース (1 1 1)"));
        const auto ops = w_->picture().ops();

        type_into("極指数1", "0");
        type_into("極指数2", "0");
        type_into("極指数3", "0");
        QTest::keyClick(find<QLineEdit>("極指数3"), Qt::Key_Return);
        QCOMPARE(int(w_->state().user_entries.size()), 1);
        QVERIFY(w_->picture().ops() == ops);
        QVERIFY(find<QLabel>("notice")->text().contains(QString::fromUtf8("すべて 0")));

        // Unchecking hides it: its arc goes from the picture.
        list->item(0)->setCheckState(Qt::Unchecked);
        QVERIFY(!w_->state().user_entries[0].shown);
        QVERIFY(w_->picture().ops() != ops);
    }

    // A right click on the picture near the (1 1 1) pole opens the menu, and 「この極を追加」
    // adds that pole; 「この晶帯を固定」 keeps the zone through the pick that stood before the
    // right press (which picks, as every button does) and the point.
    void rightClickAddsThePoleTheReadoutNames() {
        const ProjectionState& st = w_->state();
        QPoint at;
        for (int i = 0; i < st.n_poles; ++i)
            if (st.pole_h[i] == 1 && st.pole_k[i] == 1 && st.pole_l[i] == 1)
                at = pixel_of(st.pole_x[i], st.pole_y[i]);
        QVERIFY(!at.isNull());
        QTest::mouseClick(picture(), Qt::RightButton, {}, at);
        QMenu* menu = open_menu();
        QVERIFY(menu);
        QAction* add = action(menu, "addPole");
        QVERIFY(add && add->isEnabled());
        QVERIFY(!action(menu, "keepZone")->isEnabled()); // no pick stands
        add->trigger();
        menu->close();
        QCOMPARE(int(st.user_entries.size()), 1);
        QCOMPARE(st.user_entries[0].kind, UserKind::Plane);
        QCOMPARE(st.user_entries[0].indices, (std::array<double, 3>{1, 1, 1}));

        // A pick, then the zone through it and the pointer kept as a trace.
        QRadioButton* free = find<QRadioButton>("自由回転Option");
        free->setChecked(true);
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixel_of(0, 0));
        QVERIFY(st.pick);
        QTest::mouseClick(picture(), Qt::RightButton, {}, pixel_of(50, 20));
        menu = open_menu();
        QVERIFY(menu);
        QAction* keep = action(menu, "keepZone");
        QVERIFY(keep && keep->isEnabled());
        keep->trigger();
        menu->close();
        QCOMPARE(int(st.user_entries.size()), 2);
        QCOMPARE(st.user_entries[1].kind, UserKind::Trace);
        QCOMPARE(st.user_entries[1].axis, UserAxis::Direction);

        // The entries turn with the arrows and stay.
        QTest::mouseClick(find<QPushButton>("右回転"), Qt::LeftButton);
        QCOMPARE(int(st.user_entries.size()), 2);
        QVERIFY(st.user_figure && !st.user_figure->marks.empty());
    }
};

QTEST_MAIN(UserEntriesWindowTest)
#include "user_entries_window_test.moc"
