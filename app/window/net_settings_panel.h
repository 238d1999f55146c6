// The net's panel of the window (ウルフネット設定): the interval, colour, width and line type of
// the thick and the thin lines, each a spin bar with the box that shows its value, and OK.
#pragma once

#include "app/window/panel_controls.h"
#include "panels/wulff_settings.h"
#include "state/projection_state.h"

#include <QObject>

#include <array>
#include <cstdint>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tamsel {

class PanelKeys;

class Notice;
class RangeScrollBar;

class NetSettingsPanel : public QObject {
    Q_OBJECT
  public:
    /// Takes the panel's controls from the window's layout, shows refusals in `notice`. A child
    /// of `window`.
    NetSettingsPanel(QWidget* window, const PanelControls& controls, ProjectionState& st,
                     Notice* notice);

    /// The bars and boxes show the settings of the state.
    void show_settings();
    /// ウルフネット設定 is seen while the net is on.
    void follow_net_switch();

  signals:
    /// OK took the settings over and the picture was drawn again.
    void applied();

  private:
    void on_open();
    /// Esc or a second click: the panel closes without taking its boxes over.
    void close_panel();
    void on_spin(NetSetting setting, int position);
    void on_ok();

    ProjectionState& st_;
    Notice* notice_ = nullptr;
    PanelKeys* keys_ = nullptr;
    QPushButton* button_ = nullptr; ///< ウルフネット設定
    QGroupBox* frame_ = nullptr;    ///< ウルフネット制御
    QPushButton* ok_ = nullptr;     ///< ウルフOK
    /// VScroll4 … VScroll11 and their boxes, in the order of NetSetting.
    std::array<RangeScrollBar*, 8> bars_{};
    std::array<QLineEdit*, 8> boxes_{};
    /// Where each bar was last seen: a Change steps once from there (spin_step).
    std::array<std::int16_t, 8> bar_last_{};
};

} // namespace tamsel
