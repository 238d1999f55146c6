/*
 * Drives the net's settings frame in the main window: eight spin bars, each paired with a box,
 * looked up by name through kNetControls and indexed by NetSetting. Moving a bar becomes a
 * one-step change from that bar's last position (spin_step), and the box shows the text
 * spin_net_setting returns. OK reads all eight boxes into enter_net_settings; when they are
 * accepted it rewrites them from the state, hides the frame, applies the settings and emits
 * applied. Opening the panel, or closing it without OK, writes the state's values back into the
 * bars and boxes.
 */
#include "app/window/net_settings_panel.h"

#include "app/window/panel_controls.h"

#include "app/window/panel_keys.h"

#include "app/widgets/notice.h"
#include "app/widgets/scroll_bar.h"
#include "panels/spin_step.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace tamsel {

namespace {

// The spin bars of the panel and the boxes that show their settings.
struct NetControl {
    NetSetting setting;
    const char* bar;
    const char* box;
};
// The order of this table does not matter: each row is stored in slot
// static_cast<size_t>(setting), so bars_ and boxes_ follow NetSetting order.
constexpr NetControl kNetControls[] = {
    {NetSetting::ThickInterval, "VScroll4", "太線間隔"},
    {NetSetting::ThinInterval, "VScroll5", "細線間隔"},
    {NetSetting::ThickColor, "VScroll6", "太線色"},
    {NetSetting::ThinColor, "VScroll7", "細線色"},
    {NetSetting::ThickWidth, "VScroll8", "太線太さ"},
    {NetSetting::ThinWidth, "VScroll9", "細線太さ"},
    {NetSetting::ThickStyle, "VScroll10", "太線タイプ"},
    {NetSetting::ThinStyle, "VScroll11", "細線タイプ"},
};

} // namespace

NetSettingsPanel::NetSettingsPanel(QWidget* window, const PanelControls& controls,
                                   ProjectionState& st, Notice* notice)
    : QObject(window), st_(st), notice_(notice) {
    button_ = qobject_cast<QPushButton*>(controls("ウルフネット設定"));
    frame_ = qobject_cast<QGroupBox*>(controls("ウルフネット制御"));
    ok_ = qobject_cast<QPushButton*>(controls("ウルフOK"));
    for (const auto& [setting, bar, box] : kNetControls) {
        const auto i = static_cast<std::size_t>(setting);
        bars_[i] = qobject_cast<RangeScrollBar*>(controls(bar));
        boxes_[i] = qobject_cast<QLineEdit*>(controls(box));
        connect(bars_[i], &RangeScrollBar::changed, this,
                [this, setting = setting](int p) { on_spin(setting, p); });
    }
    keys_ = new PanelKeys(button_, frame_, [this] { close_panel(); });
    connect(button_, &QPushButton::clicked, this, &NetSettingsPanel::on_open);
    connect(ok_, &QPushButton::clicked, this, &NetSettingsPanel::on_ok);
}

void NetSettingsPanel::show_settings() {
    for (const auto& [setting, bar, box] : kNetControls) {
        const auto i = static_cast<std::size_t>(setting);
        // Each bar is put back at its remembered position, so the next Change steps from there.
        bars_[i]->set_position(bar_last_[i]);
        write_box(boxes_[i], from_utf8(net_setting_text(st_, setting)));
    }
}

void NetSettingsPanel::follow_net_switch() {
    // The button shows only when wulff_shown equals 1; any other value hides it.
    button_->setVisible(st_.wulff_shown == 1);
}

void NetSettingsPanel::close_panel() {
    // Closed without OK: what was typed is not taken, and the boxes show the settings in force.
    frame_->hide();
    show_settings();
}

void NetSettingsPanel::on_open() {
    keys_->toggle([this] { show_settings(); });
}

void NetSettingsPanel::on_spin(NetSetting setting, int position) {
    const auto i = static_cast<std::size_t>(setting);
    // The new position is narrowed to int16_t to match bar_last_ before the step is worked out.
    const int step = spin_step(bar_last_[i], static_cast<std::int16_t>(position));
    write_box(boxes_[i], from_utf8(spin_net_setting(st_, setting, step)));
}

void NetSettingsPanel::on_ok() {
    // What was typed into the boxes is taken over or refused with a notice; a refused box shows
    // the setting in force again and the panel stays open.
    std::array<std::string, 8> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = boxes_[i]->text().toStdString();
    const NetEntryOutcome entered = enter_net_settings(st_, texts);
    if (!entered.accepted) {
        // Only the refused box is rewritten with the value in force; the other boxes keep what was
        // typed.
        QLineEdit* box = boxes_[static_cast<std::size_t>(entered.refused)];
        write_box(box, from_utf8(net_setting_text(st_, entered.refused)));
        notice_->show_near(box, from_utf8(entered.reason));
        return;
    }
    // Casting the index back to NetSetting relies on boxes_ being in NetSetting order, which the
    // constructor ensures.
    for (std::size_t i = 0; i < texts.size(); ++i)
        write_box(boxes_[i], from_utf8(net_setting_text(st_, static_cast<NetSetting>(i))));
    frame_->hide();
    // The frame is hidden before the settings are applied and applied is emitted.
    apply_wulff_settings(st_);
    emit applied();
}

} // namespace tamsel
