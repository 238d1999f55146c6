/*
 * Form1Stereo is the main window of the projection. It builds its controls from the rows of
 * window_layout(), shows a splash picture for a set time and then the full window, and links each
 * control to a handler. Each handler passes what the user typed or clicked to a function of the
 * shared ProjectionState, shows the resulting values in the boxes, and ends in refresh_drawings.
 * The state draws into two display lists held by the window: picture_list_ for the picture box and
 * window_list_ for the window itself. The constructor's order matters: controls are built before
 * they are looked up by name, and handlers are connected only after the start-up values are
 * written.
 */
#include "app/window/form1stereo.h"

#include "app/window/panel_controls.h"

#include "app/paint/artwork.h"
#include "app/paint/display_painter.h"
#include "app/paint/fonts.h"
#include "app/paint/qt_text_metrics.h"
#include "app/widgets/caption_button.h"
#include "app/widgets/caption_frame.h"
#include "app/widgets/first_line_box.h"
#include "app/widgets/frame_follower.h"
#include "app/widgets/notice.h"
#include "app/widgets/picture_box.h"
#include "app/widgets/scroll_bar.h"
#include "app/window/crystal_file_reading.h"
#include "app/window/display_menu.h"
#include "app/window/figure_export.h"
#include "app/window/holder_panel.h"
#include "app/window/kikuchi_panel.h"
#include "app/window/net_settings_panel.h"
#include "app/window/orientation_panel.h"
#include "app/window/panel_keys.h"
#include "app/window/picture_drag.h"
#include "app/window/picture_menu.h"
#include "app/window/pointer_readout.h"
#include "app/window/print_job.h"
#include "app/window/printer_settings_panel.h"
#include "app/window/slip_panel.h"
#include "app/window/user_panel.h"
#include "app/window/window_layout.h"
#include "panels/number_text.h"
#include "panels/printer_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tamsel {

namespace {

constexpr const char* kCaption = "Tamsel Standard Stereographic Projection";
// Spin bars run from 1000 at their top end to −1000 at their bottom end.
constexpr int kSpinTop = 1000, kSpinBottom = -1000;

// Returns the whole text, with the line break that on_load and show_text may leave at its end, so
// the reading functions see everything that was typed.
std::string text_of(const QPlainTextEdit* box) {
    return box->toPlainText().toStdString();
}

// The first line of what the user typed, for quoting it in a message.
QString typed(const QPlainTextEdit* box) {
    // Returns only the first line, trimmed and cut to 24 characters, so a long or multi-line entry
    // stays short in a notice; for example, "  12abc\nx" gives "12abc".
    return box->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed().left(24);
}

// Gives the name used in notices and in reading_note. The last return is reached only for a value
// outside the three enumerators.
const char* index_name(IndexBox box) {
    switch (box) {
    case IndexBox::H:
        return "h";
    case IndexBox::K:
        return "k";
    case IndexBox::L:
        return "l";
    }
    return "h";
}

// A control of the layout table, made as its kind asks.
QWidget* make_control(const ControlRow& row, QWidget* in) {
    // Every kind that takes a caption takes it from the row, converted from UTF-8. For a Box it
    // becomes the starting text, and for a MultiLineBox it is passed to FirstLineBox.
    const QString caption = from_utf8(row.caption);
    switch (row.kind) {
    case ControlKind::Button:
        return new CaptionButton(caption, in);
    case ControlKind::Label: {
        auto* l = new QLabel(caption, in);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    }
    case ControlKind::Box: {
        auto* e = new QLineEdit(in);
        e->setTextMargins(0, 0, 0, 0);
        // The row's caption is the box's starting text, limited like any typed text to
        // kMaxBoxCharacters.
        e->setMaxLength(kMaxBoxCharacters);
        write_box(e, caption);
        return e;
    }
    case ControlKind::MultiLineBox: {
        // No scroll bars and no wrapping, so the box shows one line. Tab moves focus instead of
        // inserting a tab character, so the tab order built in build_controls also passes through
        // these boxes.
        auto* e = new FirstLineBox(caption, in);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
        e->setTabChangesFocus(true);
        e->document()->setDocumentMargin(1);
        return e;
    }
    case ControlKind::SpinBar:
    case ControlKind::VerticalBar:
    case ControlKind::HorizontalBar: {
        // A spin bar ignores the ends in its row and always runs from kSpinTop to kSpinBottom.
        // Plain vertical and horizontal bars take first_end and last_end from their row.
        const bool spin = row.kind == ControlKind::SpinBar;
        auto* b = new RangeScrollBar(
            row.kind == ControlKind::HorizontalBar ? Qt::Horizontal : Qt::Vertical,
            spin ? kSpinTop : row.first_end, spin ? kSpinBottom : row.last_end, in);
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    }
    case ControlKind::Frame:
        return new CaptionFrame(caption, in);
    case ControlKind::Option:
        return new QRadioButton(caption, in);
    case ControlKind::Picture:
        return new PictureBox(in);
    case ControlKind::Image: {
        auto* image = new QLabel(in);
        image->setPixmap(QPixmap::fromImage(splash_image()));
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setScaledContents(false);
        return image;
    }
    case ControlKind::List:
        return new QComboBox(in);
    case ControlKind::Notice:
        return new Notice(in);
    case ControlKind::SpinBox:
        return new QSpinBox(in);
    case ControlKind::CheckBox:
        return new QCheckBox(caption, in);
    }
    // Reached only for a kind outside the switch; the row then gets an empty widget.
    return new QWidget(in);
}

} // namespace

