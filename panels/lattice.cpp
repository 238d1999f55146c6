/*
 * Checks six lattice values for a cell that can be drawn, and takes a cell over into the
 * projection state together with its space group, index bound and absences. first_problem finds
 * the first fault in a fixed order; lattice_problem and lattice_problem_english word that fault in
 * Japanese or English. apply_lattice, apply_crystal and open_crystal each refuse a faulty cell
 * before touching the state, then hand over to take_over. take_over drops a file crystal's name
 * and atoms when the cell or group changes, and runs calc_stereo when a projection stands.
 * enter_lattice and enter_crystal read box texts and then go through apply_crystal.
 */
#include "panels/lattice.h"

#include "cycle/cycle.h"
#include "geometry/axes.h"
#include "geometry/primitives.h"
#include "panels/number_text.h"
#include "poles/families.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace tamsel {

namespace {

/// Lengths outside this range would overflow or underflow the squares the walk compares.
constexpr double kSmallestLength = 1e-100;
constexpr double kLargestLength = 1e100;
/// The longest axis may be at most this many times the shortest.
constexpr double kLargestRatio = 1e9;

// Returns a std::string so that the messages can join a box name to a literal with +.
std::string name_of(LatticeBox box) {
    return lattice_box_name(box);
}

} // namespace

const char* lattice_box_name(LatticeBox box) {
    switch (box) {
    case LatticeBox::A:
        return "a";
    case LatticeBox::B:
        return "b";
    case LatticeBox::C:
        return "c";
    case LatticeBox::Alpha:
        return "α";
    case LatticeBox::Beta:
        return "β";
    case LatticeBox::Gamma:
        // Gamma leaves the switch to the return below, so every path returns a name.
        break;
    }
    return "γ";
}

crystal::Cell cubic_cell() {
    return {};
}

// Example: for a = 1, c = 1.63299…; floor(log10 c) = 0, so 4 decimals give 1.6330. For a = 0.01, c
// = 0.0163299…; floor(log10 c) = −2, so 6 decimals give 0.016330. When the scale overflows (a near
// 1e-310) or c is not positive, rounded is not finite or not above 0, and c itself is kept.
crystal::Cell ideal_hexagonal_cell(double a) {
    // c as the box shows it: to 4 decimals (1.633 for a = 1), or to 5 significant digits where
    // 4 decimals would keep fewer, so that the value taken over is the value shown.
    const double c = a * std::sqrt(8.0 / 3.0);
    int decimals = 4;
    if (c > 0 && std::isfinite(c))
        decimals = std::max(decimals, 4 - static_cast<int>(std::floor(std::log10(c))));
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(c * scale) / scale;
    return {a, a, std::isfinite(rounded) && rounded > 0 ? rounded : c, 90, 90, 120};
}

