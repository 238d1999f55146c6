#include "panels/inputs.h"

#include "geometry/cycle.h"
#include "panels/number_text.h"

namespace tamsel {

namespace {

/// The largest map diameter (cm): at 20 the primitive circle still fits in the picture box.
constexpr double kMaxMapDiameter = 20;
/// Below this diameter (cm) the picture is a point and the inverse mapping of a click
/// (twips / (2·MapD)) and the turn to the top that follows it overflow to infinity.
constexpr double kMinMapDiameter = 1e-100;

bool no_direction(const ProjectionState& st) {
    return st.ht == 0 && st.kt == 0 && st.lt == 0;
}

template <class State> auto& last_position(State& st, IndexBox box) {
    switch (box) {
    case IndexBox::H:
        return st.LastVs1;
    case IndexBox::K:
        return st.LastVs2;
    case IndexBox::L:
        break;
    }
    return st.LastVs3;
}

} // namespace

double& index_field(ProjectionState& st, IndexBox box) {
    switch (box) {
    case IndexBox::H:
        return st.ht;
    case IndexBox::K:
        return st.kt;
    case IndexBox::L:
        break;
    }
    return st.lt;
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
    // A diameter of 0 or below would collapse or mirror the picture and leave the inverse
    // mapping of the mouse pick without a scale; a vanishingly small one (1e-320) leaves it a
    // scale that overflows: the diameter in force stays.
    if (*value < kMinMapDiameter)
        return InputOutcome::NotPositive;
    st.MapD = *value > kMaxMapDiameter ? kMaxMapDiameter : *value;
    return InputOutcome::Accepted;
}

bool spin_index(ProjectionState& st, IndexBox box, std::int16_t position) {
    double& index = index_field(st, box);
    std::int16_t& last = last_position(st, box);
    // One Change is one step, however far the bar moved.
    if (position > last)
        index += 1;
    else if (position < last)
        index -= 1;
    last = position;
    if (no_direction(st))
        return false;
    return calc_stereo(st);
}

bool calculate(ProjectionState& st) {
    if (no_direction(st))
        return false;
    return calc_stereo(st);
}

std::int16_t index_spin_position(const ProjectionState& st, IndexBox box) {
    return last_position(st, box);
}

} // namespace tamsel
