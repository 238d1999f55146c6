// The orientation panel of the window: the view in force as Bunge angles and as the matrix g,
// either taken over on OK, the step of the arrows, and a turn about a direction [u v w], the
// picked direction or the centre. Ctrl+Shift+C copies the angles and the matrix, anywhere in
// the window.
#pragma once

#include "state/projection_state.h"

#include <QObject>

#include <array>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tamsel {

class Notice;
class PanelKeys;

class OrientationPanel : public QObject {
    Q_OBJECT
  public:
    /// The window's control of a layout row by its name.
    using Controls = std::function<QWidget*(const char* name)>;

    /// Takes the panel's controls from the window's layout, shows refusals in `notice`. A child
    /// of `window`, which outlives nothing it uses.
    OrientationPanel(QWidget* window, const Controls& controls, ProjectionState& st,
                     Notice* notice);

    /// Call after anything may have changed the view: an open panel shows the view in force
    /// when it differs from the one shown.
    void view_may_have_changed();

  signals:
    /// The panel changed the view: the index boxes and the picture show it.
    void view_changed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void on_open();
    void close_panel();
    void on_ok();
    void on_turn_about_direction();
    void take_step();
    void take_angles();
    void take_matrix();
    /// The boxes show the view in force (and what they show is remembered).
    void show_view();
    /// Ctrl+Shift+C.
    void copy_orientation() const;
    /// A paste of nine numbers into a matrix box fills the nine boxes.
    bool paste_matrix();
    /// The axis boxes as the cell in force takes them: four, in the order u v t w, on a
    /// hexagonal cell; three otherwise.
    void show_axis_boxes();
    /// The view's values the boxes were last filled from.
    std::array<double, 11> view_key() const;

    ProjectionState& st_;
    Notice* notice_ = nullptr;
    PanelKeys* keys_ = nullptr;
    QPushButton* button_ = nullptr;
    QGroupBox* frame_ = nullptr;
    std::array<QLineEdit*, 3> angles_{};
    std::array<QLineEdit*, 9> matrix_{};
    QLineEdit* step_ = nullptr;
    QLineEdit* turn_angle_ = nullptr;
    /// 方位u, 方位v, 方位t, 方位w: [u v w], or [u v t w] on a hexagonal cell (方位t shown).
    std::array<QLineEdit*, 4> uvtw_{};
    QRadioButton* about_direction_ = nullptr;
    QRadioButton* about_pick_ = nullptr;
    QRadioButton* about_centre_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* turn_ = nullptr;
    std::array<double, 11> shown_key_{};
    bool angles_edited_ = false;
    bool matrix_edited_ = false;
};

} // namespace tamsel
