// The printer panel: the largest radius drawn as one arc and the projection centre on the page,
// each set by a scroll bar and shown in a box.
#pragma once

#include "state/projection_state.h"

#include <string>

namespace tamsel {

/// The three settings, in the order of their scroll bars.
enum class PrinterSetting {
    LimitR,  ///< Limit_r_HScroll1, Limit_rText1: limit_r, 0 … 32767
    CentreX, ///< pr_cnt_xHScroll1, pr_cnt_xText1: page_centre_x, 0 … 10000
    CentreY, ///< pr_cnt_yVScroll12, pr_cnt_yText1: page_centre_y, 0 … 30000
};

/// The value of the setting (twips).
double printer_setting(const ProjectionState& st, PrinterSetting setting);
/// The text its box shows.
std::string printer_setting_text(const ProjectionState& st, PrinterSetting setting);
/// Change of the setting's scroll bar to `position`: the setting takes the position over, held to
/// the bar's range. Returns the text the setting's box now shows. Nothing is drawn.
std::string set_printer_setting(ProjectionState& st, PrinterSetting setting, int position);

} // namespace tamsel
