#include "panels/inputs.h"

#include "cycle/cycle.h"
#include "panels/number_text.h"

#include <cmath>

namespace tamsel {

namespace {

/// The largest map diameter (cm): at 20 the primitive circle still fits in the picture box.
constexpr double kMaxMapDiameter = 20;
/// Below this diameter (cm) the picture is a point and the inverse mapping of a click
/// (twips / (2·map_diameter)) and the turn to the top that follows it overflow to infinity.
constexpr double kMinMapDiameter = 1e-100;

bool no_direction(const ProjectionState& st) {
    return st.centre_h == 0 && st.centre_k == 0 && st.centre_l == 0;
}

} // namespace

double& index_field(ProjectionState& st, IndexBox box) {
    switch (box) {
    case IndexBox::H:
        return st.centre_h;
    case IndexBox::K:
        return st.centre_k;
    case IndexBox::L:
        break;
    }
    return st.centre_l;
}

InputOutcome enter_index(ProjectionState& st, IndexBox box, std::string_view text) {
    const std::optional<double> value = read_box_number(text);
    if (!value)
        return InputOutcome::NotANumber;
    index_field(st, box) = *value;
    return InputOutcome::Accepted;
}

InputOutcome enter_map_diameter(ProjectionState& st, std::string_view text) {
    const std::optional<double> value = read_box_number(text);
    if (!value)
        return InputOutcome::NotANumber;
    const std::optional<double> diameter = map_diameter_value(*value);
    if (!diameter)
        return InputOutcome::NotPositive;
    st.map_diameter = *diameter;
    return InputOutcome::Accepted;
}

std::optional<double> map_diameter_value(double value) {
    // A diameter of 0 or below would collapse or mirror the picture and leave the inverse
    // mapping of the mouse pick without a scale; a vanishingly small one (1e-320) leaves it a
    // scale that overflows.
    if (!std::isfinite(value) || value < kMinMapDiameter)
        return std::nullopt;
    return value > kMaxMapDiameter ? kMaxMapDiameter : value;
}

bool spin_index(ProjectionState& st, IndexBox box, int step) {
    double& index = index_field(st, box);
    if (step > 0)
        index += 1;
    else if (step < 0)
        index -= 1;
    if (no_direction(st))
        return false;
    return calc_stereo(st);
}

bool calculate(ProjectionState& st) {
    if (no_direction(st))
        return false;
    return calc_stereo(st);
}

} // namespace tamsel
