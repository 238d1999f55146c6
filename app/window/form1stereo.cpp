#include "app/window/form1stereo.h"

#include "app/qt/artwork.h"
#include "app/qt/caption_button.h"
#include "app/qt/caption_frame.h"
#include "app/qt/display_painter.h"
#include "app/qt/first_line_box.h"
#include "app/qt/fonts.h"
#include "app/qt/notice.h"
#include "app/qt/picture_box.h"
#include "app/qt/qt_text_metrics.h"
#include "app/qt/scroll_bar.h"
#include "app/qt/window_property_watch.h"
#include "app/window/figure_export.h"
#include "app/window/pointer_readout.h"
#include "app/window/print_job.h"
#include "panels/number_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tamsel {

namespace {

constexpr const char* kCaption = "Tamsel Standard Sterographic Projection";
// Spin bars run from 1000 at their top end to −1000 at their bottom end.
constexpr int kSpinTop = 1000, kSpinBottom = -1000;

QString qs(const char* utf8) {
    return QString::fromUtf8(utf8);
}
QString qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// What the program writes into a box shows from its start: a long name in a narrow box shows
// its beginning, not its end.
void write_box(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

std::string text_of(const QPlainTextEdit* box) {
    return box->toPlainText().toStdString();
}

// The first line of what the user typed, for quoting it in a message.
QString typed(const QPlainTextEdit* box) {
    return box->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed().left(24);
}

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

// Builds the controls of the layout: each is named, placed in twips and given its tab place.
class LayoutBuilder {
  public:
    explicit LayoutBuilder(std::vector<std::pair<int, QWidget*>>& tab_order)
        : tab_order_(tab_order) {}

    template <class W>
    W* place(W* widget, const char* name, int left, int top, int width, int height, int tab) {
        widget->setObjectName(qs(name));
        widget->setGeometry(Form1Stereo::pixels(left), Form1Stereo::pixels(top),
                            Form1Stereo::pixels(width), Form1Stereo::pixels(height));
        if (tab >= 0)
            tab_order_.emplace_back(tab, widget);
        return widget;
    }

    QPushButton* button(QWidget* in, const char* name, const char* caption, int left, int top,
                        int width, int height, int tab) {
        return place(new CaptionButton(qs(caption), in), name, left, top, width, height, tab);
    }

    QLabel* label(QWidget* in, const char* name, const char* caption, int left, int top, int width,
                  int height, int tab) {
        auto* l = new QLabel(qs(caption), in);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return place(l, name, left, top, width, height, tab);
    }

    QLineEdit* box(QWidget* in, const char* name, const char* text, int left, int top, int width,
                   int height, int tab) {
        auto* e = new QLineEdit(in);
        e->setTextMargins(0, 0, 0, 0);
        write_box(e, qs(text));
        return place(e, name, left, top, width, height, tab);
    }

    QPlainTextEdit* multi_line_box(QWidget* in, const char* name, const char* text, int left,
                                   int top, int width, int height, int tab) {
        auto* e = new FirstLineBox(qs(text), in);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
        e->setTabChangesFocus(true);
        e->document()->setDocumentMargin(1);
        return place(e, name, left, top, width, height, tab);
    }

    RangeScrollBar* bar(QWidget* in, const char* name, Qt::Orientation orientation, int min_end,
                        int max_end, int left, int top, int width, int height, int tab) {
        auto* b = new RangeScrollBar(orientation, min_end, max_end, in);
        b->setFocusPolicy(Qt::TabFocus);
        return place(b, name, left, top, width, height, tab);
    }

    RangeScrollBar* spin(QWidget* in, const char* name, int left, int top, int width, int height,
                         int tab) {
        return bar(in, name, Qt::Vertical, kSpinTop, kSpinBottom, left, top, width, height, tab);
    }

    QGroupBox* frame(QWidget* in, const char* name, const char* caption, int left, int top,
                     int width, int height, int tab) {
        auto* g = new CaptionFrame(qs(caption), in);
        return place(g, name, left, top, width, height, tab);
    }

    QRadioButton* option(QWidget* in, const char* name, int left, int top, int width, int height,
                         int tab) {
        return place(new QRadioButton(QStringLiteral("Option1"), in), name, left, top, width,
                     height, tab);
    }

  private:
    std::vector<std::pair<int, QWidget*>>& tab_order_;
};

} // namespace

int Form1Stereo::pixels(int twips) {
    return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel;
}

Form1Stereo::Form1Stereo(QWidget* parent)
    : QWidget(parent), metrics_(std::make_shared<QtTextMetrics>()), picture_list_(metrics_),
      window_list_(metrics_), state_(std::make_unique<ProjectionState>()) {
    install_font_substitutions();
    setObjectName(QStringLiteral("Form1Stereo"));
    setWindowTitle(qs(kCaption));
    setWindowIcon(window_icon());
    setFont(window_default_font());

    state_->picture = &picture_list_;
    state_->window_surface = &window_list_;

    build_controls();
    Form_Load();
    connect_handlers();
    // A window manager announces the frame it gives the window in a property of the window.
    new WindowPropertyWatch(this, [this] { follow_frame(); });
}

Form1Stereo::~Form1Stereo() = default;

void Form1Stereo::build_controls() {
    std::vector<std::pair<int, QWidget*>> tabs;
    LayoutBuilder b(tabs);
    QWidget* w = this;
    const QFont mincho = layout_font(kProportionalMincho, 9);

    // Controls are made in their tab order, which is also the order of Qt's focus chain.

    // Top row: the projection direction, the map diameter and the main buttons.
    計算_ = b.button(w, "計算", "計算", 7560, 240, 615, 375, 0);
    印刷_ = b.button(w, "印刷", "印刷", 8280, 240, 615, 375, 1);
    PictureStereo_ = b.place(new PictureBox(w), "PictureStereo", 480, 1440, 9255, 8295, 2);
    PictureStereo_->set_list(&picture_list_);
    h_ = b.multi_line_box(w, "h", "1\n", 1320, 240, 615, 375, 3);
    k_ = b.multi_line_box(w, "k", "0\n", 2880, 240, 615, 375, 4);
    l_ = b.multi_line_box(w, "l", "0\n", 4440, 240, 615, 375, 5);
    投影方位h_ = b.label(w, "投影方位h", "h", 1080, 240, 255, 375, 6);
    投影方位k_ = b.label(w, "投影方位k", "k", 2640, 240, 255, 375, 7);
    投影方位l_ = b.label(w, "投影方位l", "ｌ", 4200, 240, 255, 375, 8);
    投影方位_ = b.label(w, "投影方位", "投影方位", 120, 240, 975, 375, 9);
    Label1_ = b.label(w, "Label1", "Map径(cm)", 5880, 240, 975, 375, 10);
    Map径_ = b.multi_line_box(w, "Map径", "20\n", 6840, 240, 495, 270, 11);
    Command1_ = b.button(w, "Command1", "終了", 9000, 240, 735, 375, 12);
    VScroll1_ = b.spin(w, "VScroll1", 2040, 240, 375, 375, 13);
    VScroll2_ = b.spin(w, "VScroll2", 3600, 240, 375, 375, 14);
    VScroll3_ = b.spin(w, "VScroll3", 5160, 240, 375, 375, 15);
    for (QWidget* c : std::initializer_list<QWidget*>{計算_, 印刷_, 投影方位h_, 投影方位k_,
                                                      投影方位l_, 投影方位_, Label1_})
        c->setFont(mincho);

    // Rotation.
    Command2_ = b.button(w, "Command2", "▲", 4800, 720, 615, 300, 16);
    左回転_ = b.button(w, "左回転", "←", 120, 5400, 375, 255, 17);
    右回転_ = b.button(w, "右回転", "→", 9720, 5400, 375, 255, 18);
    上回転_ = b.button(w, "上回転", "↑", 4920, 1080, 375, 375, 19);
    下回転_ = b.button(w, "下回転", "↓", 4920, 9720, 375, 375, 20);
    回転指定Frame_ = b.frame(w, "回転指定Frame", "回転指定", 5520, 720, 2295, 615, 21);
    b.label(回転指定Frame_, "方位指定", "方位指定", 120, 240, 855, 255, 22);
    b.label(回転指定Frame_, "自由回転", "自由回転", 1080, 240, 735, 255, 23);
    方位指定Option_ = b.option(回転指定Frame_, "方位指定Option", 840, 240, 255, 180, 24);
    自由回転Option_ = b.option(回転指定Frame_, "自由回転Option", 1920, 240, 255, 180, 25);
    方位指定Option_->setChecked(true);

    // Wulff net switch and its settings panel.
    ウルフネット_ = b.button(w, "ウルフネット", "ウルフネット非表示", 240, 720, 1095, 495, 26);
    ウルフネット印刷_ =
        b.button(w, "ウルフネット印刷", "ウルフネット印刷", 1320, 720, 1095, 495, 27);
    QGroupBox* net = ウルフネット制御_ =
        b.frame(w, "ウルフネット制御", "ウルフネット制御", 0, 2160, 10215, 1215, 28);
    b.label(net, "Label2", "太線", 120, 240, 375, 255, 29);
    b.label(net, "Label3", "細線", 5040, 240, 375, 255, 30);
    b.label(net, "Label4", "太さ", 2760, 240, 375, 255, 31);
    b.label(net, "Label5", "太さ", 7800, 240, 375, 255, 32);
    b.label(net, "Label6", "間隔", 6720, 240, 375, 255, 33);
    b.label(net, "Label7", "間隔", 1800, 240, 375, 255, 34);
    using S = NetSetting;
    auto at = [](S s) { return static_cast<std::size_t>(s); };
    net_boxes_[at(S::ThickInterval)] = b.box(net, "太線間隔", "", 2160, 240, 375, 270, 35);
    net_bars_[at(S::ThickInterval)] = b.spin(net, "VScroll4", 2520, 240, 255, 375, 36);
    net_boxes_[at(S::ThinInterval)] = b.box(net, "細線間隔", "", 7080, 240, 375, 270, 37);
    net_bars_[at(S::ThinInterval)] = b.spin(net, "VScroll5", 7440, 240, 255, 375, 38);
    net_bars_[at(S::ThickColor)] = b.spin(net, "VScroll6", 1440, 240, 255, 375, 39);
    net_boxes_[at(S::ThickColor)] = b.box(net, "太線色", "黒", 600, 240, 855, 270, 40);
    net_bars_[at(S::ThinColor)] = b.spin(net, "VScroll7", 6480, 240, 255, 375, 41);
    net_boxes_[at(S::ThinColor)] = b.box(net, "細線色", "黒", 5520, 240, 975, 270, 42);
    net_bars_[at(S::ThickWidth)] = b.spin(net, "VScroll8", 3480, 240, 255, 375, 43);
    net_boxes_[at(S::ThickWidth)] = b.box(net, "太線太さ", "3", 3120, 240, 375, 270, 44);
    net_bars_[at(S::ThinWidth)] = b.spin(net, "VScroll9", 8640, 240, 255, 375, 45);
    net_boxes_[at(S::ThinWidth)] = b.box(net, "細線太さ", "1", 8160, 240, 495, 375, 46);
    net_bars_[at(S::ThickStyle)] = b.spin(net, "VScroll10", 4680, 240, 255, 375, 47);
    net_boxes_[at(S::ThickStyle)] = b.box(net, "太線タイプ", "実線", 3720, 240, 975, 270, 48);
    net_bars_[at(S::ThinStyle)] = b.spin(net, "VScroll11", 9840, 240, 255, 375, 49);
    net_boxes_[at(S::ThinStyle)] = b.box(net, "細線タイプ", "実線", 8880, 240, 975, 270, 50);
    ウルフネット設定_ =
        b.button(w, "ウルフネット設定", "ウルフネット設定", 2400, 720, 1095, 495, 51);
    印刷設定_ = b.button(w, "印刷設定", "印刷設定", 8280, 720, 1095, 375, 52);
    ウルフOK_ = b.button(net, "ウルフOK", "OK", 4800, 720, 855, 375, 53);

    // Printer panel, inside the picture box.
    QGroupBox* printer = プリンター設定_ =
        b.frame(PictureStereo_, "プリンター設定", "プリンター設定", 0, 1560, 3855, 2775, 54);
    // A click on the panel is not a pick on the picture under it.
    printer->setAttribute(Qt::WA_NoMousePropagation);
    プリンターOK_ = b.button(printer, "プリンターOK", "OK", 1440, 2280, 855, 375, 55);
    Limit_r_HScroll1_ =
        b.bar(printer, "Limit_r_HScroll1", Qt::Horizontal, 0, 32767, 240, 480, 2535, 255, 56);
    pr_cnt_xHScroll1_ =
        b.bar(printer, "pr_cnt_xHScroll1", Qt::Horizontal, 0, 10000, 240, 1320, 2775, 255, 57);
    pr_cnt_yVScroll12_ =
        b.bar(printer, "pr_cnt_yVScroll12", Qt::Vertical, 0, 30000, 3240, 480, 375, 1575, 58);
    b.label(printer, "Label8", "プリンター定数", 240, 240, 1335, 255, 59);
    Limit_rText1_ = b.box(printer, "Limit_rText1", "", 1680, 240, 1095, 270, 60);
    b.label(printer, "Label9", "ステレオ投影図の中心", 360, 960, 1935, 255, 61);
    b.label(printer, "Label10", "X", 960, 1680, 255, 255, 62);
    b.label(printer, "Label11", "Y", 2520, 2280, 255, 255, 63);
    pr_cnt_xText1_ = b.box(printer, "pr_cnt_xText1", "", 1560, 1680, 1215, 270, 64);
    pr_cnt_yText1_ = b.box(printer, "pr_cnt_yText1", "", 2760, 2280, 975, 270, 65);

    // Lattice constants: a button in the free space between ウルフネット設定 and ▲, and its
    // panel over the right half of the picture, below the place of ウルフネット制御 and right
    // of the printer panel, so that it covers no other control. Both wait for the reveal.
    格子定数_ = b.button(w, "格子定数", "格子定数", 3600, 720, 1095, 495, 66);
    格子定数_->hide();
    QGroupBox* lattice = 格子定数設定_ =
        b.frame(w, "格子定数設定", "格子定数", 5400, 3480, 3480, 3420, 67);
    lattice->hide();
    lattice->setAttribute(Qt::WA_NoMousePropagation);
    for (std::size_t i = 0; i < kLatticeBoxes; ++i) {
        const auto box = static_cast<LatticeBox>(i);
        const int left = i < 3 ? 120 : 1800;
        const int top = 300 + 360 * static_cast<int>(i % 3);
        const std::string name = std::string("格子") + lattice_box_name(box);
        b.label(lattice, (name + "Label").c_str(), lattice_box_name(box), left, top, 255, 270, -1);
        lattice_boxes_[i] =
            b.box(lattice, name.c_str(), "", left + 300, top, 1095, 270, 68 + static_cast<int>(i));
    }
    b.label(lattice, "格子単位", "長さは任意の単位、角は度", 120, 1380, 3240, 255, -1);
    格子選択_ = b.place(new QComboBox(lattice), "格子選択", 120, 1680, 2280, 330, 74);
    格子選択_->addItem(qs("立方晶 Pm-3m (a = b = c, 90°)"));
    格子選択_->addItem(qs("六方晶 P6/mmm (理想の c/a = 1.633)"));
    格子選択_->addItem(qs("前回の格子定数"));
    格子選択_->setPlaceholderText(qs("格子の例"));
    格子選択_->setCurrentIndex(-1);
    格子OK_ = b.button(lattice, "格子OK", "OK", 2520, 1680, 855, 375, 75);
    // The crystal's symmetry and the families drawn, under the named cells.
    b.label(lattice, "空間群Label", "空間群", 120, 2220, 600, 270, -1);
    空間群_ = b.box(lattice, "空間群", "", 780, 2220, 2595, 270, 76);
    空間群_->setPlaceholderText(qs("空欄: 格子定数から"));
    空間群既定_ = b.label(lattice, "空間群既定", "", 120, 2520, 3255, 255, -1);
    b.label(lattice, "最大指数Label", "最大指数", 120, 2880, 900, 270, -1);
    最大指数_ = b.place(new QSpinBox(lattice), "最大指数", 1080, 2850, 720, 330, 77);
    最大指数_->setRange(crystal::kSmallestIndexBound, crystal::kLargestIndexBound);
    最大指数_->setValue(crystal::kSmallestIndexBound);
    消滅則_ = b.place(new QCheckBox(qs("消滅則"), lattice), "消滅則", 2040, 2880, 1335, 300, 78);

    // The splash picture: over everything while it shows (Form_Load raises it).
    Image1_ = b.place(new QLabel(w), "Image1", 0, 0, 8595, 4500, -1);
    Image1_->setPixmap(QPixmap::fromImage(splash_image()));
    Image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1_->setScaledContents(false);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setSingleShot(true);
    Timer1_->setInterval(0);

    // The status line: the free strip under the picture box, left of 下回転.
    notice_ = b.place(new Notice(w), "notice", 120, 9750, 4740, 450, -1);
    readout_ = new PointerReadout(this, PictureStereo_, *state_, picture_list_);

    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1].second, tabs[i].second);

    for (QPlainTextEdit* box : {h_, k_, l_, Map径_})
        box->installEventFilter(this);
}