// Converts twips to pixels. For example, 1000 twips is 66.67 pixels and rounds to 67, and −22
// twips is −1.47 and rounds to −1.
int Form1Stereo::pixels(int twips) {
    // The nearest whole pixel, halves away from zero (15 twips a pixel: no twips count is a half).
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// Converts each side separately, with the same rounding as the int overload.
QSize Form1Stereo::pixels(QSize twips) {
    return {pixels(twips.width()), pixels(twips.height())};
}

// metrics_ is shared by both display lists, so text is measured the same way in the picture and in
// the window.
Form1Stereo::Form1Stereo(QWidget* parent)
    : QWidget(parent), metrics_(std::make_shared<QtTextMetrics>()), picture_list_(metrics_),
      window_list_(metrics_), state_(std::make_unique<ProjectionState>()) {
    install_font_substitutions();
    setObjectName(QStringLiteral("Form1Stereo"));
    setWindowTitle(from_utf8(kCaption));
    setWindowIcon(window_icon());
    setFont(window_default_font());

    // From here on, the state's drawing functions write into the window's two lists. These
    // pointers must stay set for as long as state_ draws.
    state_->picture = &picture_list_;
    state_->window_surface = &window_list_;

    // Made before build_controls because on_load, which runs next, resizes the window through it.
    frame_follower_ = new FrameFollower(this);
    build_controls();
    // on_load runs before connect_handlers, so the texts and bar positions it sets reach no
    // handler.
    on_load();
    connect_handlers();
}

Form1Stereo::~Form1Stereo() = default;

// Looks up a control by its layout name and casts it. It returns null when the name is missing or
// the widget is of another type, and in debug builds the assertion stops there, naming the
// control.
template <class T> T* Form1Stereo::control(const char* name) const {
    const auto it = controls_.find(std::string_view(name));
    T* widget = it == controls_.end() ? nullptr : qobject_cast<T*>(it->second);
    Q_ASSERT_X(widget, "Form1Stereo::control", name);
    return widget;
}

// Makes the rows in table order. Each row's parent, named in row.in, must come earlier in the
// table, because controls_.at throws std::out_of_range for a name not yet added.
void Form1Stereo::build_controls() {
    const QFont mincho = layout_font(kProportionalMincho, 9);
    std::vector<std::pair<int, QWidget*>> tabs;
    for (const ControlRow& row : window_layout()) {
        QWidget* in = row.in ? controls_.at(row.in) : this;
        QWidget* widget = make_control(row, in);
        widget->setObjectName(from_utf8(row.name));
        // Layout rows are in twips; each side is rounded to pixels on its own.
        widget->setGeometry(pixels(row.left), pixels(row.top), pixels(row.width),
                            pixels(row.height));
        if (row.mincho)
            widget->setFont(mincho);
        // A negative tab number keeps the control out of the explicit tab chain.
        if (row.tab >= 0)
            tabs.emplace_back(row.tab, widget);
        controls_.emplace(row.name, widget);
    }
    // Qt's focus chain follows the tab order.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Links each pair of neighbours. With no tab controls, or only one, no link is made.
    for (std::size_t i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1].second, tabs[i].second);

    // Looked up once here; any later use goes through these pointers or through control<> again.
    計算_ = control<QPushButton>("計算");
    印刷_ = control<QPushButton>("印刷");
    Command1_ = control<QPushButton>("Command1");
    h_ = control<QPlainTextEdit>("h");
    k_ = control<QPlainTextEdit>("k");
    l_ = control<QPlainTextEdit>("l");
    Map径_ = control<QPlainTextEdit>("Map径");
    VScroll1_ = control<RangeScrollBar>("VScroll1");
    VScroll2_ = control<RangeScrollBar>("VScroll2");
    VScroll3_ = control<RangeScrollBar>("VScroll3");
    // Lets eventFilter take Return and Enter in these four boxes before they insert a line break.
    for (QPlainTextEdit* box : {h_, k_, l_, Map径_})
        box->installEventFilter(this);

    PictureStereo_ = control<PictureBox>("PictureStereo");
    PictureStereo_->set_list(&picture_list_);
    Command2_ = control<QPushButton>("Command2");
    左回転_ = control<QPushButton>("左回転");
    右回転_ = control<QPushButton>("右回転");
    上回転_ = control<QPushButton>("上回転");
    下回転_ = control<QPushButton>("下回転");
    方位指定Option_ = control<QRadioButton>("方位指定Option");
    自由回転Option_ = control<QRadioButton>("自由回転Option");
    方位指定Option_->setChecked(true);

    ウルフネット_ = control<QPushButton>("ウルフネット");
    ウルフネット印刷_ = control<QPushButton>("ウルフネット印刷");

    格子定数_ = control<QPushButton>("格子定数");
    開く_ = control<QPushButton>("開く");
    setAcceptDrops(true);
    格子定数設定_ = control<QGroupBox>("格子定数設定");
    格子定数設定_->setAttribute(Qt::WA_NoMousePropagation);
    // Index i is taken as LatticeBox i. show_lattice and on_lattice_ok both read the array as a,
    // b, c, α, β, γ in that order.
    for (std::size_t i = 0; i < kLatticeBoxes; ++i) {
        const std::string name = std::string("格子") + lattice_box_name(static_cast<LatticeBox>(i));
        lattice_boxes_[i] = control<QLineEdit>(name.c_str());
    }
    格子選択_ = control<QComboBox>("格子選択");
    // Short names that fit the box; what each fills in, in full, in its tooltip.
    格子選択_->addItem(from_utf8("立方晶 Pm-3m"));
    格子選択_->setItemData(0, from_utf8("立方晶 Pm-3m：a = b = c = 1、α = β = γ = 90°"),
                           Qt::ToolTipRole);
    格子選択_->addItem(from_utf8("六方晶 P6/mmm"));
    格子選択_->setItemData(1, from_utf8("六方晶 P6/mmm：a はボックスのまま、理想の c/a = 1.633"),
                           Qt::ToolTipRole);
    // Items 0, 1 and 2 match the cases of on_named_cell_chosen. Index −1 shows the placeholder
    // until the user picks an item.
    格子選択_->addItem(from_utf8("前回の格子定数"));
    格子選択_->setPlaceholderText(from_utf8("格子の例"));
    格子選択_->setCurrentIndex(-1);
    投影法_ = control<QComboBox>("投影法");
    投影法_->addItem(from_utf8("ステレオ"));
    投影法_->addItem(from_utf8("等積"));
    // Item 0 is stereographic and item 1 is equal area, the same mapping on_projection_kind_chosen
    // uses in reverse.
    投影法_->setCurrentIndex(state_->projection == ProjectionKind::EqualArea ? 1 : 0);
    格子OK_ = control<QPushButton>("格子OK");
    格子閉じる_ = control<QPushButton>("格子閉じる");
    空間群_ = control<QLineEdit>("空間群");
    空間群_->setPlaceholderText(from_utf8("空欄: 格子定数から"));
    空間群既定_ = control<QLabel>("空間群既定");
    最大指数_ = control<QSpinBox>("最大指数");
    // The spin box starts at the smallest bound; show_crystal_choice later writes the value held
    // in the state.
    最大指数_->setRange(crystal::kSmallestIndexBound, crystal::kLargestIndexBound);
    最大指数_->setValue(crystal::kSmallestIndexBound);
    消滅則_ = control<QCheckBox>("消滅則");

    極_ = control<QPushButton>("極");
    極_->setToolTip(from_utf8("自分の極・方向・トレース・円錐"));
    // What a button does where its caption does not say it all.
    const std::pair<const char*, const char*> tips[] = {
        {"計算", "h k l の面を中心に投影図を描きます（▲と矢印の回転はそのまま）"},
        {"標準方位", "h k l の面を中心に、回転のない標準投影図に戻します"},
        {"Command2", "ピックした点を円の真上へ回します"},
        {"左回転", "画面の縦軸の周りに結晶を左へ回します（刻みは 方位 の「矢印の刻み」）"},
        {"右回転", "画面の縦軸の周りに結晶を右へ回します（刻みは 方位 の「矢印の刻み」）"},
        {"上回転", "画面の横軸の周りに結晶を上へ回します（刻みは 方位 の「矢印の刻み」）"},
        {"下回転", "画面の横軸の周りに結晶を下へ回します（刻みは 方位 の「矢印の刻み」）"},
        {"方位", "方位をオイラー角と行列で表示・指定し、方向の周りに回します"},
        {"開く", "結晶ファイル（CIF）を開きます（Ctrl+O）"},
    };
    // controls_.at throws if a name in the list is not in the layout.
    for (const auto& [name, tip] : tips)
        controls_.at(name)->setToolTip(from_utf8(tip));
    user_panel_ = new UserPanel(*state_, this);

    Image1_ = control<QLabel>("Image1");
    // The timer only drives the splash. on_load gives it the splash interval, and on_splash_timer
    // puts it back to 0.
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setSingleShot(true);
    Timer1_->setInterval(0);

    notice_ = control<Notice>("notice");
    crystal_reading_ = new CrystalFileReading(this);
    // Reads positions on the picture box against picture_list_. refresh_drawings calls
    // picture_changed after each redraw.
    readout_ =
        new PointerReadout(control<QLabel>("readout"), PictureStereo_, *state_, picture_list_);
    // The panels find their controls through this lookup; an unknown name throws, as with
    // controls_.at.
    const auto by_name = [this](const char* name) { return controls_.at(name); };
    orientation_panel_ = new OrientationPanel(this, by_name, *state_, notice_);
    holder_panel_ = new HolderPanel(this, by_name, *state_, notice_);
    slip_panel_ = new SlipPanel(this, by_name, *state_, notice_);
    kikuchi_panel_ = new KikuchiPanel(this, by_name, *state_, notice_);
    net_settings_ = new NetSettingsPanel(this, by_name, *state_, notice_);
    display_menu_ = new DisplayMenu(this, by_name, *state_);
    printer_settings_ = new PrinterSettingsPanel(this, by_name, *state_);
    picture_drag_ = new PictureDrag(PictureStereo_, *state_);
    // Tab from Map径 reaches 終了: Return or Enter there must not end the program.
    Command1_->installEventFilter(this);
    // Each PanelKeys ties a button to its panel, with the function that closes it.
    lattice_keys_ = new PanelKeys(格子定数_, 格子定数設定_, [this] { close_lattice_panel(); });
    user_keys_ = new PanelKeys(極_, user_panel_, [this] { user_panel_->hide(); });
}

