#include "panels/lattice.h"

#include "cycle/cycle.h"
#include "geometry/axes.h"
#include "geometry/primitives.h"
#include "panels/number_text.h"

#include <algorithm>
#include <cmath>

namespace tamsel {

namespace {

/// Lengths outside this range would overflow or underflow the squares the walk compares.
constexpr double kSmallestLength = 1e-100;
constexpr double kLargestLength = 1e100;
/// The longest axis may be at most this many times the shortest.
constexpr double kLargestRatio = 1e9;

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
        break;
    }
    return "γ";
}

LatticeConstants cubic_cell() {
    return {};
}

LatticeConstants ideal_hexagonal_cell(double a) {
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
    enum Kind { NotFinite, NotPositive, LengthRange, Ratio, AngleRange, NoCell, TooFlat } kind;
    LatticeBox box = LatticeBox::A;
};

std::optional<CellProblem> first_problem(const LatticeConstants& cell) {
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
    if (longest > kLargestRatio * shortest)
        return CellProblem{CellProblem::Ratio};

    const std::array<std::pair<LatticeBox, double>, 3> angles{{{LatticeBox::Alpha, cell.alpha},
                                                               {LatticeBox::Beta, cell.beta},
                                                               {LatticeBox::Gamma, cell.gamma}}};
    for (const auto& [box, v] : angles) {
        if (!std::isfinite(v))
            return CellProblem{CellProblem::NotFinite, box};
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
    if (!triangle || !(radicand > 0))
        return CellProblem{CellProblem::NoCell};

    if (!lattice_gives_sound_axes(cell))
        return CellProblem{CellProblem::TooFlat};
    return std::nullopt;
}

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

std::optional<std::string> lattice_problem(const LatticeConstants& cell) {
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
    case CellProblem::TooFlat:
        break;
    }
    return std::string("この単位胞は平たすぎて、軸を正確に計算できません。"
                       "角を 0° や 180° から、また三角形の限界から少し離してください。");
}

std::optional<std::string> lattice_problem_english(const LatticeConstants& cell) {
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
    case CellProblem::TooFlat:
        break;
    }
    return std::string("the cell is too flat for its axes to be computed precisely: keep the "
                       "angles away from 0, 180 degrees and the limits of the triangle");
}

LatticeOutcome apply_lattice(ProjectionState& st, const LatticeConstants& cell) {
    if (auto problem = lattice_problem(cell))
        return {false, false, std::move(*problem)};
    st.at = cell.a;
    st.bt = cell.b;
    st.ct = cell.c;
    st.alphat = cell.alpha;
    st.betat = cell.beta;
    st.gammat = cell.gamma;
    const bool redrawn = st.fincalc == 1 && calc_stereo(st);
    return {true, redrawn, {}};
}

LatticeOutcome enter_lattice(ProjectionState& st,
                             const std::array<std::string_view, kLatticeBoxes>& texts) {
    std::array<double, kLatticeBoxes> v{};
    for (std::size_t i = 0; i < kLatticeBoxes; ++i) {
        const auto n = read_box_number(texts[i]);
        if (!n)
            return {false, false,
                    name_of(static_cast<LatticeBox>(i)) + " に入力された値は数として扱えません。"};
        v[i] = *n;
    }
    return apply_lattice(st, {v[0], v[1], v[2], v[3], v[4], v[5]});
}

} // namespace tamsel