namespace {

/// The first problem of a cell, as a value that each language words.
struct CellProblem {
    // box matters only for the per-box kinds; Ratio, NoCell and TooFlat leave it at A, and their
    // messages name no box.
    enum Kind { NotFinite, NotPositive, LengthRange, Ratio, AngleRange, NoCell, TooFlat } kind;
    LatticeBox box = LatticeBox::A;
};

// The checks run in order: all three lengths, then the ratio, then the angles, then the triangle,
// then flatness. The first failing check decides the message; for example, a = 0 with α = 200
// reports a, not α.
std::optional<CellProblem> first_problem(const crystal::Cell& cell) {
    const std::array<std::pair<LatticeBox, double>, 3> lengths{
        {{LatticeBox::A, cell.a}, {LatticeBox::B, cell.b}, {LatticeBox::C, cell.c}}};
    for (const auto& [box, v] : lengths) {
        if (!std::isfinite(v))
            return CellProblem{CellProblem::NotFinite, box};
        if (!(v > 0))
            return CellProblem{CellProblem::NotPositive, box};
        if (v < kSmallestLength || v > kLargestLength)
            return CellProblem{CellProblem::LengthRange, box};
    }
    const double longest = std::max({cell.a, cell.b, cell.c});
    const double shortest = std::min({cell.a, cell.b, cell.c});
    // Example: a = 1e-5 and c = 1e5 are each in range, but 1e5 > 1e9 × 1e-5 = 1e4, so the cell is
    // refused.
    if (longest > kLargestRatio * shortest)
        return CellProblem{CellProblem::Ratio};

    const std::array<std::pair<LatticeBox, double>, 3> angles{{{LatticeBox::Alpha, cell.alpha},
                                                               {LatticeBox::Beta, cell.beta},
                                                               {LatticeBox::Gamma, cell.gamma}}};
    for (const auto& [box, v] : angles) {
        if (!std::isfinite(v))
            return CellProblem{CellProblem::NotFinite, box};
        // Written negated so that any value outside the open interval (0, 180) is refused.
        if (!(v > 0 && v < 180))
            return CellProblem{CellProblem::AngleRange, box};
    }
    // Each angle less than the sum of the other two and the three under 360°, tested on the
    // degrees as given; then the same condition as the cell's volume, which must come out
    // positive in the arithmetic too.
    const double radicand = unit_volume_squared(cell.alpha, cell.beta, cell.gamma);
    const bool triangle =
        cell.alpha < cell.beta + cell.gamma && cell.beta < cell.gamma + cell.alpha &&
        cell.gamma < cell.alpha + cell.beta && cell.alpha + cell.beta + cell.gamma < 360;
    // Both must hold. Example: α = β = γ = 120 sums to 360, which is not below 360, so the cell is
    // refused. Near the limits the computed radicand can still fall to 0 or below while the degree
    // test passes.
    if (!triangle || !(radicand > 0))
        return CellProblem{CellProblem::NoCell};

    // Reached only by cells that passed every test above.
    if (!lattice_gives_sound_axes(cell))
        return CellProblem{CellProblem::TooFlat};
    return std::nullopt;
}

// Spells the Greek angles out for the command line; the lengths keep the panel's names.
std::string english_name(LatticeBox box) {
    switch (box) {
    case LatticeBox::Alpha:
        return "alpha";
    case LatticeBox::Beta:
        return "beta";
    case LatticeBox::Gamma:
        return "gamma";
    default:
        return lattice_box_name(box);
    }
}

} // namespace

std::optional<std::string> lattice_problem(const crystal::Cell& cell) {
    const auto p = first_problem(cell);
    if (!p)
        return std::nullopt;
    switch (p->kind) {
    case CellProblem::NotFinite:
        return name_of(p->box) + " は有限の数にしてください。";
    case CellProblem::NotPositive:
        return name_of(p->box) + " は 0 より大きい値にしてください。";
    case CellProblem::LengthRange:
        return name_of(p->box) + " は 1e-100 から 1e100 までの値にしてください。";
    case CellProblem::Ratio:
        return std::string("a, b, c のうち最も長いものは最も短いものの 1e9 倍までにしてください。");
    case CellProblem::AngleRange:
        return name_of(p->box) + " は 0° より大きく 180° より小さい値にしてください。";
    case CellProblem::NoCell:
        return std::string("α, β, γ では単位胞ができません。どの角も他の二つの和より小さく、"
                           "三つの和は 360° 未満にしてください。");
    // TooFlat breaks out to the final return, so every kind returns a sentence.
    case CellProblem::TooFlat:
        break;
    }
    return std::string("この単位胞は平たすぎて、軸を正確に計算できません。"
                       "角を 0° や 180° から、また三角形の限界から少し離してください。");
}

std::optional<std::string> lattice_problem_english(const crystal::Cell& cell) {
    const auto p = first_problem(cell);
    if (!p)
        return std::nullopt;
    switch (p->kind) {
    case CellProblem::NotFinite:
        return english_name(p->box) + " must be a finite number";
    case CellProblem::NotPositive:
        return english_name(p->box) + " must be above 0";
    case CellProblem::LengthRange:
        return english_name(p->box) + " must lie between 1e-100 and 1e100";
    case CellProblem::Ratio:
        return std::string("the longest of a, b, c may be at most 1e9 times the shortest");
    case CellProblem::AngleRange:
        return english_name(p->box) + " must lie above 0 and below 180 degrees";
    case CellProblem::NoCell:
        return std::string("alpha, beta, gamma form no cell: each angle must be less than the "
                           "sum of the other two, and the three less than 360 degrees");
    // As in lattice_problem, TooFlat is worded by the final return.
    case CellProblem::TooFlat:
        break;
    }
    return std::string("the cell is too flat for its axes to be computed precisely: keep the "
                       "angles away from 0, 180 degrees and the limits of the triangle");
}

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // A text of blanks alone gives empty, which apply_crystal treats as no group named.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

