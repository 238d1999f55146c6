/*
 * Turns the microscope holder's command-line options into the parse's HolderOptions, checks them
 * together and then puts them into a ProjectionState. Each handler reads its values through
 * OptionParse (next, number, numbers), sets `given` and its fields, and returns a one-line reason
 * or nothing. check_holder_options runs once the lattice is known and stops at the first problem
 * it finds. apply_holder_options must come after the view is set, because the "view" zero reads
 * the orientation already in the state. calibrate is shared by the check and the apply, so both
 * build the same calibration from the same fields.
 */
#include "app/tamsel_render/holder_options.h"

#include "app/tamsel_render/option_parse.h"
#include "cycle/view.h"
#include "panels/holder.h"

#include <array>

namespace tamsel {

namespace {

// The test is exact: only all three indices equal to 0 count as no direction, so a tiny nonzero
// index such as 1e-12 passes.
bool no_direction(const double* uvw) {
    return uvw[0] == 0 && uvw[1] == 0 && uvw[2] == 0;
}

/// [u1 v1 w1] and [u2 v2 w2] point along one line: their cross product is 0. The cell's axes
/// turn indices into directions linearly, so this holds on every cell.
bool parallel(const DirectionIndices& a, const DirectionIndices& b) {
    // The comparison is exact and also accepts opposite senses. For [1 1 0] and [2 2 0] the three
    // pairs are 0 = 0, 0 = 0 and 2 = 2, so they are parallel. For [1 0 0] and [-1 0 0] every
    // product is 0, so they are parallel as well.
    return a[1] * b[2] == a[2] * b[1] && a[2] * b[0] == a[0] * b[2] && a[0] * b[1] == a[1] * b[0];
}

// The zone, the tilts it was seen at, the reflection and psi all come from zero_zone.
// calibrated_zero does the work and reports a fault when it gets no zero.
Calibration calibrate(const HolderOptions& h, const UnitCell& cell) {
    const auto& z = h.zero_zone;
    return calibrated_zero(cell, h.settings, z.zone, z.seen_at, z.reflection, z.psi);
}

} // namespace

// `given` is set as soon as a word is read, before the word is checked. A missing word gives the
// usage reason and leaves `given` as it was.
Reason handle_holder_kind(OptionParse& p, std::string_view) {
    const auto text = p.next();
    if (!text)
        return "--holder needs double-tilt or tilt-rotation";
    const std::string_view v = *text;
    p.o.holder.given = true;
    if (v == "double-tilt")
        p.o.holder.settings.kind = HolderKind::DoubleTilt;
    else if (v == "tilt-rotation")
        p.o.holder.settings.kind = HolderKind::TiltRotation;
    else
        return "--holder: '" + quoted(v) + "' is not a holder (double-tilt or tilt-rotation)";
    return std::nullopt;
}

// One handler serves two options. "--tilt" stores the present alpha and beta, and any other option
// routed here sets the two limits instead. check_holder_options reports the limits as
// --tilt-limits.
Reason handle_tilt_pair(OptionParse& p, std::string_view option) {
    double t[2];
    // The usage names the option as it was typed, so the one message fits both options.
    const std::string usage = "two angles: " + std::string(option) + " ALPHA BETA";
    if (auto why = numbers(p, option, t, 2, usage.c_str()))
        return why;
    HolderOptions& h = p.o.holder;
    h.given = true;
    if (option == "--tilt") {
        h.tilts = {t[0], t[1]};
    } else {
        h.settings.alpha_limit = t[0];
        h.settings.beta_limit = t[1];
    }
    return std::nullopt;
}

// The angle is stored even when `number` then gives a reason, because `given` is set before the
// value is read.
Reason handle_alpha_axis(OptionParse& p, std::string_view option) {
    p.o.holder.given = true;
    return number(p, option, p.o.holder.settings.alpha_axis_degrees);
}

// Each call sets one flag and never clears one. Giving the option twice, once with alpha and once
// with beta, reverses both tilts.
Reason handle_reverse_tilt(OptionParse& p, std::string_view) {
    const auto text = p.next();
    if (!text)
        return "--reverse-tilt needs alpha or beta";
    const std::string_view v = *text;
    p.o.holder.given = true;
    if (v == "alpha")
        p.o.holder.settings.alpha_reversed = true;
    else if (v == "beta")
        p.o.holder.settings.beta_reversed = true;
    else
        return "--reverse-tilt: '" + quoted(v) + "' is no tilt (alpha or beta)";
    return std::nullopt;
}

Reason handle_holder_net(OptionParse& p, std::string_view option) {
    double step = 0;
    if (auto why = number(p, option, step))
        return why;
    // Only the exact values 5 and 10 are accepted. For example, 5.0 passes and 7.5 is refused.
    if (step != 5 && step != 10)
        return "--holder-net: the spacing is 5 or 10 degrees";
    p.o.holder.given = true;
    p.o.holder.net_step = step;
    return std::nullopt;
}

Reason handle_tilts_to(OptionParse& p, std::string_view option) {
    double uvw[3];
    if (auto why = numbers(p, option, uvw, 3, "three indices: --tilts-to U V W"))
        return why;
    if (no_direction(uvw))
        return "--tilts-to 0 0 0 gives no direction";
    // The size is checked before the push, so the list stops at kMostHolderTargets. A further
    // --tilts-to is refused with the shared problem text.
    if (p.o.holder.targets.size() == kMostHolderTargets)
        return "--tilts-to: " + holder_problem_english(HolderProblem::TooManyTargets);
    p.o.holder.given = true;
    p.o.holder.targets.push_back({uvw[0], uvw[1], uvw[2]});
    return std::nullopt;
}

Reason handle_tilt_path(OptionParse& p, std::string_view option) {
    double ends[6];
    if (auto why = numbers(p, option, ends, 6, "six indices: --tilt-path U1 V1 W1 U2 V2 W2"))
        return why;
    if (no_direction(ends) || no_direction(ends + 3))
        return "--tilt-path: 0 0 0 gives no direction";
    // The six numbers split into two triples, the first end and then the second. Both were already
    // checked for a zero direction.
    const DirectionIndices from{ends[0], ends[1], ends[2]}, to{ends[3], ends[4], ends[5]};
    if (parallel(from, to))
        return "--tilt-path: " + holder_problem_english(HolderProblem::ParallelEnds);
    p.o.holder.given = true;
    // A later --tilt-path replaces an earlier one, because there is a single optional path.
    p.o.holder.path = std::array<DirectionIndices, 2>{from, to};
    return std::nullopt;
}

// --holder-zero view | euler PHI1 PHI PHI2 | zone U V W ALPHA1 BETA1 H K L PSI
Reason handle_holder_zero(OptionParse& p, std::string_view option) {
    // The usage starts with a space because it is appended straight after the option's name.
    const std::string usage =
        " needs view, euler PHI1 PHI PHI2 or zone U V W ALPHA1 BETA1 H K L PSI";
    const auto form = p.next();
    if (!form)
        return std::string(option) + usage;
    HolderOptions& h = p.o.holder;
    h.given = true;
    // "view" reads no numbers. The zero is then whatever view the other options set.
    if (*form == "view") {
        h.zero = HolderOptions::Zero::View;
        return std::nullopt;
    }
    if (*form == "euler") {
        double e[3];
        if (auto why = numbers(p, option, e, 3, "three angles: --holder-zero euler PHI1 PHI PHI2"))
            return why;
        h.zero = HolderOptions::Zero::Euler;
        h.zero_euler = {e[0], e[1], e[2]};
        return std::nullopt;
    }
    // The nine numbers are laid out as the zone [U V W], the tilts ALPHA1 BETA1 it was seen at,
    // the reflection (H K L) and then PSI.
    if (*form == "zone") {
        double z[9];
        if (auto why = numbers(p, option, z, 9,
                               "nine numbers: --holder-zero zone U V W ALPHA1 BETA1 H K L PSI"))
            return why;
        h.zero = HolderOptions::Zero::Zone;
        h.zero_zone = {{z[0], z[1], z[2]}, {z[3], z[4]}, {z[5], z[6], z[7]}, z[8]};
        return std::nullopt;
    }
    // An unknown form keeps `given` set (it was set above) and names the accepted forms.
    return std::string(option) + ": '" + quoted(*form) + "' is no zero;" + usage;
}

// Nothing is checked unless some holder option was given.
std::optional<std::string> check_holder_options(const HolderOptions& h,
                                                const crystal::Cell& lattice,
                                                bool view_options_given) {
    if (!h.given)
        return std::nullopt;
    // An axis-angle problem is reported under --alpha-axis, and every other settings problem under
    // --tilt-limits.
    if (const auto problem = holder_settings_problem(h.settings))
        return std::string(*problem == HolderProblem::AxisAngle ? "--alpha-axis: "
                                                                : "--tilt-limits: ") +
               holder_problem_english(*problem);
    // Both tilts have to be within their limits. One tilt out of reach is enough to refuse.
    if (!holder_reach(h.settings, h.tilts).both())
        return "--tilt: the holder does not reach these tilts within its limits (--tilt-limits)";
    // The euler and zone zeros fix the view together with --tilt, so any view option given beside
    // them is a second source of the view.
    if (h.zero != HolderOptions::Zero::View && view_options_given)
        return "--holder-zero euler or zone sets the view with --tilt: give it without --hkl, "
               "--turn, --euler and --rotate";
    if (h.zero == HolderOptions::Zero::Zone) {
        // The calibration needs the unit cell, which is built here from the lattice. The same
        // calibration is rebuilt in apply_holder_options.
        const Calibration c = calibrate(h, make_unit_cell(lattice));
        if (!c.zero)
            return "--holder-zero zone: " + holder_problem_english(*calibration_problem(c.fault));
    }
    return std::nullopt;
}

// Copies the settings, net, targets and path into st.holder. It then sets the view to the zero
// turned by the present tilts.
void apply_holder_options(ProjectionState& st, const HolderOptions& h) {
    if (!h.given)
        return;
    st.holder.shown = true;
    st.holder.settings = h.settings;
    st.holder.net_step = h.net_step;
    st.holder.targets = h.targets;
    st.holder.path = h.path;
    const UnitCell cell = make_unit_cell(st.cell);
    std::optional<Matrix3> zero;
    switch (h.zero) {
    case HolderOptions::Zero::View:
        // This takes the orientation already in the state, which is why the view options must be
        // applied first.
        zero = view_orientation(st, cell);
        break;
    case HolderOptions::Zero::Euler:
        zero = euler_matrix(h.zero_euler);
        break;
    case HolderOptions::Zero::Zone:
        zero = calibrate(h, cell).zero;
        break;
    }
    // The tilts are stored even when no zero was found. In that case the view is left as it was.
    st.holder.tilts = h.tilts;
    if (zero)
        set_view_orientation(st, cell, tilted_orientation(*zero, h.settings, h.tilts));
}

} // namespace tamsel
