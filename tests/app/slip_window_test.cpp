// The slip panel (すべり系) in the real window: its button where no other control lies and its
// panel, a small window of its own; the Schmid factors of the cube read off its table under a
// typed load and under the load of a pick; the traces on the projection's plane; refusals that
// change nothing; and the keys every panel answers (Esc, Tab, its button again).
#include "app/window/form1stereo.h"
#include "app/window/window_layout.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace tamsel;

class SlipWindowTest : public QObject {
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
    /// The cube at Bunge (0, 0, 0): [0 0 1] at the centre, [1 0 0] to the right.
    void standard_cube() {
        click("方位");
        type_line("方位φ1", QStringLiteral("0"));
        type_line("方位Φ", QStringLiteral("0"));
        type_line("方位φ2", QStringLiteral("0"));
        click("方位OK");
        click("方位閉じる");
    }
    void open_slip() {
        if (!find("すべり系設定")->isVisible())
            click("すべり系");
        QVERIFY(find("すべり系設定")->isVisible());
    }
    void load(const char* u, const char* v, const char* w) {
        type_line("すべり荷重u", QString::fromUtf8(u));
        type_line("すべり荷重v", QString::fromUtf8(v));
        type_line("すべり荷重w", QString::fromUtf8(w), true);
    }
    QString cell(int row, int column) {
        const QTableWidgetItem* item = find<QTableWidget>("すべり表")->item(row, column);
        return item ? item->text() : QString();
    }
    /// The trace column of the row of `system`, or empty.
    QString trace_of(const QString& system) {
        auto* table = find<QTableWidget>("すべり表");
        for (int r = 0; r < table->rowCount(); ++r)
            if (cell(r, 1).startsWith(system))
                return cell(r, 5);
        return {};
    }
    bool picture_says(const std::string& text) {
        for (const DrawOp& o : w_->picture().ops())
            if (const auto* t = std::get_if<op::Text>(&o); t && t->text == text)
                return true;
        return false;
    }

  private slots:
    void initTestCase() { window_test::quiet_platform_notes(); }
    void init() {
        w_ = std::make_unique<Form1Stereo>();
        QVERIFY(window_test::start_past_splash(*w_));
    }
    void cleanup() { w_.reset(); }

    // The button lies right of the picture, over no other control; the panel is a window of its
    // own; the systems are drawn while it is open and go when it closes.
    void buttonAndPanel() {
        auto* panel = find("すべり系設定");
        QVERIFY(panel->isHidden());
        QVERIFY(panel->isWindow());
        auto* button = find<QPushButton>("すべり系");
        QVERIFY(button->isVisible());
        QCOMPARE(button->geometry(), QRect(9765 / 15, 5880 / 15, 375 / 15, 1335 / 15));
        for (const ControlRow& c : window_layout()) {
            if (c.in || std::string_view(c.name) == "すべり系" ||
                std::string_view(c.name) == "Image1")
                continue;
            QVERIFY2(!button->geometry().intersects(find(c.name)->geometry()), c.name);
        }
        click("計算");
        const auto before = w_->picture().ops().size();
        click("すべり系");
        QVERIFY(panel->isVisible());
        QVERIFY(w_->state().slip.shown);
        QCOMPARE(find<QComboBox>("すべり組")->currentText(), QStringLiteral("fcc {1 1 1}<1 1 0>"));
        QCOMPARE(find<QTableWidget>("すべり表")->rowCount(), 12);
        QVERIFY(w_->picture().ops().size() > before);
        const QString fault = window_test::panel_layout_fault(panel);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        click("すべり閉じる");
        QVERIFY(!panel->isVisible());
        QVERIFY(!w_->state().slip.shown);
        QCOMPARE(w_->picture().ops().size(), before);
    }

    // The acceptance table read off the panel: fcc under [1 2 3], [0 0 1] and [1 1 1], bcc and
    // bcc112 under [1 2 3], and the traces on the projection's plane (0 0 1).
    void schmidFactorsOfTheCube() {
        click("計算");
        standard_cube();
        open_slip();
        load("1", "2", "3");
        QVERIFY(find<QRadioButton>("すべり荷重方向")->isChecked());
        QCOMPARE(cell(0, 1), QStringLiteral("(-1 1 1)[1 0 1]"));
        QCOMPARE(cell(0, 2), QStringLiteral("0.4666"));
        QCOMPARE(cell(0, 3), QStringLiteral("51.89"));
        QCOMPARE(cell(0, 4), QStringLiteral("40.89"));
        QCOMPARE(cell(1, 2), QStringLiteral("0.3499"));
        QCOMPARE(cell(2, 2), QStringLiteral("0.3499"));
        QCOMPARE(cell(2, 0), QStringLiteral("2"));
        QCOMPARE(trace_of(QStringLiteral("(1 1 1)")), QString::fromUtf8("135.0°"));
        QCOMPARE(trace_of(QStringLiteral("(-1 1 1)")), QString::fromUtf8("45.0°"));
        QVERIFY(
            text("すべり結果").startsWith(QString::fromUtf8("荷重 [0.33 0.67 1]　表面 (0 0 1)")));
        QVERIFY(picture_says("m = 0.4666 (1 系)"));

        load("0", "0", "1");
        for (int r = 0; r < 8; ++r)
            QCOMPARE(cell(r, 2), QStringLiteral("0.4082"));
        QCOMPARE(cell(8, 2), QStringLiteral("0.0000"));
        load("1", "1", "1");
        for (int r = 0; r < 6; ++r)
            QCOMPARE(cell(r, 2), QStringLiteral("0.2722"));

        load("1", "2", "3");
        auto* set = find<QComboBox>("すべり組");
        set->setCurrentIndex(1); // bcc {1 1 0}<1 1 1>
        emit set->activated(1);
        QCOMPARE(cell(0, 2), QStringLiteral("0.4666"));
        set->setCurrentIndex(2); // bcc {1 1 2}<1 1 1>
        emit set->activated(2);
        QCOMPARE(cell(0, 2), QStringLiteral("0.4714"));
        QCOMPARE(w_->state().slip.sets, std::vector<SlipSet>{SlipSet::Bcc112});
    }

