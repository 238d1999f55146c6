/*
 * Checks new Kikuchi band settings against the crystal in force and takes them over into the
 * projection state. kikuchi_problem tests the voltage and limits first, then builds the reflection
 * list. set_kikuchi takes the settings only when that finds nothing, then rebuilds the reflections
 * and redraws a standing projection. enter_kikuchi turns box texts into settings: a text that
 * gives no finite number becomes NaN, and kikuchi_problem is left to refuse it.
 */
#include "panels/kikuchi.h"

#include "cycle/cycle.h"
#include "cycle/kikuchi_figure.h"
#include "panels/number_text.h"

#include <cmath>
#include <limits>
#include <variant>

namespace tamsel {

std::optional<crystal::Message> kikuchi_problem(const ProjectionState& st, const KikuchiState& k) {
    if (auto problem = crystal::voltage_problem(k.kilovolts))
        return problem;
    if (auto problem = crystal::reflection_limits_problem(k.limits))
        return problem;
    crystal::ReflectionLimits limits = k.limits;
    // The bound comes from the projection state, not the panel, so the reflection count is tested
    // against the bound the picture uses.
    limits.index_bound = st.index_bound;
    const auto reflections = kikuchi_reflections_for(st, limits);
    if (const auto* message = std::get_if<crystal::Message>(&reflections->list))
        return *message;
    return std::nullopt;
}

std::optional<crystal::Message> set_kikuchi(ProjectionState& st, const KikuchiState& k) {
    if (auto problem = kikuchi_problem(st, k))
        return problem;
    st.kikuchi = k;
    // Reflections are rebuilt before calc_stereo so that the redraw uses the new settings.
    update_kikuchi_reflections(st);
    if (st.projection_stands)
        calc_stereo(st);
    return std::nullopt;
}

std::optional<crystal::Message> enter_kikuchi(ProjectionState& st, const KikuchiEntries& e) {
    const auto read = [](std::string_view text) {
        const auto value = read_box_number(text);
        return value && std::isfinite(*value) ? *value : std::numeric_limits<double>::quiet_NaN();
    };
    KikuchiState k = st.kikuchi;
    k.shown = e.shown;
    k.kilovolts = read(e.kilovolts);
    if (e.by_spacing)
        k.limits.d_min = read(e.d_min);
    else
        k.limits.d_min.reset();
    k.limits.f_cut = read(e.f_cut);
    k.shaded = e.shaded;
    k.labels = e.labels;
    return set_kikuchi(st, k);
}

} // namespace tamsel
