// Form1Stereo: the one window of Tamsel, its controls, its start-up and its event handlers.
//
// The window owns the projection state and the two drawings it keeps (the picture box's and
// its own). Every handler is a few lines: read the control, call the procedure of panels/,
// write the controls back and let the picture show what the procedure drew.
//
// The controls are built from the layout table (window_layout.h), in twips; at the reference
// 96 dpi one pixel is 15 twips, and Qt's device-independent pixels take it from there on screens
// of any scale. The start-up values the controls show are those of the state.
#pragma once

#include "panels/inputs.h"
#include "panels/lattice.h"
#include "panels/printer_settings.h"
#include "panels/readout.h"
#include "panels/rotation.h"
#include "panels/spin_step.h"
#include "panels/wulff_settings.h"
#include "state/display_list.h"
#include "state/projection_state.h"

#include <QPointF>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace tamsel {

class CrystalFileReading;
class FrameFollower;
class Notice;
class OrientationPanel;
class HolderPanel;
class SlipPanel;
class PictureBox;
class PictureDrag;
class DisplayMenu;
class PanelKeys;
class KikuchiPanel;
class NetSettingsPanel;
class PointerReadout;
class PrinterSettingsPanel;
class QtTextMetrics;
class RangeScrollBar;
class UserPanel;

class Form1Stereo : public QWidget {
    Q_OBJECT
  public:
    /// Outer size of the window while the splash picture shows (twips).
    static constexpr int kSplashOuterWidth = 8295, kSplashOuterHeight = 4335;
    /// Outer size of the window once the layout is revealed (twips).
    static constexpr int kOuterWidth = 10275, kOuterHeight = 10620;
    /// How long the splash picture shows.
    static constexpr int kSplashMilliseconds = 1000;

    explicit Form1Stereo(QWidget* parent = nullptr);
    ~Form1Stereo() override;

    const ProjectionState& state() const { return *state_; }
    /// The panel of the user's own entries (hidden until 極 opens it).
    UserPanel* user_panel() const { return user_panel_; }

    /// Opens a crystal file (CIF): its crystal takes effect as the lattice panel's OK would and
    /// is drawn at once; a file that cannot be read gets a notice naming it and the problem, and
    /// nothing changes. True when the crystal was taken.
    bool open_crystal_file(const QString& path, OpenedView view = OpenedView::InForce);
    /// The same, with the file read on another thread while the window stays alive (the file
    /// dialog of 開く, a file dropped, the file given at start): a note with キャンセル shows
    /// while it reads; cancelled, nothing changes.
    void open_crystal_file_aside(const QString& path, OpenedView view = OpenedView::InForce);
    /// The read of open_crystal_file_aside.
    CrystalFileReading& crystal_file_reading() const { return *crystal_reading_; }
    ProjectionState& state() { return *state_; }
    /// What the picture box PictureStereo shows.
    const DisplayList& picture() const { return picture_list_; }
    /// What the window shows on its own surface, under its controls.
    const DisplayList& window_drawing() const { return window_list_; }

    /// The Timer of Timer1: ends the splash and reveals the layout. Runs once; the timer
    /// calls it 1000 ms after the window loaded.
    void on_splash_timer();

    /// Twips to pixels, rounded to the nearest pixel.
    static int pixels(int twips);
    static QSize pixels(QSize twips);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    /// A .cif file dropped on the window is opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    /// Makes every control of the layout table.
    void build_controls();
    /// The control `name` of the layout table, as the class it was built as.
    template <class T> T* control(const char* name) const;
    void connect_handlers();
    /// The Load of the window: the splash, and the controls showing the state's start-up values.
    void on_load();

    // Projection inputs.
    void on_index_enter(IndexBox box);
    void on_map_diameter_enter();
    void on_index_spin(IndexBox box, int position);
    void on_calculate();
    void on_standard_projection();
    /// The notice after 計算 or 標準方位 (`drawn`: the projection was drawn), the boxes and
    /// the picture.
    void answer_projection(bool drawn, QWidget* button);
    // Rotation.
    void on_arrow(Arrow arrow);
    void on_picture_pick(double x, double y);
    void on_turn_to_top();
    // Wulff net.
    void on_net_switch();
    // Printing.
    void on_print();
    /// Ctrl+S: saves the figure as PNG, SVG or PDF through a save dialog.
    void figure_save_Shortcut();
    void on_exit();
    // Lattice constants.
    void on_open_lattice_panel();
    /// 開く and Ctrl+O: a file dialog for a crystal file.
    void on_open_crystal_file();
    /// What a crystal file read gives, taken as open_crystal_file takes it.
    bool take_crystal_reading(const crystal::CrystalReading& reading, OpenedView view);
    void on_lattice_ok();
    void on_named_cell_chosen(int index);
    void on_projection_kind_chosen(int index);
    /// 極: opens (or closes) the panel of the user's own entries.
    void on_open_user_panel();
    /// The right button goes down at (x, y) twips: what the point reads before the press
    /// picks, kept for the menu its release may open.
    void on_picture_right_press(double x, double y);
    /// The picture's context menu at (x, y) twips (a right click without a drag): what the point
    /// read when the button went down there, else what it reads now.
    void on_picture_context_menu(double x, double y);
    /// Closes the lattice panel without taking its boxes over.
    void close_lattice_panel();
    /// The six boxes of the lattice panel show `cell`.
    void show_lattice(const crystal::Cell& cell);
    /// 空間群, 最大指数 and 消滅則 show the choice in force.
    void show_crystal_choice();
    /// The line under 空間群 names the symmetry an empty box gives for the cell in the boxes.
    void show_metric_symmetry();

