// The printer panel of the window (印刷設定): the largest radius drawn as one arc and the
// projection's centre on the page, each a scroll bar with the box that shows its value.
#pragma once

#include "app/window/panel_controls.h"
#include "panels/printer_settings.h"
#include "state/projection_state.h"

#include <QObject>

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tamsel {

class PanelKeys;
class RangeScrollBar;

class PrinterSettingsPanel : public QObject {
    Q_OBJECT
  public:
    /// Takes the panel's controls from the window's layout. A child of `window`.
    PrinterSettingsPanel(QWidget* window, const PanelControls& controls, ProjectionState& st);

    /// The bars and boxes show the settings of the state.
    void show_settings();

  private:
    void on_open();
    /// Esc or a second click: the panel closes, its boxes showing the values in force.
    void close_panel();
    void on_ok();
    void on_bar(PrinterSetting setting, int position);

    ProjectionState& st_;
    PanelKeys* keys_ = nullptr;
    QPushButton* button_ = nullptr; ///< 印刷設定
    QGroupBox* frame_ = nullptr;    ///< プリンター設定
    QPushButton* ok_ = nullptr;     ///< プリンターOK
    /// Limit_r_HScroll1, pr_cnt_xHScroll1, pr_cnt_yVScroll12 and their boxes, in the order of
    /// PrinterSetting.
    std::array<RangeScrollBar*, 3> bars_{};
    std::array<QLineEdit*, 3> boxes_{};
};

} // namespace tamsel
