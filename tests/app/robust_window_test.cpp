// The real window under random use: a seeded, reproducible stream of thousands of user events
// (anything typed into every box, with and without Enter; clicks on every button, scroll-bar
// arrow and trough; thumb drags; clicks anywhere on the picture in both pick modes; keys to
// whatever has the focus; printing with a printer, with one that refuses and without any; the
// pointer moved over the picture and off it; Ctrl+S, from the window or from a box being typed
// in, saving the figure in every file type to a new file, over an earlier one, or to a place
// that refuses it: a folder, a missing folder, a read-only place, a path through a file;
// 投影法 opened and an item taken by a click or the keys, or the list closed again; every panel
// opened by its button and used: its boxes typed into, its buttons and lists, Tab and Esc; the
// crystal dragged with the right button; the picture's menu and 表示's taken or put away),
// each delivered through the window as the windowing system delivers it, so that it lands on
// whatever control lies on top at that point. After every event the window must keep its
// promises: no non-finite number in the state or in any drawing call, a unit in-plane turn,
// every Wulff setting and the printer values inside their ranges, 0 < map_diameter ≤ 20, output
// back on the screen, no dialog left open, the boxes showing what the handler that ran left in
// force, and 投影法 showing the projection in force. Printing and saving a figure leave the picture
// and the tables as they were; a figure saved is a whole file of its type under the chosen name
// exactly when no failure was told.
//
// Environment:
//   TAMSEL_ROBUST_SEED=n     replays the stream of seed n (printed at the start and on failure);
//                            without it the suite replays one fixed stream in full (its
//                            event count, however long that takes), and a soak draws a new
//                            seed each run
//   TAMSEL_ROBUST_EVENTS=n   the number of events (default 3000)
//   TAMSEL_SOAK_MINUTES=m    a soak: events until m minutes have passed, in streams of a new
//                            seed and a new window each (two minutes, or a third of
//                            QTEST_FUNCTION_TIMEOUT when that is lower); Qt Test's watchdog is
//                            raised to cover the whole soak
//   TAMSEL_SOAK_SECONDS=s    the same, in seconds (added to the minutes)
//   TAMSEL_SOAK_FIRST_SEED=n the soak's streams replay the seeds n, n + 1, … instead of new ones
//   TAMSEL_ROBUST_VERBOSE=1  prints the last events also when the stream passes
#include "app/widgets/scroll_bar.h"
#include "app/window/figure_export.h"
#include "app/window/form1stereo.h"
#include "app/window/print_job.h"
#include "panels/lattice.h"
#include "panels/number_text.h"
#include "panels/wulff_settings.h"
#include "scroll_bar_parts.h"
#include "window_test_helpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <variant>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define TAMSEL_HAVE_DEATH_CALLBACK 1
#endif

using namespace tamsel;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultEvents = 3000;
// The stream the suite replays when no seed is given.
constexpr std::uint64_t kSuiteSeed = 20261212;
/// A queue name no spooler has: the system then has no default printer.
constexpr const char* kNoPrinter = "TamselNoSuchPrinter";
constexpr std::size_t kLogLength = 40;
/// Events delivered while the splash picture still shows.
constexpr int kSplashEvents = 20;

// What the stream was doing, for the report of a failure or a sanitizer's death.
std::deque<std::string> event_log;
std::string replay_line;

void print_event_log() {
    std::fprintf(stderr, "%s\nlast events, oldest first:\n", replay_line.c_str());
    for (const std::string& line : event_log)
        std::fprintf(stderr, "  %s\n", line.c_str());
    std::fflush(stderr);
}

QString elided(const QString& text) {
    QString shown =
        text.size() > 24
            ? text.left(12) + QStringLiteral("…(%1 chars)…").arg(text.size()) + text.right(6)
            : text;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    shown.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

/// Texts worth typing into a box that expects a number.
const QStringList& awkward_texts() {
    static const QStringList texts = [] {
        // clang-format off
        QStringList t = {
            "abc", "1e400", "-1e400", "-0", "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "１",
            "－１", "１２.５", "", " ", "1e-400", "1e-320", "4.9e-324", "1.7976931348623157e308",
            "-1.7976931348623157e308", "1e308", "1e300", "1e-300", "0x10", "1,5", "1.5.5", "++1",
            "--1", ".", "-.", "e5", "1e", "1e+", "0.09", "-0.09", "0.5", ".5", "5.", "100", "20",
            "25", "20.000001", "19.999999", "0.0001", "1e-5", "0.00001", "0.000001", "12.5", "全角",
            "😀", "　1", "1 2 3", " 7 ", "\t-2", "1\n2", "3abc", "-", "+", "0", "0.0", "1e5", "-1e5",
            "32767", "-32768", "65536", "2147483648", "9007199254740993", "0.1e1",
        };
        // clang-format on
        t << QString(5000, QLatin1Char('9'))
          << QStringLiteral("-") + QString(5000, QLatin1Char('1'))
          << QStringLiteral("0.") + QString(5000, QLatin1Char('0')) + QStringLiteral("1")
          << QStringLiteral("1") + QString(5000, QLatin1Char('0')) + QStringLiteral("e-5000")
          << QStringLiteral("1e") + QString(400, QLatin1Char('9'));
        return t;
    }();
    return texts;
}

class Random {
  public:
    explicit Random(std::uint64_t seed) : gen_(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }
    double real(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(gen_);
    }
    template <class T> const T& pick(const QList<T>& list) {
        return list.at(below(int(list.size())));
    }
    /// An index among `weights.size()` choices, each as likely as its weight.
    int weighted(std::initializer_list<int> weights) {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total), i = 0;
        for (int w : weights) {
            if (r < w)
                return i;
            r -= w;
            ++i;
        }
        return i - 1;
    }

  private:
    std::mt19937_64 gen_;
};

/// A number as a user might type it: mostly small whole or decimal numbers that give a
/// projection, sometimes of any size.
QString typed_number(Random& r) {
    switch (r.below(4)) {
    case 0:
        return QString::number(r.between(-3, 3));
    case 1:
        return QString::number(r.real(-3, 3), 'f', r.between(0, 4));
    case 2:
        return QString::number(r.real(0.01, 25), 'f', r.between(0, 3));
    default: {
        const double magnitude = std::pow(10.0, r.real(-330, 310));
        return QString::number(r.chance(0.5) ? magnitude : -magnitude, 'g', r.between(1, 17));
    }
    }
}

/// Any text: an awkward one, a number, or random characters (some of them full width).
QString typed_text(Random& r) {
    switch (r.weighted({3, 5, 1})) {
    case 0:
        return r.pick(awkward_texts());
    case 1:
        return typed_number(r);
    default: {
        static const QString alphabet =
            QStringLiteral("0123456789.-+eE abcxyz,;/\\\"'()０１２３４５６７８９．－ー　日本");
        QString s;
        const int n = r.between(1, 12);
        for (int i = 0; i < n; ++i)
            s += alphabet.at(r.below(int(alphabet.size())));
        return s;
    }
    }
}

QRect part_rect(const QScrollBar& bar, QStyle::SubControl part) {
    return scroll_bar_part(bar, part);
}

QPoint inside(Random& r, const QRect& rect) {
    return {r.between(rect.left(), rect.right()), r.between(rect.top(), rect.bottom())};
}

bool finite_op(const DrawOp& op) {
    auto fin = [](std::initializer_list<double> values) {
        for (double v : values)
            if (!std::isfinite(v))
                return false;
        return true;
    };
    if (const auto* l = std::get_if<op::Line>(&op))
        return fin({l->x1, l->y1, l->x2, l->y2});
    if (const auto* c = std::get_if<op::Circle>(&op))
        return fin({c->x, c->y, c->r});
    if (const auto* a = std::get_if<op::Arc>(&op))
        return fin({a->x, a->y, a->r, a->start, a->end});
    if (const auto* t = std::get_if<op::Text>(&op))
        return fin({t->x, t->y});
    if (const auto* f = std::get_if<op::FontSize>(&op))
        return fin({f->points});
    return true;
}

/// The filled rows of the pole and zone-axis tables, as one number that any change alters.
std::uint64_t fingerprint(const ProjectionState& st) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    mix(st.n_poles);
    mix(st.n_axes);
    for (int i = 0; i < st.n_poles && i < kTableSlots; ++i) {
        mix(st.pole_x[i]);
        mix(st.pole_y[i]);
        mix(st.pole_h[i] * 64.0 + st.pole_k[i] * 8.0 + st.pole_l[i]);
    }
    for (int i = 0; i < st.n_axes && i < kTableSlots; ++i) {
        mix(st.axis_x[i]);
        mix(st.axis_y[i]);
    }
    return h;
}

bool whole_in(double v, double lo, double hi) {
    return std::isfinite(v) && std::floor(v) == v && v >= lo && v <= hi;
}

/// The spin bars of the Wulff settings and their boxes, in the order of NetSetting.
const char* const kNetBars[] = {"VScroll4", "VScroll5", "VScroll6",  "VScroll7",
                                "VScroll8", "VScroll9", "VScroll10", "VScroll11"};
const char* const kNetBoxes[] = {"太線間隔", "細線間隔", "太線色",     "細線色",
                                 "太線太さ", "細線太さ", "太線タイプ", "細線タイプ"};

