// The window as a user meets it, in the details a user trips over: what a word or a round
// number in a box gives, where the caret goes in a box that is one line high, where a frame's
// border and caption lie, the focus marks, Return on a button, the status line and Qt's own
// texts.
#include "app/widgets/caption_frame.h"
#include "app/widgets/first_line_box.h"
#include "app/widgets/notice.h"
#include "app/widgets/translations.h"
#include "app/window/form1stereo.h"
#include "window_test_helpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

#include <map>
#include <memory>
#include <set>

using namespace tamsel;

namespace {

QRect twips(int left, int top, int width, int height) {
    return {Form1Stereo::pixels(left), Form1Stereo::pixels(top), Form1Stereo::pixels(width),
            Form1Stereo::pixels(height)};
}

} // namespace

class WindowDetailsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }

    Notice* notice() { return find<Notice>("notice"); }

    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    /// Selects what is in the box, types and presses Enter, as a user replaces a value.
    void type(const char* box, const QString& keys) {
        auto* edit = find<QPlainTextEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QString text(const char* box) { return find<QPlainTextEdit>(box)->toPlainText(); }

    /// Every control of the window that the user can see now, the status line excepted.
    QList<QWidget*> visible_controls() {
        QList<QWidget*> shown;
        for (QWidget* c : w_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisible() && c != notice())
                shown << c;
        return shown;
    }

  private slots:
    void initTestCase() {
        window_test::quiet_platform_notes();
        install_qt_translations(*QCoreApplication::instance()); // as main() does
    }

    void init() {
        w_ = std::make_unique<Form1Stereo>();
        QVERIFY(window_test::start_past_splash(*w_));
    }
    void cleanup() { w_.reset(); }

    // --- Reading and writing numbers -----------------------------------------------------------

    // A word reads as 0, as it always did, and the status line says what was read.
    void aWordReadsZeroAndTheStatusLineSaysSo_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("information in h") << "h"
                                          << "information";
        QTest::newRow("nano in k") << "k"
                                   << "nano";
        QTest::newRow("Infinity in l") << "l"
                                       << "Infinity";
        QTest::newRow("-inf in h") << "h"
                                   << "-inf";
        QTest::newRow("NaN in k") << "k"
                                  << "NaN";
    }
    void aWordReadsZeroAndTheStatusLineSaysSo() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        const QByteArray name = box.toUtf8();
        type(name.constData(), QStringLiteral("3"));
        type(name.constData(), typed);
        QCOMPARE(text(name.constData()), QStringLiteral("0"));
        const ProjectionState& st = w_->state();
        QCOMPARE(box == "h" ? st.centre_h : box == "k" ? st.centre_k : st.centre_l, 0.0);
        QVERIFY(notice()->isVisible());
        QCOMPARE(notice()->text(), box + QString::fromUtf8(" に入力された「") + typed +
                                       QString::fromUtf8("」は数ではないので 0 と読みました。"));
        // A number alone says nothing.
        type(name.constData(), QStringLiteral("2"));
        QVERIFY(!notice()->isVisible());
    }

    void onlyANumberTooLargeIsRefused() {
        type("h", QStringLiteral("3"));
        type("h", QStringLiteral("1e400"));
        QCOMPARE(w_->state().centre_h, 3.0);
        QCOMPARE(text("h"), QStringLiteral("3"));
        QVERIFY(notice()->isVisible());
        QVERIFY(notice()->text().contains(QStringLiteral("1e400")));
    }

    // A megabyte pasted into a box: the box keeps its first 256 characters (the number at its
    // start reads as before), and a key pressed afterwards adds nothing beyond them.
    void aHugePasteKeepsTheBoxSmall_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("h") << "h";
        QTest::newRow("Map径") << "Map径";
    }
    void aHugePasteKeepsTheBoxSmall() {
        QFETCH(QString, box);
        const QByteArray name = box.toUtf8();
        auto* edit = find<QPlainTextEdit>(name.constData());
        QGuiApplication::clipboard()->setText(QStringLiteral("12") + QString(1 << 20, '5'));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText().size(), kMaxBoxCharacters);
        QVERIFY(edit->toPlainText().startsWith("12555"));
        QTest::keyClick(edit, Qt::Key_7);
        QCOMPARE(edit->toPlainText().size(), kMaxBoxCharacters);
        QVERIFY(!edit->toPlainText().contains('7'));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_7);
        QVERIFY(edit->toPlainText().contains('7'));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->toPlainText().size() <= 32, true); // the value read, written back
        // A box of a panel holds as many.
        auto* interval = find<QLineEdit>("太線間隔");
        interval->setText(QString(1 << 20, '1'));
        QCOMPARE(interval->text().size(), kMaxBoxCharacters);
        QGuiApplication::clipboard()->clear();
    }

    // The Wulff net panel: a typed value out of range is refused with a notice that names the
    // box, the box shows the setting in force again and the panel stays open; one in range is
    // taken over by OK.
    void theNetPanelRefusesWhatItCannotTake() {
        click("ウルフネット");
        click("ウルフネット設定");
        auto* panel = find("ウルフネット制御");
        QVERIFY(panel->isVisible());
        auto* interval = find<QLineEdit>("太線間隔");
        interval->setText(QStringLiteral("5000"));
        click("ウルフOK");
        QVERIFY(panel->isVisible());
        QVERIFY(notice()->isVisible());
        QVERIFY2(notice()->text().startsWith(QStringLiteral("太線間隔 は 1 から 1000")),
                 qPrintable(notice()->text()));
        QCOMPARE(interval->text(), QStringLiteral("10"));
        QCOMPARE(w_->state().thick_interval, 10.0);

        interval->setText(QStringLiteral("30"));
        find<QLineEdit>("細線色")->setText(QStringLiteral("赤"));
        click("ウルフOK");
        QVERIFY(!panel->isVisible());
        QCOMPARE(w_->state().thick_interval, 30.0);
        QCOMPARE(w_->state().thin_color, 4.0);
    }

    void roundNumbersShowAsOrdinaryDecimals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("100000") << "100000"
                                << "100000";
        QTest::newRow("1e5") << "1e5"
                             << "100000";
        QTest::newRow("0.0001") << "0.0001"
                                << "0.0001";
        QTest::newRow("-2.5e3") << "-2.5e3"
                                << "-2500";
        QTest::newRow("1e15 keeps its exponent") << "1e15"
                                                 << "1e+15";
        QTest::newRow("0.00001 keeps its exponent") << "0.00001"
                                                    << "1e-05";
    }
    void roundNumbersShowAsOrdinaryDecimals() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        type("h", typed);
        QCOMPARE(text("h"), shown);
    }

    // --- The caret stays on the line in sight ----------------------------------------------------

    void theCaretStaysOnTheVisibleLine_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("line");  ///< the line in sight after typing 5
        QTest::addColumn<QString>("after"); ///< the box after Enter
        QTest::newRow("click low and right in h") << "h"
                                                  << "click low right"
                                                  << "15"
                                                  << "15";
        QTest::newRow("click on the bottom edge of k") << "k"
                                                       << "click bottom"
                                                       << "05"
                                                       << "5";
        QTest::newRow("click low and left in l") << "l"
                                                 << "click low left"
                                                 << "50"
                                                 << "50";
        QTest::newRow("click low in Map径, cut to 20") << "Map径"
                                                       << "click low right"
                                                       << "205"
                                                       << "20";
        QTest::newRow("Down in h") << "h"
                                   << "Down"
                                   << "15"
                                   << "15";
        QTest::newRow("Page Down in h") << "h"
                                        << "PgDown"
                                        << "15"
                                        << "15";
        QTest::newRow("Ctrl+End in h") << "h"
                                       << "Ctrl+End"
                                       << "15"
                                       << "15";
        QTest::newRow("Shift+Down in h") << "h"
                                         << "Shift+Down"
                                         << "15"
                                         << "15";
    }
    void theCaretStaysOnTheVisibleLine() {
        QFETCH(QString, box);
        QFETCH(QString, how);
        QFETCH(QString, line);
        QFETCH(QString, after);
        const QByteArray name = box.toUtf8();
        auto* edit = find<QPlainTextEdit>(name.constData());
        QVERIFY(edit->toPlainText().endsWith(QLatin1Char('\n'))); // as the window starts
        const int w = edit->width(), h = edit->height();
        if (how == "click low right")
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(w - 4, h * 3 / 4));
        else if (how == "click bottom")
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(w - 4, h - 1));
        else if (how == "click low left")
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(1, h * 3 / 4));
        else {
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(w - 4, 3));
            const QKeySequence keys(how);
            QTest::keySequence(edit, keys);
        }
        QCOMPARE(edit->textCursor().blockNumber(), 0);
        QTest::keyClicks(edit, QStringLiteral("5"));
        QCOMPARE(edit->textCursor().blockNumber(), 0);
        QCOMPARE(edit->verticalScrollBar()->value(), 0); // the first line is the one in sight
        QCOMPARE(edit->toPlainText().section(QLatin1Char('\n'), 0, 0), line);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->toPlainText(), after);
    }

    // --- Frames ----------------------------------------------------------------------------------

    void framesCrossNoControl_data() {
        QTest::addColumn<QString>("frame");
        QTest::newRow("回転指定Frame") << QString::fromUtf8("回転指定Frame");
        QTest::newRow("ウルフネット制御") << QString::fromUtf8("ウルフネット制御");
        QTest::newRow("プリンター設定") << QString::fromUtf8("プリンター設定");
    }
    void framesCrossNoControl() {
        QFETCH(QString, frame);
        auto* f = w_->findChild<CaptionFrame*>(frame);
        QVERIFY(f);
        // What the frame itself draws, without its controls.
        QImage own(f->size(), QImage::Format_RGB32);
        own.fill(Qt::magenta);
        f->render(&own, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const QRgb ground = own.pixel(f->width() / 2, f->height() / 2);

        // The border runs along the top of the rectangle, on both sides of the caption, and
        // along the other edges.
        auto ink = [&](int x, int y) { return own.pixel(x, y) != ground; };
        const QRect caption = f->caption_rect();
        QVERIFY(ink(2, 0) && ink(f->width() - 4, 0));
        QVERIFY(ink(0, f->height() / 2) && ink(f->width() - 2, f->height() / 2));
        QVERIFY(ink(f->width() / 2, f->height() - 2));
        // The caption is set into the top line: the line stops for it, its letters are drawn
        // there, and it ends above every control.
        QVERIFY(!ink(caption.left() - 1, 0));
        int letters = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                letters += ink(x, y) ? 1 : 0;
        QVERIFY2(letters > 10, "the caption is drawn in its place");

        // Inside every control's rectangle the frame draws nothing: no line crosses it.
        const QList<QWidget*> controls = f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(!controls.isEmpty());
        for (QWidget* c : controls) {
            QVERIFY2(f->rect().contains(c->geometry()), qPrintable(c->objectName()));
            QVERIFY2(caption.bottom() < c->geometry().top(), qPrintable(c->objectName()));
            for (int y = c->y(); y <= c->geometry().bottom(); ++y)
                for (int x = c->x(); x <= c->geometry().right(); ++x)
                    if (ink(x, y))
                        QFAIL(qPrintable(QStringLiteral("a line crosses %1 at (%2, %3)")
                                             .arg(c->objectName())
                                             .arg(x)
                                             .arg(y)));
        }
    }

    // --- Panel boxes show the start of their text ------------------------------------------------

    void panelBoxesShowTheStartOfTheirText() {
        click("ウルフネット");
        click("ウルフネット設定");
        click("印刷設定");
        auto* colour = find<QLineEdit>("細線色");
        auto* bar = find<QScrollBar>("VScroll7");
        // Through every colour name: the box shows each from its first letter.
        for (int step = 0; step < 16; ++step) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            QCOMPARE(colour->cursorPosition(), 0);
        }
        find<QScrollBar>("Limit_r_HScroll1")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        for (QLineEdit* box : w_->findChildren<QLineEdit*>()) {
            const QByteArray name = box->objectName().toUtf8();
            QVERIFY2(box->cursorPosition() == 0, name.constData());
            // The first letter is in sight: the caret, before it, stands at the left edge.
            const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            QVERIFY2(caret.left() < box->width() / 2, name.constData());
        }
    }

    // --- Focus ---------------------------------------------------------------------------------

    // Tab from control to control: each shows that it has the focus.
    void everyFocusStopShowsAMark() {
        click("ウルフネット");
        click("ウルフネット設定");
        click("印刷設定");
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        std::map<QWidget*, QImage> unfocused;
        for (QWidget* c : w_->findChildren<QWidget*>())
            if ((c->focusPolicy() & Qt::TabFocus) && c->isVisible() && !c->objectName().isEmpty())
                unfocused[c] = c->grab().toImage();
        QVERIFY(unfocused.size() >= 30);

        std::set<QWidget*> seen;
        for (int i = 0; i < 300 && seen.size() < unfocused.size(); ++i) {
            QWidget* at = QApplication::focusWidget();
            QTest::keyClick(at ? at : w_.get(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now && seen.count(now)) {
                // Tab goes round an open panel and never leaves it: the walk goes on from the
                // next control of the window's tab order that it has not reached.
                QWidget* next = now->nextInFocusChain();
                for (int n = 0; n < 1000 && next != now; ++n, next = next->nextInFocusChain())
                    if (unfocused.count(next) && !seen.count(next))
                        break;
                if (next == now || !unfocused.count(next))
                    break;
                next->setFocus(Qt::TabFocusReason);
                now = next;
            }
            if (!now || !unfocused.count(now) || seen.count(now))
                continue;
            seen.insert(now);
            QVERIFY2(now->grab().toImage() != unfocused[now],
                     qPrintable(now->objectName() + " shows no focus mark"));
        }
        // Tab stops at the chosen option of a group; the arrow keys reach the other one, and it
        // shows the mark as well.
        for (const auto& [c, image] : unfocused) {
            if (seen.count(c))
                continue;
            auto* option = qobject_cast<QRadioButton*>(c);
            QVERIFY2(option && !option->isChecked(),
                     qPrintable(c->objectName() + " is never reached by Tab"));
            c->setFocus(Qt::TabFocusReason);
            QVERIFY2(c->grab().toImage() != image,
                     qPrintable(c->objectName() + " shows no focus mark"));
        }
    }

    void returnPressesAFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void returnPressesAFocusedButton() {
        QFETCH(int, key);
        auto* calc = find<QPushButton>("計算");
        calc->setFocus(Qt::TabFocusReason);
        QTest::keyClick(calc, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(w_->state().projection_stands, true);
        QVERIFY(!w_->picture().ops().empty());

        auto* net = find<QPushButton>("ウルフネット");
        net->setFocus(Qt::TabFocusReason);
        QTest::keyClick(net, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(net->text(), QString::fromUtf8("ウルフネット表示"));
        QCOMPARE(w_->state().wulff_shown, 1);
    }

    // --- The status line -------------------------------------------------------------------------

    void refusalsShowInTheStatusLine_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("a number too large for h") << "h";
        QTest::newRow("Map径 0") << "Map径";
        QTest::newRow("a number too large for Map径") << "Map径 1e400";
        QTest::newRow("計算 without a direction") << "計算";
    }
    void refusalsShowInTheStatusLine() {
        QFETCH(QString, what);
        // The Wulff net panel open too: the line covers none of its controls either.
        click("ウルフネット");
        click("ウルフネット設定");
        if (what == "h") {
            type("h", QStringLiteral("1e400"));
        } else if (what == "Map径") {
            type("Map径", QStringLiteral("0"));
        } else if (what == "Map径 1e400") {
            type("Map径", QStringLiteral("1e400"));
        } else {
            type("h", QStringLiteral("0"));
            click("計算");
        }
        Notice* line = notice();
        QVERIFY(line->isVisible());
        // Its place: the strip under the picture box, left of 下回転.
        QCOMPARE(line->geometry(), twips(120, 9750, 4740, 450));
        QVERIFY(line->geometry().top() > find("PictureStereo")->geometry().bottom());
        for (QWidget* c : visible_controls())
            QVERIFY2(!c->geometry().intersects(line->geometry()), qPrintable(c->objectName()));
        // The whole text is in sight, on at most two lines.
        QCOMPARE(line->shown_text(), line->text());
        QVERIFY(line->toolTip().isEmpty());

        // The control beside it takes a click as always.
        const QString before = find<QPlainTextEdit>("h")->toPlainText();
        click("下回転");
        QCOMPARE(find<QPlainTextEdit>("h")->toPlainText(), before); // nothing projected yet

        // The line goes after five seconds; a new notice replaces the old one and starts the
        // time again.
        auto* timer = line->findChild<QTimer*>();
        QVERIFY(timer && timer->isActive() && timer->isSingleShot());
        QCOMPARE(timer->interval(), 5000);
        const QString first = line->text();
        type("Map径", QStringLiteral("-1"));
        QVERIFY(line->text() != first || what == "Map径");
        QVERIFY(line->isVisible());
        QVERIFY(line->text().contains(QString::fromUtf8("Map径")));
        QVERIFY(timer->isActive());
        QVERIFY(timer->remainingTime() > 4000);
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QVERIFY(!line->isVisible());
        // A refusal's notice goes once a later entry is accepted.
        type("Map径", QStringLiteral("abc"));
        QVERIFY(line->isVisible());
        // Full width, as a Japanese input method types it (Qt Test types ASCII keys only).
        auto* map = find<QPlainTextEdit>("Map径");
        map->selectAll();
        map->insertPlainText(QString::fromUtf8("１５"));
        QTest::keyClick(map, Qt::Key_Return);
        QVERIFY(!line->isVisible());
        QCOMPARE(w_->state().map_diameter, 15.0);
    }

    void aTextTooLongForTheLineIsCutShort() {
        const QString word = QString::fromUtf8("長い説明").repeated(30);
        notice()->show_near(nullptr, word);
        QVERIFY(notice()->shown_text().size() < word.size());
        QVERIFY(notice()->shown_text().endsWith(QChar(0x2026)));
        QCOMPARE(notice()->toolTip(), word);
        QCOMPARE(notice()->text(), word);
        // Resting the pointer on the line shows the whole text, and keeps the line shown.
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        notice()->show_near(nullptr, word);
        QEnterEvent enter(QPointF(5, 5), notice()->mapToGlobal(QPointF(5, 5)),
                          notice()->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(notice(), &enter);
        QVERIFY(!notice()->findChild<QTimer*>()->isActive());
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), notice()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(notice(), &help);
        QTRY_COMPARE(QToolTip::text(), word);
        QToolTip::hideText();
        notice()->show_near(nullptr, QStringLiteral("short"));
        QCOMPARE(notice()->shown_text(), QStringLiteral("short"));
        QVERIFY(notice()->toolTip().isEmpty());
    }

    // --- Qt's own texts --------------------------------------------------------------------------

    void qtsOwnTextsAreJapanese() {
        QVERIFY2(install_qt_translations(*QCoreApplication::instance()),
                 "Qt's Japanese translations (qt6-translations-l10n) are installed");
        // The context menu of a box.
        auto* box = find<QLineEdit>("太線色");
        std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QVERIFY2(texts.join(' ').contains(QString::fromUtf8("コピー")),
                 qPrintable(texts.join(' ')));
        for (const QString& t : texts)
            QVERIFY2(!t.contains(QStringLiteral("Copy")) && !t.contains(QStringLiteral("Paste")),
                     qPrintable(t));
        // The context menu of a scroll bar and the buttons of dialogs.
        QVERIFY(QCoreApplication::translate("QScrollBar", "Scroll here") !=
                QStringLiteral("Scroll here"));
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QString::fromUtf8("キャンセル"));
    }
};

QTEST_MAIN(WindowDetailsTest)
#include "window_details_test.moc"
