/*
 * Maps each PrinterSetting to its field in ProjectionState through one template that serves both
 * const reads and writes. Scroll-bar positions are held to each setting's range before they are
 * stored, and the box text is always formed from the stored value.
 */
#include "panels/printer_settings.h"

#include "panels/number_text.h"

#include <algorithm>

namespace tamsel {

namespace {

// Templated on State so that a const state gives a const reference and a mutable one gives an
// assignable field. CentreY leaves the switch for the last return.
template <class State> auto& setting_field(State& st, PrinterSetting setting) {
    switch (setting) {
    case PrinterSetting::LimitR:
        return st.limit_r;
    case PrinterSetting::CentreX:
        return st.page_centre_x;
    case PrinterSetting::CentreY:
        break;
    }
    return st.page_centre_y;
}

// The upper limits of the bars; the lower limit is 0 for all three.
int largest(PrinterSetting setting) {
    switch (setting) {
    case PrinterSetting::LimitR:
        return 32767;
    case PrinterSetting::CentreX:
        return 10000;
    case PrinterSetting::CentreY:
        break;
    }
    return 30000;
}

} // namespace

double printer_setting(const ProjectionState& st, PrinterSetting setting) {
    return setting_field(st, setting);
}

std::string printer_setting_text(const ProjectionState& st, PrinterSetting setting) {
    return box_text(setting_field(st, setting));
}

std::string set_printer_setting(ProjectionState& st, PrinterSetting setting, int position) {
    // Example: a CentreX position of 40000 is stored as 10000 and −5 as 0. The returned text shows
    // what was stored, not the position passed in.
    setting_field(st, setting) = std::clamp(position, 0, largest(setting));
    return printer_setting_text(st, setting);
}

} // namespace tamsel