void Form1Stereo::Form_Load() {
    ProjectionState& st = *state_;
    // 1. Everything but the splash picture (and 印刷設定, never hidden) goes out of sight.
    for (QWidget* c : std::initializer_list<QWidget*>{投影方位_,
                                                      h_,
                                                      k_,
                                                      l_,
                                                      VScroll1_,
                                                      VScroll2_,
                                                      VScroll3_,
                                                      Label1_,
                                                      Map径_,
                                                      計算_,
                                                      印刷_,
                                                      Command1_,
                                                      Command2_,
                                                      上回転_,
                                                      下回転_,
                                                      右回転_,
                                                      左回転_,
                                                      投影方位h_,
                                                      投影方位k_,
                                                      投影方位l_,
                                                      回転指定Frame_,
                                                      ウルフネット_,
                                                      ウルフネット印刷_,
                                                      ウルフネット制御_,
                                                      ウルフネット設定_})
        c->hide();

    // 2. Wulff net defaults: each spin bar's start position, and the values read back from
    //    the boxes they are written into.
    auto bar_position = [this](NetSetting s) {
        return static_cast<std::int16_t>(net_bars_[static_cast<std::size_t>(s)]->position());
    };
    auto write_and_read = [this](NetSetting s, const char* text) {
        QLineEdit* box = net_boxes_[static_cast<std::size_t>(s)];
        write_box(box, qs(text));
        return read_box_number(box->text().toStdString()).value_or(0);
    };
    st.LastVs4 = bar_position(NetSetting::ThickInterval);
    st.thick_interval = write_and_read(NetSetting::ThickInterval, "10");
    st.LastVs6 = bar_position(NetSetting::ThickColor);
    st.thick_color = 0;
    st.LastVs8 = bar_position(NetSetting::ThickWidth);
    st.thick_width = write_and_read(NetSetting::ThickWidth, "3");
    st.LastVs10 = bar_position(NetSetting::ThickStyle);
    st.thick_style = 0;
    st.LastVs5 = bar_position(NetSetting::ThinInterval);
    st.thin_interval = write_and_read(NetSetting::ThinInterval, "2");
    st.LastVs7 = bar_position(NetSetting::ThinColor);
    st.thin_color = 0;
    st.LastVs9 = bar_position(NetSetting::ThinWidth);
    st.thin_width = write_and_read(NetSetting::ThinWidth, "1");
    st.LastVs11 = bar_position(NetSetting::ThinStyle);
    st.thin_style = 0;
    st.wulff_shown = 0;

    // 3. The printer panel and the picture box wait too.
    プリンター設定_->hide();
    PictureStereo_->hide();

    // 4. A small window with a fixed border: the splash picture alone, cut off at the right
    //    and at the bottom.
    splash_ = true;
    Image1_->show();
    Image1_->raise();
    set_outer_size(QSize(kSplashOuterWidth, kSplashOuterHeight), true);

    // 5–7. Projection defaults, spin bars and the in-plane turn.
    st.at = st.bt = st.ct = 1;
    st.alphat = st.betat = st.gammat = 90;
    st.ht = 1;
    st.kt = 0;
    st.lt = 0;
    st.MapD = 20;
    st.skr = 3;
    st.skr1 = 3;
    st.fincalc = 0;
    st.LastVs1 = static_cast<std::int16_t>(VScroll1_->position());
    st.LastVs2 = static_cast<std::int16_t>(VScroll2_->position());
    st.LastVs3 = static_cast<std::int16_t>(VScroll3_->position());
    st.Coss = 1;
    st.Sins = 0;
    st.fMouseDown = 0;

    // 8. The splash shows for one second.
    Timer1_->setInterval(kSplashMilliseconds);
    Timer1_->start();

    // 9. Printer panel defaults, in the fields, the boxes and the bars alike.
    st.limit_r = 15000;
    st.pr_cnt_x = 5700;
    st.pr_cnt_y = 7000;
    write_box(Limit_rText1_, qs(box_text(st.limit_r)));
    write_box(pr_cnt_xText1_, qs(box_text(st.pr_cnt_x)));
    write_box(pr_cnt_yText1_, qs(box_text(st.pr_cnt_y)));
    Limit_r_HScroll1_->set_position(static_cast<int>(st.limit_r));
    pr_cnt_xHScroll1_->set_position(static_cast<int>(st.pr_cnt_x));
    pr_cnt_yVScroll12_->set_position(static_cast<int>(st.pr_cnt_y));
    st.thick_interval =
        read_box_number(net_boxes_[std::size_t(NetSetting::ThickInterval)]->text().toStdString())
            .value_or(0);
    st.thin_interval =
        read_box_number(net_boxes_[std::size_t(NetSetting::ThinInterval)]->text().toStdString())
            .value_or(0);
}

