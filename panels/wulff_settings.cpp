/*
 * Holds the Wulff net's line settings and controls whether the net is shown. setting_field maps
 * each NetSetting to its field, so the spin bar, the box text and the typed entry all read and
 * write through one switch. A spin step moves a value by one, and apply_bounds then keeps thin
 * below thick and keeps indices inside their tables. Typed boxes are all checked first and written
 * together. Display, overbar and projection changes redraw through calc_stereo when a projection
 * stands; otherwise the picture holds at most the net alone.
 */
#include "panels/wulff_settings.h"

#include "cycle/cycle.h"
#include "geometry/projection.h"
#include "panels/number_text.h"
#include "render/pens.h"
#include "render/wulff_net.h"
#include "state/surface.h"

#include <cmath>
#include <optional>

namespace tamsel {

namespace {

constexpr double kLastColour = 15;  // last palette index
constexpr double kLastLineType = 6; // last line-type index

// The field of a setting, for a const or a changeable state.
template <class State> auto& setting_field(State& st, NetSetting setting) {
    // The template gives a const double& for a const state and a double& for a changeable one, so
    // reading and writing share one switch. ThinStyle, and any value outside the enum, reach the
    // last return.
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

// Zero or below becomes 1, e.g. a thin interval stepped down from 1.
void at_least_one(double& value) {
    if (value <= 0)
        value = 1;
}

// Clamps to 0 … last: a colour stepped to 16 returns to 15, and one stepped to −1 returns to 0.
void within(double& value, double last) {
    if (value <= 0)
        value = 0;
    if (value >= last)
        value = last;
}

// Keeps 1 ≤ thin < thick for intervals and widths and the indices inside their tables; a step
// that would make a thin value reach its thick partner is undone.
void apply_bounds(ProjectionState& st, NetSetting setting) {
    // With thick 2 and thin 1, stepping thick down to 1 makes thin ≥ thick, so thick goes back to
    // 2. Stepping thin up to 2 instead sends thin back to 1. Only the field that was stepped is
    // moved.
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
    if (st.picture)
        st.picture->clear();
}

/// The net alone on the picture.
void draw_net_alone(const ProjectionState& st) {
    // Draws at the current map_diameter; nothing is drawn when there is no picture.
    if (st.picture)
        draw_wulff_net(st, *st.picture, picture_mapping(st.map_diameter));
}

} // namespace

// Colours and line types are shown by their table names, with the stored index truncated to int;
// intervals and widths go through box_text.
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

// Any positive step adds exactly 1 and any negative one subtracts 1, whatever its size; a zero
// step still applies the bounds. Only the box text is returned, and the picture is not redrawn.
std::string spin_net_setting(ProjectionState& st, NetSetting setting, int step) {
    double& value = setting_field(st, setting);
    if (step > 0)
        value += 1;
    else if (step < 0)
        value -= 1;
    apply_bounds(st, setting);
    return net_setting_text(st, setting);
}

void toggle_wulff_net(ProjectionState& st) {
    // Clearing first means that, without a projection, switching the net off leaves the picture
    // empty; with a projection, calc_stereo draws everything anew under the new flag.
    clear_picture(st);
    st.wulff_shown = st.wulff_shown == 0 ? 1 : 0;
    if (st.projection_stands)
        calc_stereo(st);
    else if (st.wulff_shown == 1)
        draw_net_alone(st);
}

void set_overbar(ProjectionState& st, bool on) {
    if (st.overbar == on)
        return;
    st.overbar = on;
    if (st.projection_stands)
        calc_stereo(st);
}

void apply_wulff_settings(ProjectionState& st) {
    if (st.projection_stands) {
        calc_stereo(st);
        return;
    }
    // Before any projection the picture shows the net alone, and only while it is switched on.
    clear_picture(st);
    if (st.wulff_shown == 1)
        draw_net_alone(st);
}

void choose_projection(ProjectionState& st, ProjectionKind kind) {
    if (kind == st.projection)
        return;
    // The picked point keeps its bearing while its radius is carried into the new projection. For
    // example, a point at (3, 4) has r = 5, and a carried radius of 6 moves it to (3.6, 4.8). A
    // pick at the centre, or one with a non-finite radius, stays where it is.
    const double r = std::hypot(st.picked_x, st.picked_y);
    if (r > 0 && std::isfinite(r)) {
        const double carried = carried_radius(r, st.projection, kind);
        if (std::isfinite(carried)) {
            st.picked_x *= carried / r;
            st.picked_y *= carried / r;
        }
    }
    st.projection = kind;
    apply_wulff_settings(st);
}

// Box i belongs to the NetSetting at the same position, and kNames follows the same order. A box
// whose text still equals its setting's own text keeps the current value unread. The first failing
// box returns its setting and a message, and nothing is written until every box reads and thin
// stays below thick.
NetEntryOutcome enter_net_settings(ProjectionState& st, const std::array<std::string, 8>& texts) {
    static constexpr const char* kNames[] = {"太線間隔", "細線間隔", "太線色",     "細線色",
                                             "太線太さ", "細線太さ", "太線タイプ", "細線タイプ"};
    std::array<double, 8> values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto setting = static_cast<NetSetting>(i);
        values[i] = setting_field(st, setting);
        if (texts[i] == net_setting_text(st, setting))
            continue;
        const auto refuse = [&](const std::string& why) {
            return NetEntryOutcome{false, setting, std::string(kNames[i]) + why};
        };
        const std::string_view text = texts[i];
        switch (setting) {
        case NetSetting::ThickColor:
        case NetSetting::ThinColor:
        case NetSetting::ThickStyle:
        case NetSetting::ThinStyle: {
            const bool colour =
                setting == NetSetting::ThickColor || setting == NetSetting::ThinColor;
            const std::size_t count = colour ? palette.size() : line_types.size();
            std::optional<double> found;
            // Names are matched before numbers, so a name wins over its reading as a number; a
            // name listed twice takes its last position.
            for (std::size_t n = 0; n < count; ++n) {
                if ((colour ? palette[n].name : line_types[n].name) == text)
                    found = double(n);
            }
            const auto number = read_box_number(text);
            // A whole number below the table's size is taken as an index, but an empty box never
            // is.
            if (!found && number && std::floor(*number) == *number && *number >= 0 &&
                *number < double(count) && !text.empty())
                found = number;
            if (!found)
                return refuse(colour ? " は色の名前か 0 から 15 までの番号にしてください。"
                                     : " は線の種類の名前か 0 から 6 までの番号にしてください。");
            values[i] = *found;
            break;
        }
        default: {
            const bool interval =
                setting == NetSetting::ThickInterval || setting == NetSetting::ThinInterval;
            const double largest = interval ? kLargestNetInterval : kLargestNetWidth;
            const auto number = read_box_number(text);
            if (!number || std::floor(*number) != *number || *number < 1 || *number > largest)
                return refuse(interval ? " は 1 から 1000 までの整数にしてください。"
                                       : " は 1 から 100 までの整数にしてください。");
            values[i] = *number;
        }
        }
    }
    const auto at = [&](NetSetting s) { return values[static_cast<std::size_t>(s)]; };
    // Compares the values the boxes would set rather than the standing ones, so both halves of a
    // pair can change in one entry.
    if (at(NetSetting::ThinInterval) >= at(NetSetting::ThickInterval))
        return {false, NetSetting::ThinInterval, "細線間隔は太線間隔より小さくしてください。"};
    if (at(NetSetting::ThinWidth) >= at(NetSetting::ThickWidth))
        return {false, NetSetting::ThinWidth, "細線太さは太線太さより小さくしてください。"};
    // Written only here, after every check has passed; nothing is redrawn.
    for (std::size_t i = 0; i < values.size(); ++i)
        setting_field(st, static_cast<NetSetting>(i)) = values[i];
    return {};
}

const char* wulff_button_caption(const ProjectionState& st) {
    // Any value of wulff_shown other than 1 gives the second caption.
    return st.wulff_shown == 1 ? "ウルフネット表示" : "ウルフネット非表示";
}

} // namespace tamsel
