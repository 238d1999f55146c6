// The holder panel of the window (ホルダー): a small window of its own beside the main window,
// so that the picture it tilts stays in sight. It sets the holder's kind, limits, α axis and the
// sense of each reading; ゼロ点に設定 and the calibration from a zone axis and a reflection; the
// present tilts, which turn the crystal as the holder would; the tilts of a zone axis [u v w]
// and of its family's nearest reachable member; and the list of the zone axes the holder
// reaches, nearest the present tilts first, one chosen tilts there; the way from one zone axis
// (typed, or the one on the beam at the present tilts) to another, drawn on the picture and
// listed step by step with the zone axes it crosses, one chosen tilts there. While the panel is
// open the picture shows the edge of what the holder reaches, the way, and the readout the tilts
// under the pointer. It keeps nothing of its own: every change goes through panels/holder.h into
// the state.
#pragma once

#include "app/window/panel_controls.h"
#include "geometry/holder.h"
#include "state/projection_state.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tamsel {

class Notice;

class HolderPanel : public QWidget {
    Q_OBJECT
  public:
    /// The panel's size (twips).
    static constexpr int kWidth = 5100, kHeight = 6240;

    /// Takes the button ホルダー from the window's layout and builds the panel as a tool window
    /// of `window`; refusals go to `notice` and to the panel's own result line.
    HolderPanel(QWidget* window, const PanelControls& controls, ProjectionState& st,
                Notice* notice);

    /// Call after anything may have changed the view: an open panel shows the tilts and the
    /// zone axes reached anew.
    void view_may_have_changed();

    /// Opens the panel (the holder drawn) or, when it is open, closes it (the holder gone).
    void toggle();

  signals:
    /// The panel changed the view or what is drawn over it: the boxes and the picture follow.
    void view_changed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void take_settings();
    void take_tilts();
    void zero_here();
    void calibrate();
    void find_tilts();
    void reached_chosen(int index);
    /// 経路を描く: the way between the two typed zone axes.
    void draw_path();
    /// 現在の傾斜から: the way from the zone axis on the beam now to the second typed one.
    void draw_path_from_beam();
    void clear_path();
    void step_chosen(int row);
    /// The way's ends, summary and steps show the way in force (the list is left alone, with
    /// its selection, while its rows stay the same).
    void show_path();
    /// The boxes, the options and the list show the holder in force.
    void show_holder();
    /// An entry taken: the refusal shown before goes, the panel shows the holder in force and
    /// the window follows.
    void accepted();
    /// A refusal, in the panel's result line and the window's status line.
    void refuse(const QString& reason);
    /// What the list and the boxes were last filled from.
    std::array<double, 16> holder_key() const;

    ProjectionState& st_;
    Notice* notice_ = nullptr;
    QPushButton* button_ = nullptr;
    QRadioButton* double_tilt_ = nullptr;
    QRadioButton* tilt_rotation_ = nullptr;
    QCheckBox* alpha_reversed_ = nullptr;
    QCheckBox* beta_reversed_ = nullptr;
    QLineEdit* alpha_limit_ = nullptr;
    QLineEdit* beta_limit_ = nullptr;
    QLineEdit* alpha_axis_ = nullptr;
    QLineEdit* alpha_ = nullptr;
    QLineEdit* beta_ = nullptr;
    QLabel* beta_label_ = nullptr;
    QPushButton* tilt_ = nullptr;
    QPushButton* zero_ = nullptr;
    QLineEdit* calibration_ = nullptr;
    QPushButton* calibrate_ = nullptr;
    std::array<QLineEdit*, 3> uvw_{};
    QPushButton* find_ = nullptr;
    QLabel* result_ = nullptr;
    QComboBox* reached_ = nullptr;
    std::array<QLineEdit*, 6> path_ends_{};
    QPushButton* path_from_beam_ = nullptr;
    QPushButton* path_draw_ = nullptr;
    QPushButton* path_clear_ = nullptr;
    QLabel* path_summary_ = nullptr;
    QListWidget* path_steps_ = nullptr;
    QPushButton* close_ = nullptr;
    std::vector<HolderTilts> reached_tilts_;
    std::vector<TiltAnswer> step_answers_;
    std::array<double, 16> shown_key_{};
    bool filling_ = false;
};

} // namespace tamsel