// Hides every control that must not show during the splash, fills the boxes and bars from the
// state, and shrinks the window to the splash size until the timer fires.
void Form1Stereo::on_load() {
    ProjectionState& st = *state_;
    // Everything but the splash picture and the controls never hidden goes out of sight.
    for (const ControlRow& row : window_layout())
        if (row.shown == Shown::AfterSplash || row.shown == Shown::Hidden)
            controls_.at(row.name)->hide();

    // The boxes and the bars show the start-up values of the state.
    // A multi-line box ends its text in a line break and has the caret at its start.
    for (const IndexBox box : {IndexBox::H, IndexBox::K, IndexBox::L}) {
        // index_bar_last_ holds each bar's last position; on_index_spin measures steps from it.
        index_box(box)->setPlainText(from_utf8(box_text(index_field(st, box)) + "\n"));
        // Runs before connect_handlers, so moving the bar here does not step the index.
        spin_bar(box)->set_position(index_bar_last_[static_cast<std::size_t>(box)]);
    }
    Map径_->setPlainText(from_utf8(box_text(st.map_diameter) + "\n"));
    net_settings_->show_settings();
    printer_settings_->show_settings();

    // A small window with a fixed border: the splash picture alone, cut off at the right and at
    // the bottom.
    splash_ = true;
    Image1_->show();
    Image1_->raise();
    frame_follower_->set_outer_size(pixels(QSize(kSplashOuterWidth, kSplashOuterHeight)), true);

    // The splash shows for one second.
    Timer1_->setInterval(kSplashMilliseconds);
    Timer1_->start();
}

