// The Kikuchi panel of the window (菊池線): a small window of its own beside the main window, so
// that the bands it draws stay in sight. It sets whether the bands are drawn, the accelerating
// voltage, the reflections (a d-spacing bound or the index bound in force, and the |F| cut when
// the crystal has atoms), bands or their lines alone, and the labels. The button 菊池線 opens and
// closes it; Esc and Tab answer as in every panel (PanelKeys). It keeps nothing of its own:
// every change goes through panels/kikuchi.h into the state.
#pragma once

#include "app/window/panel_controls.h"
#include "state/projection_state.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tamsel {

class Notice;
class PanelKeys;

class KikuchiPanel : public QWidget {
    Q_OBJECT
  public:
    /// The panel's size (twips).
    static constexpr int kWidth = 4560, kHeight = 2640;

    /// Takes the button 菊池線 from the window's layout and builds the panel as a tool window of
    /// `window`; refusals go to `notice` and to the panel's own result line.
    KikuchiPanel(QWidget* window, const PanelControls& controls, ProjectionState& st,
                 Notice* notice);

    /// Opens the panel with the settings in force or, when it is open, closes it.
    void toggle();

  signals:
    /// The panel changed what is drawn: the picture follows.
    void changed();

  private:
    /// Takes the boxes and options over (OK, Enter in a box, a click on an option).
    void take();
    /// The boxes and options show the settings in force.
    void show_settings();

    ProjectionState& st_;
    Notice* notice_ = nullptr;
    PanelKeys* keys_ = nullptr;
    QPushButton* button_ = nullptr;
    QCheckBox* shown_ = nullptr;
    QLineEdit* kilovolts_ = nullptr;
    QRadioButton* by_spacing_ = nullptr;
    QRadioButton* by_index_ = nullptr;
    QLineEdit* d_min_ = nullptr;
    QLineEdit* f_cut_ = nullptr;
    QRadioButton* bands_ = nullptr;
    QRadioButton* lines_ = nullptr;
    QCheckBox* labels_ = nullptr;
    QLabel* result_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* close_ = nullptr;
    bool filling_ = false;
};

} // namespace tamsel