    QPlainTextEdit* index_box(IndexBox box) const;
    RangeScrollBar* spin_bar(IndexBox box) const;
    /// The boxes h, k, l show the indices in force.
    void show_indices();
    void show_index(IndexBox box);
    /// Repaints the picture and the window where their drawings changed.
    void refresh_drawings();

    std::shared_ptr<QtTextMetrics> metrics_;
    DisplayList picture_list_;
    DisplayList window_list_;
    std::unique_ptr<ProjectionState> state_;
    unsigned long painted_window_revision_ = 0;

    /// Every control of the layout table by its name.
    std::map<std::string_view, QWidget*> controls_;

    // Top row: projection inputs.
    QPushButton* 計算_ = nullptr;
    QPushButton* 印刷_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPlainTextEdit* h_ = nullptr;
    QPlainTextEdit* k_ = nullptr;
    QPlainTextEdit* l_ = nullptr;
    QPlainTextEdit* Map径_ = nullptr;
    RangeScrollBar* VScroll1_ = nullptr;
    RangeScrollBar* VScroll2_ = nullptr;
    RangeScrollBar* VScroll3_ = nullptr;

    // Picture and rotation.
    PictureBox* PictureStereo_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* 左回転_ = nullptr;
    QPushButton* 右回転_ = nullptr;
    QPushButton* 上回転_ = nullptr;
    QPushButton* 下回転_ = nullptr;
    QRadioButton* 方位指定Option_ = nullptr;
    QRadioButton* 自由回転Option_ = nullptr;

    // Wulff net.
    QPushButton* ウルフネット_ = nullptr;
    QPushButton* ウルフネット印刷_ = nullptr;
    /// The net's panel (ウルフネット設定) and the printer panel (印刷設定).
    NetSettingsPanel* net_settings_ = nullptr;
    DisplayMenu* display_menu_ = nullptr; ///< 表示
    PanelKeys* lattice_keys_ = nullptr;   ///< the keys of 格子定数's panel
    PanelKeys* user_keys_ = nullptr;      ///< the keys of 極's panel
    PrinterSettingsPanel* printer_settings_ = nullptr;
    /// Where each of VScroll1 … VScroll3 (in the order of IndexBox) was last seen: a Change steps
    /// once from there (spin_step).
    std::array<std::int16_t, 3> index_bar_last_{};
    /// The indices the boxes h, k, l were last written with.
    std::array<double, 3> shown_centre_{1, 0, 0};

    // Lattice constants: the button, its panel (a frame over the picture), the six boxes in the
    // order of LatticeBox, the named cells and the OK.
    QPushButton* 格子定数_ = nullptr;
    QPushButton* 開く_ = nullptr;
    QGroupBox* 格子定数設定_ = nullptr;
    std::array<QLineEdit*, kLatticeBoxes> lattice_boxes_{};
    QComboBox* 格子選択_ = nullptr;
    QComboBox* 投影法_ = nullptr; ///< ステレオ (index 0) or 等積 (index 1)
    QPushButton* 格子OK_ = nullptr;
    QPushButton* 格子閉じる_ = nullptr;
    QLineEdit* 空間群_ = nullptr;
    QLabel* 空間群既定_ = nullptr;
    QSpinBox* 最大指数_ = nullptr;
    QCheckBox* 消滅則_ = nullptr;
    /// The lattice in force before the last one the panel took over (the cube at first).
    crystal::Cell previous_lattice_{};

    // The user's own entries: the button and its panel.
    QPushButton* 極_ = nullptr;
    UserPanel* user_panel_ = nullptr;
    /// What the point of the last right press read (box pixels, the reading), until the menu.
    std::optional<std::pair<QPointF, PointReading>> right_press_reading_;

    // Start-up.
    QLabel* Image1_ = nullptr;
    QTimer* Timer1_ = nullptr;
    bool splash_ = true;
    /// Keeps the window's outer size while a window manager frames it.
    FrameFollower* frame_follower_ = nullptr;

    Notice* notice_ = nullptr;
    CrystalFileReading* crystal_reading_ = nullptr;

    // The pointer readout in the bottom strip and the zone overlay on the picture.
    PointerReadout* readout_ = nullptr;

    // The orientation panel (方位) and the crystal turned by a right-button drag.
    OrientationPanel* orientation_panel_ = nullptr;
    HolderPanel* holder_panel_ = nullptr;   ///< ホルダー: the microscope's holder
    SlipPanel* slip_panel_ = nullptr;       ///< すべり系: slip systems and Schmid factors
    KikuchiPanel* kikuchi_panel_ = nullptr; ///< 菊池線: the Kikuchi bands
    PictureDrag* picture_drag_ = nullptr;
};

} // namespace tamsel
