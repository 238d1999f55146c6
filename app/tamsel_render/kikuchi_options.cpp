/*
 * Reads the Kikuchi band options into the parse's KikuchiOptions as the parser meets them; each
 * handler gives a one-line reason on bad input, or nothing. --kikuchi turns the bands on at a
 * checked voltage. --dmin, --f-cut and --kikuchi-lines mark refinements, which
 * check_kikuchi_options rejects unless --kikuchi was given. That check runs once the cell and
 * symmetry are known, and lists the reflections to see whether the bound can be taken.
 */
#include "app/tamsel_render/kikuchi_options.h"

#include "app/tamsel_render/option_parse.h"
#include "crystal/electron_diffraction.h"

#include <variant>

namespace tamsel {

Reason handle_kikuchi(OptionParse& p, std::string_view option) {
    double kv = 0;
    if (auto why = number(p, option, kv))
        return why;
    if (const auto problem = crystal::voltage_problem(kv))
        return "--kikuchi: " + problem->en;
    p.o.kikuchi.bands.shown = true;
    p.o.kikuchi.bands.kilovolts = kv;
    return std::nullopt;
}

Reason handle_dmin(OptionParse& p, std::string_view option) {
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    p.o.kikuchi.refinements = true;
    // "index" clears any d-spacing bound set by an earlier --dmin.
    if (text == "index") {
        p.o.kikuchi.bands.limits.d_min.reset();
        return std::nullopt;
    }
    const auto d = strict_number(text);
    crystal::ReflectionLimits limits;
    // A text that is not a number is still checked, as 0; the !d test then rejects it whatever the
    // check says.
    limits.d_min = d.value_or(0);
    if (const auto problem = crystal::reflection_limits_problem(limits); problem || !d)
        return "--dmin: the d-spacing bound must be a number of Å from 0.1 to 100, or index";
    p.o.kikuchi.bands.limits.d_min = *d;
    return std::nullopt;
}

Reason handle_f_cut(OptionParse& p, std::string_view option) {
    double fraction = 0;
    if (auto why = number(p, option, fraction))
        return why;
    // Limits with only f_cut changed from the defaults, so the check judges this value alone.
    crystal::ReflectionLimits limits;
    limits.f_cut = fraction;
    if (const auto problem = crystal::reflection_limits_problem(limits))
        return "--f-cut: " + problem->en;
    p.o.kikuchi.refinements = true;
    p.o.kikuchi.bands.limits.f_cut = fraction;
    return std::nullopt;
}

Reason handle_kikuchi_lines(OptionParse& p, std::string_view) {
    p.o.kikuchi.refinements = true;
    p.o.kikuchi.bands.shaded = false;
    return std::nullopt;
}

std::optional<std::string> check_kikuchi_options(const KikuchiOptions& kikuchi,
                                                 const crystal::Cell& cell,
                                                 const crystal::Symmetry& symmetry,
                                                 int index_bound) {
    if (!kikuchi.bands.shown) {
        if (kikuchi.refinements)
            return "--dmin, --f-cut and --kikuchi-lines apply to the Kikuchi bands: give "
                   "--kikuchi KV";
        return std::nullopt;
    }
    // Only whether the bound can be taken: the atoms do not change how many planes it holds.
    crystal::ReflectionLimits limits = kikuchi.bands.limits;
    limits.index_bound = index_bound;
    const auto listed = crystal::kikuchi_reflections(cell, symmetry, {}, limits);
    // A Message in the result means the bound cannot be taken; any other result is accepted.
    if (const auto* why = std::get_if<crystal::Message>(&listed))
        return "--dmin: " + why->en;
    return std::nullopt;
}

} // namespace tamsel
