#include "panels/wulff_settings.h"

#include "geometry/cycle.h"
#include "panels/number_text.h"
#include "render/pens.h"
#include "render/wulff_net.h"
#include "state/surface.h"

namespace tamsel {

namespace {

constexpr double kLastColour = 15;  // last palette index
constexpr double kLastLineType = 6; // last line-type index

// The field of a setting, for a const or a changeable state.
template <class State> auto& setting_field(State& st, NetSetting setting) {
    switch (setting) {
    case NetSetting::ThickInterval:
        return st.thick_interval;
    case NetSetting::ThinInterval:
        return st.thin_interval;
    case NetSetting::ThickColor:
        return st.thick_color;
    case NetSetting::ThinColor:
        return st.thin_color;
    case NetSetting::ThickWidth:
        return st.thick_width;
    case NetSetting::ThinWidth:
        return st.thin_width;
    case NetSetting::ThickStyle:
        return st.thick_style;
    case NetSetting::ThinStyle:
        break;
    }
    return st.thin_style;
}

template <class State> auto& last_position(State& st, NetSetting setting) {
    switch (setting) {
    case NetSetting::ThickInterval:
        return st.LastVs4;
    case NetSetting::ThinInterval:
        return st.LastVs5;
    case NetSetting::ThickColor:
        return st.LastVs6;
    case NetSetting::ThinColor:
        return st.LastVs7;
    case NetSetting::ThickWidth:
        return st.LastVs8;
    case NetSetting::ThinWidth:
        return st.LastVs9;
    case NetSetting::ThickStyle:
        return st.LastVs10;
    case NetSetting::ThinStyle:
        break;
    }
    return st.LastVs11;
}

void at_least_one(double& value) {
    if (value <= 0)
        value = 1;
}

void within(double& value, double last) {
    if (value <= 0)
        value = 0;
    if (value >= last)
        value = last;
}

// Keeps 1 ≤ thin < thick for intervals and widths and the indices inside their tables; a step
// that would make a thin value reach its thick partner is undone.
void apply_bounds(ProjectionState& st, NetSetting setting) {
    switch (setting) {
    case NetSetting::ThickInterval:
        if (st.thin_interval >= st.thick_interval)
            st.thick_interval += 1;
        at_least_one(st.thick_interval);
        break;
    case NetSetting::ThinInterval:
        if (st.thin_interval >= st.thick_interval)
            st.thin_interval -= 1;
        at_least_one(st.thin_interval);
        break;
    case NetSetting::ThickWidth:
        if (st.thin_width >= st.thick_width)
            st.thick_width += 1;
        at_least_one(st.thick_width);
        break;
    case NetSetting::ThinWidth:
        if (st.thin_width >= st.thick_width)
            st.thin_width -= 1;
        at_least_one(st.thin_width);
        break;
    case NetSetting::ThickColor:
    case NetSetting::ThinColor:
        within(setting_field(st, setting), kLastColour);
        break;
    case NetSetting::ThickStyle:
    case NetSetting::ThinStyle:
        within(setting_field(st, setting), kLastLineType);
        break;
    }
}

void clear_picture(ProjectionState& st) {
    st.out_mode = "ds";
    if (st.picture)
        st.picture->clear();
}

} // namespace

std::string net_setting_text(const ProjectionState& st, NetSetting setting) {
    const double value = setting_field(st, setting);
    switch (setting) {
    case NetSetting::ThickColor:
    case NetSetting::ThinColor:
        return std::string(palette_colour(static_cast<int>(value)).name);
    case NetSetting::ThickStyle:
    case NetSetting::ThinStyle:
        return std::string(line_type(static_cast<int>(value)).name);
    default:
        return box_text(value);
    }
}

std::string spin_net_setting(ProjectionState& st, NetSetting setting, std::int16_t position) {
    double& value = setting_field(st, setting);
    std::int16_t& last = last_position(st, setting);
    // One Change is one step, however far the bar moved.
    if (position > last)
        value += 1;
    else if (position < last)
        value -= 1;
    apply_bounds(st, setting);
    last = position;
    return net_setting_text(st, setting);
}

void toggle_wulff_net(ProjectionState& st) {
    clear_picture(st);
    st.wulff_shown = st.wulff_shown == 0 ? 1 : 0;
    if (st.fincalc == 1)
        calc_stereo(st);
    else if (st.wulff_shown == 1)
        draw_wulff_net(st);
}

void apply_wulff_settings(ProjectionState& st) {
    if (st.fincalc == 1) {
        calc_stereo(st);
        return;
    }
    // Before any projection the picture shows the net alone, and only while it is switched on.
    clear_picture(st);
    if (st.wulff_shown == 1)
        draw_wulff_net(st);
}

const char* wulff_button_caption(const ProjectionState& st) {
    return st.wulff_shown == 1 ? "ウルフネット表示" : "ウルフネット非表示";
}

std::int16_t net_spin_position(const ProjectionState& st, NetSetting setting) {
    return last_position(st, setting);
}

} // namespace tamsel
