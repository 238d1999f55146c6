/*
 * Reads the slip options into SlipOptions as the parser meets each one, checks them once every
 * argument is read, and puts them into the projection state. The handlers only record values: a
 * typed system stays text until check_slip_options parses it, because only the cell says whether
 * four indices are allowed. apply_slip_options runs before the cycle. take_slip_load_at_pick runs
 * after a cycle has drawn the view, and turns --load pick into the direction at the pick's point.
 */
#include "app/tamsel_render/slip_options.h"

#include "app/tamsel_render/option_parse.h"
#include "panels/slip.h"
#include "poles/crystal_labels.h"

#include <algorithm>
#include <cmath>

namespace tamsel {

namespace {

bool no_direction(const double* v) {
    return v[0] == 0 && v[1] == 0 && v[2] == 0;
}

// Only the first such option is kept, so the later error names the first one given.
void needs_schmid(OptionParse& p, std::string_view option) {
    if (p.o.slip.needs_schmid.empty())
        p.o.slip.needs_schmid = option;
}

} // namespace

Reason handle_schmid(OptionParse& p, std::string_view option) {
    std::string_view v;
    if (auto why = value(p, option, v))
        return why;
    SlipOptions& s = p.o.slip;
    s.given = true;
    // A value starting with '(' is a typed system. It is kept as text because it can only be
    // parsed once the cell is known. Any other value is a set name.
    if (!v.empty() && v.front() == '(') {
        // Checked before adding, so the count never goes past kMostSlipSystems.
        if (s.typed_texts.size() == kMostSlipSystems)
            return std::string(option) + ": " + slip_refusal_english({SlipProblem::TooMany, {}});
        s.typed_texts.emplace_back(v);
        return std::nullopt;
    }
    const std::vector<SlipSet> sets = slip_sets_named(v);
    if (sets.empty())
        return std::string(option) + ": " +
               slip_refusal_english({SlipProblem::UnknownSet, quoted(v)});
    // Named sets can overlap ones already given; each is added once, in first-seen order.
    for (const SlipSet set : sets)
        if (std::find(s.sets.begin(), s.sets.end(), set) == s.sets.end())
            s.sets.push_back(set);
    return std::nullopt;
}

// --load centre | pick | U V W
Reason handle_load(OptionParse& p, std::string_view option) {
    needs_schmid(p, option);
    SlipOptions& s = p.o.slip;
    // The next argument is only peeked at. It is taken as a keyword only when it is exactly
    // "centre" or "pick"; otherwise numbers() reads three indices, and p.next() here consumes just
    // the keyword.
    if (p.at + 1 < p.args.size() && (p.args[p.at + 1] == "centre" || p.args[p.at + 1] == "pick")) {
        s.load = *p.next() == "pick" ? SlipOptions::Load::Pick : SlipOptions::Load::Centre;
        return std::nullopt;
    }
    double uvw[3];
    if (auto why = numbers(p, option, uvw, 3, "centre, pick or three indices: --load U V W"))
        return why;
    // A zero vector has no direction, so 0 0 0 is refused while 0 0 2 is accepted.
    if (no_direction(uvw))
        return "--load 0 0 0 gives no direction";
    s.load = SlipOptions::Load::Direction;
    s.load_uvw = {uvw[0], uvw[1], uvw[2]};
    return std::nullopt;
}

// --slip-surface projection | H K L
Reason handle_slip_surface(OptionParse& p, std::string_view option) {
    needs_schmid(p, option);
    if (p.at + 1 < p.args.size() && p.args[p.at + 1] == "projection") {
        p.next();
        // Resetting lets a later "--slip-surface projection" override an earlier H K L.
        p.o.slip.surface_hkl.reset();
        return std::nullopt;
    }
    double hkl[3];
    if (auto why = numbers(p, option, hkl, 3, "projection or three indices: --slip-surface H K L"))
        return why;
    if (no_direction(hkl))
        return "--slip-surface 0 0 0 gives no plane";
    p.o.slip.surface_hkl = std::array<double, 3>{hkl[0], hkl[1], hkl[2]};
    return std::nullopt;
}

Reason handle_slip_symmetry(OptionParse& p, std::string_view option) {
    needs_schmid(p, option);
    std::string_view v;
    if (auto why = value(p, option, v))
        return why;
    if (v == "set")
        p.o.slip.crystal_symmetry = false;
    else if (v == "crystal")
        p.o.slip.crystal_symmetry = true;
    else
        return std::string(option) + ": '" + quoted(v) + "' is neither set nor crystal";
    return std::nullopt;
}

Reason handle_slip_ranks(OptionParse& p, std::string_view option) {
    needs_schmid(p, option);
    double n = 0;
    if (auto why = number(p, option, n))
        return why;
    // Refuses fractions through the floor test (2.5) and values out of range (0, or more than
    // kMostSlipRanks).
    if (n != std::floor(n) || n < 1 || n > kMostSlipRanks)
        return std::string(option) + ": the ranks drawn are 1 to " + std::to_string(kMostSlipRanks);
    p.o.slip.ranks = static_cast<int>(n);
    return std::nullopt;
}

std::optional<std::string> check_slip_options(SlipOptions& s, const crystal::Cell& lattice,
                                              bool pick_given) {
    // Without --schmid, any other slip option is an error that names the first one given.
    if (!s.given) {
        if (!s.needs_schmid.empty())
            return std::string(s.needs_schmid) + " needs --schmid";
        return std::nullopt;
    }
    if (s.load == SlipOptions::Load::Pick && !pick_given)
        return "--load pick needs --pick X Y";
    const bool hexagonal = is_hexagonal(lattice);
    // Cleared first so that repeating the check does not duplicate the systems.
    s.typed.clear();
    for (const std::string& text : s.typed_texts) {
        auto parsed = parse_slip_system(text, hexagonal);
        // The first refusal ends the check.
        if (const auto* refusal = std::get_if<SlipRefusal>(&parsed))
            return "--schmid: " + slip_refusal_english(*refusal);
        s.typed.push_back(std::get<SlipSystem>(parsed));
    }
    return std::nullopt;
}

void apply_slip_options(ProjectionState& st, const SlipOptions& s) {
    if (!s.given)
        return;
    SlipState slip;
    slip.shown = true;
    slip.sets = s.sets;
    slip.typed = s.typed;
    slip.crystal_symmetry = s.crystal_symmetry;
    // Load::Pick starts out as Centre here; take_slip_load_at_pick sets the direction after the
    // first cycle.
    slip.load = s.load == SlipOptions::Load::Direction ? SlipLoad::Direction : SlipLoad::Centre;
    slip.load_direction = s.load_uvw;
    slip.surface = s.surface_hkl ? SlipSurface::Plane : SlipSurface::Projection;
    // Without a surface, surface_plane keeps SlipState's own value.
    if (s.surface_hkl)
        slip.surface_plane = *s.surface_hkl;
    slip.ranks = s.ranks;
    // Replaces the state's whole slip setting.
    st.slip = slip;
}

bool take_slip_load_at_pick(ProjectionState& st, const SlipOptions& s, double x, double y) {
    if (!s.given || s.load != SlipOptions::Load::Pick)
        return false;
    const auto uvw = slip_load_at_point(st, x, y);
    // When the point yields no direction, the load stays Centre and no redraw is asked for.
    if (!uvw)
        return false;
    st.slip.load = SlipLoad::Direction;
    st.slip.load_direction = *uvw;
    return true;
}

} // namespace tamsel
