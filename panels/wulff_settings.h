// The Wulff net switch and its settings panel.
#pragma once

#include "state/projection_state.h"

#include <cstdint>
#include <string>

namespace tamsel {

/// The eight settings, in the order of their spin bars VScroll4 … VScroll11.
enum class NetSetting {
    ThickInterval, ///< VScroll4, 太線間隔
    ThinInterval,  ///< VScroll5, 細線間隔
    ThickColor,    ///< VScroll6, 太線色
    ThinColor,     ///< VScroll7, 細線色
    ThickWidth,    ///< VScroll8, 太線太さ
    ThinWidth,     ///< VScroll9, 細線太さ
    ThickStyle,    ///< VScroll10, 太線タイプ
    ThinStyle,     ///< VScroll11, 細線タイプ
};

/// The text its box shows: a number for intervals and widths, the name for colours and types.
std::string net_setting_text(const ProjectionState& st, NetSetting setting);

/// Change of a spin bar to `position`: one step up or down, the bounds rule, LastVs updated.
/// Returns the text the setting's box now shows. Nothing is drawn.
std::string spin_net_setting(ProjectionState& st, NetSetting setting, std::int16_t position);

/// Click of ウルフネット: switches the net on or off and redraws.
void toggle_wulff_net(ProjectionState& st);

/// Click of ウルフOK (after the window hides the panel): redraws with the new settings.
void apply_wulff_settings(ProjectionState& st);

/// Caption of the ウルフネット button for the present state.
const char* wulff_button_caption(const ProjectionState& st);

/// The position of the setting's spin bar as the state last saw it (LastVs4 … LastVs11).
std::int16_t net_spin_position(const ProjectionState& st, NetSetting setting);

} // namespace tamsel
