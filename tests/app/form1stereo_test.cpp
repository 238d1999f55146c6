// The main window as the user meets it: the layout of every control, the splash and the
// reveal, and the handlers driven through the real widgets with real clicks and keys.
#include "app/paint/artwork.h"
#include "app/widgets/scroll_bar.h"
#include "app/window/crystal_file_reading.h"
#include "app/window/form1stereo.h"
#include "app/window/window_layout.h"
#include "crystal/crystal_file.h"
#include "scroll_bar_parts.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <thread>
#include <variant>

using namespace tamsel;

namespace {

// The places of the first window's own controls (twips within their container): the
// layout table must hold them. Controls the window has beyond these are checked by the
// invariants below.
struct Place {
    const char* name;
    int left, top, width, height;
};
const Place kFirstWindowPlaces[] = {
    {"計算", 7560, 240, 615, 375},
    {"印刷", 8280, 240, 615, 375},
    {"PictureStereo", 480, 1440, 9255, 8295},
    {"h", 1320, 240, 615, 375},
    {"k", 2880, 240, 615, 375},
    {"l", 4440, 240, 615, 375},
    {"投影方位h", 1080, 240, 255, 375},
    {"投影方位k", 2640, 240, 255, 375},
    {"投影方位l", 4200, 240, 255, 375},
    {"投影方位", 120, 240, 975, 375},
    {"Label1", 5880, 240, 975, 375},
    {"Map径", 6840, 240, 495, 270},
    {"Command1", 9000, 240, 735, 375},
    {"VScroll1", 2040, 240, 375, 375},
    {"VScroll2", 3600, 240, 375, 375},
    {"VScroll3", 5160, 240, 375, 375},
    {"Command2", 4800, 720, 615, 300},
    {"左回転", 120, 5400, 375, 255},
    {"右回転", 9720, 5400, 375, 255},
    {"上回転", 4920, 1080, 375, 375},
    {"下回転", 4920, 9720, 375, 375},
    {"回転指定Frame", 5520, 720, 2295, 615},
    {"方位指定", 120, 240, 855, 255},
    {"自由回転", 1080, 240, 735, 255},
    {"方位指定Option", 840, 240, 255, 180},
    {"自由回転Option", 1920, 240, 255, 180},
    {"ウルフネット", 240, 720, 1095, 495},
    {"ウルフネット印刷", 1320, 720, 1095, 495},
    {"ウルフネット制御", 0, 2160, 10215, 1215},
    {"Label2", 120, 240, 375, 255},
    {"Label3", 5040, 240, 375, 255},
    {"Label4", 2760, 240, 375, 255},
    {"Label5", 7800, 240, 375, 255},
    {"Label6", 6720, 240, 375, 255},
    {"Label7", 1800, 240, 375, 255},
    {"太線間隔", 2160, 240, 375, 270},
    {"VScroll4", 2520, 240, 255, 375},
    {"細線間隔", 7080, 240, 375, 270},
    {"VScroll5", 7440, 240, 255, 375},
    {"VScroll6", 1440, 240, 255, 375},
    {"太線色", 600, 240, 855, 270},
    {"VScroll7", 6480, 240, 255, 375},
    {"細線色", 5520, 240, 975, 270},
    {"VScroll8", 3480, 240, 255, 375},
    {"太線太さ", 3120, 240, 375, 270},
    {"VScroll9", 8640, 240, 255, 375},
    {"細線太さ", 8160, 240, 495, 375},
    {"VScroll10", 4680, 240, 255, 375},
    {"太線タイプ", 3720, 240, 975, 270},
    {"VScroll11", 9840, 240, 255, 375},
    {"細線タイプ", 8880, 240, 975, 270},
    {"ウルフOK", 4800, 720, 855, 375},
    {"ウルフネット設定", 2400, 720, 1095, 495},
    {"印刷設定", 8280, 720, 1095, 375},
    {"プリンター設定", 0, 1560, 3855, 2775},
    {"Label8", 240, 240, 1335, 255},
    {"Limit_r_HScroll1", 240, 480, 2535, 255},
    {"Limit_rText1", 1680, 240, 1095, 270},
    {"Label9", 360, 960, 1935, 255},
    {"pr_cnt_xHScroll1", 240, 1320, 2775, 255},
    {"Label10", 960, 1680, 255, 255},
    {"pr_cnt_xText1", 1560, 1680, 1215, 270},
    {"pr_cnt_yVScroll12", 3240, 480, 375, 1575},
    {"Label11", 2520, 2280, 255, 255},
    {"pr_cnt_yText1", 2760, 2280, 975, 270},
    {"プリンターOK", 1440, 2280, 855, 375},
    {"Image1", 0, 0, 8595, 4500},
};

// The class a control of each kind is built as.
const char* class_of(ControlKind kind) {
    // Maps each kind to the Qt class name that controls() checks with QObject::inherits, so a
    // subclass passes too. The three bar kinds share QScrollBar, and Label and Image share QLabel,
    // so a row's kind alone does not tell those apart.
    switch (kind) {
    case ControlKind::Button:
        return "QPushButton";
    case ControlKind::Label:
    case ControlKind::Image:
        return "QLabel";
    case ControlKind::Box:
        return "QLineEdit";
    case ControlKind::MultiLineBox:
        return "QPlainTextEdit";
    case ControlKind::SpinBar:
    case ControlKind::VerticalBar:
    case ControlKind::HorizontalBar:
        return "QScrollBar";
    case ControlKind::Frame:
        return "QGroupBox";
    case ControlKind::Option:
        return "QRadioButton";
    case ControlKind::Picture:
        return "tamsel::PictureBox";
    case ControlKind::List:
        return "QComboBox";
    case ControlKind::Notice:
        return "tamsel::Notice";
    case ControlKind::SpinBox:
        return "QSpinBox";
    case ControlKind::CheckBox:
        return "QCheckBox";
    }
    // Reached only for a kind value outside the listed cases. Every widget inherits QWidget, so
    // the class check in controls() would pass for any widget such a row names.
    return "QWidget";
}

// A row's place in the window, in twips.
QRect twips_rect(const ControlRow& row) {
    // Built straight from the table's twips, with no scaling. The containment and overlap checks
    // compare in twips, while controls() divides by 15 to get pixels.
    return {row.left, row.top, row.width, row.height};
}

// Controls a user types into, clicks or drags; a label may run under its neighbours.
bool takes_input(const ControlRow& row) {
    // Labels, images, notices and frames are left out of the overlap check, so a frame may enclose
    // its children and a caption may lie under a box beside it.
    return row.kind != ControlKind::Label && row.kind != ControlKind::Image &&
           row.kind != ControlKind::Notice && row.kind != ControlKind::Frame;
}

// Two controls seen together: both in the same container, both seen once the splash is over
// and that container is open.
bool seen_together(const ControlRow& a, const ControlRow& b) {
    // Hidden and Splash rows count as never open, so once the layout is revealed they are never
    // paired with anything in the overlap check.
    const auto open = [](const ControlRow& r) {
        return r.shown == Shown::AfterSplash || r.shown == Shown::Always ||
               r.shown == Shown::WithFrame;
    };
    // A null container reads as the empty string, so two top-level rows compare as sharing one.
    // Rows in different containers are never paired, whatever their twips, because their
    // coordinates start from different origins.
    return std::string_view(a.in ? a.in : "") == std::string_view(b.in ? b.in : "") && open(a) &&
           open(b);
}

// Scroll bars: (top or left end, bottom or right end, start position).
struct BarRange {
    const char* name;
    int top_end, bottom_end, start;
};
const BarRange kBars[] = {
    {"VScroll1", 1000, -1000, 0},         {"VScroll2", 1000, -1000, 0},
    {"VScroll3", 1000, -1000, 0},         {"VScroll4", 1000, -1000, 0},
    {"VScroll5", 1000, -1000, 0},         {"VScroll6", 1000, -1000, 0},
    {"VScroll7", 1000, -1000, 0},         {"VScroll8", 1000, -1000, 0},
    {"VScroll9", 1000, -1000, 0},         {"VScroll10", 1000, -1000, 0},
    {"VScroll11", 1000, -1000, 0},        {"Limit_r_HScroll1", 0, 32767, 15000},
    {"pr_cnt_xHScroll1", 0, 10000, 5700}, {"pr_cnt_yVScroll12", 0, 30000, 7000},
};

// Gives the centre of the named sub-control, so a click there lands on the arrow wherever the
// style draws it. SubLine is the top or left arrow and AddLine the bottom or right one.
QPoint arrow_point(const QScrollBar& bar, QStyle::SubControl part) {
    return scroll_bar_part(bar, part).center();
}

} // namespace