void Form1Stereo::Timer1_Timer() {
    if (!splash_)
        return;
    Timer1_->stop();
    Timer1_->setInterval(0);
    splash_ = false;
    set_outer_size(QSize(kOuterWidth, kOuterHeight), false);
    Image1_->hide();
    for (QWidget* c : std::initializer_list<QWidget*>{投影方位_,
                                                      h_,
                                                      k_,
                                                      l_,
                                                      VScroll1_,
                                                      VScroll2_,
                                                      VScroll3_,
                                                      Label1_,
                                                      Map径_,
                                                      計算_,
                                                      印刷_,
                                                      Command1_,
                                                      Command2_,
                                                      上回転_,
                                                      下回転_,
                                                      右回転_,
                                                      左回転_,
                                                      投影方位h_,
                                                      投影方位k_,
                                                      投影方位l_,
                                                      ウルフネット_,
                                                      回転指定Frame_,
                                                      PictureStereo_})
        c->show();
    格子定数_->show();
    move(0, 0);
}

void Form1Stereo::set_outer_size(QSize twips, bool fixed) {
    outer_twips_ = twips;
    outer_fixed_ = fixed;
    const QSize outer(pixels(twips.width()), pixels(twips.height()));
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    sized_for_frame_ = frame;
    const QSize client(std::max(1, outer.width() - frame.left() - frame.right()),
                       std::max(1, outer.height() - frame.top() - frame.bottom()));
    sized_client_ = client;
    if (fixed) {
        setFixedSize(client);
    } else {
        setMinimumSize(1, 1);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(client);
    }
}

