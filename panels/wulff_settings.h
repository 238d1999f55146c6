// The Wulff net switch and its settings panel, and the way labels write negative indices.
#pragma once

#include "state/projection_state.h"

#include <array>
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

/// Change of a spin bar by `step` (spin_step, panels/spin_step.h): one step up (+1) or down
/// (−1), then the bounds rule. Returns the text the setting's box now shows. Nothing is drawn.
std::string spin_net_setting(ProjectionState& st, NetSetting setting, int step);

/// 表示's 負の指数に上線: negative indices of the labels with a bar over their digits, or with a
/// minus sign; the projection in force is drawn again with them.
void set_overbar(ProjectionState& st, bool on);

/// The largest interval (degrees) and width (dots) a box takes when typed into, as
/// tamsel-render takes them.
inline constexpr double kLargestNetInterval = 1000;
inline constexpr double kLargestNetWidth = 100;

/// Why a typed setting was refused; nothing when the texts were taken over.
struct NetEntryOutcome {
    bool accepted = true;
    NetSetting refused = NetSetting::ThickInterval; ///< the first box refused
    std::string reason;                             ///< one sentence in Japanese
};

/// The OK of the panel with the texts its eight boxes show, in NetSetting order. A text that
/// differs from what its setting shows was typed: an interval or a width must be a whole
/// number (intervals 1 to kLargestNetInterval, widths 1 to kLargestNetWidth), thin below
/// thick; a colour a name of the palette or its index 0 to 15, a line type its name or 0 to 6.
/// All typed texts are taken over, or, when one is refused, none and nothing changes.
NetEntryOutcome enter_net_settings(ProjectionState& st, const std::array<std::string, 8>& texts);

/// Click of ウルフネット: switches the net on or off and redraws.
void toggle_wulff_net(ProjectionState& st);

/// Click of ウルフOK (after the window hides the panel): redraws with the new settings.
void apply_wulff_settings(ProjectionState& st);

/// Caption of the ウルフネット button for the present state.
const char* wulff_button_caption(const ProjectionState& st);

/// The choice of 投影法: the projection becomes `kind` and what stands is drawn again at once in
/// it (the projection when one has been computed, else the net alone while it is on). The
/// picked point is carried into the new projection (same direction, same place on the sphere),
/// so that ▲ and the readout keep meaning the same direction. Nothing happens when `kind` is
/// the projection in force.
void choose_projection(ProjectionState& st, ProjectionKind kind);

} // namespace tamsel
