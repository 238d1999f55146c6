#include "app/window/window_layout.h"

#include <algorithm>
#include <array>

namespace tamsel {

namespace {

using K = ControlKind;
using S = Shown;
constexpr const char* W = nullptr; // the window itself
constexpr const char* kNet = "ウルフネット制御";
constexpr const char* kPrinter = "プリンター設定";
constexpr const char* kLattice = "格子定数設定";
constexpr const char* kOrientation = "方位設定";
constexpr bool kMincho = true;

// Rows in the order the controls are built: the tab order first, then the controls that take
// no focus. Boxes whose text comes from the state at start-up have an empty text here.
constexpr ControlRow kRows[] = {
    // Top row: the projection direction, the map diameter and the main buttons.
    {"計算", K::Button, W, "計算", 7560, 240, 615, 375, 0, S::AfterSplash, kMincho},
    {"印刷", K::Button, W, "印刷", 8280, 240, 615, 375, 1, S::AfterSplash, kMincho},
    {"PictureStereo", K::Picture, W, "", 480, 1440, 9255, 8295, 2, S::AfterSplash},
    {"h", K::MultiLineBox, W, "", 1320, 240, 615, 375, 3, S::AfterSplash},
    {"k", K::MultiLineBox, W, "", 2880, 240, 615, 375, 4, S::AfterSplash},
    {"l", K::MultiLineBox, W, "", 4440, 240, 615, 375, 5, S::AfterSplash},
    {"投影方位h", K::Label, W, "h", 1080, 240, 255, 375, 6, S::AfterSplash, kMincho},
    {"投影方位k", K::Label, W, "k", 2640, 240, 255, 375, 7, S::AfterSplash, kMincho},
    {"投影方位l", K::Label, W, "ｌ", 4200, 240, 255, 375, 8, S::AfterSplash, kMincho},
    {"投影方位", K::Label, W, "投影方位", 120, 240, 975, 375, 9, S::AfterSplash, kMincho},
    {"Label1", K::Label, W, "Map径(cm)", 5880, 240, 975, 375, 10, S::AfterSplash, kMincho},
    {"Map径", K::MultiLineBox, W, "", 6840, 240, 495, 270, 11, S::AfterSplash},
    {"Command1", K::Button, W, "終了", 9000, 240, 735, 375, 12, S::AfterSplash},
    {"VScroll1", K::SpinBar, W, "", 2040, 240, 375, 375, 13, S::AfterSplash},
    {"VScroll2", K::SpinBar, W, "", 3600, 240, 375, 375, 14, S::AfterSplash},
    {"VScroll3", K::SpinBar, W, "", 5160, 240, 375, 375, 15, S::AfterSplash},

    // Rotation.
    {"Command2", K::Button, W, "▲", 4800, 720, 615, 300, 16, S::AfterSplash},
    {"左回転", K::Button, W, "←", 120, 5400, 375, 255, 17, S::AfterSplash},
    {"右回転", K::Button, W, "→", 9720, 5400, 375, 255, 18, S::AfterSplash},
    {"上回転", K::Button, W, "↑", 4920, 1080, 375, 375, 19, S::AfterSplash},
    {"下回転", K::Button, W, "↓", 4920, 9720, 375, 375, 20, S::AfterSplash},
    {"回転指定Frame", K::Frame, W, "回転指定", 5520, 720, 2295, 615, 21, S::AfterSplash},
    {"方位指定", K::Label, "回転指定Frame", "方位指定", 120, 240, 855, 255, 22, S::WithFrame},
    {"自由回転", K::Label, "回転指定Frame", "自由回転", 1080, 240, 735, 255, 23, S::WithFrame},
    {"方位指定Option", K::Option, "回転指定Frame", "Option1", 840, 240, 255, 180, 24, S::WithFrame},
    {"自由回転Option", K::Option, "回転指定Frame", "Option1", 1920, 240, 255, 180, 25,
     S::WithFrame},

    // The Wulff net switch and its settings panel.
    {"ウルフネット", K::Button, W, "ウルフネット非表示", 240, 720, 1095, 495, 26, S::AfterSplash},
    {"ウルフネット印刷", K::Button, W, "ウルフネット印刷", 1320, 720, 1095, 495, 27, S::Hidden},
    {kNet, K::Frame, W, "ウルフネット制御", 0, 2160, 10215, 1215, 28, S::Hidden},
    {"Label2", K::Label, kNet, "太線", 120, 240, 375, 255, 29, S::WithFrame},
    {"Label3", K::Label, kNet, "細線", 5040, 240, 375, 255, 30, S::WithFrame},
    {"Label4", K::Label, kNet, "太さ", 2760, 240, 375, 255, 31, S::WithFrame},
    {"Label5", K::Label, kNet, "太さ", 7800, 240, 375, 255, 32, S::WithFrame},
    {"Label6", K::Label, kNet, "間隔", 6720, 240, 375, 255, 33, S::WithFrame},
    {"Label7", K::Label, kNet, "間隔", 1800, 240, 375, 255, 34, S::WithFrame},
    {"太線間隔", K::Box, kNet, "", 2160, 240, 375, 270, 35, S::WithFrame},
    {"VScroll4", K::SpinBar, kNet, "", 2520, 240, 255, 375, 36, S::WithFrame},
    {"細線間隔", K::Box, kNet, "", 7080, 240, 375, 270, 37, S::WithFrame},
    {"VScroll5", K::SpinBar, kNet, "", 7440, 240, 255, 375, 38, S::WithFrame},
    {"VScroll6", K::SpinBar, kNet, "", 1440, 240, 255, 375, 39, S::WithFrame},
    {"太線色", K::Box, kNet, "", 600, 240, 855, 270, 40, S::WithFrame},
    {"VScroll7", K::SpinBar, kNet, "", 6480, 240, 255, 375, 41, S::WithFrame},
    {"細線色", K::Box, kNet, "", 5520, 240, 975, 270, 42, S::WithFrame},
    {"VScroll8", K::SpinBar, kNet, "", 3480, 240, 255, 375, 43, S::WithFrame},
    {"太線太さ", K::Box, kNet, "", 3120, 240, 375, 270, 44, S::WithFrame},
    {"VScroll9", K::SpinBar, kNet, "", 8640, 240, 255, 375, 45, S::WithFrame},
    {"細線太さ", K::Box, kNet, "", 8160, 240, 495, 375, 46, S::WithFrame},
    {"VScroll10", K::SpinBar, kNet, "", 4680, 240, 255, 375, 47, S::WithFrame},
    {"太線タイプ", K::Box, kNet, "", 3720, 240, 975, 270, 48, S::WithFrame},
    {"VScroll11", K::SpinBar, kNet, "", 9840, 240, 255, 375, 49, S::WithFrame},
    {"細線タイプ", K::Box, kNet, "", 8880, 240, 975, 270, 50, S::WithFrame},
    {"ウルフネット設定", K::Button, W, "ウルフネット設定", 2400, 720, 1095, 495, 51, S::Hidden},
    {"印刷設定", K::Button, W, "印刷設定", 8280, 720, 1095, 375, 52, S::Always},
    {"ウルフOK", K::Button, kNet, "OK", 4800, 720, 855, 375, 53, S::WithFrame},

    // The printer panel, inside the picture box.
    {kPrinter, K::Frame, "PictureStereo", "プリンター設定", 0, 1560, 3855, 2775, 54, S::Hidden},
    {"プリンターOK", K::Button, kPrinter, "OK", 1440, 2280, 855, 375, 55, S::WithFrame},
    {"Limit_r_HScroll1", K::HorizontalBar, kPrinter, "", 240, 480, 2535, 255, 56, S::WithFrame,
     false, 0, 32767},
    {"pr_cnt_xHScroll1", K::HorizontalBar, kPrinter, "", 240, 1320, 2775, 255, 57, S::WithFrame,
     false, 0, 10000},
    {"pr_cnt_yVScroll12", K::VerticalBar, kPrinter, "", 3240, 480, 375, 1575, 58, S::WithFrame,
     false, 0, 30000},
    {"Label8", K::Label, kPrinter, "プリンター定数", 240, 240, 1335, 255, 59, S::WithFrame},
    {"Limit_rText1", K::Box, kPrinter, "", 1680, 240, 1095, 270, 60, S::WithFrame},
    {"Label9", K::Label, kPrinter, "ステレオ投影図の中心", 360, 960, 1935, 255, 61, S::WithFrame},
    {"Label10", K::Label, kPrinter, "X", 960, 1680, 255, 255, 62, S::WithFrame},
    {"Label11", K::Label, kPrinter, "Y", 2520, 2280, 255, 255, 63, S::WithFrame},
    {"pr_cnt_xText1", K::Box, kPrinter, "", 1560, 1680, 1215, 270, 64, S::WithFrame},
    {"pr_cnt_yText1", K::Box, kPrinter, "", 2760, 2280, 975, 270, 65, S::WithFrame},

    // The lattice constants: a button in the free space between ウルフネット設定 and ▲, and its
    // panel over the right half of the picture, below the place of ウルフネット制御 and right of
    // the printer panel, so that it covers no other control.
    {"格子定数", K::Button, W, "格子定数", 3600, 720, 1095, 495, 66, S::AfterSplash},
    // Opening a crystal file (Ctrl+O): right of 印刷設定, under 終了.
    {"開く", K::Button, W, "開く", 9480, 720, 615, 375, 81, S::AfterSplash},
    // The user's own poles, directions, traces and cones: right of the picture, under
    // 投影法, above 右回転. Its panel (app/window/user_panel.h) is built apart from this table.
    {"極", K::Button, W, "極", 9765, 1560, 375, 375, 107, S::AfterSplash},
    // How the picture writes what it shows (負の指数に上線): left of the picture, above 左回転.
    {"表示", K::Button, W, "表\n示", 90, 1470, 375, 675, 130, S::AfterSplash},
    // Back to the standard projection of the indices in the boxes, without the turn that ▲ and
    // the arrows leave (計算 keeps it): left of the picture, under where the net's panel opens.
    {"標準方位", K::Button, W, "標\n準\n方\n位", 90, 3480, 375, 1335, 131, S::AfterSplash},
    {kLattice, K::Frame, W, "格子定数", 5400, 3480, 3480, 3840, 67, S::Hidden},
    {"格子aLabel", K::Label, kLattice, "a", 120, 300, 255, 270, -1, S::WithFrame},
    {"格子a", K::Box, kLattice, "", 420, 300, 1095, 270, 68, S::WithFrame},
    {"格子bLabel", K::Label, kLattice, "b", 120, 660, 255, 270, -1, S::WithFrame},
    {"格子b", K::Box, kLattice, "", 420, 660, 1095, 270, 69, S::WithFrame},
    {"格子cLabel", K::Label, kLattice, "c", 120, 1020, 255, 270, -1, S::WithFrame},
    {"格子c", K::Box, kLattice, "", 420, 1020, 1095, 270, 70, S::WithFrame},
    {"格子αLabel", K::Label, kLattice, "α", 1800, 300, 255, 270, -1, S::WithFrame},
    {"格子α", K::Box, kLattice, "", 2100, 300, 1095, 270, 71, S::WithFrame},
    {"格子βLabel", K::Label, kLattice, "β", 1800, 660, 255, 270, -1, S::WithFrame},
    {"格子β", K::Box, kLattice, "", 2100, 660, 1095, 270, 72, S::WithFrame},
    {"格子γLabel", K::Label, kLattice, "γ", 1800, 1020, 255, 270, -1, S::WithFrame},
    {"格子γ", K::Box, kLattice, "", 2100, 1020, 1095, 270, 73, S::WithFrame},
    {"格子単位", K::Label, kLattice, "長さは任意の単位、角は度", 120, 1380, 3240, 255, -1,
     S::WithFrame},
    {"格子選択", K::List, kLattice, "", 120, 1680, 2280, 330, 74, S::WithFrame},
    {"格子OK", K::Button, kLattice, "OK", 2520, 1680, 855, 375, 75, S::WithFrame},
    // 閉じる (and Esc, and a second click on 格子定数) closes the panel without taking the boxes
    // over: the cell in force stays.
    {"格子閉じる", K::Button, kLattice, "閉じる", 2520, 2100, 855, 375, 76, S::WithFrame},
    // The crystal's symmetry and the families drawn, under the named cells (the frame grows
    // down over the picture for them).
    {"空間群Label", K::Label, kLattice, "空間群", 120, 2640, 600, 270, -1, S::WithFrame},
    {"空間群", K::Box, kLattice, "", 780, 2640, 2595, 270, 78, S::WithFrame},
    {"空間群既定", K::Label, kLattice, "", 120, 2940, 3255, 255, -1, S::WithFrame},
    {"最大指数Label", K::Label, kLattice, "最大指数", 120, 3300, 900, 270, -1, S::WithFrame},
    {"最大指数", K::SpinBox, kLattice, "", 1080, 3270, 720, 330, 79, S::WithFrame},
    {"消滅則", K::CheckBox, kLattice, "消滅則", 2040, 3300, 1335, 300, 80, S::WithFrame},

    // The projection: stereographic or equal area, in the free strip between 印刷設定 and the
    // top of the picture box, right of 回転指定Frame.
    {"投影法Label", K::Label, W, "投影法", 7920, 1110, 615, 300, -1, S::AfterSplash, true},
    {"投影法", K::List, W, "", 8535, 1095, 1200, 330, 77, S::AfterSplash},

    // The orientation: a button in the free place between 回転指定Frame and 印刷設定 (above
    // 投影法Label), and its panel over the lower left of the picture, below the printer panel and
    // left of the lattice panel, so that it covers no other control. It shows the view in force
    // as Bunge angles and as the matrix g, takes either over on OK (or Enter), sets the arrows'
    // step and turns the crystal about a direction [u v w], the picked direction or the centre.
    {"方位", K::Button, W, "方位", 7830, 720, 435, 375, 82, S::AfterSplash},
    {kOrientation, K::Frame, W, "方位（Bunge オイラー角、受動）", 600, 6120, 4680, 3480, 83,
     S::Hidden},
    {"方位φ1Label", K::Label, kOrientation, "φ1", 120, 300, 300, 270, -1, S::WithFrame},
    {"方位φ1", K::Box, kOrientation, "", 435, 300, 1095, 270, 84, S::WithFrame},
    {"方位ΦLabel", K::Label, kOrientation, "Φ", 1620, 300, 300, 270, -1, S::WithFrame},
    {"方位Φ", K::Box, kOrientation, "", 1935, 300, 1095, 270, 85, S::WithFrame},
    {"方位φ2Label", K::Label, kOrientation, "φ2", 3120, 300, 300, 270, -1, S::WithFrame},
    {"方位φ2", K::Box, kOrientation, "", 3435, 300, 1095, 270, 86, S::WithFrame},
    {"方位gLabel", K::Label, kOrientation, "g", 120, 660, 300, 270, -1, S::WithFrame},
    {"方位g11", K::Box, kOrientation, "", 435, 660, 1095, 270, 87, S::WithFrame},
    {"方位g12", K::Box, kOrientation, "", 1935, 660, 1095, 270, 88, S::WithFrame},
    {"方位g13", K::Box, kOrientation, "", 3435, 660, 1095, 270, 89, S::WithFrame},
    {"方位g21", K::Box, kOrientation, "", 435, 960, 1095, 270, 90, S::WithFrame},
    {"方位g22", K::Box, kOrientation, "", 1935, 960, 1095, 270, 91, S::WithFrame},
    {"方位g23", K::Box, kOrientation, "", 3435, 960, 1095, 270, 92, S::WithFrame},
    {"方位g31", K::Box, kOrientation, "", 435, 1260, 1095, 270, 93, S::WithFrame},
    {"方位g32", K::Box, kOrientation, "", 1935, 1260, 1095, 270, 94, S::WithFrame},
    {"方位g33", K::Box, kOrientation, "", 3435, 1260, 1095, 270, 95, S::WithFrame},
    {"方位刻みLabel", K::Label, kOrientation, "矢印の刻み", 120, 1620, 975, 270, -1, S::WithFrame},
    {"方位刻み", K::Box, kOrientation, "", 1095, 1620, 615, 270, 96, S::WithFrame},
    {"方位刻み単位", K::Label, kOrientation, "°", 1740, 1620, 255, 270, -1, S::WithFrame},
    {"方位OK", K::Button, kOrientation, "OK", 2640, 1560, 855, 375, 97, S::WithFrame},
    {"方位閉じる", K::Button, kOrientation, "閉じる", 3675, 1560, 855, 375, 98, S::WithFrame},
    {"方位回転Label", K::Label, kOrientation, "回転", 120, 2100, 495, 270, -1, S::WithFrame},
    {"方位回転角", K::Box, kOrientation, "90", 615, 2100, 615, 270, 99, S::WithFrame},
    {"方位回転単位", K::Label, kOrientation, "°", 1260, 2100, 255, 270, -1, S::WithFrame},
    {"方位軸uvw", K::Option, kOrientation, "軸 [uvw]", 120, 2520, 1095, 255, 100, S::WithFrame},
    {"方位u", K::Box, kOrientation, "0", 1275, 2520, 615, 270, 101, S::WithFrame},
    {"方位v", K::Box, kOrientation, "0", 1950, 2520, 615, 270, 102, S::WithFrame},
    {"方位w", K::Box, kOrientation, "1", 2625, 2520, 615, 270, 103, S::WithFrame},
    // The fourth index of a hexagonal cell's axis, t = −(u + v): shown on such a cell only,
    // where it stands between 方位v and 方位w (the panel moves 方位w here).
    {"方位t", K::Box, kOrientation, "0", 3300, 2520, 615, 270, 132, S::Hidden},
    {"方位軸ピック", K::Option, kOrientation, "ピックした方向", 120, 2880, 1695, 255, 104,
     S::WithFrame},
    {"方位軸中心", K::Option, kOrientation, "中心", 1935, 2880, 855, 255, 105, S::WithFrame},
    {"方位回す", K::Button, kOrientation, "回す", 3675, 2040, 855, 375, 106, S::WithFrame},
    {"方位コピーLabel", K::Label, kOrientation, "Ctrl+Shift+C：角度と行列をコピー", 120, 3180, 4440,
     255, -1, S::WithFrame},

    // The microscope's holder: a button in the free strip right of the picture, under 極, its
    // caption written downward. Its panel is a small window of its own (app/window/holder_panel.h),
    // so that the picture it tilts stays in sight.
    {"ホルダー", K::Button, W, "ホ\nル\nダ\nー", 9765, 3480, 375, 1335, 108, S::AfterSplash},
    // Slip systems and their Schmid factors: in the same strip, under 右回転, its caption written
    // downward. Its panel is a small window of its own (app/window/slip_panel.h), so that the
    // traces it draws stay in sight.
    {"すべり系", K::Button, W, "す\nべ\nり\n系", 9765, 5880, 375, 1335, 133, S::AfterSplash},
    // The Kikuchi bands: in the same strip, at its foot, its caption written downward. Its panel
    // is a small window of its own (app/window/kikuchi_panel.h), so that the bands stay in sight.
    {"菊池線", K::Button, W, "菊\n池\n線", 9765, 7560, 375, 1095, 134, S::AfterSplash},

    // The splash picture: over everything while it shows.
    {"Image1", K::Image, W, "", 0, 0, 8595, 4500, -1, S::Splash},

    // The strip under the picture box: the status line left of 下回転, the pointer readout
    // right of it.
    {"notice", K::Notice, W, "", 120, 9750, 4740, 450, -1, S::Hidden},
    {"readout", K::Label, W, "", 5355, 9750, 4680, 450, -1, S::Always},
};

} // namespace

std::span<const ControlRow> window_layout() {
    return kRows;
}

const ControlRow* layout_row(std::string_view name) {
    const auto it = std::find_if(std::begin(kRows), std::end(kRows),
                                 [name](const ControlRow& r) { return name == r.name; });
    return it == std::end(kRows) ? nullptr : &*it;
}

} // namespace tamsel
