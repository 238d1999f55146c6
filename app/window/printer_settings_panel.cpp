/*
 * Binds the printer panel's three scroll bars and text boxes to the projection state through a
 * table that maps each PrinterSetting to the object names of its bar and box. Each bar's movement
 * writes the state at once. Opening the panel and closing it through PanelKeys both refill every
 * bar and box from the state.
 */
#include "app/window/printer_settings_panel.h"

#include "app/window/panel_controls.h"

#include "app/widgets/scroll_bar.h"
#include "app/window/panel_keys.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace tamsel {

namespace {

// The scroll bars of the panel and the boxes that show their settings.
struct PrinterControl {
    PrinterSetting setting;
    const char* bar;
    const char* box;
};
// Each setting's value indexes the three-element arrays bars_ and boxes_, so the settings must
// cast to 0, 1 and 2.
constexpr PrinterControl kPrinterControls[] = {
    {PrinterSetting::LimitR, "Limit_r_HScroll1", "Limit_rText1"},
    {PrinterSetting::CentreX, "pr_cnt_xHScroll1", "pr_cnt_xText1"},
    {PrinterSetting::CentreY, "pr_cnt_yVScroll12", "pr_cnt_yText1"},
};

} // namespace

PrinterSettingsPanel::PrinterSettingsPanel(QWidget* window, const PanelControls& controls,
                                           ProjectionState& st)
    : QObject(window), st_(st) {
    button_ = qobject_cast<QPushButton*>(controls("印刷設定"));
    frame_ = qobject_cast<QGroupBox*>(controls("プリンター設定"));
    // A click on the panel is not a pick on the picture under it.
    frame_->setAttribute(Qt::WA_NoMousePropagation);
    ok_ = qobject_cast<QPushButton*>(controls("プリンターOK"));
    for (const auto& [setting, bar, box] : kPrinterControls) {
        const auto i = static_cast<std::size_t>(setting);
        bars_[i] = qobject_cast<RangeScrollBar*>(controls(bar));
        boxes_[i] = qobject_cast<QLineEdit*>(controls(box));
        // The init-capture copies the structured binding, which a lambda cannot capture directly
        // before C++20.
        connect(bars_[i], &RangeScrollBar::changed, this,
                [this, setting = setting](int p) { on_bar(setting, p); });
    }
    keys_ = new PanelKeys(button_, frame_, [this] { close_panel(); });
    connect(button_, &QPushButton::clicked, this, &PrinterSettingsPanel::on_open);
    connect(ok_, &QPushButton::clicked, this, &PrinterSettingsPanel::on_ok);
}

void PrinterSettingsPanel::show_settings() {
    for (const auto& [setting, bar, box] : kPrinterControls) {
        const auto i = static_cast<std::size_t>(setting);
        bars_[i]->set_position(static_cast<int>(printer_setting(st_, setting)));
        write_box(boxes_[i], from_utf8(printer_setting_text(st_, setting)));
    }
}

void PrinterSettingsPanel::close_panel() {
    // The bars take effect as they move; a box typed into shows the value in force again.
    frame_->hide();
    show_settings();
}

void PrinterSettingsPanel::on_open() {
    keys_->toggle([this] { show_settings(); });
}

// OK only hides the frame: the bars have already written the state as they moved.
void PrinterSettingsPanel::on_ok() {
    frame_->hide();
}

// The box shows the text that set_printer_setting returns, not the raw bar position.
void PrinterSettingsPanel::on_bar(PrinterSetting setting, int position) {
    write_box(boxes_[static_cast<std::size_t>(setting)],
              from_utf8(set_printer_setting(st_, setting, position)));
}

} // namespace tamsel
