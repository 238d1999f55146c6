// The slip panel of the window (すべり系): a small window of its own beside the main window, so
// that the traces it draws stay in sight. It sets the set of slip systems (or none), the
// systems typed as "(h k l)[u v w]", whether the sets follow the crystal's symmetry, the load
// (the centre, or a direction typed or taken from the pick), the surface of the traces (the
// projection's plane, or a typed plane) and how many ranks are drawn; and it shows the table of
// Schmid factors sorted by m with φ, λ and the traces. While it is open the picture shows the
// highest systems. It keeps nothing of its own: every change goes through panels/slip.h into
// the state.
#pragma once

#include "app/window/panel_controls.h"
#include "state/projection_state.h"

#include <QWidget>

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tamsel {

class Notice;
class PanelKeys;

class SlipPanel : public QWidget {
    Q_OBJECT
  public:
    /// The panel's size (twips).
    static constexpr int kWidth = 6600, kHeight = 5640;

    /// Takes the button すべり系 from the window's layout and builds the panel as a tool window
    /// of `window`; refusals go to `notice` and to the panel's own result line.
    SlipPanel(QWidget* window, const PanelControls& controls, ProjectionState& st, Notice* notice);

    /// Call after anything may have changed the view or the crystal: an open panel shows the
    /// table anew.
    void view_may_have_changed();

  signals:
    /// The panel changed what is drawn over the picture: the picture follows.
    void drawing_changed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    /// The panel's button: opens the panel (the systems drawn) or closes it.
    void toggle();
    /// Every control read and the settings set; a refusal leaves the settings in force.
    void take_settings();
    void take_load_from_pick();
    /// The controls show the settings in force, and the table their Schmid factors.
    void show_settings();
    void show_table();
    void refuse(const QString& reason);

    ProjectionState& st_;
    Notice* notice_ = nullptr;
    PanelKeys* keys_ = nullptr;
    QPushButton* button_ = nullptr;
    QComboBox* set_ = nullptr;
    QCheckBox* crystal_symmetry_ = nullptr;
    QLineEdit* typed_ = nullptr;
    QRadioButton* load_centre_ = nullptr;
    QRadioButton* load_direction_ = nullptr;
    std::array<QLineEdit*, 3> load_{};
    QPushButton* load_pick_ = nullptr;
    QRadioButton* surface_projection_ = nullptr;
    QRadioButton* surface_plane_ = nullptr;
    std::array<QLineEdit*, 3> surface_{};
    QComboBox* ranks_ = nullptr;
    QPushButton* apply_ = nullptr;
    QLabel* result_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* close_ = nullptr;
    std::string shown_table_; ///< the table's text as last shown
    bool filling_ = false;
    bool placed_ = false; ///< placed beside the window once
};

} // namespace tamsel