// Each slot gets a fresh window from init() and loses it in cleanup(), so no state carries from
// one test to the next. The window is shown, so visibility, focus and geometry checks see real
// widgets.
class Form1StereoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    // Defaults to QWidget. The type argument lets callers reach calls such as isChecked or
    // setValue without a cast at each site.
    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }

    // Reads whatever caption_of returns for the control, so the same call serves buttons, labels
    // and text boxes alike.
    QString text(const char* box) { return window_test::caption_of(find(box)); }

    // Calls the splash timer's handler directly instead of waiting a second. splashThenReveal is
    // the one test that lets the real timer fire.
    void reveal() { w_->on_splash_timer(); }

    // Sends a left press and release at the button's centre, times over. Each click goes through
    // the widget's own event handling, as a user's click does.
    void click(const char* button, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    }

    // upper true hits the SubLine arrow and false the AddLine arrow, and each click steps the bar
    // once. In printerPanel, false on pr_cnt_xHScroll1 takes 5700 to 5701.
    void click_arrow(const char* bar, bool upper, int times = 1) {
        auto* b = find<QScrollBar>(bar);
        const QPoint at =
            arrow_point(*b, upper ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine);
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
    }

    /// Types into a box the way a user does: select what is there, type, and maybe press Enter.
    void type(const char* box, const QString& keys, bool enter) {
        // Focus first, so the key clicks reach this box and not whatever had focus before.
        auto* edit = find<QPlainTextEdit>(box);
        edit->setFocus();
        // Selecting all makes the keys replace the text. Otherwise they would go before it, since
        // the caret starts at position 0 (see startUpTexts).
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        // Return is a separate key click, so a test can look at what a box holds both before and
        // after it is committed.
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }

    // Each box is committed with Return in turn, so the state holds all three indices before the
    // caller clicks 計算.
    void set_indices(const char* h, const char* k, const char* l) {
        type("h", QString::fromUtf8(h), true);
        type("k", QString::fromUtf8(k), true);
        type("l", QString::fromUtf8(l), true);
    }

    // The window's message label. Tests check whether it is visible, and what it says, after an
    // input is refused.
    QLabel* notice() { return find<QLabel>("notice"); }

    /// Index boxes as the user reads them.
    QString indices() { return text("h") + ' ' + text("k") + ' ' + text("l"); }

  private slots:
    // Runs once before every slot, quieting platform notes for the whole run.
    void initTestCase() { window_test::quiet_platform_notes(); }

    // A new window for each test: the splash timer starts again and the state holds its start-up
    // values, which startUpState reads before any reveal.
    void init() {
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
    }
    // Destroys the window after each test, so its timers and panels do not outlive it.
    void cleanup() { w_.reset(); }

    // --- Layout ------------------------------------------------------------------------------

    void controls_data() {
        // One data row per layout table row, tagged with the control's name, so a failure reports
        // which control broke.
        QTest::addColumn<int>("row");
        const auto rows = window_layout();
        for (int i = 0; i < int(rows.size()); ++i)
            QTest::newRow(rows[i].name) << i;
    }
    // Every control of the layout table is built as the table says, and seen when it says.
    void controls() {
        QFETCH(int, row);
        const ControlRow& c = window_layout()[row];
        QWidget* widget = find(c.name);
        // On failure the message gives the class the widget was actually built as.
        QVERIFY2(widget->inherits(class_of(c.kind)), widget->metaObject()->className());
        // A row with no container belongs straight to the window.
        QWidget* container = c.in ? find(c.in) : w_.get();
        QCOMPARE(widget->parentWidget(), container);
        // Twips are divided by 15 with integer division. 計算 at (7560, 240, 615, 375) twips must
        // therefore sit at (504, 16, 41, 25) pixels.
        QCOMPARE(widget->geometry(), QRect(c.left / 15, c.top / 15, c.width / 15, c.height / 15));
        // A row with an empty caption skips the caption check.
        if (*c.caption)
            QCOMPARE(window_test::caption_of(widget), QString::fromUtf8(c.caption));
        // Checks both the family asked for and the family QFontInfo actually matched. The machine
        // running the test therefore needs IPAPMincho installed.
        if (c.mincho) {
            QCOMPARE(widget->font().family(), QString::fromUtf8("ＭＳ Ｐ明朝"));
            QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("IPAPMincho"));
            QCOMPARE(widget->font().pointSizeF(), 9.0);
        } else if (std::string_view(c.name) != "notice" && std::string_view(c.name) != "readout") {
            QCOMPARE(widget->font().family(), w_->font().family());
            QCOMPARE(widget->font().pointSizeF(), 9.0);
        }

        // During the splash only Image1 and the controls never hidden are seen.
        QCOMPARE(widget->isVisibleTo(w_.get()),
                 c.shown == Shown::Splash || c.shown == Shown::Always);

        // After the reveal each Shown value has its own rule. WithFrame rows are not hidden
        // themselves, but are seen only when their container is.
        reveal();
        switch (c.shown) {
        case Shown::AfterSplash:
            QVERIFY(widget->isVisibleTo(w_.get()));
            break;
        // Hidden and Splash rows are both hidden after the reveal, as Image1 is in
        // splashThenReveal.
        case Shown::Hidden:
        case Shown::Splash:
            QVERIFY(widget->isHidden());
            break;
        case Shown::WithFrame:
            QVERIFY(!widget->isHidden());
            QCOMPARE(widget->isVisibleTo(w_.get()), container->isVisibleTo(w_.get()));
            break;
        case Shown::Always:
            QVERIFY(!widget->isHidden());
            break;
        }
    }

    // The layout table holds every control of the first window at its own place, under one name
    // each.
    void everyControlStandsAtItsPlace() {
        // Names must be unique, because find and layout_row look controls up by name.
        // insert().second is false on a duplicate, and the message gives that name.
        std::set<std::string_view> names;
        for (const ControlRow& row : window_layout())
            QVERIFY2(names.insert(row.name).second, row.name);
        for (const Place& p : kFirstWindowPlaces) {
            // Each fixed place must have a row. A missing row fails with its name before
            // twips_rect would dereference null.
            const ControlRow* row = layout_row(p.name);
            QVERIFY2(row, p.name);
            QCOMPARE(twips_rect(*row), QRect(p.left, p.top, p.width, p.height));
        }
    }

    // What the window shows together stays inside its container, and no two controls that take
    // input lie over each other by more than the two-pixel seams of the layout.
    void controlsDoNotOverlap() {
        // Revealed first, so the window's size is its full layout size rather than the splash
        // size.
        reveal();
        // The window's pixel size times 15 gives its extent in twips, to match the table's units.
        const QRect window(QPoint(0, 0), w_->size() * 15);
        const auto rows = window_layout();
        for (const ControlRow& a : rows) {
            // A contained row is checked against its container's size starting at (0, 0), since
            // the row's own twips are relative to the container's top-left corner.
            const QRect in =
                a.in ? QRect(QPoint(0, 0), twips_rect(*layout_row(a.in)).size()) : window;
            QVERIFY2(in.contains(twips_rect(a)), a.name);
            // Controls that take no input must still fit inside their container, but are not
            // compared against the others.
            if (!takes_input(a))
                continue;
            for (const ControlRow& b : rows) {
                // Each pair is met twice, once from each side. Rows hidden after the splash, or in
                // another container, are skipped.
                if (&a == &b || !takes_input(b) || !seen_together(a, b))
                    continue;
                const QRect both = twips_rect(a).intersected(twips_rect(b));
                // 30 twips is two pixels. An overlap at most that thin in either direction counts
                // as a seam: two boxes overlapping 15 twips pass, but a 45 by 45 twip overlap
                // fails.
                QVERIFY2(
                    both.isEmpty() || std::min(both.width(), both.height()) <= 30,
                    qPrintable(QStringLiteral("%1 over %2")
                                   .arg(QString::fromUtf8(a.name), QString::fromUtf8(b.name))));
            }
        }
    }

    // Tab goes through the controls in the order of the table's tab places, each place once.
    void tabOrder() {
        std::vector<const ControlRow*> by_tab;
        std::set<QWidget*> listed;
        std::set<int> places;
        // A negative tab place means the control is outside the tab chain. Every non-negative
        // place must be unique, which insert().second checks.
        for (const ControlRow& c : window_layout())
            if (c.tab >= 0) {
                QVERIFY2(places.insert(c.tab).second, c.name);
                by_tab.push_back(&c);
                // Records the widget, so the chain walk below can ignore widgets that have no tab
                // place.
                listed.insert(find(c.name));
            }
        // Sorting by place gives the expected focus order, written out as object names.
        std::sort(by_tab.begin(), by_tab.end(),
                  [](const ControlRow* a, const ControlRow* b) { return a->tab < b->tab; });
        QStringList expected;
        for (const ControlRow* c : by_tab)
            expected << QString::fromUtf8(c->name);
        // The first window's own controls take the places 0 … 65 in their own order.
        QCOMPARE(expected.mid(0, 4), QStringList({"計算", "印刷", "PictureStereo", "h"}));
        // Pins two further places of the first window's controls besides its first four.
        QCOMPARE(layout_row("プリンターOK")->tab, 55);
        QCOMPARE(layout_row("pr_cnt_yText1")->tab, 65);

        // Walks nextInFocusChain from the lowest place, keeping only listed widgets. The 400-step
        // bound ends the walk if the chain cycles before all of them are met, and the comparison
        // then fails.
        QStringList chain;
        QWidget* at = find(by_tab.front()->name);
        for (std::size_t i = 0; i < 400 && chain.size() < expected.size(); ++i) {
            if (listed.count(at))
                chain << at->objectName();
            at = at->nextInFocusChain();
        }
        QCOMPARE(chain, expected);
    }

    // The boxes show the state's start-up values as text.
    void startUpTexts() {
        // The boxes are read after the reveal, with the state at its start-up values.
        reveal();
        const std::pair<const char*, const char*> texts[] = {
            {"h", "1\n"},
            {"k", "0\n"},
            {"l", "0\n"},
            {"Map径", "20\n"},
            {"太線間隔", "10"},
            {"細線間隔", "2"},
            {"太線太さ", "3"},
            {"細線太さ", "1"},
            {"太線色", "黒"},
            {"細線色", "黒"},
            {"太線タイプ", "実線"},
            {"細線タイプ", "実線"},
            {"Limit_rText1", "15000"},
            {"pr_cnt_xText1", "5700"},
            {"pr_cnt_yText1", "7000"},
        };
        // The index boxes and Map径 hold a trailing line break, while the panel boxes do not.
        // caption_of's text is compared exactly as it is.
        for (const auto& [box, shown] : texts)
            QCOMPARE(text(box), QString::fromUtf8(shown));
        // The caret of a multi-line box stands at its start: what is typed goes before the text.
        QCOMPARE(find<QPlainTextEdit>("h")->textCursor().position(), 0);
    }

    // --- Start-up ----------------------------------------------------------------------------

    void splashThenReveal() {
        // The only test that lets Timer1 fire on its own instead of calling reveal().
        auto* timer = w_->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        QCOMPARE(w_->windowTitle(), QStringLiteral("Tamsel Standard Stereographic Projection"));

        // The splash: a small window that cannot be resized, the picture cut off by it.
        QCOMPARE(w_->frameGeometry().size(), QSize(553, 289));
        // Equal minimum and maximum sizes are what keep the splash from being resized.
        QCOMPARE(w_->minimumSize(), w_->maximumSize());
        auto* image = find<QLabel>("Image1");
        QVERIFY(image->isVisible());
        // The 573 by 300 pixmap is larger than the splash's 553 by 289 frame, so part of the
        // picture lies outside the window.
        QCOMPARE(image->pixmap().size(), QSize(573, 300));
        QVERIFY(!find("PictureStereo")->isVisible());
        QVERIFY(!find("計算")->isVisible());
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 1000);
        // The splash draws no projection.
        QCOMPARE(w_->state().projection_stands, false);

        // One second later the timer reveals the layout, once.
        QSignalSpy fired(timer, &QTimer::timeout);
        // Waits up to five seconds for the one-second single shot. The spy must then count exactly
        // one timeout.
        QVERIFY(fired.wait(5000));
        QCOMPARE(fired.size(), 1);
        QVERIFY(!timer->isActive());
        // The test expects the interval to read 0 once the timer has fired.
        QCOMPARE(timer->interval(), 0);
        // The revealed window takes its full size and stands at the screen's top-left corner.
        QCOMPARE(w_->frameGeometry().size(), QSize(685, 708));
        QCOMPARE(w_->frameGeometry().topLeft(), QPoint(0, 0));
        QVERIFY(w_->minimumSize() != w_->maximumSize());
        // Image1 goes and the layout's controls appear. The Wulff net switch starts on its 非表示
        // caption.
        QVERIFY(!image->isVisible());
        QVERIFY(find("PictureStereo")->isVisible());
        QVERIFY(find("印刷設定")->isVisible());
        QCOMPARE(text("ウルフネット"), QString::fromUtf8("ウルフネット非表示"));
        // The reveal draws nothing. The picture's list of drawing ops stays empty until 計算 or the
        // Wulff net switch.
        QVERIFY(w_->picture().ops().empty());
        QCOMPARE(w_->state().projection_stands, false);

        // Resizing moves and scales nothing.
        const QRect calc = find("計算")->geometry();
        const QRect picture = find("PictureStereo")->geometry();
        // The size limits are no longer equal after the reveal, so a resize takes effect, but the
        // controls keep their pixel geometry.
        w_->resize(900, 900);
        QCOMPARE(find("計算")->geometry(), calc);
        QCOMPARE(find("PictureStereo")->geometry(), picture);
        // The timer does not fire a second time in the meantime.
        QVERIFY(fired.size() == 1);
    }

    // Runs without a reveal: the state already holds the values that startUpTexts sees written
    // into the boxes.
    void startUpState() {
        const ProjectionState& st = w_->state();
        QCOMPARE(st.centre_h, 1.0);
        QCOMPARE(st.centre_k, 0.0);
        QCOMPARE(st.centre_l, 0.0);
        QCOMPARE(st.map_diameter, 20.0);
        QCOMPARE(st.thick_interval, 10.0);
        QCOMPARE(st.thin_interval, 2.0);
        QCOMPARE(st.thick_width, 3.0);
        QCOMPARE(st.thin_width, 1.0);
        QCOMPARE(st.limit_r, 15000.0);
        QCOMPARE(st.page_centre_x, 5700.0);
        QCOMPARE(st.page_centre_y, 7000.0);
        // The state's picture pointer is the window's own picture surface. Drawing through the
        // state is what the picture's ops and revision reflect.
        QCOMPARE(st.picture, static_cast<const Surface*>(&w_->picture()));
        QVERIFY(find<QRadioButton>("方位指定Option")->isChecked());
        QVERIFY(!find<QRadioButton>("自由回転Option")->isChecked());
    }

    // Checks the images drawn in code by size and colour. A pixel near the splash's lower-left
    // corner must be green-led, with green more than 40 above red and more than 20 above blue.
    void artwork() {
        const QImage splash = splash_image();
        QCOMPARE(splash.size(), QSize(573, 300));
        QVERIFY(splash.depth() >= 24);
        const QColor ground = splash.pixelColor(5, 290);
        QVERIFY(ground.green() > ground.red() + 40 && ground.green() > ground.blue() + 20);
        const QImage icon = icon_image();
        QCOMPARE(icon.size(), QSize(32, 32));
        // The icon may use at most 16 colours by colorCount.
        QVERIFY(icon.colorCount() <= 16);
        // The window icon must offer the 32 by 32 size.
        QVERIFY(w_->windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    // --- Projection inputs -------------------------------------------------------------------

    void enterTakesTheIndexOverWithoutDrawing() {
        // Revealed and computed first, so the picture has ops and a revision to compare against.
        reveal();
        click("計算");
        // The revision is taken after 計算. Later checks can then show that Enter in a box changes
        // the state but draws nothing.
        const unsigned long drawn = w_->picture().revision();
        QVERIFY(!w_->picture().ops().empty());

        // Enter commits the box: centre_h becomes 2, and the box shows 2 without the line break
        // the start-up text had.
        type("h", QStringLiteral("2"), true);
        QCOMPARE(w_->state().centre_h, 2.0);
        QCOMPARE(text("h"), QStringLiteral("2")); // no line break added
        // Text that is no number leaves centre_k at 0, and the box then shows 0 rather than abc.
        type("k", QStringLiteral("abc"), true);
        QCOMPARE(w_->state().centre_k, 0.0);
        QCOMPARE(text("k"), QStringLiteral("0"));
        QCOMPARE(w_->picture().revision(), drawn);

        // Other keys simply go into the box.
        type("l", QStringLiteral("0.5"), false);
        QCOMPARE(text("l"), QStringLiteral("0.5"));
        QCOMPARE(w_->state().centre_l, 0.0);
    }

    // 5 is typed without Enter, so it is not taken over. 計算 uses the state's 1 0 0 and writes
    // those values back into the boxes, replacing the 5.
    void calculateShowsTheIndicesInForce() {
        reveal();
        type("h", QStringLiteral("5"), false);
        click("計算");
        QCOMPARE(indices(), QStringLiteral("1 0 0"));
        QCOMPARE(w_->state().centre_h, 1.0);
        QCOMPARE(w_->state().projection_stands, true);
        QVERIFY(!w_->picture().ops().empty());
    }

    void spinningDownToNoDirectionDrawsNothing() {
        reveal();
        click("計算");
        const unsigned long drawn = w_->picture().revision();
        const std::size_t ops = w_->picture().ops().size();

        // The direction 0 0 0 draws nothing, so the revision and the op count stay as they were
        // after 計算.
        click_arrow("VScroll1", false); // 1 0 0 → 0 0 0
        QCOMPARE(w_->state().centre_h, 0.0);
        QCOMPARE(indices(), QStringLiteral("0 0 0"));
        QCOMPARE(w_->picture().revision(), drawn);
        QCOMPARE(w_->picture().ops().size(), ops);

        // Once the indices name a direction again, the projection is redrawn at once, without 計算.
        click_arrow("VScroll3", true); // 0 0 0 → 0 0 1, drawn at once
        QCOMPARE(indices(), QStringLiteral("0 0 1"));
        QVERIFY(w_->picture().revision() != drawn);

        // Two upper-arrow clicks on VScroll2 raise k by two, from 0 to 2.
        click_arrow("VScroll2", true);
        click_arrow("VScroll2", true);
        QCOMPARE(indices(), QStringLiteral("0 2 1"));
    }

    // With all three indices at zero, 計算 leaves projection_stands false, draws nothing and shows a
    // notice naming 投影方位. The boxes keep 0 0 0.
    void calculateWithoutADirectionSaysWhy() {
        reveal();
        set_indices("0", "0", "0");
        click("計算");
        QCOMPARE(w_->state().projection_stands, false);
        QVERIFY(w_->picture().ops().empty());
        QVERIFY(notice()->isVisible());
        QVERIFY(notice()->text().contains(QString::fromUtf8("投影方位")));
        QCOMPARE(indices(), QStringLiteral("0 0 0"));
    }

    // Every row starts from 12.5 taken over with Enter. A refused entry keeps 12.5 in both state
    // and box, while 25 is accepted but cut to 20. 1e400 does not fit a double and is refused.
    void mapDiameter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("mapD");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("25 is cut to 20") << "25" << 20.0 << "20" << false;
        QTest::newRow("12.5 stays") << "12.5" << 12.5 << "12.5" << false;
        QTest::newRow("0 is refused") << "0" << 12.5 << "12.5" << true;
        QTest::newRow("-3 is refused") << "-3" << 12.5 << "12.5" << true;
        QTest::newRow("nan reads 0: refused as not positive") << "nan" << 12.5 << "12.5" << true;
        QTest::newRow("1e400 is refused") << "1e400" << 12.5 << "12.5" << true;
    }
    void mapDiameter() {
        QFETCH(QString, typed);
        QFETCH(double, mapD);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        reveal();
        // Setting 12.5 first gives every row the same start, and shows that no notice is up before
        // the typed value.
        type("Map径", QStringLiteral("12.5"), true);
        QVERIFY(!notice()->isVisible());
        type("Map径", typed, true);
        QCOMPARE(w_->state().map_diameter, mapD);
        QCOMPARE(text("Map径"), shown);
        // The notice is up exactly when the data row says the value is refused.
        QCOMPARE(notice()->isVisible(), refused);
        if (refused) {
            QVERIFY(notice()->text().contains(QString::fromUtf8("Map径")));
            // The message does not hold the user up: typing goes on in the box.
            type("Map径", QStringLiteral("15"), true);
            QCOMPARE(w_->state().map_diameter, 15.0);
        }
    }

    // 1e400 overflows a double. The earlier 3 stays in both state and box, and the notice quotes
    // the text as typed.
    void anIndexTooLargeForADoubleIsRefused() {
        reveal();
        type("h", QStringLiteral("3"), true);
        type("h", QStringLiteral("1e400"), true);
        QCOMPARE(w_->state().centre_h, 3.0);
        QCOMPARE(text("h"), QStringLiteral("3"));
        QVERIFY(notice()->isVisible());
        QVERIFY(notice()->text().contains(QStringLiteral("1e400")));
    }

    // --- Rotation ----------------------------------------------------------------------------

    void nothingMovesBeforeTheFirstProjection() {
        // Before any 計算, none of the turning controls, nor a click on the picture, may change the
        // state or draw.
        reveal();
        const QString shown = indices();
        click("左回転");
        click("上回転");
        // (300, 270) px is (4500, 4050) twips, the projection centre that hexagonalCellEndToEnd
        // measures from.
        QTest::mouseClick(find("PictureStereo"), Qt::LeftButton, Qt::NoModifier, QPoint(300, 270));
        click("Command2");
        const ProjectionState& st = w_->state();
        QCOMPARE(indices(), shown);
        QCOMPARE(st.centre_h, 1.0);
        // The turn stays at its identity values, cos 1 and sin 0, and no pick is waiting.
        QCOMPARE(st.turn_cos, 1.0);
        QCOMPARE(st.turn_sin, 0.0);
        QCOMPARE(st.pick_waits_for_top, false);
        QVERIFY(w_->picture().ops().empty());
    }

    // Nine ← presses take 1 0 0 to 0.71 0 0.71, which is 45°, and eighteen take it to 0 0 1, so
    // one press turns 5°. One → from 1 0 0 gives -0.09, which is sin 5° rounded to two decimals.
    void arrowSteps_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("coss");
        QTest::addColumn<double>("sins");
        QTest::newRow("1 0 0, nine ←") << "1 0 0"
                                       << "左回転" << 9 << "0.71 0 0.71" << 1.0 << 0.0;
        QTest::newRow("1 0 0, eighteen ←") << "1 0 0"
                                           << "左回転" << 18 << "0 0 1" << -1.0 << 0.0;
        QTest::newRow("1 0 0, →") << "1 0 0"
                                  << "右回転" << 1 << "1 0 -0.09" << 1.0 << 0.0;
        QTest::newRow("1 1 1, ←") << "1 1 1"
                                  << "左回転" << 1 << "0.54 0.54 0.65" << 1.0 << 0.0;
        QTest::newRow("1 1 1, ↓") << "1 1 1"
                                  << "下回転" << 1 << "0.64 0.52 0.58" << 0.998234 << -0.059409;
        QTest::newRow("1 1 1, ↑") << "1 1 1"
                                  << "上回転" << 1 << "0.52 0.64 0.58" << 0.998234 << 0.059409;
    }
    void arrowSteps() {
        QFETCH(QString, start);
        QFETCH(QString, arrow);
        QFETCH(int, presses);
        QFETCH(QString, shown);
        QFETCH(double, coss);
        QFETCH(double, sins);
        reveal();
        const QStringList hkl = start.split(' ');
        // The indices are typed from the row's start text and each is committed with Return before
        // 計算.
        set_indices(qPrintable(hkl[0]), qPrintable(hkl[1]), qPrintable(hkl[2]));
        click("計算");
        // The presses come after 計算, since nothing turns before the first projection.
        click(qPrintable(arrow), presses);
        QCOMPARE(indices(), shown);
        const ProjectionState& st = w_->state();
        // QString::arg writes the state's doubles without padding them to the two decimals, so
        // this matches only if the state itself holds the rounded values the boxes show.
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(st.centre_h).arg(st.centre_k).arg(st.centre_l),
                 shown);
        // The turn is checked to within 1e-5, the precision the data rows give. The failure
        // message prints nine digits.
        QVERIFY2(std::abs(st.turn_cos - coss) < 1e-5,
                 qPrintable(QString::number(st.turn_cos, 'g', 9)));
        QVERIFY2(std::abs(st.turn_sin - sins) < 1e-5,
                 qPrintable(QString::number(st.turn_sin, 'g', 9)));
    }

    // Direction 1 0 0: [1 0 1] stands at (6157, 4050) twips; a click at about (7000, 4050)
    // picks it, and ▲ turns it to the top: a quarter turn counterclockwise.
    void pickAZoneAxisAndTurnItToTheTop() {
        reveal();
        click("計算");
        auto* picture = find("PictureStereo");
        // (7000, 4050) twips is (466, 270) px. The click need not land exactly on the axis at 6157
        // twips to pick it.
        QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, QPoint(7000 / 15, 4050 / 15));
        const ProjectionState& st = w_->state();
        QCOMPARE(st.pick_waits_for_top, true);
        // The axis lies 1657 twips (6157 − 4500) from the centre on the 4000-twip primitive
        // circle. That is 41.42 on the 100-unit scale that picked_x uses, with picked_y 0 on the
        // horizontal.
        QVERIFY2(std::abs(st.picked_x - 41.42) < 0.01, qPrintable(QString::number(st.picked_x)));
        QVERIFY(std::abs(st.picked_y) < 1e-9);
        // Its mark: a circle of radius 30 twips about the axis.
        bool marked = false;
        // Scans every drawing op for the mark: a circle of radius 30 within one twip of the axis
        // position.
        for (const DrawOp& op : w_->picture().ops())
            if (const auto* c = std::get_if<op::Circle>(&op))
                marked |= c->r == 30 && std::abs(c->x - 6157) < 1 && std::abs(c->y - 4050) < 1;
        QVERIFY(marked);

        // ▲ brings the picked axis to the top, giving cos 0 and sin 1, and clears the pending
        // pick. The boxes still read 1 0 0.
        click("Command2");
        QVERIFY(std::abs(st.turn_cos) < 1e-9);
        QVERIFY(std::abs(st.turn_sin - 1) < 1e-9);
        QCOMPARE(st.pick_waits_for_top, false);
        QCOMPARE(indices(), QStringLiteral("1 0 0"));
    }

    void freeRotationPicksTheClickedPoint() {
        reveal();
        click("計算");
        // A real click on the radio button switches picks from zone axes to free points.
        QTest::mouseClick(find("自由回転Option"), Qt::LeftButton);
        QVERIFY(find<QRadioButton>("自由回転Option")->isChecked());
        // 40 px right and 40 px up of the centre (300, 270) px.
        QTest::mouseClick(find("PictureStereo"), Qt::LeftButton, Qt::NoModifier, QPoint(340, 230));
        const ProjectionState& st = w_->state();
        QVERIFY(std::abs(st.picked_x - 15) < 1e-9); // 600 twips / (2 · 20)
        QVERIFY(std::abs(st.picked_y - 15) < 1e-9);
        // The turn is taken from the picked point's angle.
        click("Command2");
        // The picked direction, 45°, goes to 90°: a turn of +45°.
        QVERIFY(std::abs(st.turn_cos - std::sqrt(0.5)) < 1e-9);
        QVERIFY(std::abs(st.turn_sin - std::sqrt(0.5)) < 1e-9);
    }

    // --- Lattice constants ---------------------------------------------------------------

    /// Types into a one-line box of a panel, replacing what is there.
    void type_line(const char* box, const QString& keys) {
        // One-line panel boxes need no Enter here. The caller decides whether to commit with 格子OK,
        // Return, or to close another way.
        auto* edit = find<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }

    // six must hold at least six entries, in the order a, b, c, α, β, γ.
    void enter_lattice(const QStringList& six) {
        const char* boxes[] = {"格子a", "格子b", "格子c", "格子α", "格子β", "格子γ"};
        for (int i = 0; i < 6; ++i)
            type_line(boxes[i], six[i]);
    }

    // Joined with single spaces, so it compares directly with a typed list joined the same way.
    QString lattice_boxes() {
        QStringList shown;
        for (const char* box : {"格子a", "格子b", "格子c", "格子α", "格子β", "格子γ"})
            shown << text(box);
        return shown.join(' ');
    }

    void latticeButtonAndPanelLayout() {
        auto* button = find<QPushButton>("格子定数");
        QCOMPARE(button->parentWidget(), w_.get());
        // (3600, 720, 1095, 495) twips is (240, 48, 73, 33) px.
        QCOMPARE(button->geometry(), QRect(3600 / 15, 720 / 15, 1095 / 15, 495 / 15));
        QCOMPARE(button->text(), QString::fromUtf8("格子定数"));
        auto* panel = find<QGroupBox>("格子定数設定");
        // The button is built during the splash but is not seen until the reveal, while the panel
        // stays hidden either way.
        QVERIFY(!button->isVisibleTo(w_.get()));
        QVERIFY(panel->isHidden());
        reveal();
        QVERIFY(button->isVisibleTo(w_.get()));
        QVERIFY(panel->isHidden());

        // The panel opens at (360, 232) px, which is (5400, 3480) twips, showing the cell in
        // force.
        click("格子定数");
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry().topLeft(), QPoint(5400 / 15, 3480 / 15));
        QCOMPARE(lattice_boxes(), QStringLiteral("1 1 1 90 90 90"));
        // The panel covers no other control of the window, not even the panels that open over the
        // picture.
        const QRect area = panel->geometry();
        // Only top-level controls are compared. The panel itself, the picture and the splash
        // image, which the panel may lie over, are skipped.
        for (const ControlRow& c : window_layout()) {
            if (c.in || std::string_view(c.name) == "PictureStereo" ||
                std::string_view(c.name) == "Image1" || std::string_view(c.name) == "格子定数設定")
                continue;
            QVERIFY2(!area.intersects(find(c.name)->geometry()), c.name);
        }
        // The printer panel lives inside PictureStereo, so its geometry is moved by the picture's
        // top-left corner into window coordinates before the comparison.
        const QRect printer = find("プリンター設定")
                                  ->geometry()
                                  .translated(find("PictureStereo")->geometry().topLeft());
        QVERIFY(!area.intersects(printer));
        // The button's own place is also checked by hand against Command2 and ウルフネット設定.
        QVERIFY(!QRect(3600 / 15, 720 / 15, 1095 / 15, 495 / 15)
                     .intersects(find("Command2")->geometry()));
        QVERIFY(!QRect(3600 / 15, 720 / 15, 1095 / 15, 495 / 15)
                     .intersects(find("ウルフネット設定")->geometry()));
    }

    // Titanium, 0 0 1: the six {1 0 -1 0} poles lie 60° apart on the primitive circle,
    // labelled in four indices.
    void hexagonalCellEndToEnd() {
        reveal();
        click("計算");
        click("格子定数");
        // A hexagonal cell, taken over with 格子OK, which also closes the panel.
        enter_lattice({"2.95", "2.95", "4.68", "90", "90", "120"});
        click("格子OK");
        QVERIFY(find("格子定数設定")->isHidden());
        const ProjectionState& st = w_->state();
        QCOMPARE(st.cell.a, 2.95);
        QCOMPARE(st.cell.c, 4.68);
        QCOMPARE(st.cell.gamma, 120.0);
        // The direction is typed in three indices, and the labels come out in four.
        set_indices("0", "0", "1");
        click("計算");
        QCOMPARE(indices(), QStringLiteral("0 0 1"));

        // Pole marks (radius 10) on the primitive circle and the label written from each.
        std::vector<std::pair<double, QString>> on_circle;
        // mark holds the latest radius-10 circle. The next text op is taken as its label, and any
        // other circle clears it, so a label pairs only with the circle drawn just before it.
        const op::Circle* mark = nullptr;
        for (const DrawOp& op : w_->picture().ops()) {
            if (const auto* c = std::get_if<op::Circle>(&op))
                mark = c->r == 10 ? c : nullptr;
            if (const auto* t = std::get_if<op::Text>(&op); t && mark) {
                // Rim poles lie 4000 twips from the centre (4500, 4050). The angle flips y because
                // twips grow downward, so angles run counterclockwise.
                if (std::abs(std::hypot(mark->x - 4500, mark->y - 4050) - 4000) < 1e-6)
                    on_circle.emplace_back(std::atan2(4050 - mark->y, mark->x - 4500) * 180 / M_PI,
                                           QString::fromStdString(t->text));
                mark = nullptr;
            }
        }
        QStringList prism;
        std::vector<double> angles;
        for (const auto& [angle, label] : on_circle) {
            // Every rim label must hold exactly four indices.
            QCOMPARE(label.split(' ', Qt::SkipEmptyParts).size(), 4);
            QStringList i = label.split(' ', Qt::SkipEmptyParts);
            // A prism pole here has 0 as its fourth index and 0 among its first three.
            if (i[3] == "0" && (i[0] == "0" || i[1] == "0" || i[2] == "0")) {
                prism << label;
                angles.push_back(angle);
            }
        }
        // Exactly six such poles, whose sorted angles each step by 60° within 1e-9.
        QCOMPARE(angles.size(), std::size_t(6));
        std::sort(angles.begin(), angles.end());
        for (std::size_t i = 1; i < angles.size(); ++i)
            QVERIFY2(std::abs(angles[i] - angles[i - 1] - 60) < 1e-9,
                     qPrintable(QString::number(angles[i] - angles[i - 1], 'g', 17)));
        // Labels keep their padding: each index sits in a field two characters wide followed by a
        // space.
        QVERIFY(prism.contains(QStringLiteral(" 1  0 -1  0 ")));
        QVERIFY(prism.contains(QStringLiteral("-1  0  1  0 ")));
        // The basal pole at the centre, and the crystal named in the corner.
        bool basal = false, caption = false;
        for (const DrawOp& op : w_->picture().ops())
            if (const auto* t = std::get_if<op::Text>(&op)) {
                // The basal pole's label is written exactly at the centre, 4500, 4050.
                basal |= t->text == " 0  0  0  1 " && t->x == 4500 && t->y == 4050;
                caption |= t->text == " a 2.95  b 2.95  c 4.68  α 90°  β 90°  γ 120°";
            }
        QVERIFY(basal);
        QVERIFY(caption);
    }

    // Each row gives text the notice must contain. 'abc' for b reads as 0 and is refused as not
    // greater than 0, and 1e999 for β does not fit a double.
    void impossibleCellIsRefusedWithANotice_data() {
        QTest::addColumn<QStringList>("six");
        QTest::addColumn<QString>("says");
        QTest::newRow("a of 0") << QStringList{"0", "1", "1", "90", "90", "90"}
                                << QString::fromUtf8("a は 0 より大きい値");
        QTest::newRow("text in b reads as 0") << QStringList{"1", "abc", "1", "90", "90", "90"}
                                              << QString::fromUtf8("b は 0 より大きい値");
        QTest::newRow("γ of 180") << QStringList{"1", "1", "1", "90", "90", "180"}
                                  << QString::fromUtf8("γ は 0° より大きく");
        QTest::newRow("angles of no cell") << QStringList{"1", "1", "1", "120", "120", "120"}
                                           << QString::fromUtf8("単位胞ができません");
        QTest::newRow("β not finite") << QStringList{"1", "1", "1", "90", "1e999", "90"}
                                      << QString::fromUtf8("β に入力された値は数として扱えません");
    }
    void impossibleCellIsRefusedWithANotice() {
        QFETCH(QStringList, six);
        QFETCH(QString, says);
        reveal();
        click("計算");
        // The op count and revision are taken after 計算, so any redraw from the refused cell would
        // show.
        const auto ops = w_->picture().ops().size();
        const auto revision = w_->picture().revision();
        click("格子定数");
        enter_lattice(six);
        click("格子OK");
        QVERIFY(notice()->isVisible());
        QVERIFY2(notice()->text().contains(says), qPrintable(notice()->text()));
        // Nothing changed; the panel stays open with what was typed.
        const ProjectionState& st = w_->state();
        // The cell in force stays the start-up cube, 1 1 1 90 90 90.
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(st.cell.a)
                     .arg(st.cell.b)
                     .arg(st.cell.c)
                     .arg(st.cell.alpha)
                     .arg(st.cell.beta)
                     .arg(st.cell.gamma),
                 QStringLiteral("1 1 1 90 90 90"));
        QCOMPARE(w_->picture().revision(), revision);
        QCOMPARE(w_->picture().ops().size(), ops);
        QVERIFY(find("格子定数設定")->isVisible());
        // The panel stays open with the boxes holding exactly what was typed.
        QCOMPARE(lattice_boxes(), six.join(' '));
    }

    void namedCellsFillTheBoxes() {
        reveal();
        click("格子定数");
        // Items are chosen by emitting activated directly, without opening the list's popup.
        auto* choice = find<QComboBox>("格子選択");
        type_line("格子a", QStringLiteral("3"));
        emit choice->activated(1); // 六方晶 on the a of the box
        const QStringList hex = lattice_boxes().split(' ');
        QCOMPARE(hex.size(), 6);
        QCOMPARE(hex[0], QStringLiteral("3"));
        QCOMPARE(hex[1], QStringLiteral("3"));
        QCOMPARE(hex[2], QStringLiteral("4.899")); // 3·√(8/3), to 4 decimals
        QCOMPARE(hex.mid(3).join(' '), QStringLiteral("90 90 120"));
        click("格子OK");
        QCOMPARE(w_->state().cell.gamma, 120.0);
        QCOMPARE(w_->state().cell.c, 4.899); // the value in force is the value shown
        click("格子定数");
        emit choice->activated(2); // the cell before: the cube
        QCOMPARE(lattice_boxes(), QStringLiteral("1 1 1 90 90 90"));
        // Choosing 1 and then 0 still ends on the cube, so index 0 sets the cube whatever was
        // chosen before it.
        emit choice->activated(1);
        emit choice->activated(0); // 立方晶
        QCOMPARE(lattice_boxes(), QStringLiteral("1 1 1 90 90 90"));
        // Enter in a box is the panel's OK.
        QTest::keyClick(find<QLineEdit>("格子γ"), Qt::Key_Return);
        // Return in 格子γ accepted the cube in the boxes, so γ in force goes from 120 back to 90.
        QVERIFY(find("格子定数設定")->isHidden());
        QCOMPARE(w_->state().cell.gamma, 90.0);
    }

    // The panel closes without taking its boxes over: Esc in a box, 閉じる, and a second click
    // on 格子定数. The cell in force stays, and the panel shows it when it opens again.
    void latticePanelClosesKeepingTheCellInForce() {
        reveal();
        click("計算");
        const auto revision = w_->picture().revision();
        auto* panel = find("格子定数設定");
        // Each way of closing is tried after typing a hexagonal cell. Every way must leave a at 1
        // and γ at 90, with no redraw.
        const auto close_with = [&](const char* how) {
            click("格子定数");
            QVERIFY(panel->isVisible());
            QCOMPARE(lattice_boxes(), QStringLiteral("1 1 1 90 90 90"));
            enter_lattice({"2.95", "2.95", "4.68", "90", "90", "120"});
            if (std::string_view(how) == "Esc")
                QTest::keyClick(find<QLineEdit>("格子γ"), Qt::Key_Escape);
            else
                click(how);
            QVERIFY2(panel->isHidden(), how);
            QCOMPARE(w_->state().cell.a, 1.0);
            QCOMPARE(w_->state().cell.gamma, 90.0);
            QCOMPARE(w_->picture().revision(), revision);
        };
        // Each round reopens the panel and expects the cube back in the boxes. A way that kept the
        // typed values would therefore fail the next round.
        close_with("Esc");
        close_with("格子閉じる");
        close_with("格子定数");
        // 閉じる lies inside the panel, clear of its other controls.
        const QRect close = find("格子閉じる")->geometry();
        // (2520, 2100, 855, 375) twips is (168, 140, 57, 25) px, relative to the panel.
        QCOMPARE(close, QRect(2520 / 15, 2100 / 15, 855 / 15, 375 / 15));
        for (const char* other : {"格子OK", "格子選択", "格子単位"})
            QVERIFY2(!close.intersects(find(other)->geometry()), other);
        // rect() is in the panel's own coordinates, the same ones the child's geometry uses.
        QVERIFY(panel->rect().contains(close));
    }

    /// The texts drawn on the picture.
    QStringList picture_texts() {
        // Texts come in drawing order. crystalFileOpensAndABadOneChangesNothing takes the first as
        // the caption.
        QStringList out;
        for (const DrawOp& o : w_->picture().ops())
            if (const auto* t = std::get_if<op::Text>(&o))
                out << QString::fromStdString(t->text);
        return out;
    }

    void spaceGroupBoundAndAbsencesInThePanel() {
        reveal();
        click("計算");
        click("格子定数");
        // An empty 空間群 box says what the cell's metric gives.
        QVERIFY(find<QLabel>("空間群既定")->text().contains(QString::fromUtf8("m-3m")));
        enter_lattice({"2.95", "2.95", "4.68", "90", "90", "120"});
        QVERIFY(find<QLabel>("空間群既定")->text().contains(QString::fromUtf8("6/mmm")));
        type_line("空間群", QStringLiteral("P63/mmc"));
        // The spin box is set directly. The bound reaches the state only with 格子OK.
        find<QSpinBox>("最大指数")->setValue(2);
        click("格子OK");
        QVERIFY(find("格子定数設定")->isHidden());
        const ProjectionState& st = w_->state();
        // P63/mmc is taken as group 194, and the index bound becomes 2.
        QVERIFY(st.space_group && st.space_group->number() == 194);
        QCOMPARE(st.index_bound, 2);
        // (1 0 0) at the centre; (0 0 0 1) and the {11-20} on the rim are drawn.
        QVERIFY(picture_texts().contains(QStringLiteral(" 1  1 -2  0 ")));
        QVERIFY(picture_texts().contains(QStringLiteral(" 0  0  0  1 ")));

        // A group the cell does not fit is refused with a notice; nothing changes.
        click("格子定数");
        // On reopening, the box shows the group in spaced form, P 63/m m c, not as it was typed.
        QCOMPARE(find<QLineEdit>("空間群")->text(), QStringLiteral("P 63/m m c"));
        type_line("空間群", QStringLiteral("Fm-3m"));
        const auto revision = w_->picture().revision();
        // Fm-3m does not fit the hexagonal cell. The group stays 194 and the picture is not
        // redrawn.
        click("格子OK");
        QVERIFY(notice()->isVisible());
        QVERIFY(notice()->text().contains(QString::fromUtf8("合いません")));
        QCOMPARE(st.space_group->number(), 194);
        QCOMPARE(w_->picture().revision(), revision);
        // An R group typed without its setting goes on the cell's axes, and a notice says which.
        enter_lattice({"6.37", "6.37", "6.37", "46.1", "46.1", "46.1"});
        type_line("空間群", QStringLiteral("R-3c"));
        click("格子OK");
        QVERIFY(find("格子定数設定")->isHidden());
        QCOMPARE(QString::fromStdString(st.space_group->hm()), QStringLiteral("R -3 c:R"));
        QVERIFY(notice()->isVisible());
        QVERIFY2(notice()->text().contains(QString::fromUtf8("R -3 c:R（菱面体軸）")),
                 qPrintable(notice()->text()));
        // The named cells carry their groups.
        click("格子定数");
        // Choosing the cube puts its group, Pm-3m, into 空間群.
        emit find<QComboBox>("格子選択")->activated(0);
        QCOMPARE(find<QLineEdit>("空間群")->text(), QStringLiteral("Pm-3m"));
    }

    void crystalFileOpensAndABadOneChangesNothing() {
        reveal();
        auto* open = find<QPushButton>("開く");
        QVERIFY(open->isVisible());
        QCOMPARE(open->text(), QString::fromUtf8("開く"));
        // Reads a file from a fixed system path, so the machine needs that file installed. Success
        // returns true and draws at once.
        QVERIFY(w_->open_crystal_file(
            QStringLiteral("/usr/share/avogadro2/crystals/elements/Ti-Titanium-alpha.cif")));
        const ProjectionState& st = w_->state();
        QVERIFY(st.space_group && st.space_group->number() == 194);
        QCOMPARE(st.cell.gamma, 120.0);
        QCOMPARE(st.projection_stands, true); // drawn at once
        // The first text drawn is the caption, naming both the group and the crystal.
        const QString caption = picture_texts().first();
        QVERIFY(caption.contains(QStringLiteral("P 63/m m c")));
        QVERIFY(caption.contains(QString::fromStdString(st.crystal_name)));

        const auto revision = w_->picture().revision();
        // A malformed file returns false and the notice names the file. The group and the picture
        // stay as they were.
        QVERIFY(!w_->open_crystal_file(
            QStringLiteral(TAMSEL_SOURCE_DIR "/tests/crystal/fixtures/malformed_quote.cif")));
        QVERIFY(notice()->isVisible());
        QVERIFY(notice()->text().contains(QStringLiteral("malformed_quote.cif")));
        QCOMPARE(w_->picture().revision(), revision);
        QCOMPARE(st.space_group->number(), 194);
    }

    // The window reads a file aside: while it reads (here held at the moment it would open the
    // file) the window lives and a note with キャンセル shows; キャンセル leaves everything as it
    // was. Let go, a read brings the crystal in as open_crystal_file does.
    void crystalFileIsReadAsideAndCanBeCancelled() {
        reveal();
        const QString ti =
            QStringLiteral("/usr/share/avogadro2/crystals/elements/Ti-Titanium-alpha.cif");
        // static, so the capture-free hook and deleter can reach it. The hook spins in 5 ms sleeps
        // until held is false, stopping the read at the moment it would open the file.
        static std::atomic<bool> held{false};
        held = true;
        crystal::set_file_open_hook([](const std::string&) {
            while (held.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        // However the test ends, the read is let go.
        const std::unique_ptr<void, void (*)(void*)> let_go(&held, [](void*) {
            held = false;
            crystal::set_file_open_hook(nullptr);
        });
        const ProjectionState& st = w_->state();
        const auto revision = w_->picture().revision();
        // Starts the read aside. The window keeps handling events while the hook holds the read.
        w_->open_crystal_file_aside(ti);
        auto* note = w_->findChild<QProgressDialog*>(QStringLiteral("結晶ファイル読み込み"));
        QVERIFY(note);
        // QTRY polls, processing events, for up to five seconds until the note is shown.
        QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), 5000);
        QVERIFY(note->labelText().contains(QStringLiteral("Ti-Titanium-alpha.cif")));
        QVERIFY(w_->crystal_file_reading().reading());
        // Cancelled: the note goes at once, the answer that comes later is dropped.
        auto* cancel = note->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("キャンセル"));
        cancel->click();
        QVERIFY(!note->isVisible());
        QVERIFY(!w_->crystal_file_reading().reading());
        // The held read is let go only after the cancel. 200 ms of events pass, and its answer
        // must be dropped: no group and no redraw.
        held = false;
        QTest::qWait(200);
        QVERIFY(!st.space_group);
        QCOMPARE(w_->picture().revision(), revision);

        // Without the hook the second read runs through. QTRY waits up to 20 s for it to finish.
        crystal::set_file_open_hook(nullptr);
        w_->open_crystal_file_aside(ti);
        QTRY_VERIFY_WITH_TIMEOUT(!w_->crystal_file_reading().reading(), 20000);
        QVERIFY(st.space_group && st.space_group->number() == 194);
        QVERIFY(st.projection_stands);
        QVERIFY(!note->isVisible());
    }

    // A file given at start opens on the crystal's standard projection: Ti along (0 0 0 1),
    // twelve poles on the primitive circle 30° apart; a file opened later keeps the boxes.
    void crystalFileAtStartOpensOnItsStandardProjection() {
        reveal();
        const QString ti =
            QStringLiteral("/usr/share/avogadro2/crystals/elements/Ti-Titanium-alpha.cif");
        // OpenedView::Standard on a fresh window sets the boxes to 0 0 1 and the index bound to 2.
        QVERIFY(w_->open_crystal_file(ti, OpenedView::Standard));
        const ProjectionState& st = w_->state();
        QCOMPARE(indices(), QStringLiteral("0 0 1"));
        QCOMPARE(find<QSpinBox>("最大指数")->value(), 2);
        std::vector<double> rim;
        // Counts poles that belong to a family (pole_family ≥ 0) and lie exactly 100 from the
        // centre, the rim in the state's units. There must be twelve, each 30° from the next when
        // sorted.
        for (int i = 0; i < st.n_poles; ++i)
            if (st.pole_family[i] >= 0 &&
                std::fabs(std::hypot(st.pole_x[i], st.pole_y[i]) - 100) < 1e-9)
                rim.push_back(std::atan2(st.pole_y[i], st.pole_x[i]) * 180 / M_PI);
        std::sort(rim.begin(), rim.end());
        QCOMPARE(rim.size(), std::size_t{12});
        for (std::size_t i = 1; i < rim.size(); ++i)
            QVERIFY(std::fabs(rim[i] - rim[i - 1] - 30) < 1e-9);

        // Once a projection stands, a file opened keeps the direction in the boxes.
        set_indices("1", "0", "0");
        click("計算");
        QVERIFY(w_->open_crystal_file(ti, OpenedView::Standard));
        QCOMPARE(indices(), QStringLiteral("1 0 0"));
    }

    // --- Wulff net ---------------------------------------------------------------------------

    void wulffNetSwitchAndPanel() {
        reveal();
        QVERIFY(find("ウルフネット設定")->isHidden());
        // The button shows the net's state: after one click it reads 表示, wulff_shown is 1, and the
        // net is drawn with no projection.
        click("ウルフネット");
        QCOMPARE(text("ウルフネット"), QString::fromUtf8("ウルフネット表示"));
        QVERIFY(find("ウルフネット設定")->isVisible());
        QCOMPARE(w_->state().wulff_shown, 1);
        QVERIFY(!w_->picture().ops().empty()); // the net alone, before any projection

        // ウルフネット設定 opens the control panel, whose boxes show the start-up line settings.
        click("ウルフネット設定");
        QVERIFY(find("ウルフネット制御")->isVisible());
        QCOMPARE(text("太線間隔"), QStringLiteral("10"));
        QCOMPARE(text("細線太さ"), QStringLiteral("1"));

        const unsigned long drawn = w_->picture().revision();
        // Four upper-arrow clicks on VScroll7 take the thin colour to 4, shown as 赤. VScroll5 up
        // raises 細線間隔 from 2 to 3, and after VScroll10 down 太線タイプ still reads 実線.
        click_arrow("VScroll7", true, 4);
        QCOMPARE(text("細線色"), QString::fromUtf8("赤"));
        QCOMPARE(w_->state().thin_color, 4.0);
        click_arrow("VScroll5", true);
        QCOMPARE(text("細線間隔"), QStringLiteral("3"));
        click_arrow("VScroll10", false);
        QCOMPARE(text("太線タイプ"), QString::fromUtf8("実線"));
        QCOMPARE(w_->picture().revision(), drawn); // nothing redrawn until OK

        // OK closes the panel and redraws with the new settings.
        click("ウルフOK");
        QVERIFY(find("ウルフネット制御")->isHidden());
        QVERIFY(w_->picture().revision() != drawn);

        // A second click turns the net off: the caption, the panel and wulff_shown go back, and
        // with no projection drawn in this test the picture is left empty.
        click("ウルフネット");
        QCOMPARE(text("ウルフネット"), QString::fromUtf8("ウルフネット非表示"));
        QVERIFY(find("ウルフネット設定")->isHidden());
        QCOMPARE(w_->state().wulff_shown, 0);
        QVERIFY(w_->picture().ops().empty());
    }

    // --- Printer panel -----------------------------------------------------------------------

    void printerPanel() {
        reveal();
        // 計算 first, so a stray pick or a redraw from the panel would show in the state or the
        // revision.
        click("計算");
        const unsigned long drawn = w_->picture().revision();
        click("印刷設定");
        QVERIFY(find("プリンター設定")->isVisible());
        // A click on the panel is not a pick on the picture under it.
        QTest::mouseClick(find("Label9"), Qt::LeftButton);
        QTest::mouseClick(find("プリンター設定"), Qt::LeftButton, Qt::NoModifier, QPoint(250, 5));
        QCOMPARE(w_->state().pick_waits_for_top, false);
        // Each arrow click steps its value by one and its text box follows: x goes 5700 to 5701, y
        // 7000 to 6999, and the limit 15000 to 14999.
        click_arrow("pr_cnt_xHScroll1", false); // the right arrow
        QCOMPARE(w_->state().page_centre_x, 5701.0);
        QCOMPARE(text("pr_cnt_xText1"), QStringLiteral("5701"));
        click_arrow("pr_cnt_yVScroll12", true);
        QCOMPARE(w_->state().page_centre_y, 6999.0);
        QCOMPARE(text("pr_cnt_yText1"), QStringLiteral("6999"));
        click_arrow("Limit_r_HScroll1", true); // the left arrow
        QCOMPARE(w_->state().limit_r, 14999.0);
        QCOMPARE(text("Limit_rText1"), QStringLiteral("14999"));
        // OK closes the panel without redrawing the picture.
        click("プリンターOK");
        QVERIFY(find("プリンター設定")->isHidden());
        QCOMPARE(w_->picture().revision(), drawn); // nothing redrawn
    }

    // The window's own surface shows what is written on it ("err : data too many"), in the
    // free strip under the picture box.
    void windowSurfaceIsPainted() {
        reveal();
        // Grabs a 300 by 28 px strip of the window starting at y 652, and counts pixels with a
        // gray level below 100.
        auto ink = [this] {
            const QImage strip = w_->grab(QRect(0, 652, 300, 28)).toImage();
            int dark = 0;
            for (int y = 0; y < strip.height(); ++y)
                for (int x = 0; x < strip.width(); ++x)
                    dark += qGray(strip.pixel(x, y)) < 100 ? 1 : 0;
            return dark;
        };
        QCOMPARE(ink(), 0);
        Surface& surface = *w_->state().window_surface;
        surface.circle(300, 9810, 0); // the current position goes to the centre
        // 9810 twips is 654 px, inside the grabbed strip that starts at 652, so the written text
        // must add more than 20 dark pixels.
        surface.write_text("err : data too many", TextAdvance::NewLine);
        QVERIFY(ink() > 20);
    }

    // Tab from Map径 reaches 終了; Return and Enter there leave the program running (a click
    // or Space still ends it: the last test).
    void enterOnExitDoesNotEndTheProgram() {
        reveal();
        w_->activateWindow();
        // Focus and key checks need an active window, and qWaitForWindowActive waits for one.
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        find("Map径")->setFocus();
        // One Tab from Map径 must land on Command1, so the two are neighbours in the tab chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find("Command1"));
        QSignalSpy clicked(find<QPushButton>("Command1"), &QPushButton::clicked);
        // Each key is sent from a zero-delay timer inside a local loop. exec() returning 2 after
        // 300 ms shows the loop was not ended by the key, unlike the 0 that exitEndsTheProgram
        // expects.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QEventLoop loop;
            QTimer::singleShot(0, this, [this, key] { QTest::keyClick(find("Command1"), key); });
            QTimer::singleShot(300, &loop, [&loop] { loop.exit(2); });
            QCOMPARE(loop.exec(), 2);
        }
        // Neither key emitted clicked on Command1.
        QCOMPARE(clicked.count(), 0);
    }

    // Last: "終了" ends the program's event loop at once.
    void exitEndsTheProgram() {
        reveal();
        QEventLoop loop;
        // The click is sent from inside the local loop. The test expects ending the program's
        // event loop to end this one with 0, well before the five-second fallback returns 2.
        QTimer::singleShot(0, this, [this] { click("Command1"); });
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(2); });
        QCOMPARE(loop.exec(), 0);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the slots in declaration order,
// which keeps exitEndsTheProgram last.
QTEST_MAIN(Form1StereoTest)
#include "form1stereo_test.moc"