// Ends the splash once. The splash_ check makes a second timeout do nothing. It restores the full
// outer size, swaps the splash rows for the AfterSplash rows, and moves the window to the top-left
// corner.
void Form1Stereo::on_splash_timer() {
    if (!splash_)
        return;
    Timer1_->stop();
    Timer1_->setInterval(0);
    splash_ = false;
    frame_follower_->set_outer_size(pixels(QSize(kOuterWidth, kOuterHeight)), false);
    for (const ControlRow& row : window_layout()) {
        if (row.shown == Shown::Splash)
            controls_.at(row.name)->hide();
        else if (row.shown == Shown::AfterSplash)
            controls_.at(row.name)->show();
    }
    move(0, 0);
}

void Form1Stereo::connect_handlers() {
    connect(Timer1_, &QTimer::timeout, this, &Form1Stereo::on_splash_timer);
    connect(Command1_, &QPushButton::clicked, this, &Form1Stereo::on_exit);

    // The lambda captures which box its bar belongs to, so all three bars share on_index_spin.
    for (const IndexBox box : {IndexBox::H, IndexBox::K, IndexBox::L})
        connect(spin_bar(box), &RangeScrollBar::changed, this,
                [this, box](int p) { on_index_spin(box, p); });
    connect(計算_, &QPushButton::clicked, this, &Form1Stereo::on_calculate);
    connect(control<QPushButton>("標準方位"), &QPushButton::clicked, this,
            &Form1Stereo::on_standard_projection);

    connect(左回転_, &QPushButton::clicked, this, [this] { on_arrow(Arrow::Left); });
    connect(右回転_, &QPushButton::clicked, this, [this] { on_arrow(Arrow::Right); });
    connect(上回転_, &QPushButton::clicked, this, [this] { on_arrow(Arrow::Up); });
    connect(下回転_, &QPushButton::clicked, this, [this] { on_arrow(Arrow::Down); });
    connect(PictureStereo_, &PictureBox::mouse_down, this, &Form1Stereo::on_picture_pick);
    connect(Command2_, &QPushButton::clicked, this, &Form1Stereo::on_turn_to_top);
    connect(PictureStereo_, &PictureBox::right_press, this, &Form1Stereo::on_picture_right_press);
    connect(PictureStereo_, &PictureBox::context_menu, this, &Form1Stereo::on_picture_context_menu);
    connect(極_, &QPushButton::clicked, this, &Form1Stereo::on_open_user_panel);
    connect(user_panel_, &UserPanel::changed, this, &Form1Stereo::refresh_drawings);
    connect(user_panel_, &UserPanel::refused, this,
            [this](QWidget* near, const QString& reason) { notice_->show_near(near, reason); });

    connect(ウルフネット_, &QPushButton::clicked, this, &Form1Stereo::on_net_switch);
    connect(net_settings_, &NetSettingsPanel::applied, this, &Form1Stereo::refresh_drawings);

    connect(格子定数_, &QPushButton::clicked, this, &Form1Stereo::on_open_lattice_panel);
    connect(格子OK_, &QPushButton::clicked, this, &Form1Stereo::on_lattice_ok);
    connect(格子閉じる_, &QPushButton::clicked, this, &Form1Stereo::close_lattice_panel);
    // activated comes only from the user. Setting the index to −1 inside the handler therefore
    // does not call it again.
    connect(格子選択_, &QComboBox::activated, this, &Form1Stereo::on_named_cell_chosen);
    connect(投影法_, &QComboBox::activated, this, &Form1Stereo::on_projection_kind_chosen);
    // Enter in any of the six boxes is the OK of the panel.
    for (QLineEdit* box : lattice_boxes_) {
        connect(box, &QLineEdit::returnPressed, this, &Form1Stereo::on_lattice_ok);
        // textChanged also fires on setText, so the hint follows cells filled in by show_lattice
        // as well as typed ones.
        connect(box, &QLineEdit::textChanged, this, &Form1Stereo::show_metric_symmetry);
    }
    connect(空間群_, &QLineEdit::returnPressed, this, &Form1Stereo::on_lattice_ok);

    connect(印刷_, &QPushButton::clicked, this, &Form1Stereo::on_print);
    // ウルフネット印刷 is never shown; were it, it would print the net alone.
    connect(ウルフネット印刷_, &QPushButton::clicked, this,
            [this] { print_with_fallback(this, *state_, PrintWhat::WulffNetOnly); });

    // What the orientation panel or a drag did to the view: the boxes show the new centre when
    // the drag ends, the picture at every step.
    const auto view_changed = [this] {
        show_indices();
        refresh_drawings();
    };
    connect(orientation_panel_, &OrientationPanel::view_changed, this, view_changed);
    connect(holder_panel_, &HolderPanel::view_changed, this, view_changed);
    connect(slip_panel_, &SlipPanel::drawing_changed, this, &Form1Stereo::refresh_drawings);
    connect(kikuchi_panel_, &KikuchiPanel::changed, this, &Form1Stereo::refresh_drawings);
    connect(display_menu_, &DisplayMenu::changed, this, &Form1Stereo::refresh_drawings);
    connect(picture_drag_, &PictureDrag::moved, this, &Form1Stereo::refresh_drawings);
    connect(picture_drag_, &PictureDrag::ended, this, view_changed);
    connect(picture_drag_, &PictureDrag::cancelled, this, view_changed);

    // Ctrl+S saves the figure; a key of the window, no control of its own.
    connect(開く_, &QPushButton::clicked, this, &Form1Stereo::on_open_crystal_file);
    // Ctrl+O opens a crystal file from anywhere in the window, the same as the 開く button.
    auto* open = new QShortcut(QKeySequence::Open, this);
    open->setContext(Qt::WindowShortcut);
    connect(open, &QShortcut::activated, this, &Form1Stereo::on_open_crystal_file);
    // The object name lets the shortcut be found by name; it calls figure_save_Shortcut.
    auto* save = new QShortcut(QKeySequence::Save, this);
    save->setObjectName(QStringLiteral("figureSaveShortcut"));
    connect(save, &QShortcut::activated, this, &Form1Stereo::figure_save_Shortcut);
}