void Form1Stereo::follow_frame() {
    if (!outer_twips_.isValid() || !windowHandle() || !isVisible())
        return;
    // A window the user has resized, maximized or minimized keeps the size they gave it.
    if (size() != sized_client_ ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    if (windowHandle()->frameMargins() != sized_for_frame_)
        set_outer_size(outer_twips_, outer_fixed_);
}

void Form1Stereo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The frame's size is known once the window exists: keep the outer size exact.
    follow_frame();
}

bool Form1Stereo::event(QEvent* event) {
    const bool done = QWidget::event(event);
    // A window manager frames the window after it is shown, and may frame it anew when it
    // becomes sizable; it then moves or resizes the window, or activates it. The frame it
    // reports is known by then.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::Expose:
    case QEvent::UpdateRequest:
    case QEvent::PlatformSurface:
        follow_frame();
        break;
    default:
        break;
    }
    return done;
}

void Form1Stereo::connect_handlers() {
    connect(Timer1_, &QTimer::timeout, this, &Form1Stereo::Timer1_Timer);
    connect(Command1_, &QPushButton::clicked, this, &Form1Stereo::Command1_Click);

    connect(VScroll1_, &RangeScrollBar::changed, this,
            [this](int p) { index_spin(IndexBox::H, p); });
    connect(VScroll2_, &RangeScrollBar::changed, this,
            [this](int p) { index_spin(IndexBox::K, p); });
    connect(VScroll3_, &RangeScrollBar::changed, this,
            [this](int p) { index_spin(IndexBox::L, p); });
    connect(計算_, &QPushButton::clicked, this, &Form1Stereo::計算_Click);

    connect(左回転_, &QPushButton::clicked, this, [this] { arrow_click(Arrow::Left); });
    connect(右回転_, &QPushButton::clicked, this, [this] { arrow_click(Arrow::Right); });
    connect(上回転_, &QPushButton::clicked, this, [this] { arrow_click(Arrow::Up); });
    connect(下回転_, &QPushButton::clicked, this, [this] { arrow_click(Arrow::Down); });
    connect(PictureStereo_, &PictureBox::mouse_down, this, &Form1Stereo::PictureStereo_MouseDown);
    connect(Command2_, &QPushButton::clicked, this, &Form1Stereo::Command2_Click);

    for (std::size_t i = 0; i < net_bars_.size(); ++i) {
        const auto setting = static_cast<NetSetting>(i);
        connect(net_bars_[i], &RangeScrollBar::changed, this,
                [this, setting](int p) { net_spin(setting, p); });
    }
    connect(ウルフネット_, &QPushButton::clicked, this, &Form1Stereo::ウルフネット_Click);
    connect(ウルフネット設定_, &QPushButton::clicked, this, &Form1Stereo::ウルフネット設定_Click);
    connect(ウルフOK_, &QPushButton::clicked, this, &Form1Stereo::ウルフOK_Click);

    connect(格子定数_, &QPushButton::clicked, this, &Form1Stereo::格子定数_Click);
    connect(格子OK_, &QPushButton::clicked, this, &Form1Stereo::格子OK_Click);
    connect(格子選択_, &QComboBox::activated, this, &Form1Stereo::格子選択_Activated);
    // Enter in any of the six boxes is the OK of the panel.
    for (QLineEdit* box : lattice_boxes_) {
        connect(box, &QLineEdit::returnPressed, this, &Form1Stereo::格子OK_Click);
        connect(box, &QLineEdit::textChanged, this, &Form1Stereo::show_metric_symmetry);
    }
    connect(空間群_, &QLineEdit::returnPressed, this, &Form1Stereo::格子OK_Click);

    connect(印刷_, &QPushButton::clicked, this, &Form1Stereo::印刷_Click);
    // ウルフネット印刷 is never shown; were it, it would print the net alone.
    connect(ウルフネット印刷_, &QPushButton::clicked, this,
            [this] { print_with_fallback(this, *state_, PrintWhat::WulffNetOnly); });
    connect(印刷設定_, &QPushButton::clicked, this, &Form1Stereo::印刷設定_Click);
    connect(プリンターOK_, &QPushButton::clicked, this, &Form1Stereo::プリンターOK_Click);
    connect(Limit_r_HScroll1_, &RangeScrollBar::changed, this,
            &Form1Stereo::Limit_r_HScroll1_Change);
    connect(pr_cnt_xHScroll1_, &RangeScrollBar::changed, this,
            &Form1Stereo::pr_cnt_xHScroll1_Change);
    connect(pr_cnt_yVScroll12_, &RangeScrollBar::changed, this,
            &Form1Stereo::pr_cnt_yVScroll12_Change);

    // Ctrl+S saves the figure; a key of the window, no control of its own.
    auto* save = new QShortcut(QKeySequence::Save, this);
    save->setObjectName(QStringLiteral("figureSaveShortcut"));
    connect(save, &QShortcut::activated, this, &Form1Stereo::figure_save_Shortcut);
}