/// A refusal and its reason (Japanese).
LatticeOutcome refused(std::string reason) {
    // A default LatticeOutcome has accepted and redrawn false, so only the reason is set.
    LatticeOutcome outcome;
    outcome.reason = std::move(reason);
    return outcome;
}

/// The note of an R group whose setting the text typed did not name (see apply_crystal).
std::string setting_note(const std::string& text, const std::optional<crystal::Symmetry>& group) {
    if (!group)
        return {};
    // Only groups whose symbol ends in ":R" or ":H" get a note. Example: "R-3c" taken as "R -3
    // c:R" gives a note; "R-3c:R" gives none.
    const std::string& hm = group->hm();
    const bool rhombohedral = hm.ends_with(":R");
    if (!rhombohedral && !hm.ends_with(":H"))
        return {};
    if (crystal::normalise_hm(text).ends_with(rhombohedral ? ":R" : ":H"))
        return {};
    return "空間群は " + hm + (rhombohedral ? "（菱面体軸）" : "（六方晶軸）") + "として使います。";
}

/// Takes the cell and the symmetry over and draws again when a projection stands.
LatticeOutcome take_over(ProjectionState& st, const crystal::Cell& cell,
                         std::optional<crystal::Symmetry> group, int bound, bool absences,
                         bool from_file = false) {
    // A file opened brings a crystal of its own and takes the user's entries away. A cell typed
    // into the panel keeps them (their indices mean the same planes and directions of the new
    // cell); the crystal of a file stays named while its cell and its group stay as they were.
    const bool same_crystal = st.cell == cell && st.space_group == group;
    // same_crystal is computed above, before st.cell and st.space_group are overwritten; computed
    // after, it would always be true.
    if (from_file) {
        st.user_entries.clear();
        st.user_figure.reset();
    }
    if (!same_crystal) {
        st.crystal_name.clear();
        st.crystal_file.clear();
        st.crystal_block.clear();
        st.atoms.clear();
    }
    st.cell = cell;
    st.space_group = std::move(group);
    st.index_bound = bound;
    st.absences = absences;
    // calc_stereo runs only when a projection stands; redrawn then carries its result.
    const bool redrawn = st.projection_stands && calc_stereo(st);
    LatticeOutcome taken;
    taken.accepted = true;
    taken.redrawn = redrawn;
    return taken;
}

} // namespace

LatticeOutcome apply_lattice(ProjectionState& st, const crystal::Cell& cell) {
    // Both refusals come before take_over, so a refused cell leaves the state untouched.
    if (auto problem = lattice_problem(cell))
        return refused(std::move(*problem));
    std::optional<crystal::Symmetry> group;
    if (st.space_group) {
        // Empty when the group in force does not fit the new cell, which is then refused.
        group = crystal::fitted_to_cell(*st.space_group, cell);
        if (!group)
            return refused(
                "空間群 " + st.space_group->description().ja +
                " はこの格子定数に合いません。空間群を空欄にするか、合う格子定数にしてくだ"
                "さい。");
    }
    return take_over(st, cell, std::move(group), st.index_bound, st.absences);
}

CrystalChoice crystal_choice(const ProjectionState& st) {
    CrystalChoice choice;
    // Groups with a number show their Hermann–Mauguin symbol; others show their Japanese
    // description. apply_crystal compares the box text with this string.
    if (st.space_group)
        choice.space_group =
            st.space_group->number() > 0 ? st.space_group->hm() : st.space_group->description().ja;
    choice.index_bound = st.index_bound;
    choice.absences = st.absences;
    return choice;
}

