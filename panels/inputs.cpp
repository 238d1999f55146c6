#include "panels/inputs.h"

#include "cycle/cycle.h"
#include "panels/number_text.h"

#include <cmath>
#include <string>

namespace tamsel {

namespace {

/// The largest map diameter (cm): at 20 the primitive circle still fits in the picture box.
constexpr double kMaxMapDiameter = 20;
/// Below this diameter (cm) the picture is a point and the inverse mapping of a click
/// (twips / (2·map_diameter)) and the turn to the top that follows it overflow to infinity.
constexpr double kMinMapDiameter = 1e-100;

std::string_view blank_trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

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
    double& index = index_field(st, box);
    // The box shows the index rounded: Enter on the text it shows keeps the value itself.
    if (blank_trimmed(text) == index_box_text(index))
        return InputOutcome::Accepted;
    const std::optional<double> value = read_box_number(text);
    if (!value)
        return InputOutcome::NotANumber;
    index = *value;
    return InputOutcome::Accepted;
}

std::string reading_note(std::string_view name, std::string_view text, double value) {
    const BoxReading reading = read_box(text);
    if (!reading.value || reading.alone)
        return {};
    // The first line as typed, at most 24 characters of it.
    std::string_view line = blank_trimmed(text);
    line = blank_trimmed(line.substr(0, line.find('\n')));
    std::size_t end = 0;
    for (int chars = 0; end < line.size() && chars < 24; ++chars) {
        ++end;
        while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            ++end;
    }
    const std::string typed(line.substr(0, end));
    const std::string read = box_text(*reading.value);
    const std::string kept = box_text(value);
    std::string note(name);
    note += " に入力された「" + typed + "」";
    note += !reading.word ? "を " + read + " と読みました。"
                          : "は数ではないので " + read + " と読みました。";
    if (kept != read)
        note += std::string(name) + " は " + kept + " です。";
    return note;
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

bool standard_projection(ProjectionState& st) {
    if (no_direction(st))
        return false;
    const double turn_cos = st.turn_cos, turn_sin = st.turn_sin;
    st.turn_cos = 1;
    st.turn_sin = 0;
    if (calc_stereo(st))
        return true;
    st.turn_cos = turn_cos;
    st.turn_sin = turn_sin;
    return false;
}

bool calculate(ProjectionState& st) {
    if (no_direction(st))
        return false;
    return calc_stereo(st);
}

} // namespace tamsel