// --- Projection inputs ----------------------------------------------------------------------

bool Form1Stereo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter takes the value over; it puts no line break into the box.
            if (watched == h_)
                index_enter(IndexBox::H);
            else if (watched == k_)
                index_enter(IndexBox::K);
            else if (watched == l_)
                index_enter(IndexBox::L);
            else if (watched == Map径_)
                map_diameter_enter();
            else
                return QWidget::eventFilter(watched, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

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
void show_text(QPlainTextEdit* box, const std::string& text) {
    box->setPlainText(QString::fromStdString(text));
    box->moveCursor(QTextCursor::End);
}
} // namespace

void Form1Stereo::show_index(IndexBox box) {
    show_text(index_box(box), box_text(index_field(*state_, box)));
}

void Form1Stereo::show_indices() {
    show_index(IndexBox::H);
    show_index(IndexBox::K);
    show_index(IndexBox::L);
}

void Form1Stereo::index_enter(IndexBox box) {
    QPlainTextEdit* edit = index_box(box);
    const QString was = typed(edit);
    const InputOutcome outcome = enter_index(*state_, box, text_of(edit));
    show_index(box);
    if (outcome != InputOutcome::Accepted) {
        const QString name = qs(index_name(box));
        notice_->show_near(edit,
                           qs("%1 に入力された「%2」は数として扱えません。%1 は %3 のままです。")
                               .arg(name, was, qs(box_text(index_field(*state_, box)))));
    }
    refresh_drawings();
}