    // The load of a pick: a free pick at the centre of the (0 0 1) view is the load [0 0 1].
    // The load at the centre follows the view.
    void loadFromAPickAndFromTheCentre() {
        click("計算");
        standard_cube();
        open_slip();
        click("すべり荷重ピック");
        QVERIFY(text("すべり結果").contains(QString::fromUtf8("ピックがありません")));
        find<QRadioButton>("自由回転Option")->click();
        QTest::mouseClick(find("PictureStereo"), Qt::LeftButton, {},
                          window_test::picture_pixel(w_->state(), 0, 0));
        QVERIFY(w_->state().pick.has_value());
        click("すべり荷重ピック");
        QCOMPARE(w_->state().slip.load, SlipLoad::Direction);
        QCOMPARE(cell(0, 2), QStringLiteral("0.4082"));
        QCOMPARE(find<QLineEdit>("すべり荷重w")->text(), QStringLiteral("1"));

        find<QRadioButton>("すべり荷重中心")->click();
        QCOMPARE(w_->state().slip.load, SlipLoad::Centre);
        for (const auto& [box, index] : {std::pair{"h", "1"}, {"k", "2"}, {"l", "3"}}) {
            auto* edit = find<QPlainTextEdit>(box);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromUtf8(index));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        click("計算");
        QCOMPARE(cell(0, 1), QStringLiteral("(-1 1 1)[1 0 1]"));
        QCOMPARE(cell(0, 2), QStringLiteral("0.4666"));
    }

    // A typed system whose direction is not in its plane, a load or a surface of indices all 0:
    // refused with the reason, and the settings and the picture stay.
    void refusalsChangeNothing() {
        click("計算");
        open_slip();
        const SlipState before = w_->state().slip;
        const auto drawn = w_->picture().ops().size();
        type_line("すべり入力", QStringLiteral("(1 1 1)[1 1 0]"), true);
        QVERIFY(
            text("すべり結果").contains(QString::fromUtf8("すべり方向がすべり面上にありません")));
        QVERIFY(text("notice").contains(QString::fromUtf8("すべり方向がすべり面上にありません")));
        QVERIFY(w_->state().slip.typed.empty());
        find<QLineEdit>("すべり入力")->clear();
        load("0", "0", "0");
        QVERIFY(text("すべり結果").contains(QString::fromUtf8("荷重方向")));
        QCOMPARE(w_->state().slip.load, before.load);
        find<QRadioButton>("すべり荷重中心")->click();
        type_line("すべり表面h", QStringLiteral("0"));
        type_line("すべり表面k", QStringLiteral("0"));
        type_line("すべり表面l", QStringLiteral("0"), true);
        QVERIFY(text("すべり結果").contains(QString::fromUtf8("表面")));
        QCOMPARE(w_->state().slip.surface, before.surface);
        QCOMPARE(w_->picture().ops().size(), drawn);
        // A typed system taken: 13 rows with fcc's twelve.
        find<QRadioButton>("すべり荷重中心")->click();
        find<QRadioButton>("すべり表面投影面")->click();
        type_line("すべり入力", QStringLiteral("(1 1 1)[1 -2 1]"), true);
        QCOMPARE(find<QTableWidget>("すべり表")->rowCount(), 13);
    }

    // Esc closes the panel from any of its controls; Tab stays within it; its button closes it.
    void keysOfThePanel() {
        click("計算");
        open_slip();
        auto* panel = find("すべり系設定");
        QTRY_VERIFY(panel->isAncestorOf(QApplication::focusWidget()));
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
        }
        QTest::keyClick(find<QLineEdit>("すべり荷重u"), Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(!w_->state().slip.shown);
        click("すべり系");
        QVERIFY(panel->isVisible());
        click("すべり系");
        QVERIFY(!panel->isVisible());
    }
};

QTEST_MAIN(SlipWindowTest)
#include "slip_window_test.moc"