LatticeOutcome apply_crystal(ProjectionState& st, const crystal::Cell& cell,
                             const CrystalChoice& choice) {
    if (auto problem = lattice_problem(cell))
        return refused(std::move(*problem));
    // Checked before any group lookup; a bound outside the range is refused with nothing changed.
    if (choice.index_bound < crystal::kSmallestIndexBound ||
        choice.index_bound > crystal::kLargestIndexBound)
        return refused("最大指数は 1 から 6 までにしてください。");
    const std::string text = trimmed(choice.space_group);
    std::optional<crystal::Symmetry> group;
    if (!text.empty()) {
        // The group in force, shown in the box as it is, stays (fitted to the new cell).
        if (st.space_group && crystal_choice(st).space_group == text) {
            group = crystal::fitted_to_cell(*st.space_group, cell);
        }
        if (!group) {
            auto found = crystal::symmetry_for_cell(text, cell);
            if (auto* why = std::get_if<crystal::Message>(&found))
                return refused(why->ja);
            group = std::get<crystal::Symmetry>(std::move(found));
        }
    }
    // Computed before group is moved into take_over; after the move the note would see no group.
    const std::string note = setting_note(text, group);
    LatticeOutcome outcome =
        take_over(st, cell, std::move(group), choice.index_bound, choice.absences);
    outcome.note = note;
    return outcome;
}

LatticeOutcome open_crystal(ProjectionState& st, const crystal::Crystal& c) {
    const crystal::Cell& cell = c.cell;
    if (auto problem = lattice_problem(cell))
        return refused(c.file + ": " + *problem);
    std::optional<crystal::Symmetry> group;
    // A file without a space group leaves group empty, and the metric's symmetry applies.
    if (c.symmetry.has_space_group())
        group = c.symmetry;
    const bool stood = st.projection_stands;
    st.projection_stands = false; // drawn below, whether a projection stood or not
    LatticeOutcome outcome =
        take_over(st, cell, std::move(group), st.index_bound, st.absences, true);
    st.projection_stands = stood;
    // Set after take_over, because take_over clears the name and atoms whenever the cell or group
    // changes.
    st.crystal_name = c.name;
    st.crystal_file = c.file;
    st.crystal_block = c.block;
    st.atoms = c.atoms;
    // Drawn whether or not a projection stood before, since a file always opens on a drawing.
    outcome.redrawn = calc_stereo(st);
    return outcome;
}

LatticeOutcome open_crystal(ProjectionState& st, const crystal::Crystal& c, OpenedView view) {
    if (view == OpenedView::InForce || st.projection_stands)
        return open_crystal(st, c);
    const double h = st.centre_h, k = st.centre_k, l = st.centre_l;
    const int bound = st.index_bound;
    st.centre_h = 0;
    st.centre_k = 0;
    st.centre_l = 1;
    // Example: a bound of 1 becomes 2; a bound of 4 stays 4.
    st.index_bound = std::max(bound, kStandardIndexBound);
    LatticeOutcome outcome = open_crystal(st, c);
    // A refused open returns before take_over, so only these four fields need restoring.
    if (!outcome.accepted) {
        st.centre_h = h;
        st.centre_k = k;
        st.centre_l = l;
        st.index_bound = bound;
    }
    return outcome;
}

std::string metric_symmetry_text(const crystal::Cell& cell) {
    return symmetry_in_force(std::nullopt, cell).description().ja;
}

LatticeOutcome enter_lattice(ProjectionState& st,
                             const std::array<std::string_view, kLatticeBoxes>& texts) {
    // Passes the choice in force, so the group, bound and absences stay, refitted through
    // apply_crystal's checks.
    return enter_crystal(st, texts, crystal_choice(st));
}

LatticeOutcome enter_crystal(ProjectionState& st,
                             const std::array<std::string_view, kLatticeBoxes>& texts,
                             const CrystalChoice& choice) {
    std::array<double, kLatticeBoxes> v{};
    // The index i maps onto LatticeBox in declaration order. A word such as "abc" reads as 0,
    // passes here, and is then refused by lattice_problem as not above 0. An overflowing number
    // gives nothing and is refused here.
    for (std::size_t i = 0; i < kLatticeBoxes; ++i) {
        const auto n = read_box_number(texts[i]);
        if (!n)
            return refused(name_of(static_cast<LatticeBox>(i)) +
                           " に入力された値は数として扱えません。");
        v[i] = *n;
    }
    // The boxes go into the cell in the order a, b, c, α, β, γ.
    return apply_crystal(st, {v[0], v[1], v[2], v[3], v[4], v[5]}, choice);
}

} // namespace tamsel