// --- Projection inputs ----------------------------------------------------------------------

bool Form1Stereo::eventFilter(QObject* watched, QEvent* event) {
    // Only Return and Enter are handled, and only in the four watched boxes and Command1_; for
    // those the event is consumed. Every other key and watched object goes on to QWidget.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter takes the value over; it puts no line break into the box.
            if (watched == h_)
                on_index_enter(IndexBox::H);
            else if (watched == k_)
                on_index_enter(IndexBox::K);
            else if (watched == l_)
                on_index_enter(IndexBox::L);
            else if (watched == Map径_)
                on_map_diameter_enter();
            else if (watched == Command1_) {
                // A click or Space ends the program; a stray Enter does not.
            } else
                return QWidget::eventFilter(watched, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// H and K get their own bars; L, and any value outside the enum, gets VScroll3_.
RangeScrollBar* Form1Stereo::spin_bar(IndexBox box) const {
    switch (box) {
    case IndexBox::H:
        return VScroll1_;
    case IndexBox::K:
        return VScroll2_;
    case IndexBox::L:
        break;
    }
    return VScroll3_;
}

// A value outside the three enumerators falls back to the h box.
QPlainTextEdit* Form1Stereo::index_box(IndexBox box) const {
    switch (box) {
    case IndexBox::H:
        return h_;
    case IndexBox::K:
        return k_;
    case IndexBox::L:
        return l_;
    }
    return h_;
}

namespace {
// A box shows the start of its text, where a number begins.
void show_text(QPlainTextEdit* box, const std::string& text) {
    // Moving the caret to the start keeps the number's start in view in a one-line box.
    box->setPlainText(QString::fromStdString(text));
    box->moveCursor(QTextCursor::Start);
}
} // namespace

// Shows the centre index held by the state. index_box_text may round it; the tooltip then holds
// the full value and is cleared when both texts match. shown_centre_ records what the boxes now
// show, for the check in refresh_drawings.
void Form1Stereo::show_index(IndexBox box) {
    const double value = index_field(*state_, box);
    const std::string shown = index_box_text(value);
    show_text(index_box(box), shown);
    // The value itself, where the box shows it rounded.
    const std::string full = box_text(value);
    index_box(box)->setToolTip(full == shown ? QString() : from_utf8(full));
    shown_centre_[static_cast<std::size_t>(box)] = value;
}

void Form1Stereo::show_indices() {
    show_index(IndexBox::H);
    show_index(IndexBox::K);
    show_index(IndexBox::L);
}

// Keeps the first line of the typed text before show_index rewrites the box, so a refusal can
// quote it. An accepted value clears the notice unless reading_note has something to say about it.
// A refused value names the typed text and the value kept. Every path redraws.
void Form1Stereo::on_index_enter(IndexBox box) {
    QPlainTextEdit* edit = index_box(box);
    const QString was = typed(edit);
    const std::string text = text_of(edit);
    const InputOutcome outcome = enter_index(*state_, box, text);
    show_index(box);
    const std::string note = reading_note(index_name(box), text, index_field(*state_, box));
    if (outcome == InputOutcome::Accepted && note.empty()) {
        notice_->withdraw();
    } else if (outcome == InputOutcome::Accepted) {
        notice_->show_near(edit, from_utf8(note));
    } else {
        const QString name = from_utf8(index_name(box));
        notice_->show_near(
            edit, from_utf8("%1 に入力された「%2」は数として扱えません。%1 は %3 のままです。")
                      .arg(name, was, from_utf8(box_text(index_field(*state_, box)))));
    }
    refresh_drawings();
}

// Works like on_index_enter for the map diameter: NotANumber quotes the typed text, and
// NotPositive gives the allowed range. Both state the value kept. Any other outcome leaves the
// notice as it was.
void Form1Stereo::on_map_diameter_enter() {
    const QString was = typed(Map径_);
    const std::string text = text_of(Map径_);
    const InputOutcome outcome = enter_map_diameter(*state_, text);
    show_text(Map径_, box_text(state_->map_diameter));
    const QString kept = from_utf8(box_text(state_->map_diameter));
    const std::string note = reading_note("Map径", text, state_->map_diameter);
    if (outcome == InputOutcome::Accepted && note.empty())
        notice_->withdraw();
    else if (outcome == InputOutcome::Accepted)
        notice_->show_near(Map径_, from_utf8(note));
    else if (outcome == InputOutcome::NotANumber)
        notice_->show_near(Map径_, from_utf8("Map径 に入力された「%1」は数として扱えません。"
                                             "Map径 は %2 cm のままです。")
                                       .arg(was, kept));
    else if (outcome == InputOutcome::NotPositive)
        notice_->show_near(Map径_, from_utf8("Map径 は 0 より大きい値（20 cm まで）にしてください。"
                                             "Map径 は %1 cm のままです。")
                                       .arg(kept));
    refresh_drawings();
}

// spin_step turns the move from the bar's last position to the new one into an index step.
// Positions run from −1000 to 1000, so they fit the std::int16_t it takes.
void Form1Stereo::on_index_spin(IndexBox box, int position) {
    spin_index(*state_, box,
               spin_step(index_bar_last_[static_cast<std::size_t>(box)],
                         static_cast<std::int16_t>(position)));
    show_index(box);
    refresh_drawings();
}

void Form1Stereo::on_calculate() {
    answer_projection(calculate(*state_), 計算_);
}

void Form1Stereo::on_standard_projection() {
    answer_projection(standard_projection(*state_), control<QPushButton>("標準方位"));
}

// false means no projection was drawn; the notice gives h = k = l = 0 as the reason. The boxes are
// rewritten either way, so they show the indices in force.
void Form1Stereo::answer_projection(bool drawn, QWidget* button) {
    if (drawn)
        notice_->withdraw();
    else
        notice_->show_near(button, from_utf8("h, k, l がすべて 0 では投影方位が決まらないので、"
                                             "計算しませんでした。図はそのままです。"));
    show_indices();
    refresh_drawings();
}

// --- Rotation ---------------------------------------------------------------------------------

void Form1Stereo::on_arrow(Arrow arrow) {
    // After the first projection the boxes show the indices in force, also when the step
    // could not be taken.
    if (arrow_step(*state_, arrow) || state_->projection_stands)
        show_indices();
    refresh_drawings();
}

void Form1Stereo::on_picture_pick(double x, double y) {
    // The option button chosen decides whether a click sets the orientation or picks for a free
    // turn.
    const PickMode mode = 自由回転Option_->isChecked() ? PickMode::Free : PickMode::Orientation;
    pick(*state_, mode, x, y);
    refresh_drawings();
}

// Turns the picked point to the top of the circle, then redraws.
void Form1Stereo::on_turn_to_top() {
    turn_to_top(*state_);
    refresh_drawings();
}

// Picture coordinates arrive in twips and are turned into pixels. The reading under the press is
// kept, or nothing when there is none, for the context menu that follows.
void Form1Stereo::on_picture_right_press(double x, double y) {
    const QPointF at(x / kTwipsPerPixel, y / kTwipsPerPixel);
    right_press_reading_.reset();
    if (const auto reading = readout_->reading_at(at))
        right_press_reading_.emplace(at, *reading);
}

// Uses the reading taken at the press when the menu opens within 2 pixels of it, measured as the
// Manhattan length. For example, a press at (10, 10) and a menu at (11, 11) give 2 and reuse it,
// while (11, 12) gives 3 and reads anew. The stored reading is cleared either way.
void Form1Stereo::on_picture_context_menu(double x, double y) {
    const QPointF at(x / kTwipsPerPixel, y / kTwipsPerPixel);
    // The press picked the point: the zone through the pick is the one that stood before it.
    std::optional<PointReading> reading;
    if (right_press_reading_ && (right_press_reading_->first - at).manhattanLength() <= 2)
        reading = right_press_reading_->second;
    else
        reading = readout_->reading_at(at);
    right_press_reading_.reset();
    if (!reading)
        return;
    // The callback runs after a menu action changed the state; it refreshes the user panel, the
    // boxes and the picture.
    QMenu* menu = picture_menu(this, *state_, *reading, [this] {
        user_panel_->show_state();
        show_indices(); // 「ここへ傾斜」 turns the view
        refresh_drawings();
    });
    // The menu opens at the click, mapped from the picture box to screen coordinates.
    menu->popup(PictureStereo_->mapToGlobal(at.toPoint()));
}

void Form1Stereo::on_open_user_panel() {
    // Toggles the user panel through its PanelKeys, which is given show_state to fill the panel.
    user_keys_->toggle([this] { user_panel_->show_state(); });
}

// --- Wulff net --------------------------------------------------------------------------------

void Form1Stereo::on_net_switch() {
    // The caption follows the state's new net setting, and the net settings panel is told of the
    // switch before the redraw.
    toggle_wulff_net(*state_);
    ウルフネット_->setText(from_utf8(wulff_button_caption(*state_)));
    net_settings_->follow_net_switch();
    refresh_drawings();
}

// --- Printing ---------------------------------------------------------------------------------

void Form1Stereo::on_print() {
    // Redraws after printing so the window shows what the print left in the state.
    print_with_fallback(this, *state_);
    refresh_drawings();
}

// Passes the picture box's device pixel ratio so a PNG matches the pixels on screen. A failure is
// shown near 印刷_; a cancelled dialog counts as success and shows nothing.
void Form1Stereo::figure_save_Shortcut() {
    const FileOutcome saved =
        save_figure_with_dialog(this, *state_, picture_list_, PictureStereo_->devicePixelRatioF());
    if (!saved.ok)
        notice_->show_near(印刷_, saved.message);
    refresh_drawings();
}

// --- Lattice constants ----------------------------------------------------------------------

void Form1Stereo::show_lattice(const crystal::Cell& cell) {
    // The same order as lattice_boxes_: a, b, c, α, β, γ.
    const std::array<double, kLatticeBoxes> values{cell.a,     cell.b,    cell.c,
                                                   cell.alpha, cell.beta, cell.gamma};
    for (std::size_t i = 0; i < kLatticeBoxes; ++i)
        lattice_boxes_[i]->setText(from_utf8(box_text(values[i])));
}

void Form1Stereo::show_crystal_choice() {
    const CrystalChoice choice = crystal_choice(*state_);
    空間群_->setText(from_utf8(choice.space_group));
    最大指数_->setValue(choice.index_bound);
    消滅則_->setChecked(choice.absences);
    show_metric_symmetry();
}

// Reads all six boxes; a box that does not read as a number counts as 0 but marks the cell unread.
// The hint is shown only for a fully read cell that lattice_problem accepts, and is empty
// otherwise.
void Form1Stereo::show_metric_symmetry() {
    // What an empty 空間群 box stands for: the symmetry of the cell in the boxes.
    std::array<double, kLatticeBoxes> v{};
    bool read = true;
    for (std::size_t i = 0; i < kLatticeBoxes; ++i) {
        const auto n = read_box_number(lattice_boxes_[i]->text().toStdString());
        read = read && n.has_value();
        v[i] = n.value_or(0);
    }
    const crystal::Cell cell{v[0], v[1], v[2], v[3], v[4], v[5]};
    const std::string symmetry = read && !lattice_problem(cell) ? metric_symmetry_text(cell) : "";
    // "空欄なら" says it comes from the cell: the hint leaves "、格子定数から" out.
    空間群既定_->setText(
        symmetry.empty() ? QString()
                         : from_utf8("空欄なら " + symmetry).remove(from_utf8("、格子定数から")));
    // A hint too long for its line shows whole in its tooltip and is cut with an ellipsis.
    空間群既定_->setToolTip(from_utf8(symmetry));
    // Elides to the label's width only after the full text is set, so the cut is measured on what
    // is shown.
    空間群既定_->setText(空間群既定_->fontMetrics().elidedText(空間群既定_->text(), Qt::ElideRight,
                                                               空間群既定_->width()));
}

void Form1Stereo::on_open_lattice_panel() {
    // Fills the panel from the state as it opens, so it shows the cell in force, not what was last
    // typed.
    lattice_keys_->toggle([this] {
        show_lattice(state_->cell);
        show_crystal_choice();
    });
}

void Form1Stereo::on_projection_kind_chosen(int index) {
    // Index 1 is equal area; every other index is stereographic.
    choose_projection(*state_,
                      index == 1 ? ProjectionKind::EqualArea : ProjectionKind::Stereographic);
    refresh_drawings();
}

void Form1Stereo::close_lattice_panel() {
    // Checked before hiding, because hiding moves focus out of the panel. Focus returns to 格子定数_
    // only if it was inside.
    const bool had_focus = 格子定数設定_->isAncestorOf(QApplication::focusWidget());
    格子定数設定_->hide();
    if (had_focus)
        格子定数_->setFocus();
}

// Fills the boxes and, for cases 0 and 1, the space group. Nothing is applied until OK. Case 2
// fills the cell held before the last change.
void Form1Stereo::on_named_cell_chosen(int index) {
    switch (index) {
    case 0:
        show_lattice(cubic_cell());
        空間群_->setText(from_utf8(kCubicCellGroup));
        break;
    case 1: {
        // The a of the box when it reads as a length, else the a in force.
        const auto a = read_box_number(lattice_boxes_[0]->text().toStdString());
        const bool usable = a && *a > 0 && !lattice_problem(ideal_hexagonal_cell(*a));
        show_lattice(ideal_hexagonal_cell(usable ? *a : state_->cell.a));
        空間群_->setText(from_utf8(kHexagonalCellGroup));
        break;
    }
    case 2:
        show_lattice(previous_lattice_);
        break;
    default:
        break;
    }
    // The list names what it fills in, not the cell in force: it shows 格子の例 again.
    格子選択_->setCurrentIndex(-1);
}

void Form1Stereo::on_lattice_ok() {
    // The texts go to enter_crystal unconverted; it does the reading and the checks.
    std::array<std::string, kLatticeBoxes> texts;
    for (std::size_t i = 0; i < kLatticeBoxes; ++i)
        texts[i] = lattice_boxes_[i]->text().toStdString();
    const crystal::Cell before = state_->cell;
    CrystalChoice choice;
    choice.space_group = 空間群_->text().toStdString();
    choice.index_bound = 最大指数_->value();
    choice.absences = 消滅則_->isChecked();
    // Cell and crystal choice are applied together, or neither is.
    const LatticeOutcome outcome = enter_crystal(
        *state_, {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]}, choice);
    if (!outcome.accepted) {
        // The panel stays open with what was typed, for the user to correct.
        notice_->show_near(格子OK_, from_utf8(outcome.reason + " 格子定数は元のままです。"));
        return;
    }
    notice_->withdraw();
    // previous_lattice_ changes only when the cell did. An OK with unchanged values keeps the
    // older cell for 前回の格子定数.
    if (!(before == state_->cell))
        previous_lattice_ = before;
    show_lattice(state_->cell);
    show_crystal_choice();
    格子定数設定_->hide();
    // Refreshes the user panel after a new crystal; the existing comment says it takes the entries
    // away.
    user_panel_->show_state(); // a new crystal takes the entries away
    if (!outcome.note.empty())
        notice_->show_near(格子定数_, from_utf8(outcome.note));
    refresh_drawings();
}

// --- Crystal files -----------------------------------------------------------------------------

void Form1Stereo::on_open_crystal_file() {
    // Returns an empty path when the dialog is cancelled, and then nothing is read.
    const QString path = QFileDialog::getOpenFileName(this, from_utf8("結晶ファイルを開く"),
                                                      QString(), from_utf8("結晶ファイル (*.cif)"));
    if (!path.isEmpty())
        open_crystal_file_aside(path);
}

// Cancels any reading still running, then reads on this thread and applies the result at once;
// returns whether it was applied.
bool Form1Stereo::open_crystal_file(const QString& path, OpenedView view) {
    crystal_reading_->cancel();
    return take_crystal_reading(crystal::read_crystal_file(path.toStdString()), view);
}

// Reads in the background; the result reaches take_crystal_reading through the callback.
void Form1Stereo::open_crystal_file_aside(const QString& path, OpenedView view) {
    crystal_reading_->start(path, [this, view](const crystal::CrystalReading& reading) {
        take_crystal_reading(reading, view);
    });
}

// A read error or a crystal refused by open_crystal leaves the state unchanged and explains near
// 開く_. On success, every box, the user panel and the picture follow the new crystal, and any
// notice from the file is shown.
bool Form1Stereo::take_crystal_reading(const crystal::CrystalReading& reading, OpenedView view) {
    if (const auto* error = std::get_if<crystal::CrystalError>(&reading)) {
        notice_->show_near(開く_, from_utf8(error->message.ja + " 投影図は元のままです。"));
        return false;
    }
    const crystal::Crystal& c = std::get<crystal::Crystal>(reading);
    const LatticeOutcome outcome = open_crystal(*state_, c, view);
    if (!outcome.accepted) {
        notice_->show_near(開く_, from_utf8(outcome.reason + " 投影図は元のままです。"));
        return false;
    }
    show_lattice(state_->cell);
    show_crystal_choice();
    show_indices();
    user_panel_->show_state();
    if (c.notice)
        notice_->show_near(開く_, from_utf8(c.notice->ja));
    refresh_drawings();
    return true;
}

void Form1Stereo::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts only a drag of exactly one local file ending in .cif, in any letter case.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile() &&
        urls.front().toLocalFile().endsWith(QStringLiteral(".cif"), Qt::CaseInsensitive))
        event->acceptProposedAction();
}

