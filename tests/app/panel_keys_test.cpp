// Every panel a button opens answers the keyboard alike: the focus goes to its first box when
// it opens; Esc closes it from any of its controls and from its button; a second press of the
// button closes it; Tab and Shift+Tab go round its own controls, its OK and 閉じる among them,
// and never reach a control outside it.
#include "app/window/form1stereo.h"
#include "window_test_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <set>

using namespace tamsel;

namespace {

struct Panel {
    const char* button;
    const char* panel;
    const char* first; ///< the box that takes the focus when the panel opens
    const char* ok;    ///< its OK (or empty)
    const char* close; ///< its 閉じる (or empty)
};

const Panel kPanels[] = {
    {"格子定数", "格子定数設定", "格子a", "格子OK", "格子閉じる"},
    {"ウルフネット設定", "ウルフネット制御", "太線間隔", "ウルフOK", ""},
    {"印刷設定", "プリンター設定", "Limit_rText1", "プリンターOK", ""},
    {"極", "極設定", "極指数1", "極追加", "極閉じる"},
    {"方位", "方位設定", "方位φ1", "方位OK", "方位閉じる"},
};

} // namespace

Q_DECLARE_METATYPE(Panel)

class PanelKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }

    QWidget* focus() const { return QApplication::focusWidget(); }

    void open(const Panel& p) {
        auto* button = find<QPushButton>(p.button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(find(p.panel)->isVisible());
    }

  private slots:
    void initTestCase() { window_test::quiet_platform_notes(); }

    void init() {
        w_ = std::make_unique<Form1Stereo>();
        QVERIFY(window_test::start_past_splash(*w_));
        // ウルフネット設定 shows while the net is on.
        QTest::mouseClick(find<QPushButton>("ウルフネット"), Qt::LeftButton);
        QVERIFY(find("ウルフネット設定")->isVisible());
    }
    void cleanup() { w_.reset(); }

    void everyPanel_data() {
        QTest::addColumn<Panel>("panel");
        for (const Panel& p : kPanels)
            QTest::newRow(p.button) << p;
    }

    void everyPanel() {
        QFETCH(Panel, panel);
        QWidget* frame = find(panel.panel);
        auto* button = find<QPushButton>(panel.button);

        // Opened by a click: the focus is in its first box; Esc there closes it.
        open(panel);
        QCOMPARE(focus(), find(panel.first));
        QTest::keyClick(focus(), Qt::Key_Escape);
        QVERIFY(!frame->isVisible());

        // Esc from each of its controls, and from its button.
        open(panel);
        std::set<QWidget*> reached;
        QWidget* start = focus();
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(focus(), Qt::Key_Tab);
            QVERIFY2(frame->isAncestorOf(focus()),
                     qPrintable(QStringLiteral("Tab left the panel for %1")
                                    .arg(focus() ? focus()->objectName() : QString())));
            reached.insert(focus());
            if (focus() == start)
                break;
        }
        QCOMPARE(focus(), start); // round the panel and back
        for (const char* name : {panel.ok, panel.close})
            if (*name)
                QVERIFY2(reached.count(find(name)), name);
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(focus(), Qt::Key_Backtab);
            QVERIFY(frame->isAncestorOf(focus()));
        }
        for (QWidget* control : reached) {
            if (!frame->isVisible())
                open(panel);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Escape);
            QVERIFY2(!frame->isVisible(), qPrintable(control->objectName()));
        }
        open(panel);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Escape);
        QVERIFY(!frame->isVisible());

        // A second press of its button closes it, by the mouse and by Space.
        open(panel);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!frame->isVisible());
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(frame->isVisible());
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(!frame->isVisible());
    }
};

QTEST_MAIN(PanelKeysTest)
#include "panel_keys_test.moc"
