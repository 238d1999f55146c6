/*
 * Checks and applies the slip panel's settings. Typed text is cut into systems that each end at a
 * ']', and the first refusal stands for the whole text. set_slip tests the typed systems, the
 * load, the surface and the count in force before it copies the SlipState into the projection
 * state, then redraws through calc_stereo when a projection stands. A load taken from a point or
 * from the standing pick also goes through set_slip, so every change passes the same checks.
 */
#include "panels/slip.h"

#include "cycle/cycle.h"
#include "geometry/projection.h"
#include "poles/crystal_labels.h"
#include "poles/user_figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tamsel {

namespace {

// True only for three finite components that are not all zero; a NaN or an infinity fails
// std::isfinite.
bool finite_direction(const std::array<double, 3>& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) &&
           (v[0] != 0 || v[1] != 0 || v[2] != 0);
}

// Rounds to `decimals` places through %.*f, e.g. fixed(50.768, 2) gives "50.77".
std::string fixed(double x, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    return text;
}

} // namespace

std::variant<std::vector<SlipSystem>, SlipRefusal> parse_slip_systems(std::string_view text,
                                                                      bool hexagonal) {
    std::vector<SlipSystem> systems;
    const auto separator = [](char c) {
        return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\n' || c == '\r';
    };
    // Each pass strips separators, then parses up to and including the first ']', or the whole
    // rest when there is none, so an unclosed tail reaches parse_slip_system as it is.
    while (true) {
        while (!text.empty() && separator(text.front()))
            text.remove_prefix(1);
        if (text.empty())
            return systems;
        // A system ends with its direction's ']'.
        const std::size_t end = text.find(']');
        const std::string_view one =
            text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        auto parsed = parse_slip_system(one, hexagonal);
        if (auto* refusal = std::get_if<SlipRefusal>(&parsed))
            return *refusal;
        // The count is tested only after the next system parses, so exactly kMostSlipSystems pass,
        // and a bad system beyond them still reports its own reason.
        if (systems.size() == kMostSlipSystems)
            return SlipRefusal{SlipProblem::TooMany, {}};
        systems.push_back(std::get<SlipSystem>(parsed));
        text.remove_prefix(one.size());
    }
}

std::optional<std::array<double, 3>> slip_load_at_point(const ProjectionState& st, double x,
                                                        double y) {
    if (!st.projection_stands)
        return std::nullopt;
    const auto d = direction_at(x, y, st.projection);
    if (!d)
        return std::nullopt;
    const auto uvw = view_direction_uvw(st, *d);
    if (!finite_direction(uvw))
        return std::nullopt;
    return uvw;
}

// Every check reads the incoming slip, and st is written only after all of them pass, so a refusal
// changes nothing. slip_systems_in_force counts the systems the new settings would draw. Ranks are
// clamped after the copy, e.g. 0 becomes 1.
std::optional<SlipRefusal> set_slip(ProjectionState& st, const SlipState& slip) {
    for (const SlipSystem& s : slip.typed)
        if (auto problem = slip_system_problem(s))
            return problem;
    if (slip.load == SlipLoad::Direction && !finite_direction(slip.load_direction))
        return SlipRefusal{SlipProblem::NoLoad, {}};
    if (slip.surface == SlipSurface::Plane && !finite_direction(slip.surface_plane))
        return SlipRefusal{SlipProblem::NoSurface, {}};
    if (slip_systems_in_force(st, slip).size() > kMostSlipSystems)
        return SlipRefusal{SlipProblem::TooMany, {}};
    st.slip = slip;
    st.slip.ranks = std::clamp(slip.ranks, 1, kMostSlipRanks);
    if (st.projection_stands)
        calc_stereo(st);
    return std::nullopt;
}

std::optional<SlipRefusal> take_slip_load_from_pick(ProjectionState& st) {
    if (!st.pick)
        return SlipRefusal{SlipProblem::NoPick, {}};
    // The pick's point is read like any other point; a pick whose point gives no finite direction
    // is refused with NoLoad.
    const auto uvw = slip_load_at_point(st, st.pick->x, st.pick->y);
    if (!uvw)
        return SlipRefusal{SlipProblem::NoLoad, {}};
    SlipState next = st.slip;
    next.load = SlipLoad::Direction;
    next.load_direction = *uvw;
    return set_slip(st, next);
}

std::vector<SlipRowText> slip_row_texts(const SlipTable& table) {
    std::vector<SlipRowText> rows;
    rows.reserve(table.rows.size());
    for (const SchmidRow& r : table.rows)
        rows.push_back({r.rank, slip_system_text(table.hexagonal, r.system), fixed(r.m, 4),
                        fixed(r.phi, 2), fixed(r.lambda, 2),
                        r.trace ? fixed(r.trace_angle, 1) + "°" : "—"});
    return rows;
}

std::string slip_indices_text(const std::array<double, 3>& v, bool plane) {
    std::string text(1, plane ? '(' : '[');
    for (int i = 0; i < 3; ++i) {
        std::string n = fixed(v[i], 2);
        // Drops trailing zeros and then the dot, stopping at the dot: "1.00" becomes "1", "0.50"
        // becomes "0.5", and "0.33" stays as it is.
        while (n.find('.') != std::string::npos && (n.back() == '0' || n.back() == '.')) {
            const bool dot = n.back() == '.';
            n.pop_back();
            if (dot)
                break;
        }
        // A tiny negative value prints as "-0.00", which is trimmed to "-0" and then shown as "0".
        if (n == "-0")
            n = "0";
        text += (i ? " " : "") + n;
    }
    return text + (plane ? ')' : ']');
}

} // namespace tamsel