void Form1Stereo::map_diameter_enter() {
    const QString was = typed(Map径_);
    const InputOutcome outcome = enter_map_diameter(*state_, text_of(Map径_));
    show_text(Map径_, box_text(state_->MapD));
    const QString kept = qs(box_text(state_->MapD));
    if (outcome == InputOutcome::NotANumber)
        notice_->show_near(Map径_, qs("Map径 に入力された「%1」は数として扱えません。"
                                      "Map径 は %2 cm のままです。")
                                       .arg(was, kept));
    else if (outcome == InputOutcome::NotPositive)
        notice_->show_near(Map径_, qs("Map径 は 0 より大きい値（20 cm まで）にしてください。"
                                      "Map径 は %1 cm のままです。")
                                       .arg(kept));
    refresh_drawings();
}

void Form1Stereo::index_spin(IndexBox box, int position) {
    spin_index(*state_, box, static_cast<std::int16_t>(position));
    show_index(box);
    refresh_drawings();
}

void Form1Stereo::計算_Click() {
    if (!calculate(*state_))
        notice_->show_near(計算_, qs("h, k, l がすべて 0 では投影方位が決まらないので、"
                                     "計算しませんでした。図はそのままです。"));
    show_indices();
    refresh_drawings();
}

// --- Rotation ---------------------------------------------------------------------------------