void Form1Stereo::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Opens a single local file in the background, as the 開く button does.
    if (urls.size() == 1 && urls.front().isLocalFile()) {
        event->acceptProposedAction();
        open_crystal_file_aside(urls.front().toLocalFile());
    }
}

// --- Exit and drawing ---------------------------------------------------------------------------

void Form1Stereo::on_exit() {
    // Ends the event loop with code 0.
    QCoreApplication::exit(0);
}

// Updates every view of the state after any change. It redraws the picture, updates the readout,
// lets three panels check the view, and repaints the window only when window_list_ has changed
// since it was last painted.
void Form1Stereo::refresh_drawings() {
    // Boxes left at h = k = l = 0 show the indices again once a redraw went back to the
    // projection in force.
    const ProjectionState& st = *state_;
    // An all-zero shown_centre_ means the boxes show h = k = l = 0. Once the state's centre is
    // nonzero again, they are rewritten.
    if (shown_centre_ == std::array<double, 3>{} &&
        (st.centre_h != 0 || st.centre_k != 0 || st.centre_l != 0))
        show_indices();
    PictureStereo_->refresh();
    readout_->picture_changed();
    orientation_panel_->view_may_have_changed();
    holder_panel_->view_may_have_changed();
    slip_panel_->view_may_have_changed();
    // paintEvent stores the painted revision, so an unchanged window list schedules no repaint.
    if (window_list_.revision() != painted_window_revision_)
        update();
}

void Form1Stereo::paintEvent(QPaintEvent*) {
    // Stored before the empty check, so an empty list also counts as painted.
    painted_window_revision_ = window_list_.revision();
    if (window_list_.ops().empty())
        return;
    QPainter painter(this);
    painter.setBackground(palette().window()); // the ground of the texts' halo
    // The window list is in twips; a scale of 1 / kTwipsPerPixel draws it in pixels.
    paint_display_list(painter, window_list_, 1.0 / kTwipsPerPixel);
}

} // namespace tamsel