#ifdef TAMSEL_HAVE_DEATH_CALLBACK
void on_sanitizer_death() {
    std::fprintf(stderr, "\nThe sanitizer stopped the random stream.\n");
    print_event_log();
}
#endif

} // namespace

class RobustWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;
    std::optional<Random> random_;
    QTemporaryDir pdf_dir_;
    QString print_queue_, refusing_queue_;
    int real_prints_ = 0, real_print_cap_ = 2;
    std::uint64_t seed_ = 0;

    // What one event did, from the window's own signals and the test's answers.
    QStringList handlers_;
    QStringList dialogs_;
    QString chosen_pdf_; ///< the file the user named for the page, this event
    /// What the user asked of the figure this event, and what must follow.
    struct FigureSave {
        bool asked = false;   ///< the save dialog was asked where to save
        QString path;         ///< where the figure must be; empty when cancelled or refused
        QByteArray magic;     ///< how the file must begin
        bool refused = false; ///< a place that cannot hold the file
        QString where;        ///< the choice, for the log
    };
    FigureSave figure_;
    QTemporaryDir figure_dir_;
    QString last_figure_; ///< the last figure saved, to be saved over
    int figure_names_ = 0, figures_saved_ = 0, figures_refused_ = 0;
    int pdf_pages_ = 0;
    QStringList problems_;
    std::map<QString, int> handled_; ///< how often each handler ran, for the closing line
    unsigned long checked_picture_revision_ = ~0ul, checked_window_revision_ = ~0ul;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }

    QWindow* window() { return w_->windowHandle(); }

    void log(const QString& line) {
        event_log.push_back(line.toStdString());
        if (event_log.size() > kLogLength)
            event_log.pop_front();
    }

    // --- Delivering events ----------------------------------------------------------------------

    /// The control a user's click at `at` (window coordinates) lands on; null outside.
    QWidget* under(QPoint at) { return w_->childAt(at); }

    /// 終了 ends the program: a random stream never presses it.
    bool forbidden(QPoint at) {
        QWidget* top = under(at);
        return top && top->objectName() == QStringLiteral("Command1");
    }

    void click_at(QPoint at, Qt::MouseButton button = Qt::LeftButton, bool twice = false) {
        if (at.isNull())
            at = QPoint(1, 1); // QTest reads (0, 0) as the window's centre
        if (twice)
            QTest::mouseDClick(window(), button, Qt::NoModifier, at);
        else
            QTest::mouseClick(window(), button, Qt::NoModifier, at);
    }

    /// A click on `widget` at its own point `local`, where the user would aim at it.
    QString click_on(QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton,
                     bool twice = false) {
        const QPoint at = widget->mapTo(w_.get(), local);
        if (forbidden(at))
            return QStringLiteral("(skipped: 終了 lies there)");
        QWidget* top = under(at);
        click_at(at, button, twice);
        return QStringLiteral("%1click at (%2,%3) on %4")
            .arg(QLatin1String(twice ? "double " : "") +
                 QLatin1String(button == Qt::RightButton    ? "right "
                               : button == Qt::MiddleButton ? "middle "
                                                            : ""))
            .arg(at.x())
            .arg(at.y())
            .arg(top ? top->objectName() : QStringLiteral("the window"));
    }

    QWidget* focus() { return QApplication::focusWidget(); }

    /// Puts `text` into whatever has the focus: typed key by key, entered through the input
    /// method (full-width and other non-ASCII text, as a Japanese IME commits it) or pasted.
    void deliver_text(QWidget* target, const QString& text) {
        bool ascii = true;
        for (QChar c : text)
            ascii &= c.unicode() >= 0x20 && c.unicode() < 0x7f;
        if (text.size() > 40) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        } else if (ascii) {
            QTest::keyClicks(target, text);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(target, &commit);
        }
    }

    // --- Events -------------------------------------------------------------------------------

    QString type_into_box(Random& r) {
        static const char* const index_boxes[] = {"h", "k", "l", "Map径"};
        static const char* const other_boxes[] = {
            "太線間隔",      "細線間隔",   "太線色",     "細線色",       "太線太さ",
            "細線太さ",      "太線タイプ", "細線タイプ", "Limit_rText1", "pr_cnt_xText1",
            "pr_cnt_yText1", "格子a",      "格子b",      "格子c",        "格子α",
            "格子β",         "格子γ"};
        QWidget* box = r.chance(0.85) ? find(index_boxes[r.below(4)])
                                      : find(other_boxes[r.below(int(std::size(other_boxes)))]);
        if (!box->isVisible())
            return QStringLiteral("(skipped: %1 is hidden)").arg(box->objectName());
        const QString clicked = click_on(box, inside(r, box->rect().adjusted(1, 1, -1, -1)));
        QWidget* target = focus();
        if (!target)
            return clicked + QStringLiteral(", nothing has the focus");
        if (r.chance(0.75))
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier); // replace what is there
        const QString text = typed_text(r);
        deliver_text(target, text);
        QString what =
            clicked + QStringLiteral(", typed %1 into %2").arg(elided(text), target->objectName());
        if (r.chance(0.85)) {
            QTest::keyClick(target, r.chance(0.8) ? Qt::Key_Return : Qt::Key_Enter);
            what += QStringLiteral(" + Enter");
        }
        return what;
    }

    QString press_key(Random& r) {
        static const Qt::Key keys[] = {
            Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Left,      Qt::Key_Right,  Qt::Key_PageUp,
            Qt::Key_PageDown, Qt::Key_Home,   Qt::Key_End,       Qt::Key_Space,  Qt::Key_Tab,
            Qt::Key_Backtab,  Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return};
        QWidget* target = focus();
        if (!target)
            target = w_.get();
        const Qt::Key key = keys[r.below(int(std::size(keys)))];
        QTest::keyClick(target, key);
        return QStringLiteral("key %1 to %2")
            .arg(QKeySequence(key).toString(), target->objectName());
    }

    QString click_button(Random& r) {
        static const char* const buttons[] = {
            "計算",           "Command2",         "左回転",     "右回転",   "上回転",
            "下回転",         "左回転",           "右回転",     "上回転",   "下回転",
            "ウルフネット",   "ウルフネット設定", "ウルフOK",   "印刷設定", "プリンターOK",
            "方位指定Option", "自由回転Option",   "方位指定",   "自由回転", "格子定数",
            "格子OK",         "格子OK",           "格子閉じる", "開く",     "極",
            "方位",           "標準方位",         "表示"};
        QWidget* b = find(buttons[r.below(int(std::size(buttons)))]);
        if (!b->isVisible())
            return QStringLiteral("(skipped: %1 is hidden)").arg(b->objectName());
        return click_on(b, inside(r, b->rect().adjusted(1, 1, -1, -1)), Qt::LeftButton,
                        r.chance(0.05));
    }

    QString use_scroll_bar(Random& r) {
        static const char* const bars[] = {
            "VScroll1",         "VScroll2",         "VScroll3",  "VScroll1",  "VScroll2",
            "VScroll3",         "VScroll4",         "VScroll5",  "VScroll6",  "VScroll7",
            "VScroll8",         "VScroll9",         "VScroll10", "VScroll11", "Limit_r_HScroll1",
            "pr_cnt_xHScroll1", "pr_cnt_yVScroll12"};
        auto* bar = find<RangeScrollBar>(bars[r.below(int(std::size(bars)))]);
        if (!bar->isVisible())
            return QStringLiteral("(skipped: %1 is hidden)").arg(bar->objectName());
        static const QStyle::SubControl parts[] = {
            QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubPage,
            QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSlider};
        static const char* const part_names[] = {"upper/left arrow", "lower/right arrow",
                                                 "trough before the thumb",
                                                 "trough after the thumb", "thumb"};
        const int part = r.weighted({8, 8, 2, 2, 2});
        const QRect rect = part_rect(*bar, parts[part]).intersected(bar->rect());
        if (rect.isEmpty())
            return QStringLiteral("(skipped: %1 has no %2)")
                .arg(bar->objectName(), part_names[part]);
        const QPoint local = inside(r, rect);
        const QPoint at = bar->mapTo(w_.get(), local);
        if (under(at) != bar)
            return QStringLiteral("(skipped: %1 is covered)").arg(bar->objectName());
        if (parts[part] != QStyle::SC_ScrollBarSlider) {
            click_at(at);
            return QStringLiteral("click on the %1 of %2").arg(part_names[part], bar->objectName());
        }
        // A thumb drag: press, a few moves (maybe beyond the bar), release.
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at);
        QPoint to = at;
        const int moves = r.between(1, 4);
        for (int i = 0; i < moves; ++i) {
            to += bar->orientation() == Qt::Vertical
                      ? QPoint(r.between(-3, 3), r.between(-60, 60))
                      : QPoint(r.between(-120, 120), r.between(-3, 3));
            to.setX(std::clamp(to.x(), 1, w_->width() - 1));
            to.setY(std::clamp(to.y(), 1, w_->height() - 1));
            QTest::mouseMove(window(), to);
        }
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, to);
        return QStringLiteral("drag of the thumb of %1 by (%2,%3)")
            .arg(bar->objectName())
            .arg(to.x() - at.x())
            .arg(to.y() - at.y());
    }

    QString click_picture(Random& r) {
        QWidget* picture = find("PictureStereo");
        if (!picture->isVisible())
            return QStringLiteral("(skipped: the picture is hidden)");
        QPoint local;
        switch (r.weighted({6, 3, 1, 1})) {
        case 0: // inside the primitive circle (radius 4000 twips about (4500, 4050) at map_diameter
                // 20)
            local = QPoint(300, 270) + QPoint(r.between(-266, 266), r.between(-266, 266));
            break;
        case 1: // anywhere on the picture, its edges included
            local = inside(r, picture->rect());
            break;
        case 2: // the centre itself
            local = QPoint(300, 270);
            break;
        default: // a corner
            local = QPoint(r.chance(0.5) ? 0 : picture->width() - 1,
                           r.chance(0.5) ? 0 : picture->height() - 1);
            break;
        }
        const Qt::MouseButton button =
            r.chance(0.9) ? Qt::LeftButton : (r.chance(0.5) ? Qt::RightButton : Qt::MiddleButton);
        return click_on(picture, local, button, r.chance(0.05));
    }

    /// The pointer wanders over the picture and sometimes off it: the readout follows it, shows
    /// no number that is not finite, and the picture's drawing stays as it was.
    QString move_over_picture(Random& r) {
        QWidget* picture = find("PictureStereo");
        if (!picture->isVisible())
            return QStringLiteral("(skipped: the picture is hidden)");
        const unsigned long revision = w_->picture().revision();
        const int moves = r.between(1, 6);
        QPoint at;
        for (int i = 0; i < moves; ++i) {
            QPoint local;
            switch (r.weighted({6, 2, 1, 1})) {
            case 0: // inside the primitive circle and a little beyond it
                local = QPoint(300, 270) + QPoint(r.between(-270, 270), r.between(-270, 270));
                break;
            case 1:
                local = inside(r, picture->rect());
                break;
            case 2:
                local = QPoint(300, 270);
                break;
            default: // off the picture's edges
                local = QPoint(r.between(-40, picture->width() + 40),
                               r.between(-40, picture->height() + 40));
                break;
            }
            at = picture->mapTo(w_.get(), local);
            at.setX(std::clamp(at.x(), 1, w_->width() - 1));
            at.setY(std::clamp(at.y(), 1, w_->height() - 1));
            QTest::mouseMove(window(), at);
            const QString text = find<QLabel>("readout")->text();
            if (text.contains(QStringLiteral("nan"), Qt::CaseInsensitive) ||
                text.contains(QStringLiteral("inf"), Qt::CaseInsensitive))
                problems_ << QStringLiteral("the readout shows %1").arg(text);
        }
        if (w_->picture().revision() != revision)
            problems_ << QStringLiteral("moving the pointer changed the picture");
        return QStringLiteral("pointer moved %1 times, last to (%2,%3)")
            .arg(moves)
            .arg(at.x())
            .arg(at.y());
    }

    QString click_anywhere(Random& r) {
        const QPoint at = inside(r, w_->rect().adjusted(1, 1, -1, -1));
        if (forbidden(at))
            return QStringLiteral("(skipped: 終了 lies there)");
        QWidget* top = under(at);
        click_at(at);
        return QStringLiteral("click at (%1,%2) on %3")
            .arg(at.x())
            .arg(at.y())
            .arg(top ? top->objectName() : QStringLiteral("the window"));
    }

    QString print(Random& r) {
        QWidget* button = find("印刷");
        if (!button->isVisible())
            return QStringLiteral("(skipped: 印刷 is hidden)");
        enum Printer { None, Refusing, Real };
        Printer printer = None;
        const int choice = r.weighted({6, 2, 1});
        if (choice == 1 && !refusing_queue_.isEmpty())
            printer = Refusing;
        else if (choice == 2 && !print_queue_.isEmpty() && real_prints_ < real_print_cap_)
            printer = Real;
        static const char* const names[] = {"no printer", "a printer that refuses the job",
                                            "the printer"};
        qputenv("PRINTER", printer == Real       ? print_queue_.toUtf8()
                           : printer == Refusing ? refusing_queue_.toUtf8()
                                                 : QByteArray(kNoPrinter));
        const QString clicked = click_on(button, button->rect().center());
        qputenv("PRINTER", kNoPrinter);
        if (printer == Real) {
            ++real_prints_;
            if (!dialogs_.isEmpty())
                problems_ << QStringLiteral("printing on %1 failed: %2")
                                 .arg(print_queue_, dialogs_.join(QStringLiteral("; ")));
        }
        return QStringLiteral("印刷 with %1: %2").arg(names[printer], clicked);
    }

    /// Ctrl+S: from wherever the focus is, sometimes a box just typed in and not yet entered.
    QString save_figure_key(Random& r) {
        static const char* const boxes[] = {
            "h", "k", "l", "Map径", "太線間隔", "Limit_rText1", "格子a", "格子γ", "pr_cnt_yText1"};
        QString what;
        if (r.chance(0.4)) {
            QWidget* box = find(boxes[r.below(int(std::size(boxes)))]);
            if (box->isVisible()) {
                what = click_on(box, inside(r, box->rect().adjusted(1, 1, -1, -1)));
                if (QWidget* target = focus(); target && r.chance(0.6)) {
                    const QString text = typed_text(r);
                    deliver_text(target, text);
                    what += QStringLiteral(", typed %1").arg(elided(text));
                }
                what += QStringLiteral(", then ");
            }
        }
        // What was typed may have pressed a button whose dialog has closed since.
        reactivate();
        // An earlier notice has gone by now, so that the one this key brings can be told.
        find("notice")->hide();
        QWidget* target = focus() ? focus() : w_.get();
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        // Ctrl+S is a key of the whole window: a box being typed in does not keep it.
        if (!figure_.asked)
            problems_ << QStringLiteral("Ctrl+S to %1 did not ask where to save")
                             .arg(target->objectName());
        return what + QStringLiteral("Ctrl+S to %1%2")
                          .arg(target->objectName(),
                               figure_.asked ? QStringLiteral(": ") + figure_.where
                                             : QStringLiteral(": nothing asked where to save"));
    }

    /// 投影法: the list opened by a click, then an item clicked, one chosen with the arrow keys
    /// and Enter, or the list closed with Esc.
    QString choose_projection(Random& r) {
        auto* list = find<QComboBox>("投影法");
        if (!list->isVisible())
            return QStringLiteral("(skipped: 投影法 is hidden)");
        const QString clicked = click_on(list, inside(r, list->rect().adjusted(1, 1, -1, -1)));
        QAbstractItemView* view = list->view();
        if (!view->isVisible())
            return clicked + QStringLiteral(", no list opened");
        switch (r.weighted({6, 3, 1})) {
        case 0: {
            const int row = r.below(list->count());
            const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
            QTest::mouseMove(view->viewport(), at);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return clicked + QStringLiteral(", then a click on %1").arg(list->itemText(row));
        }
        case 1: {
            const Qt::Key key = r.chance(0.5) ? Qt::Key_Down : Qt::Key_Up;
            QTest::keyClick(view, key);
            QTest::keyClick(view, Qt::Key_Return);
            return clicked + QStringLiteral(", then %1 and Enter")
                                 .arg(QLatin1String(key == Qt::Key_Down ? "Down" : "Up"));
        }
        default:
            QTest::keyClick(view, Qt::Key_Escape);
            return clicked + QStringLiteral(", then Esc");
        }
    }

    QString resize_window(Random& r) {
        // Mostly back to the size of the layout, sometimes smaller or larger.
        const QSize size = r.chance(0.6)
                               ? QSize(Form1Stereo::pixels(10155), Form1Stereo::pixels(10215))
                               : QSize(r.between(300, 1100), r.between(200, 900));
        w_->resize(size);
        QCoreApplication::processEvents();
        return QStringLiteral("resize to %1×%2").arg(size.width()).arg(size.height());
    }

    /// The user pauses. The stream keeps its own clock so that it replays the same: a pause of
    /// 20 ms or more stands for one long enough for the notice to go away by itself.
    QString wait(Random& r) {
        const int ms = r.between(0, 30);
        QTest::qWait(ms);
        QWidget* notice = find("notice");
        if (ms >= 20 && notice->isVisible()) {
            notice->hide();
            return QStringLiteral("a long pause: the notice goes away");
        }
        return QStringLiteral("wait %1 ms").arg(ms);
    }

    /// Timers that run on the wall clock would make a replay differ: the splash's timer and the
    /// notice's are stopped, and the stream ends the splash and the notice itself.
    void stop_clock_timers() {
        if (auto* splash = w_->findChild<QTimer*>(QStringLiteral("Timer1")))
            splash->stop();
        for (QTimer* t : find("notice")->findChildren<QTimer*>())
            t->stop();
    }

    /// A panel opened by its button (or closed by a second press), then a few things done in it
    /// as a user does them: a box typed into, with or without Enter, one of its buttons or
    /// lists, Tab, Esc; 表示's menu opened and its setting toggled.
    QString use_panel(Random& r) {
        struct PanelUse {
            const char* button;
            const char* frame;
            std::vector<const char*> boxes, buttons, lists;
        };
        static const PanelUse panels[] = {
            {"格子定数",
             "格子定数設定",
             {"格子a", "格子b", "格子c", "格子α", "格子β", "格子γ", "空間群"},
             {"格子OK", "格子閉じる", "消滅則"},
             {"格子選択", "最大指数"}},
            {"ウルフネット設定",
             "ウルフネット制御",
             {"太線間隔", "細線間隔", "太線色", "細線色", "太線太さ", "細線太さ"},
             {"ウルフOK"},
             {}},
            {"印刷設定", "プリンター設定", {"Limit_rText1", "pr_cnt_xText1"}, {"プリンターOK"}, {}},
            {"極",
             "極設定",
             {"極指数1", "極指数2", "極指数3", "極指数4", "極角度"},
             {"極追加", "極閉じる", "極削除", "極色変更", "極全削除", "極族"},
             {"極種類", "極色"}},
            {"方位",
             "方位設定",
             {"方位φ1", "方位Φ", "方位φ2", "方位g11", "方位g22", "方位g33", "方位刻み",
              "方位回転角", "方位u", "方位v", "方位w"},
             {"方位OK", "方位閉じる", "方位回す", "方位軸uvw", "方位軸ピック", "方位軸中心"},
             {}},
        };
        if (r.chance(0.1)) {
            // 表示: its menu opens on the click and is put away by the dialogs' answer, which
            // sometimes takes its setting first.
            QWidget* b = find("表示");
            return b->isVisible() ? click_on(b, b->rect().center()) : QStringLiteral("(skipped)");
        }
        const PanelUse& p = panels[r.below(int(std::size(panels)))];
        QWidget* button = find(p.button);
        QString what;
        if (!find(p.frame)->isVisible() || r.chance(0.15)) {
            if (!button->isVisible())
                return QStringLiteral("(skipped: %1 is hidden)").arg(button->objectName());
            what = click_on(button, inside(r, button->rect().adjusted(1, 1, -1, -1)));
        }
        // Boxes typed into, then at most one button, list, Tab or Esc, which ends the event: what
        // the checks expect after a handler is what that handler left.
        const int steps = r.between(1, 4);
        bool ended = false;
        for (int i = 0; i < steps && !ended && find(p.frame)->isVisible(); ++i) {
            if (!what.isEmpty())
                what += QStringLiteral("; ");
            switch (r.weighted({5, 4, p.lists.empty() ? 0 : 2, 1, 1})) {
            case 0: {
                QWidget* box = find(p.boxes[std::size_t(r.below(int(p.boxes.size())))]);
                if (!box->isVisible()) {
                    what += QStringLiteral("(%1 hidden)").arg(box->objectName());
                    break;
                }
                what += click_on(box, inside(r, box->rect().adjusted(1, 1, -1, -1)));
                QWidget* target = focus();
                // Only into the panel: a box under a click that missed it is another event's.
                if (!target || !find(p.frame)->isAncestorOf(target))
                    break;
                QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
                const QString text = r.chance(0.7) ? typed_number(r) : typed_text(r);
                deliver_text(target, text);
                what += QStringLiteral(", typed %1").arg(elided(text));
                if (r.chance(0.6)) {
                    QTest::keyClick(target, Qt::Key_Return);
                    what += QStringLiteral(" + Enter");
                }
                break;
            }
            case 1: {
                ended = true;
                QWidget* b = find(p.buttons[std::size_t(r.below(int(p.buttons.size())))]);
                what += b->isVisible() ? click_on(b, inside(r, b->rect().adjusted(1, 1, -1, -1)))
                                       : QStringLiteral("(%1 hidden)").arg(b->objectName());
                break;
            }
            case 2: {
                ended = true;
                QWidget* list = find(p.lists[std::size_t(r.below(int(p.lists.size())))]);
                if (!list->isVisible())
                    break;
                list->setFocus();
                const Qt::Key key = r.chance(0.5) ? Qt::Key_Down : Qt::Key_Up;
                QTest::keyClick(list, key);
                what += QStringLiteral("%1 in %2")
                            .arg(QLatin1String(key == Qt::Key_Down ? "Down" : "Up"),
                                 list->objectName());
                break;
            }
            case 3: {
                ended = true;
                QWidget* target = focus() ? focus() : w_.get();
                QTest::keyClick(target, r.chance(0.7) ? Qt::Key_Tab : Qt::Key_Backtab);
                what += QStringLiteral("Tab from %1 to %2")
                            .arg(target->objectName(), focus() ? focus()->objectName() : "");
                break;
            }
            default: {
                ended = true;
                QWidget* target = focus() ? focus() : w_.get();
                QTest::keyClick(target, Qt::Key_Escape);
                what += QStringLiteral("Esc to %1").arg(target->objectName());
                break;
            }
            }
        }
        return what;
    }

    /// The crystal dragged with the right button: press on the picture, a few moves, sometimes
    /// Esc, release; or a right click alone, which opens the picture's menu.
    QString right_drag(Random& r) {
        QWidget* picture = find("PictureStereo");
        if (!picture->isVisible())
            return QStringLiteral("(skipped: the picture is hidden)");
        const QPoint from = picture->mapTo(
            w_.get(), QPoint(300, 270) + QPoint(r.between(-250, 250), r.between(-250, 250)));
        if (r.chance(0.5))
            return click_on(picture, picture->mapFrom(w_.get(), from), Qt::RightButton);
        QTest::mousePress(window(), Qt::RightButton, Qt::NoModifier, from);
        QPoint to = from;
        const int moves = r.between(1, 5);
        for (int i = 0; i < moves; ++i) {
            to += QPoint(r.between(-60, 60), r.between(-60, 60));
            QTest::mouseMove(window(), to);
        }
        const bool esc = r.chance(0.15);
        if (esc)
            QTest::keyClick(focus() ? focus() : w_.get(), Qt::Key_Escape);
        QTest::mouseRelease(window(), Qt::RightButton, Qt::NoModifier, to);
        return QStringLiteral("right-button drag from (%1,%2) by (%3,%4)%5")
            .arg(from.x())
            .arg(from.y())
            .arg(to.x() - from.x())
            .arg(to.y() - from.y())
            .arg(QLatin1String(esc ? ", Esc before the release" : ""));
    }

    QString next_event(Random& r) {
        switch (r.weighted({22, 5, 22, 25, 14, 5, 2, 1, 2, 8, 2, 5, 24, 10})) {
        case 0:
            return type_into_box(r);
        case 1:
            return press_key(r);
        case 2:
            return click_button(r);
        case 3:
            return use_scroll_bar(r);
        case 4:
            return click_picture(r);
        case 5:
            return click_anywhere(r);
        case 6:
            return print(r);
        case 7:
            return resize_window(r);
        case 8:
            return wait(r);
        case 9:
            return move_over_picture(r);
        case 10:
            return save_figure_key(r);
        case 11:
            return choose_projection(r);
        case 12:
            return use_panel(r);
        default:
            return right_drag(r);
        }
    }

    // --- Dialogs --------------------------------------------------------------------------------

    /// Answers the dialogs of the printing path as a user would, at random, and closes any
    /// context menu. Runs on a timer, so also inside the dialogs' own event loops.
    void answer_dialogs() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // A menu (the picture's, 表示's): one of its entries taken, or put away.
            if (auto* menu = qobject_cast<QMenu*>(popup); menu && random_->chance(0.5)) {
                QList<QAction*> entries;
                for (QAction* a : menu->actions())
                    if (a->isEnabled() && !a->isSeparator() && a->isVisible())
                        entries << a;
                if (!entries.isEmpty()) {
                    QAction* chosen = entries.at(random_->below(int(entries.size())));
                    handlers_ << QStringLiteral("menu:") + chosen->text();
                    menu->close();
                    chosen->trigger();
                    return;
                }
            }
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        const QString name = modal->objectName();
        dialogs_ << name + QStringLiteral(": ") + (box ? box->text() : QString());
        Random& r = *random_;
        if (box && name == QStringLiteral("printFailedQuestion")) {
            box->button(r.chance(0.5) ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (box && name == QStringLiteral("pdfWriteFailed")) {
            box->button(QMessageBox::Ok)->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal);
                   files && files->windowTitle() == QString::fromUtf8("結晶ファイルを開く")) {
            // 開く asks for a crystal file: the user thinks better of it; nothing changes.
            files->reject();
        } else {
            problems_ << QStringLiteral("an unexpected dialog: %1").arg(dialogs_.last());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    /// Where the PDF goes when the user saves the page instead: nowhere (cancelled), a new
    /// file, a folder that does not exist, or an existing folder's own name.
    QString choose_pdf() {
        Random& r = *random_;
        switch (r.below(4)) {
        case 0:
            chosen_pdf_ = QString();
            break;
        case 1:
            chosen_pdf_ = pdf_dir_.filePath(QStringLiteral("page-%1.pdf").arg(++pdf_pages_));
            break;
        case 2:
            chosen_pdf_ = pdf_dir_.filePath(QStringLiteral("missing/page.pdf"));
            break;
        default:
            chosen_pdf_ = pdf_dir_.filePath(QStringLiteral("folder"));
            break;
        }
        return chosen_pdf_;
    }

    /// After a print: a page saved under the chosen name is a whole PDF file; a name that could
    /// not be written holds nothing; the folder holds nothing else, temporary files included.
    void check_pdf_folder() {
        const QDir dir(pdf_dir_.path());
        const bool write_failed = !dialogs_.filter(QStringLiteral("pdfWriteFailed")).isEmpty();
        if (chosen_pdf_.endsWith(QStringLiteral(".pdf")) &&
            chosen_pdf_.contains(QStringLiteral("page-")) &&
            write_failed == QFileInfo::exists(chosen_pdf_))
            problems_ << QStringLiteral("%1 was %2saved, yet the user was told %3")
                             .arg(chosen_pdf_, write_failed ? QString() : QStringLiteral("not "),
                                  write_failed ? QStringLiteral("it failed")
                                               : QStringLiteral("nothing"));
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (name == QStringLiteral("folder"))
                continue;
            if (!name.startsWith(QStringLiteral("page-")) ||
                !name.endsWith(QStringLiteral(".pdf"))) {
                problems_ << QStringLiteral("a stray file beside the saved pages: %1").arg(name);
                continue;
            }
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly) || !file.readAll().startsWith("%PDF") ||
                !(file.seek(std::max<qint64>(0, file.size() - 32)),
                  file.readAll().contains("%%EOF")))
                problems_ << QStringLiteral("%1 is not a whole PDF file").arg(name);
        }
        if (!QDir(pdf_dir_.filePath(QStringLiteral("folder"))).isEmpty())
            problems_ << QStringLiteral("something was written into the folder chosen as a file");
        if (dir.exists(QStringLiteral("missing")))
            problems_ << QStringLiteral("a missing folder was created");
    }

    /// Where the figure goes, in place of the save dialog: nowhere (cancelled), a new file with
    /// or without an extension of its own, over the last figure saved, or a place that refuses
    /// it. Any of the dialog's file types is chosen.
    FigureChoice choose_figure() {
        Random& r = *random_;
        handlers_ << QStringLiteral("図を保存");
        const QString filter = r.pick(figure_filters());
        // The type's extension: "png" from "… (*.png)".
        const QString type_suffix = filter.section(QStringLiteral("*."), 1).left(3);
        figure_ = FigureSave{true, {}, {}, false, {}};
        QString path;
        switch (r.weighted({2, 10, 3, 1, 1, 1, 1})) {
        case 0:
            figure_.where = QStringLiteral("cancelled");
            return {};
        case 1:
        case 2: {
            if (r.chance(0.6) || last_figure_.isEmpty()) { // a new file
                static const char* const endings[] = {".png", ".svg", ".pdf", ".PNG", "", ".txt"};
                path = figure_dir_.filePath(
                    QStringLiteral("figure-%1%2%3")
                        .arg(++figure_names_)
                        .arg(r.chance(0.2) ? QStringLiteral(" 図面") : QString(),
                             QLatin1String(endings[r.below(int(std::size(endings)))])));
            } else {
                path = last_figure_;
            }
            figure_.path = path;
            const QString suffix = QFileInfo(path).suffix().toLower();
            if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
                suffix != QLatin1String("pdf"))
                figure_.path += QLatin1Char('.') + type_suffix;
            const QString format = QFileInfo(figure_.path).suffix().toLower();
            figure_.magic = format == QLatin1String("png")   ? QByteArray("\x89PNG")
                            : format == QLatin1String("svg") ? QByteArray("<")
                                                             : QByteArray("%PDF");
            break;
        }
        case 3:
            path = figure_dir_.filePath(QStringLiteral("folder"));
            break;
        case 4:
            path = figure_dir_.filePath(QStringLiteral("missing/figure.pdf"));
            break;
        case 5: // a place no one may write to, the administrator included
            path = QStringLiteral("/proc/tamsel-figure.png");
            break;
        default: // a folder in the path that is a file
            path = (last_figure_.isEmpty() ? figure_dir_.filePath(QStringLiteral("missing"))
                                           : last_figure_) +
                   QStringLiteral("/figure.svg");
            break;
        }
        figure_.refused = figure_.path.isEmpty();
        const QString shown = path.startsWith(figure_dir_.path())
                                  ? QStringLiteral("…") + path.mid(figure_dir_.path().size())
                                  : path;
        figure_.where = QStringLiteral("\"%1\" as %2").arg(shown, filter);
        return {path, filter};
    }

    /// After Ctrl+S: the figure is a whole file of its type under the chosen name exactly when
    /// no failure was told; a refused place holds nothing new, and nothing else was written.
    void check_figure() {
        const auto* notice = find<QLabel>("notice");
        const bool failed =
            notice->isVisible() && notice->text().contains(QStringLiteral("保存できませんでした"));
        if (figure_.where == QStringLiteral("cancelled")) {
            if (failed)
                problems_ << QStringLiteral("a cancelled save told: %1").arg(notice->text());
        } else if (figure_.refused) {
            ++figures_refused_;
            if (!failed)
                problems_
                    << QStringLiteral("saving to %1 was refused without a word").arg(figure_.where);
        } else if (failed) {
            problems_
                << QStringLiteral("saving to %1 failed: %2").arg(figure_.where, notice->text());
        } else {
            QFile file(figure_.path);
            QByteArray bytes;
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
            const bool whole =
                bytes.startsWith(figure_.magic) &&
                (!figure_.magic.startsWith("<") || bytes.startsWith("<?xml") ||
                 bytes.startsWith("<svg")) &&
                (!figure_.magic.startsWith("%PDF") || bytes.right(32).contains("%%EOF"));
            if (!whole)
                problems_ << QStringLiteral("%1 (%2 bytes) is not a whole file of its type")
                                 .arg(figure_.path)
                                 .arg(bytes.size());
            ++figures_saved_;
            last_figure_ = figure_.path;
        }
        const QDir dir(figure_dir_.path());
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString suffix = QFileInfo(name).suffix().toLower();
            if (name != QStringLiteral("folder") &&
                (!name.startsWith(QStringLiteral("figure-")) ||
                 (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
                  suffix != QLatin1String("pdf"))))
                problems_ << QStringLiteral("a stray file beside the figures: %1").arg(name);
        }
        if (!QDir(figure_dir_.filePath(QStringLiteral("folder"))).isEmpty())
            problems_ << QStringLiteral("something was written into the folder chosen as a file");
        if (dir.exists(QStringLiteral("missing")))
            problems_ << QStringLiteral("a missing folder was created");
    }

    // --- Checks ---------------------------------------------------------------------------------

    void check_list(const char* name, const DisplayList& list, unsigned long& checked) {
        if (list.refused() != 0)
            problems_ << QStringLiteral("%1 refused %2 calls with a non-finite number")
                             .arg(QLatin1String(name))
                             .arg(list.refused());
        if (list.revision() == checked)
            return;
        checked = list.revision();
        for (std::size_t i = 0; i < list.ops().size(); ++i)
            if (!finite_op(list.ops()[i])) {
                problems_ << QStringLiteral("%1: call %2 holds a non-finite number")
                                 .arg(QLatin1String(name))
                                 .arg(i);
                return;
            }
    }

    void check_state() {
        // The tables change only in a cycle, which always redraws the picture.
        if (w_->picture().revision() != checked_picture_revision_)
            check_tables();
        check_fields();
    }

    void check_tables() {
        const ProjectionState& st = w_->state();
        auto finite_table = [&](const char* name, const auto& table) {
            for (std::size_t i = 0; i < table.size(); ++i)
                if (!std::isfinite(table[i])) {
                    problems_ << QStringLiteral("%1[%2] = %3")
                                     .arg(QLatin1String(name))
                                     .arg(i)
                                     .arg(table[i]);
                    return;
                }
        };
        finite_table("pole_x", st.pole_x);
        finite_table("pole_y", st.pole_y);
        finite_table("pole_vx", st.pole_vx);
        finite_table("pole_vy", st.pole_vy);
        finite_table("pole_vz", st.pole_vz);
        finite_table("axis_x", st.axis_x);
        finite_table("axis_y", st.axis_y);
        finite_table("axis_vx", st.axis_vx);
        finite_table("axis_vy", st.axis_vy);
        finite_table("axis_vz", st.axis_vz);
    }

    void check_fields() {
        const ProjectionState& st = w_->state();

#define TAMSEL_FIELD(f) std::pair<std::string, double>(#f, st.f)
        std::vector<std::pair<std::string, double>> fields = {
            TAMSEL_FIELD(centre_h),      TAMSEL_FIELD(centre_k),      TAMSEL_FIELD(centre_l),
            TAMSEL_FIELD(turn_cos),      TAMSEL_FIELD(turn_sin),      TAMSEL_FIELD(map_diameter),
            TAMSEL_FIELD(picked_x),      TAMSEL_FIELD(picked_y),      TAMSEL_FIELD(limit_r),
            TAMSEL_FIELD(page_centre_x), TAMSEL_FIELD(page_centre_y), TAMSEL_FIELD(cell.a),
            TAMSEL_FIELD(cell.b),        TAMSEL_FIELD(cell.c),        TAMSEL_FIELD(cell.alpha),
            TAMSEL_FIELD(cell.beta),     TAMSEL_FIELD(cell.gamma),
        };
#undef TAMSEL_FIELD
        const std::pair<const char*, const std::array<std::array<double, 3>, 3>*> matrices[] = {
            {"view_matrix", &st.view_matrix},
            {"reciprocal_axes", &st.reciprocal_axes},
            {"direct_axes", &st.direct_axes},
        };
        for (const auto& [name, m] : matrices)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    fields.emplace_back(
                        std::string(name) + '[' + std::to_string(i) + "][" + std::to_string(j) +
                            ']',
                        (*m)[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
        for (const auto& [name, value] : fields)
            if (!std::isfinite(value))
                problems_ << QStringLiteral("%1 = %2").arg(QString::fromStdString(name)).arg(value);

        if (!(std::abs(st.turn_cos * st.turn_cos + st.turn_sin * st.turn_sin - 1) <= 1e-9))
            problems_ << QStringLiteral("turn_cos, turn_sin = %1, %2: not a unit pair")
                             .arg(st.turn_cos)
                             .arg(st.turn_sin);
        if (const auto problem = lattice_problem(st.cell))
            problems_ << QStringLiteral("the lattice in force is refused: %1")
                             .arg(QString::fromStdString(*problem));
        if (!(st.map_diameter > 0 && st.map_diameter <= 20))
            problems_ << QStringLiteral("map_diameter = %1").arg(st.map_diameter);

        if (!whole_in(st.thin_interval, 1, 1e6) || !whole_in(st.thick_interval, 1, 1e6) ||
            !(st.thin_interval < st.thick_interval))
            problems_ << QStringLiteral("intervals thin %1, thick %2")
                             .arg(st.thin_interval)
                             .arg(st.thick_interval);
        if (!whole_in(st.thin_width, 1, 1e6) || !whole_in(st.thick_width, 1, 1e6) ||
            !(st.thin_width < st.thick_width))
            problems_ << QStringLiteral("widths thin %1, thick %2")
                             .arg(st.thin_width)
                             .arg(st.thick_width);
        if (!whole_in(st.thin_color, 0, 15) || !whole_in(st.thick_color, 0, 15))
            problems_ << QStringLiteral("colours thin %1, thick %2")
                             .arg(st.thin_color)
                             .arg(st.thick_color);
        if (!whole_in(st.thin_style, 0, 6) || !whole_in(st.thick_style, 0, 6))
            problems_ << QStringLiteral("line types thin %1, thick %2")
                             .arg(st.thin_style)
                             .arg(st.thick_style);
        if (!whole_in(st.limit_r, 0, 32767) || !whole_in(st.page_centre_x, 0, 10000) ||
            !whole_in(st.page_centre_y, 0, 30000))
            problems_ << QStringLiteral("printer values %1, %2, %3")
                             .arg(st.limit_r)
                             .arg(st.page_centre_x)
                             .arg(st.page_centre_y);

        if (st.picture != static_cast<const Surface*>(&w_->picture()))
            problems_ << QStringLiteral("the drawing target is not the picture");
        if (st.wulff_shown != 0 && st.wulff_shown != 1)
            problems_ << QStringLiteral("flag wulff_shown %1").arg(st.wulff_shown);
        if (st.n_poles < 0 || st.n_poles > kTableCapacity || st.n_axes < 0 ||
            st.n_axes > kTableCapacity || st.n_zone_list < 0 || st.n_zone_list > kZoneColumns)
            problems_ << QStringLiteral("table counts %1, %2, %3")
                             .arg(st.n_poles)
                             .arg(st.n_axes)
                             .arg(st.n_zone_list);

        check_list("the picture", w_->picture(), checked_picture_revision_);
        check_list("the window's surface", w_->window_drawing(), checked_window_revision_);

        if (QApplication::activeModalWidget())
            problems_ << QStringLiteral("a dialog is still open");
        const int shown = find<QComboBox>("投影法")->currentIndex();
        if (shown != (st.projection == ProjectionKind::EqualArea ? 1 : 0))
            problems_
                << QStringLiteral("投影法 shows item %1, not the projection in force").arg(shown);
    }

    QString box_text_of(const char* name) {
        QWidget* box = find(name);
        if (auto* e = qobject_cast<QPlainTextEdit*>(box))
            return e->toPlainText();
        return static_cast<QLineEdit*>(box)->text();
    }

    /// An index box shows its index rounded (index_box_text), any other box the value itself.
    void expect_box(const char* name, double value, bool index = false) {
        const QString text = box_text_of(name);
        const std::optional<double> read = read_box_number(text.toStdString());
        const std::string shown = index ? index_box_text(value) : box_text(value);
        if (text != QString::fromStdString(shown) || !read || (!index && *read != value))
            problems_ << QStringLiteral("%1 shows %2, the state holds %3")
                             .arg(QString::fromUtf8(name), elided(text))
                             .arg(value, 0, 'g', 17);
    }

    /// The boxes that the handlers of this event wrote show what the state holds.
    void check_boxes(bool projection_stood) {
        const ProjectionState& st = w_->state();
        for (const QString& h : handlers_) {
            const QByteArray name = h.toUtf8();
            if (h == QStringLiteral("Enter:h") || h == QStringLiteral("VScroll1"))
                expect_box("h", st.centre_h, true);
            else if (h == QStringLiteral("Enter:k") || h == QStringLiteral("VScroll2"))
                expect_box("k", st.centre_k, true);
            else if (h == QStringLiteral("Enter:l") || h == QStringLiteral("VScroll3"))
                expect_box("l", st.centre_l, true);
            else if (h == QStringLiteral("Enter:Map径"))
                expect_box("Map径", st.map_diameter);
            else if (h == QStringLiteral("計算") ||
                     (projection_stood &&
                      QStringList{"左回転", "右回転", "上回転", "下回転"}.contains(h))) {
                expect_box("h", st.centre_h, true);
                expect_box("k", st.centre_k, true);
                expect_box("l", st.centre_l, true);
            } else if (h == QStringLiteral("格子OK") && find("格子定数設定")->isHidden()) {
                // Taken over: the panel closed and its boxes show the lattice in force.
                expect_box("格子a", st.cell.a);
                expect_box("格子b", st.cell.b);
                expect_box("格子c", st.cell.c);
                expect_box("格子α", st.cell.alpha);
                expect_box("格子β", st.cell.beta);
                expect_box("格子γ", st.cell.gamma);
            } else if (h == QStringLiteral("ウルフOK") && find("ウルフネット制御")->isHidden()) {
                // Taken over: every box of the net's panel shows its setting in force.
                for (std::size_t i = 0; i < std::size(kNetBoxes); ++i) {
                    const QString shown = box_text_of(kNetBoxes[i]);
                    const QString wanted =
                        QString::fromStdString(net_setting_text(st, static_cast<NetSetting>(i)));
                    if (shown != wanted)
                        problems_ << QStringLiteral("after ウルフOK %1 shows %2, not %3")
                                         .arg(QString::fromUtf8(kNetBoxes[i]), shown, wanted);
                }
            } else if (h == QStringLiteral("Limit_r_HScroll1")) {
                expect_box("Limit_rText1", st.limit_r);
            } else if (h == QStringLiteral("pr_cnt_xHScroll1")) {
                expect_box("pr_cnt_xText1", st.page_centre_x);
            } else if (h == QStringLiteral("pr_cnt_yVScroll12")) {
                expect_box("pr_cnt_yText1", st.page_centre_y);
            } else {
                for (std::size_t i = 0; i < std::size(kNetBars); ++i)
                    if (name == kNetBars[i]) {
                        const QString shown = box_text_of(kNetBoxes[i]);
                        const QString wanted = QString::fromStdString(
                            net_setting_text(st, static_cast<NetSetting>(i)));
                        if (shown != wanted)
                            problems_ << QStringLiteral("%1 shows %2, not %3")
                                             .arg(QString::fromUtf8(kNetBoxes[i]), shown, wanted);
                    }
            }
        }
        // The printer values are the bars' positions.
        if (st.limit_r != find<RangeScrollBar>("Limit_r_HScroll1")->position() ||
            st.page_centre_x != find<RangeScrollBar>("pr_cnt_xHScroll1")->position() ||
            st.page_centre_y != find<RangeScrollBar>("pr_cnt_yVScroll12")->position())
            problems_ << QStringLiteral("a printer value differs from its bar");
    }

    // --- Recording what ran
    // -----------------------------------------------------------------------

    /// Sees Enter in the four boxes before the window's own filter takes it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                handlers_ << QStringLiteral("Enter:") + watched->objectName();
        }
        return false;
    }

    void watch_handlers() {
        for (QPushButton* b : w_->findChildren<QPushButton*>())
            connect(b, &QPushButton::clicked, this, [this, b] { handlers_ << b->objectName(); });
        for (RangeScrollBar* bar : w_->findChildren<RangeScrollBar*>())
            connect(bar, &RangeScrollBar::changed, this,
                    [this, bar] { handlers_ << bar->objectName(); });
        connect(find<QComboBox>("投影法"), &QComboBox::activated, this,
                [this] { handlers_ << QStringLiteral("投影法"); });
        for (const char* name : {"h", "k", "l", "Map径"})
            find(name)->installEventFilter(this);
    }

    /// Waits until the print queue has sent every job on, so that no page of this test lands
    /// in the output folder while a later test waits for its own.
    void wait_for_print_queue() {
        for (int i = 0; i < 600; ++i) {
            QProcess lpstat;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
            lpstat.setProcessEnvironment(env);
            lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), print_queue_});
            if (!lpstat.waitForFinished(10000) ||
                lpstat.readAllStandardOutput().trimmed().isEmpty())
                return;
            QTest::qWait(200);
        }
        qWarning("the print queue %s still holds jobs", qPrintable(print_queue_));
    }

    /// As a window manager does when a dialog or a popup has closed: the window is active again,
    /// and the stream waits until it is, so that the keys it sends next reach the window's
    /// shortcuts in every run alike (the platform activates a window in an event of its own, and
    /// a list's popup keeps the activation after it has closed).
    void reactivate() {
        // The window itself, not a list's popup that has closed and kept the activation (the
        // window counts itself active while its own popup is).
        const auto active = [this] { return QApplication::activeWindow() == w_.get(); };
        if (active())
            return;
        w_->activateWindow();
        if (!QTest::qWaitFor(active, 1000))
            problems_ << QStringLiteral("the window did not become active again");
    }

    /// Opens the window; unless `splash`, its splash ends at once.
    void open_window(bool splash = false) {
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        if (!splash)
            w_->on_splash_timer();
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        watch_handlers();
        checked_picture_revision_ = checked_window_revision_ = ~0ul;
    }

    /// Types `text` into the box `name` and presses Enter, as the stream does.
    void enter(const char* name, const QString& text) {
        QWidget* box = find(name);
        click_on(box, box->rect().center());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        deliver_text(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    void click(const char* name) {
        QWidget* w = find(name);
        click_on(w, w->rect().center());
    }

  private slots:
    void initTestCase() {
        // An event outside a window after a resize is the test's own doing.
        window_test::quiet_platform_notes({QStringLiteral("occurs outside target window")});
        QVERIFY(pdf_dir_.isValid());
        QVERIFY(QDir(pdf_dir_.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(figure_dir_.isValid());
        QVERIFY(QDir(figure_dir_.path()).mkdir(QStringLiteral("folder")));
        print_queue_ = qEnvironmentVariable("TAMSEL_PRINT_QUEUE");
        refusing_queue_ = qEnvironmentVariable("TAMSEL_REJECTING_QUEUE");
        if (print_queue_.isEmpty()) {
            if (qEnvironmentVariableIntValue("TAMSEL_REQUIRE_PRINTER"))
                QFAIL("TAMSEL_REQUIRE_PRINTER is set, but TAMSEL_PRINT_QUEUE is not");
            qInfo("no print spooler (TAMSEL_PRINT_QUEUE unset): printing only without a printer");
        }
        // Any print that a stray key starts finds no printer; a print event names its own.
        qputenv("PRINTER", kNoPrinter);
#ifdef TAMSEL_HAVE_DEATH_CALLBACK
        __sanitizer_set_death_callback(on_sanitizer_death);
#endif
    }

    void cleanupTestCase() {
        set_pdf_file_chooser({});
        set_figure_file_chooser({});
    }

    // The faults the stream found, each replayed by its shortest sequence of events.

    // A map diameter too small to draw (a subnormal number, or one whose scale overflows the
    // inverse mapping) was taken over; a free pick then recorded an infinite point, drew a
    // line through infinity, and "▲" turned the picture by infinity: turn_cos, turn_sin = NaN, and
    // no projection could be drawn again. Such a diameter is refused like 0.
    void vanishingMapDiameter_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("smallest subnormal") << QStringLiteral("4.9e-324");
        QTest::newRow("subnormal") << QStringLiteral("4.715570967240444e-314");
        QTest::newRow("normal, scale overflows") << QStringLiteral("1e-306");
        QTest::newRow("normal, the turn overflows") << QStringLiteral("2e-305");
    }
    void vanishingMapDiameter() {
        QFETCH(QString, typed);
        open_window();
        click("計算");
        enter("Map径", typed);
        QCOMPARE(w_->state().map_diameter, 20.0);
        QCOMPARE(box_text_of("Map径"), QStringLiteral("20"));
        QVERIFY(find("notice")->isVisible());
        // The notice stands in the status line and covers nothing: the option takes the click.
        click("自由回転Option");
        QVERIFY(find<QRadioButton>("自由回転Option")->isChecked());
        QWidget* picture = find("PictureStereo");
        click_on(picture, QPoint(419 - 32, 469 - 96));
        QCOMPARE(w_->state().pick_waits_for_top, true);
        click("Command2");
        problems_.clear();
        check_state();
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u'\n')));
        QCOMPARE(w_->state().pick_waits_for_top, false);
        QVERIFY(!w_->picture().ops().empty());
        w_.reset();
    }

    // "1 2 3" typed with the focus on 印刷: each space presses it, and without a printer each
    // press asks whether to save the page as a PDF. Ctrl+S then must ask where to save the
    // figure, as it does whenever the window is active: after a dialog has closed the window
    // manager makes the window active again, and a stream that sends keys on at once has to
    // wait for that as a user's hands do.
    void ctrlSAfterSpacesPressedPrint() {
        open_window();
        click("計算");
        qputenv("PRINTER", kNoPrinter);
        int asked = 0;
        set_pdf_file_chooser([](QWidget*) { return QString(); });
        set_figure_file_chooser([&asked](QWidget*) {
            ++asked;
            return FigureChoice{};
        });
        QTimer answers;
        int questions = 0;
        connect(&answers, &QTimer::timeout, this, [&questions] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++questions;
                box->button(QMessageBox::No)->click();
            }
        });
        answers.start(2);
        QWidget* print = find("印刷");
        print->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(print, QStringLiteral("1 2 3"));
        QCOMPARE(questions, 2);
        reactivate();
        QTest::keyClick(focus() ? focus() : w_.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        answers.stop();
        set_pdf_file_chooser({});
        set_figure_file_chooser({});
        w_.reset();
    }

    // Directions at the edges of what a double holds, through every handler that computes:
    // 計算, the four arrows, both picks and "▲", the spin bars, the net and the printed page.
    void extremeDirections_data() {
        QTest::addColumn<QStringList>("hkl");
        QTest::newRow("largest doubles")
            << QStringList{"1.7976931348623157e308", "1e308", "-1e308"};
        QTest::newRow("one huge index") << QStringList{"1e308", "0", "0"};
        QTest::newRow("huge and ordinary") << QStringList{"1e300", "1", "-1"};
        QTest::newRow("tiny") << QStringList{"1e-300", "0", "0"};
        QTest::newRow("smallest subnormal") << QStringList{"4.9e-324", "0", "0"};
        QTest::newRow("subnormal and tiny") << QStringList{"4.9e-324", "1e-310", "-1e-320"};
        QTest::newRow("below zero_adj") << QStringList{"0.000001", "0.000001", "0.000001"};
        QTest::newRow("fractional") << QStringList{"0.01", "0", "0"};
        QTest::newRow("long fraction") << QStringList{"0.1234567890123456789", "-2.5", "3"};
    }
    void extremeDirections() {
        QFETCH(QStringList, hkl);
        open_window();
        qputenv("PRINTER", kNoPrinter);
        set_pdf_file_chooser([](QWidget*) { return QString(); });
        QTimer answers;
        connect(&answers, &QTimer::timeout, this, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(box->objectName() == QStringLiteral("printFailedQuestion")
                                ? QMessageBox::Yes
                                : QMessageBox::Ok)
                    ->click();
        });
        answers.start(2);

        QStringList steps;
        auto check = [&](const QString& step) {
            steps << step;
            problems_.clear();
            check_state();
            if (!problems_.isEmpty())
                QFAIL(qPrintable(steps.join(QStringLiteral(", ")) + QStringLiteral(":\n  ") +
                                 problems_.join(QStringLiteral("\n  "))));
        };
        const char* boxes[] = {"h", "k", "l"};
        for (int i = 0; i < 3; ++i)
            enter(boxes[i], hkl[i]);
        check(QStringLiteral("Enter"));
        click("計算");
        check(QStringLiteral("計算"));
        QCOMPARE(w_->state().projection_stands, true);
        for (const char* arrow : {"左回転", "上回転", "右回転", "下回転"}) {
            click(arrow);
            check(QString::fromUtf8(arrow));
        }
        QWidget* picture = find("PictureStereo");
        for (const char* mode : {"方位指定Option", "自由回転Option"}) {
            click(mode);
            click_on(picture, QPoint(400, 200));
            check(QStringLiteral("pick"));
            click("Command2");
            check(QStringLiteral("▲"));
        }
        auto* spin = find<RangeScrollBar>("VScroll1");
        click_at(spin->mapTo(w_.get(), part_rect(*spin, QStyle::SC_ScrollBarSubLine).center()));
        check(QStringLiteral("VScroll1 up"));
        click("ウルフネット");
        check(QStringLiteral("ウルフネット"));
        click("印刷");
        check(QStringLiteral("印刷"));
        answers.stop();
        set_pdf_file_chooser({});
        w_.reset();
    }

    // The stream of the suite, or a soak: one row per stream. A soak is split into streams that
    // each stay well within Qt Test's watchdog (which limits every row, QTEST_FUNCTION_TIMEOUT,
    // 300 s unless set), each with a new seed and a new window, for as long as it is asked.
    void randomUse_data() {
        QTest::addColumn<int>("stream");
        const Soak soak = soak_settings();
        if (soak.total <= Clock::duration::zero()) {
            QTest::newRow("suite stream") << 0;
            return;
        }
        const auto streams = std::max<Clock::rep>(
            1, (soak.total.count() + soak.stream.count() - 1) / soak.stream.count());
        for (int i = 0; i < streams; ++i)
            QTest::addRow("soak stream %d", i + 1) << i;
    }

    void randomUse() {
        QFETCH(int, stream);
        const Soak soak = soak_settings();
        const bool soaking = soak.total > Clock::duration::zero();
        bool seeded = false;
        seed_ = qEnvironmentVariable("TAMSEL_ROBUST_SEED").toULongLong(&seeded);
        if (seeded && stream > 0)
            QSKIP("a given seed replays one stream");
        bool first_seed_given = false;
        const std::uint64_t first_seed =
            qEnvironmentVariable("TAMSEL_SOAK_FIRST_SEED").toULongLong(&first_seed_given);
        if (!seeded && soaking && first_seed_given)
            seed_ = first_seed + std::uint64_t(stream); // fixed streams, as the suite's own soak
        else if (!seeded && soaking)
            seed_ = std::random_device{}() ^ (std::uint64_t(std::random_device{}()) << 32);
        else if (!seeded)
            seed_ = kSuiteSeed; // the same stream on every machine and every run
        int events = qEnvironmentVariableIntValue("TAMSEL_ROBUST_EVENTS");
        if (events <= 0)
            events = soaking ? std::numeric_limits<int>::max() : kDefaultEvents;
        // The suite replays its stream in full, however long it takes; a soak's stream runs until
        // its share of the soak is used up.
        Clock::duration limit = Clock::duration::max();
        if (soaking) {
            const auto left = soak.total - (Clock::now() - soak_started());
            limit = std::clamp(left, Clock::duration(std::chrono::seconds(1)), soak.stream);
        }
        const int prints_before = real_prints_;
        real_print_cap_ =
            real_prints_ + 2 +
            (soaking ? int(std::chrono::duration_cast<std::chrono::minutes>(limit).count()) : 0);
        std::fprintf(stderr, "random stream: seed %llu (replay with TAMSEL_ROBUST_SEED=%llu)\n",
                     static_cast<unsigned long long>(seed_),
                     static_cast<unsigned long long>(seed_));
        std::fflush(stderr);
        ++summary_.streams;
        summary_.seeds << QString::number(seed_);

        random_.emplace(seed_);
        Random& r = *random_;
        set_pdf_file_chooser([this](QWidget*) { return choose_pdf(); });
        set_figure_file_chooser([this](QWidget*) { return choose_figure(); });
        open_window(true);
        if (QTest::currentTestFailed())
            return;

        stop_clock_timers();
        QTimer answers;
        connect(&answers, &QTimer::timeout, this, &RobustWindowTest::answer_dialogs);
        answers.start(2);

        const auto start = Clock::now();
        int done = 0;
        for (; done < events; ++done) {
            if (soaking && Clock::now() - start > limit)
                break;
            // The first events meet the splash; then the stream ends it, as its timer would.
            if (done == kSplashEvents)
                w_->on_splash_timer();
            handlers_.clear();
            dialogs_.clear();
            problems_.clear();
            chosen_pdf_.clear();
            figure_ = {};
            const ProjectionState& st = w_->state();
            const bool projection_stood = st.projection_stands;
            const unsigned long picture_before = w_->picture().revision();
            const std::uint64_t tables_before = fingerprint(st);

            reactivate();
            const QString what = next_event(r);
            stop_clock_timers();
            replay_line = QStringLiteral("random stream: seed %1, event %2 (replay with "
                                         "TAMSEL_ROBUST_SEED=%1 TAMSEL_ROBUST_EVENTS=%3)")
                              .arg(seed_)
                              .arg(done)
                              .arg(done + 1)
                              .toStdString();
            log(QStringLiteral("%1: %2%3")
                    .arg(done)
                    .arg(what, handlers_.isEmpty() ? QString()
                                                   : QStringLiteral(" → ") + handlers_.join(u',')));

            // A context menu that a right click opened is put away, as the user would.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            for (const QString& h : handlers_)
                ++handled_[h.startsWith(QStringLiteral("Enter:")) ? QStringLiteral("Enter") : h];
            check_state();
            check_boxes(projection_stood);
            if (handlers_.contains(QStringLiteral("印刷"))) {
                if (w_->picture().revision() != picture_before)
                    problems_ << QStringLiteral("printing changed the picture");
                if (fingerprint(st) != tables_before)
                    problems_ << QStringLiteral("printing changed the pole or zone-axis table");
                check_pdf_folder();
            }
            if (figure_.asked) {
                if (w_->picture().revision() != picture_before)
                    problems_ << QStringLiteral("saving the figure changed the picture");
                if (fingerprint(st) != tables_before)
                    problems_ << QStringLiteral("saving the figure changed a table");
                check_figure();
            }
            if (!problems_.isEmpty()) {
                print_event_log();
                QFAIL(qPrintable(QStringLiteral("seed %1, event %2 (%3):\n  %4\n%5")
                                     .arg(seed_)
                                     .arg(done)
                                     .arg(what, problems_.join(QStringLiteral("\n  ")),
                                          QString::fromStdString(replay_line))));
            }
            if (soaking && done % 5000 == 4999)
                std::fprintf(stderr, "random stream: %d events\n", done + 1);
        }
        answers.stop();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        summary_.events += done;
        summary_.seconds += seconds;
        std::fprintf(stderr, "random stream: seed %llu, %d events, %d printed on %s, in %.1f s\n",
                     static_cast<unsigned long long>(seed_), done, real_prints_ - prints_before,
                     print_queue_.isEmpty() ? "no printer" : qPrintable(print_queue_), seconds);
        if (qEnvironmentVariableIsSet("TAMSEL_ROBUST_VERBOSE"))
            print_event_log();
        w_.reset();
        if (real_prints_ > prints_before)
            wait_for_print_queue();
    }

    // The closing lines of a run: what all streams did together.
    void summary() {
        // Every run: the streams ran, each ran events, and the events reached the window's
        // handlers (a stream that clicked nothing would pass every check above it).
        QVERIFY2(summary_.streams > 0, "no stream ran before the summary");
        QVERIFY2(summary_.events >= summary_.streams, "a stream ran no event");
        long long handled = 0;
        for (const auto& [name, n] : handled_)
            handled += n;
        QVERIFY2(handled > 0, "no handler of the window ran");
        QStringList counts;
        for (const auto& [name, n] : handled_)
            counts << QStringLiteral("%1 %2").arg(name).arg(n);
        std::fprintf(stderr,
                     "random use, in all: %d streams, %lld events, %d pages printed, %d figures "
                     "saved and %d refused, %.1f s (seeds %s)\n",
                     summary_.streams, summary_.events, real_prints_, figures_saved_,
                     figures_refused_, summary_.seconds, qPrintable(summary_.seeds.join(u' ')));
        std::fprintf(stderr, "handlers run: %s\n", qPrintable(counts.join(QStringLiteral(", "))));
        // A soak runs for as long as it was asked, through as many streams as that takes.
        const Soak soak = soak_settings();
        if (soak.total > Clock::duration::zero() &&
            !qEnvironmentVariableIsSet("TAMSEL_ROBUST_SEED")) {
            QVERIFY2(Clock::now() - soak_started() >= soak.total, "the soak ended before its time");
            QVERIFY(summary_.streams >=
                    (soak.total + soak.stream - Clock::duration(1)) / soak.stream);
        }
    }

  public:
    static long long soak_seconds() {
        return qEnvironmentVariableIntValue("TAMSEL_SOAK_SECONDS") +
               60ll * qEnvironmentVariableIntValue("TAMSEL_SOAK_MINUTES");
    }

  private:
    struct Soak {
        Clock::duration total{};  ///< zero: no soak, the suite's one stream
        Clock::duration stream{}; ///< the longest one stream may run
    };
    struct Summary {
        int streams = 0;
        long long events = 0;
        double seconds = 0;
        QStringList seeds;
    };
    Summary summary_;

    /// TAMSEL_SOAK_MINUTES (or TAMSEL_SOAK_SECONDS) and the length of one stream.
    static Soak soak_settings() {
        Soak soak;
        const long long seconds = soak_seconds();
        if (seconds <= 0)
            return soak;
        soak.total = std::chrono::seconds(seconds);
        // Streams of two minutes at most; under a watchdog set lower than that (as the suite's
        // short soak does), a third of the limit, so that a soak always runs several streams.
        bool set = false;
        const long long limit_ms =
            qEnvironmentVariable("TAMSEL_SOAK_STREAM_LIMIT_MS").toLongLong(&set);
        auto stream = Clock::duration(std::chrono::minutes(2));
        if (set && limit_ms > 0)
            stream = std::min<Clock::duration>(stream, std::chrono::milliseconds(limit_ms) / 3);
        soak.stream = std::max<Clock::duration>(std::chrono::milliseconds(500), stream);
        return soak;
    }
    /// When the first stream of the run began.
    static Clock::time_point soak_started() {
        static const Clock::time_point started = Clock::now();
        return started;
    }
};

int main(int argc, char** argv) {
    // Qt Test ends a test function that runs longer than its watchdog (QTEST_FUNCTION_TIMEOUT,
    // 300 s unless set), and all streams of a soak are rows of one function: the limit is raised
    // to cover the whole soak with room for opening windows and waiting for the printer. The
    // limit that was set before still sets the length of each stream.
    if (const long long soak = RobustWindowTest::soak_seconds(); soak > 0) {
        bool set = false;
        long long limit_ms = qEnvironmentVariable("QTEST_FUNCTION_TIMEOUT").toLongLong(&set);
        if (!set || limit_ms <= 0)
            limit_ms = 300000;
        qputenv("TAMSEL_SOAK_STREAM_LIMIT_MS", QByteArray::number(limit_ms));
        const long long needed_ms = 1000 * (2 * soak + 300);
        if (needed_ms > limit_ms)
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(needed_ms));
    }
    QApplication app(argc, argv);
    RobustWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "robust_window_test.moc"