void Form1Stereo::arrow_click(Arrow arrow) {
    // After the first projection the boxes show the indices in force, also when the step
    // could not be taken.
    if (arrow_step(*state_, arrow) || state_->fincalc == 1)
        show_indices();
    refresh_drawings();
}

void Form1Stereo::PictureStereo_MouseDown(double x, double y) {
    const PickMode mode = 自由回転Option_->isChecked() ? PickMode::Free : PickMode::Orientation;
    pick(*state_, mode, x, y);
    refresh_drawings();
}

void Form1Stereo::Command2_Click() {
    turn_to_top(*state_);
    refresh_drawings();
}

// --- Wulff net --------------------------------------------------------------------------------

void Form1Stereo::net_spin(NetSetting setting, int position) {
    const std::string text =
        spin_net_setting(*state_, setting, static_cast<std::int16_t>(position));
    write_box(net_boxes_[static_cast<std::size_t>(setting)], qs(text));
}

void Form1Stereo::ウルフネット_Click() {
    toggle_wulff_net(*state_);
    ウルフネット_->setText(qs(wulff_button_caption(*state_)));
    ウルフネット設定_->setVisible(state_->wulff_shown == 1);
    refresh_drawings();
}

void Form1Stereo::ウルフネット設定_Click() {
    ウルフネット制御_->show();
}

void Form1Stereo::ウルフOK_Click() {
    ウルフネット制御_->hide();
    apply_wulff_settings(*state_);
    refresh_drawings();
}

// --- Printing ---------------------------------------------------------------------------------

void Form1Stereo::印刷_Click() {
    print_with_fallback(this, *state_);
    refresh_drawings();
}

void Form1Stereo::figure_save_Shortcut() {
    const FileOutcome saved =
        save_figure_with_dialog(this, *state_, picture_list_, PictureStereo_->devicePixelRatioF());
    if (!saved.ok)
        notice_->show_near(印刷_, saved.message);
    refresh_drawings();
}

