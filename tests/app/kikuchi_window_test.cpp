// The Kikuchi panel (菊池線) in the real window: its button where no other control lies and its
// panel, a small window of its own; the bands drawn and taken away from the panel; a refused
// voltage that keeps what was typed and changes nothing; Esc, Tab and the button as in every
// panel.
#include "app/window/form1stereo.h"
#include "app/window/window_layout.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

using namespace tamsel;

class KikuchiWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    void type_line(const char* box, const QString& keys, bool enter = false) {
        auto* edit = find<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    bool drawn(const std::string& text) {
        const auto& ops = w_->picture().ops();
        return std::any_of(ops.begin(), ops.end(), [&](const DrawOp& o) {
            const auto* t = std::get_if<op::Text>(&o);
            return t && t->text == text;
        });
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

    // The button lies right of the picture, over no other control; the panel is a window of its
    // own whose controls lie inside it, none over another.
    void buttonAndPanel() {
        auto* panel = find("菊池線設定");
        QVERIFY(panel->isHidden());
        QVERIFY(panel->isWindow());
        auto* button = find<QPushButton>("菊池線");
        QVERIFY(button->isVisible());
        QCOMPARE(button->geometry(), QRect(9765 / 15, 7560 / 15, 375 / 15, 1095 / 15));
        for (const ControlRow& c : window_layout()) {
            if (c.in || std::string_view(c.name) == "菊池線" ||
                std::string_view(c.name) == "Image1")
                continue;
            QVERIFY2(!button->geometry().intersects(find(c.name)->geometry()), c.name);
        }
        click("菊池線");
        QVERIFY(panel->isVisible());
        const auto controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* a : controls) {
            QVERIFY2(panel->rect().contains(a->geometry()), qPrintable(a->objectName()));
            for (QWidget* b : controls)
                if (a != b && !qobject_cast<QLabel*>(a) && !qobject_cast<QLabel*>(b))
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " over " + b->objectName()));
        }
        // The settings in force, and the focus on the first box.
        QCOMPARE(find<QLineEdit>("菊池線電圧")->text(), QStringLiteral("200"));
        QCOMPARE(find<QLineEdit>("菊池線d")->text(), QStringLiteral("1"));
        QCOMPARE(find<QLineEdit>("菊池線F")->text(), QStringLiteral("0.1"));
        QVERIFY(!find<QCheckBox>("菊池線表示")->isChecked());
        QTRY_COMPARE(QApplication::focusWidget(), find("菊池線電圧"));
        // Tab goes round the panel's own controls and never leaves it.
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
        }
        // Esc closes it; the button opens and closes it.
        QTest::keyClick(find<QLineEdit>("菊池線d"), Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        click("菊池線");
        QVERIFY(panel->isVisible());
        click("菊池線");
        QVERIFY(!panel->isVisible());
    }

    // The bands of the start-up cube (a taken as 1 Å) drawn from the panel, labelled, kept when
    // the panel closes, and taken away again.
    void bandsDrawnAndTakenAway() {
        click("計算");
        const auto before = w_->picture().ops();
        click("菊池線");
        QTest::mouseClick(find<QCheckBox>("菊池線表示"), Qt::LeftButton);
        QVERIFY(w_->state().kikuchi.shown);
        QVERIFY(drawn("(0 1 0)"));
        QVERIFY(drawn("(0 0 1)"));
        // Lines alone, and 20 kV typed with Enter.
        QTest::mouseClick(find<QRadioButton>("菊池線線"), Qt::LeftButton);
        QVERIFY(!w_->state().kikuchi.shaded);
        type_line("菊池線電圧", QStringLiteral("20"), true);
        QCOMPARE(w_->state().kikuchi.kilovolts, 20.0);
        click("菊池線閉じる");
        QVERIFY(w_->state().kikuchi.shown);
        QVERIFY(drawn("(0 1 0)"));
        click("菊池線");
        QTest::mouseClick(find<QCheckBox>("菊池線表示"), Qt::LeftButton);
        QVERIFY(!w_->state().kikuchi.shown);
        QCOMPARE(w_->picture().ops(), before);
    }

    // A voltage out of range is refused with the reason; the box keeps what was typed, and the
    // bands and the picture stay as they were.
    void refusedVoltageChangesNothing() {
        click("計算");
        click("菊池線");
        QTest::mouseClick(find<QCheckBox>("菊池線表示"), Qt::LeftButton);
        const KikuchiState kept = w_->state().kikuchi;
        const auto picture = w_->picture().ops();
        for (const char* typed : {"5000", "0.5", "abc"}) {
            type_line("菊池線電圧", QString::fromUtf8(typed), true);
            QCOMPARE(w_->state().kikuchi, kept);
            QCOMPARE(w_->picture().ops(), picture);
            QCOMPARE(find<QLineEdit>("菊池線電圧")->text(), QString::fromUtf8(typed));
            QVERIFY(find<QLabel>("菊池線結果")->text().contains(QString::fromUtf8("加速電圧")));
            QVERIFY(find<QLabel>("notice")->text().contains(QString::fromUtf8("3000 kV")));
        }
        type_line("菊池線電圧", QStringLiteral("200"));
        type_line("菊池線F", QStringLiteral("2"), true);
        QVERIFY(find<QLabel>("菊池線結果")->text().contains(QString::fromUtf8("|F|")));
        QCOMPARE(w_->state().kikuchi, kept);
    }
};

QTEST_MAIN(KikuchiWindowTest)
#include "kikuchi_window_test.moc"