void Form1Stereo::印刷設定_Click() {
    プリンター設定_->show();
}

void Form1Stereo::プリンターOK_Click() {
    プリンター設定_->hide();
}

void Form1Stereo::Limit_r_HScroll1_Change(int position) {
    state_->limit_r = position;
    write_box(Limit_rText1_, qs(box_text(state_->limit_r)));
}

void Form1Stereo::pr_cnt_xHScroll1_Change(int position) {
    state_->pr_cnt_x = position;
    write_box(pr_cnt_xText1_, qs(box_text(state_->pr_cnt_x)));
}

void Form1Stereo::pr_cnt_yVScroll12_Change(int position) {
    state_->pr_cnt_y = position;
    write_box(pr_cnt_yText1_, qs(box_text(state_->pr_cnt_y)));
}

// --- Lattice constants ----------------------------------------------------------------------

void Form1Stereo::show_lattice(const LatticeConstants& cell) {
    const std::array<double, kLatticeBoxes> values{cell.a,     cell.b,    cell.c,
                                                   cell.alpha, cell.beta, cell.gamma};
    for (std::size_t i = 0; i < kLatticeBoxes; ++i)
        lattice_boxes_[i]->setText(qs(box_text(values[i])));
}

void Form1Stereo::show_crystal_choice() {
    const CrystalChoice choice = crystal_choice(*state_);
    空間群_->setText(qs(choice.space_group));
    最大指数_->setValue(choice.index_bound);
    消滅則_->setChecked(choice.absences);
    show_metric_symmetry();
}

void Form1Stereo::show_metric_symmetry() {
    // What an empty 空間群 box stands for: the symmetry of the cell in the boxes.
    std::array<double, kLatticeBoxes> v{};
    bool read = true;
    for (std::size_t i = 0; i < kLatticeBoxes; ++i) {
        const auto n = read_box_number(lattice_boxes_[i]->text().toStdString());
        read = read && n.has_value();
        v[i] = n.value_or(0);
    }
    const LatticeConstants cell{v[0], v[1], v[2], v[3], v[4], v[5]};
    空間群既定_->setText(read && !lattice_problem(cell)
                             ? qs("空欄のとき: " + metric_symmetry_text(cell))
                             : QString());
}

void Form1Stereo::格子定数_Click() {
    show_lattice(lattice_in_force(*state_));
    show_crystal_choice();
    格子定数設定_->show();
    格子定数設定_->raise();
}

void Form1Stereo::格子選択_Activated(int index) {
    switch (index) {
    case 0:
        show_lattice(cubic_cell());
        空間群_->setText(qs(kCubicCellGroup));
        break;
    case 1: {
        // The a of the box when it reads as a length, else the a in force.
        const auto a = read_box_number(lattice_boxes_[0]->text().toStdString());
        const bool usable = a && *a > 0 && !lattice_problem(ideal_hexagonal_cell(*a));
        show_lattice(ideal_hexagonal_cell(usable ? *a : state_->at));
        空間群_->setText(qs(kHexagonalCellGroup));
        break;
    }
    case 2:
        show_lattice(previous_lattice_);
        break;
    default:
        break;
    }
}

void Form1Stereo::格子OK_Click() {
    std::array<std::string, kLatticeBoxes> texts;
    for (std::size_t i = 0; i < kLatticeBoxes; ++i)
        texts[i] = lattice_boxes_[i]->text().toStdString();
    const LatticeConstants before = lattice_in_force(*state_);
    CrystalChoice choice;
    choice.space_group = 空間群_->text().toStdString();
    choice.index_bound = 最大指数_->value();
    choice.absences = 消滅則_->isChecked();
    const LatticeOutcome outcome = enter_crystal(
        *state_, {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]}, choice);
    if (!outcome.accepted) {
        // The panel stays open with what was typed, for the user to correct.
        notice_->show_near(格子OK_, qs(outcome.reason + " 格子定数は元のままです。"));
        return;
    }
    if (!(before == lattice_in_force(*state_)))
        previous_lattice_ = before;
    show_lattice(lattice_in_force(*state_));
    show_crystal_choice();
    格子定数設定_->hide();
    refresh_drawings();
}

// --- Exit and drawing ---------------------------------------------------------------------------

void Form1Stereo::Command1_Click() {
    QCoreApplication::exit(0);
}

void Form1Stereo::refresh_drawings() {
    PictureStereo_->refresh();
    readout_->picture_changed();
    if (window_list_.revision() != painted_window_revision_)
        update();
}

void Form1Stereo::paintEvent(QPaintEvent*) {
    painted_window_revision_ = window_list_.revision();
    if (window_list_.ops().empty())
        return;
    QPainter painter(this);
    paint_display_list(painter, window_list_, 1.0 / kTwipsPerPixel);
}

} // namespace tamsel
