/*
 * Builds slip systems, checks them and tabulates their Schmid factors and surface traces. A named
 * set comes from one seed system: each Laue rotation of a symmetry turns its direction by R and
 * its plane by (R⁻¹)ᵀ, and add_once keeps each ± pair once. Typed systems are parsed from text,
 * checked by slip_system_problem and reduced, then merged after the sets by slip_systems_of.
 * schmid_table maps the indices into Cartesian vectors through the cell's direct and reciprocal
 * axes, then sorts and ranks the rows. The two refusal functions turn a SlipRefusal into one
 * English or Japanese line.
 */
#include "poles/slip_systems.h"

#include "poles/user_figure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <numeric>

namespace tamsel {

namespace {

using crystal::IntMatrix;
using crystal::Miller;
using V3 = std::array<double, 3>;

// Multiplies radians into degrees, for the angles that std::acos and std::atan2 return.
constexpr double kDegree = 180 / std::numbers::pi;

// The first system of each set, as the issue of its family writes it: four indices for the
// hexagonal sets (converted by three_indices, the window's own conversion).
struct Seed {
    // Indices as written in four slots: the hexagonal seeds fill all four, the cubic ones use
    // slots 0, 1 and 3.
    std::array<double, 4> plane, direction;
};
// slip_set_info and the `own` cache index this array by the SlipSet value, so its entries must
// stay in the enum's order, as must kSeeds.
constexpr std::array<SlipSetInfo, 7> kSets{{
    {SlipSet::Fcc, "fcc", "{1 1 1}<1 1 0>", false},
    {SlipSet::Bcc, "bcc", "{1 1 0}<1 1 1>", false},
    {SlipSet::Bcc112, "bcc112", "{1 1 2}<1 1 1>", false},
    {SlipSet::HcpBasal, "hcp-basal", "{0 0 0 1}<1 1 -2 0>", true},
    {SlipSet::HcpPrismatic, "hcp-prismatic", "{1 0 -1 0}<1 1 -2 0>", true},
    {SlipSet::HcpPyramidalA, "hcp-pyramidal-a", "{1 0 -1 1}<1 1 -2 0>", true},
    {SlipSet::HcpPyramidalCA, "hcp-pyramidal-ca", "{1 1 -2 2}<1 1 -2 -3>", true},
}};
// A three-index seed keeps its third entry as the last (l or w); the second slot is unused.
constexpr std::array<Seed, 7> kSeeds{{
    {{1, 1, 0, 1}, {-1, 0, 0, 1}},   // (1 1 1)[-1 0 1]
    {{1, 1, 0, 0}, {-1, 1, 0, 1}},   // (1 1 0)[-1 1 1]
    {{1, 1, 0, 2}, {1, 1, 0, -1}},   // (1 1 2)[1 1 -1]
    {{0, 0, 0, 1}, {1, 1, -2, 0}},   // (0 0 0 1)[1 1 -2 0]
    {{1, 0, -1, 0}, {-1, 2, -1, 0}}, // (1 0 -1 0)[-1 2 -1 0]
    {{1, 0, -1, 1}, {-1, 2, -1, 0}}, // (1 0 -1 1)[-1 2 -1 0]
    {{1, 1, -2, 2}, {-1, -1, 2, 3}}, // (1 1 -2 2)[-1 -1 2 3]
}};

// std::gcd is never negative, so the signs survive. For example (2 2 4) has g = 2 and gives (1 1
// 2), and (0 0 0) has g = 0 and is returned unchanged.
Miller reduced(Miller v) {
    const int g = std::gcd(std::gcd(v[0], v[1]), v[2]);
    if (g > 1)
        for (int& x : v)
            x /= g;
    return v;
}

/// ±v with its first non-zero index positive.
Miller canonical(Miller v) {
    // The sign is set by the first non-zero index only: (0 -1 1) becomes (0 1 -1), and (0 0 0)
    // stays as it is.
    for (const int x : v) {
        if (x == 0)
            continue;
        if (x < 0)
            for (int& y : v)
                y = -y;
        break;
    }
    return v;
}

// The plane and the direction are flipped each on its own, so the four sign combinations of one
// system all map to the same value and compare equal in add_once.
SlipSystem canonical(const SlipSystem& s) {
    return {canonical(s.plane), canonical(s.direction)};
}

// Rounds each converted component to the nearest int, so a value a little off a whole number from
// the conversion still lands on it.
Miller whole(const UserIndices& v) {
    return {static_cast<int>(std::lround(v[0])), static_cast<int>(std::lround(v[1])),
            static_cast<int>(std::lround(v[2]))};
}

// Cubic seeds are read straight from slots 0, 1 and 3. Hexagonal seeds go through three_indices,
// are rounded, and are reduced, so that a converted [3 3 0] is stored as [1 1 0].
SlipSystem seed_system(SlipSet set) {
    const Seed& seed = kSeeds[static_cast<std::size_t>(set)];
    if (!slip_set_info(set).hexagonal)
        return {{int(seed.plane[0]), int(seed.plane[1]), int(seed.plane[3])},
                {int(seed.direction[0]), int(seed.direction[1]), int(seed.direction[3])}};
    return {reduced(whole(*three_indices(UserAxis::Plane, seed.plane))),
            reduced(whole(*three_indices(UserAxis::Direction, seed.direction)))};
}

// Both symmetries are function-local statics, built on the first call and shared after that. Only
// the cell's metric is used here to obtain a symmetry.
const crystal::Symmetry& own_symmetry(bool hexagonal) {
    static const crystal::Symmetry cubic = crystal::metric_symmetry({1, 1, 1, 90, 90, 90});
    static const crystal::Symmetry hexagonal_cell =
        crystal::metric_symmetry({1, 1, 1.633, 90, 90, 120});
    return hexagonal ? hexagonal_cell : cubic;
}

/// (R⁻¹)ᵀ of an integer rotation (determinant ±1): the matrix that takes a plane's indices
/// along with R on directions, so that h·u is kept.
IntMatrix inverse_transposed(const IntMatrix& r) {
    // c[i][j] is the cofactor of r[i][j]. Cyclic indices i+1 and i+2 supply the cofactor's sign,
    // so no (−1)^(i+j) term is needed. The inverse is cofactorᵀ / det, so (R⁻¹)ᵀ is the cofactor
    // matrix divided by det.
    IntMatrix c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c[i][j] = r[i1][j1] * r[i2][j2] - r[i1][j2] * r[i2][j1];
        }
    // The determinant comes from expanding along row 0 with the cofactors just computed.
    const int det = r[0][0] * c[0][0] + r[0][1] * c[0][1] + r[0][2] * c[0][2];
    for (auto& row : c)
        for (int& x : row)
            x *= det; // det is ±1: dividing is multiplying
    return c;
}

// A linear search over the systems already kept, so the first occurrence fixes where a system
// stands in the output.
void add_once(std::vector<SlipSystem>& out, const SlipSystem& s) {
    const SlipSystem c = canonical(s);
    if (std::find(out.begin(), out.end(), c) == out.end())
        out.push_back(c);
}

double dot(const V3& a, const V3& b) {
    return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
}

V3 cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Sums x·axes[0] + y·axes[1] + z·axes[2], so each row of axes is one basis vector in Cartesian
// form.
V3 on_axes(const CellAxes& axes, double x, double y, double z) {
    V3 v{};
    for (int i = 0; i < 3; ++i)
        v[i] = (x * axes[0][i] + y * axes[1][i]) + z * axes[2][i];
    return v;
}

/// The unit vector of v, or nothing for a vector without a direction.
std::optional<V3> unit(const V3& v) {
    const double n = std::sqrt(dot(v, v));
    // !(n > 0) also rejects a NaN norm, and the isfinite test rejects an infinite one. In both
    // cases the caller gets no direction.
    if (!(n > 0) || !std::isfinite(n))
        return std::nullopt;
    return V3{v[0] / n, v[1] / n, v[2] / n};
}

// Rounding can push a cosine of two unit vectors slightly past ±1, which would make std::acos
// return NaN. The clamp keeps the result between 0° and 180°.
double clamped_acos_degrees(double c) {
    return std::acos(std::clamp(c, -1.0, 1.0)) * kDegree;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

/// The indices between one pair of brackets: separated by spaces or commas, or one digit each
/// (with its sign) when there is no separator. Nothing when they are not whole numbers.
std::optional<std::vector<long>> bracket_indices(std::string text) {
    // The Unicode minus (U+2212) reads as '-'.
    for (std::size_t at; (at = text.find("\xE2\x88\x92")) != std::string::npos;)
        text.replace(at, 3, 1, '-');
    std::vector<long> out;
    // Whether the text is separated is decided once for the whole bracket. Without a separator
    // each digit is its own index, so "-101" gives −1, 0, 1; with one, "1 10 0" gives 1, 10, 0.
    const bool separated = text.find_first_of(" ,\t") != std::string::npos;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == ',' || c == '\t') {
            ++i;
            continue;
        }
        bool negative = false;
        // Only one sign is taken per index. A sign that is followed by anything but a digit, or
        // that ends the text, refuses the bracket.
        if (c == '-' || c == '+') {
            negative = c == '-';
            ++i;
        }
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return std::nullopt;
        long value = 0;
        do {
            value = value * 10 + (text[i] - '0');
            ++i;
            // Stops accumulating past 10⁶, so a long run of digits cannot overflow `long`. Such
            // values are then refused as too large by the caller's index limit.
            if (value > 1000000)
                return std::nullopt;
        } while (separated && i < text.size() && text[i] >= '0' && text[i] <= '9');
        out.push_back(negative ? -value : value);
    }
    // Empty brackets give an empty vector, which parse_slip_system refuses by its count check.
    return out;
}

} // namespace

std::span<const SlipSetInfo> slip_sets() {
    return kSets;
}

const SlipSetInfo& slip_set_info(SlipSet set) {
    return kSets[static_cast<std::size_t>(set)];
}

// "hcp" expands to all four hexagonal sets. Any other name must match a SlipSetInfo name exactly,
// with no case folding.
std::vector<SlipSet> slip_sets_named(std::string_view name) {
    if (name == "hcp")
        return {SlipSet::HcpBasal, SlipSet::HcpPrismatic, SlipSet::HcpPyramidalA,
                SlipSet::HcpPyramidalCA};
    for (const SlipSetInfo& info : kSets)
        if (info.name == name)
            return {info.set};
    return {};
}

namespace {

// Plane and direction take the same rotation, which keeps h·u; for the seed that value is 0, so
// each image still has its direction in its plane. Rotations that give the same system up to sign
// collapse in add_once.
std::vector<SlipSystem> orbit(SlipSet set, const crystal::Symmetry& symmetry) {
    const SlipSystem seed = seed_system(set);
    std::vector<SlipSystem> out;
    for (const IntMatrix& r : symmetry.laue_rotations(crystal::IndexKind::Directions))
        add_once(out, {crystal::apply(inverse_transposed(r), seed.plane),
                       crystal::apply(r, seed.direction)});
    return out;
}

} // namespace

std::vector<SlipSystem> slip_set_systems(SlipSet set, const crystal::Symmetry* crystal) {
    if (crystal != nullptr)
        return orbit(set, *crystal);
    // Under the set's own symmetry a set is always the same: made once.
    static const auto own = [] {
        std::array<std::vector<SlipSystem>, kSets.size()> sets;
        for (const SlipSetInfo& info : kSets)
            sets[static_cast<std::size_t>(info.set)] =
                orbit(info.set, own_symmetry(info.hexagonal));
        return sets;
    }();
    return own[static_cast<std::size_t>(set)];
}

std::string slip_refusal_english(const SlipRefusal& r) {
    // Without a detail nothing is quoted, so the messages still read as whole sentences.
    const std::string quoted = r.detail.empty() ? "" : " '" + r.detail + "'";
    switch (r.problem) {
    case SlipProblem::Syntax:
        return "a slip system is written (h k l)[u v w] with whole indices, not" + quoted;
    case SlipProblem::LargeIndex:
        return "an index of" + quoted + " is beyond ±" + std::to_string(kLargestSlipIndex);
    case SlipProblem::NoPlane:
        return "(0 0 0) is no plane:" + quoted;
    case SlipProblem::NoDirection:
        return "[0 0 0] is no direction:" + quoted;
    case SlipProblem::NotInPlane:
        // Here detail holds the value of h·u + k·v + l·w, not the typed text, so it is inserted
        // without quotes.
        return "the direction does not lie in the plane (h·u + k·v + l·w = " + r.detail +
               ", not 0)";
    case SlipProblem::FourIndices:
        return "four indices need i = -(h + k) and t = -(u + v):" + quoted;
    case SlipProblem::NotHexagonal:
        return "four indices are taken only on a hexagonal cell:" + quoted;
    case SlipProblem::UnknownSet:
        return "no set of slip systems is called" + quoted +
               " (fcc, bcc, bcc112, hcp, hcp-basal, hcp-prismatic, hcp-pyramidal-a, "
               "hcp-pyramidal-ca, or (h k l)[u v w])";
    case SlipProblem::NoLoad:
        return "the load gives no direction";
    case SlipProblem::NoSurface:
        return "the surface gives no plane";
    case SlipProblem::NoPick:
        return "no pick stands on the picture to take the load from";
    case SlipProblem::TooMany:
        return "at most " + std::to_string(kMostSlipSystems) + " slip systems are taken";
    case SlipProblem::NoProjection:
        return "no projection stands yet";
    }
    // Only reached for a value outside the listed enumerators.
    return {};
}

std::string slip_refusal_japanese(const SlipRefusal& r) {
    const std::string quoted = r.detail.empty() ? "" : "「" + r.detail + "」";
    switch (r.problem) {
    case SlipProblem::Syntax:
        return "すべり系は (h k l)[u v w] の形に整数で書いてください" + quoted;
    case SlipProblem::LargeIndex:
        return "指数は ±" + std::to_string(kLargestSlipIndex) + " までです" + quoted;
    case SlipProblem::NoPlane:
        return "(0 0 0) は面ではありません" + quoted;
    case SlipProblem::NoDirection:
        return "[0 0 0] は方向ではありません" + quoted;
    case SlipProblem::NotInPlane:
        return "すべり方向がすべり面上にありません (h·u + k·v + l·w = " + r.detail + ")";
    case SlipProblem::FourIndices:
        return "4 指数では i = −(h + k)、t = −(u + v) が必要です" + quoted;
    case SlipProblem::NotHexagonal:
        return "4 指数は六方晶の格子でだけ使えます" + quoted;
    case SlipProblem::UnknownSet:
        return "そのすべり系の組はありません" + quoted;
    case SlipProblem::NoLoad:
        return "荷重方向が方向になっていません";
    case SlipProblem::NoSurface:
        return "表面が面になっていません";
    case SlipProblem::NoPick:
        return "ピックがありません: 図をクリックしてから選んでください";
    case SlipProblem::TooMany:
        return "すべり系は " + std::to_string(kMostSlipSystems) + " 個までです";
    case SlipProblem::NoProjection:
        return "投影図がまだありません: 計算してください";
    }
    return {};
}

std::optional<SlipRefusal> slip_system_problem(const SlipSystem& s) {
    if (s.plane == Miller{0, 0, 0})
        return SlipRefusal{SlipProblem::NoPlane, {}};
    if (s.direction == Miller{0, 0, 0})
        return SlipRefusal{SlipProblem::NoDirection, {}};
    // Summed in long. For example (1 1 1) with [−1 0 1] gives −1 + 0 + 1 = 0, which is accepted.
    const long incidence = long(s.plane[0]) * s.direction[0] + long(s.plane[1]) * s.direction[1] +
                           long(s.plane[2]) * s.direction[2];
    if (incidence != 0)
        return SlipRefusal{SlipProblem::NotInPlane, std::to_string(incidence)};
    return std::nullopt;
}

std::variant<SlipSystem, SlipRefusal> parse_slip_system(std::string_view text, bool hexagonal) {
    const std::string typed = trimmed(text);
    const auto refuse = [&](SlipProblem p) { return SlipRefusal{p, typed}; };
    const std::size_t open = typed.find('('), close = typed.find(')');
    const std::size_t open_dir = typed.find('['), close_dir = typed.find(']');
    // The first '(' must be the first character, ')' must come before '[', '[' before ']', and ']'
    // must end the text. Only blanks may stand between ')' and '['. "(111)[-101]" passes, "[1 0
    // 1](1 1 1)" does not.
    if (open != 0 || close == std::string::npos || open_dir == std::string::npos ||
        close_dir == std::string::npos || !(close < open_dir && open_dir < close_dir) ||
        close_dir + 1 != typed.size() ||
        !trimmed(typed.substr(close + 1, open_dir - close - 1)).empty())
        return refuse(SlipProblem::Syntax);
    const auto plane = bracket_indices(typed.substr(open + 1, close - open - 1));
    const auto direction = bracket_indices(typed.substr(open_dir + 1, close_dir - open_dir - 1));
    // The plane and the direction must both have three indices or both have four.
    if (!plane || !direction || plane->size() != direction->size() ||
        (plane->size() != 3 && plane->size() != 4))
        return refuse(SlipProblem::Syntax);
    // The ±kLargestSlipIndex limit is applied to the indices as typed, before any four-index
    // conversion.
    for (const auto* v : {&*plane, &*direction})
        for (const long x : *v)
            if (std::labs(x) > kLargestSlipIndex)
                return refuse(SlipProblem::LargeIndex);
    SlipSystem s;
    if (plane->size() == 4) {
        if (!hexagonal)
            return refuse(SlipProblem::NotHexagonal);
        const auto four = [](const std::vector<long>& v) {
            return std::array<double, 4>{double(v[0]), double(v[1]), double(v[2]), double(v[3])};
        };
        // A failed conversion is taken as the i = −(h + k) or t = −(u + v) rule being broken.
        const auto p = three_indices(UserAxis::Plane, four(*plane));
        const auto d = three_indices(UserAxis::Direction, four(*direction));
        if (!p || !d)
            return refuse(SlipProblem::FourIndices);
        s = {whole(*p), whole(*d)};
    } else {
        s = {{int((*plane)[0]), int((*plane)[1]), int((*plane)[2])},
             {int((*direction)[0]), int((*direction)[1]), int((*direction)[2])}};
    }
    // Refusals other than NotInPlane quote the whole typed text; NotInPlane keeps the computed sum
    // as its detail.
    if (auto problem = slip_system_problem(s)) {
        if (problem->problem != SlipProblem::NotInPlane)
            problem->detail = typed;
        return *problem;
    }
    // Reduced only after the check, so "(2 2 2)[-2 0 2]" is checked as written and returned as (1
    // 1 1)[−1 0 1].
    return SlipSystem{reduced(s.plane), reduced(s.direction)};
}

// Systems from the sets come first, then the typed ones. A typed system that fails
// slip_system_problem is skipped without a message. Duplicates across sets and typed systems are
// dropped by add_once.
std::vector<SlipSystem> slip_systems_of(const SlipState& slip, const crystal::Symmetry& crystal) {
    std::vector<SlipSystem> out;
    for (const SlipSet set : slip.sets)
        for (const SlipSystem& s :
             slip_set_systems(set, slip.crystal_symmetry ? &crystal : nullptr))
            add_once(out, s);
    for (const SlipSystem& s : slip.typed)
        if (!slip_system_problem(s))
            add_once(out, {reduced(s.plane), reduced(s.direction)});
    return out;
}

std::string slip_system_text(bool hexagonal, const SlipSystem& s) {
    const auto indices = [](const Miller& m) {
        return UserIndices{double(m[0]), double(m[1]), double(m[2])};
    };
    return user_indices_text(hexagonal, UserAxis::Plane, indices(s.plane)) +
           user_indices_text(hexagonal, UserAxis::Direction, indices(s.direction));
}

std::optional<std::vector<SchmidRow>> schmid_table(const UnitCell& cell,
                                                   std::span<const SlipSystem> systems,
                                                   const std::array<double, 3>& load_uvw,
                                                   const SlipSurfaceFrame& surface) {
    // The load is a lattice direction, so it is built on the direct axes. The surface normal is
    // built on the reciprocal axes.
    const auto load = unit(on_axes(cell.direct, load_uvw[0], load_uvw[1], load_uvw[2]));
    const auto normal = unit(
        on_axes(cell.reciprocal, surface.plane_hkl[0], surface.plane_hkl[1], surface.plane_hkl[2]));
    if (!load || !normal)
        return std::nullopt;
    // The reference on the surface: the screen's x projected, else its y (at 90°).
    const auto in_surface = [&](const std::array<double, 3>& uvw) {
        // Subtracts the component along the unit normal, leaving the part of the screen axis that
        // lies in the surface.
        const V3 v = on_axes(cell.direct, uvw[0], uvw[1], uvw[2]);
        const double along = dot(v, *normal);
        return unit(V3{v[0] - along * (*normal)[0], v[1] - along * (*normal)[1],
                       v[2] - along * (*normal)[2]});
    };
    const auto projected_length = [&](const std::array<double, 3>& uvw) {
        const auto v = unit(on_axes(cell.direct, uvw[0], uvw[1], uvw[2]));
        // This is sin of the angle between the axis and the normal. std::max stops rounding from
        // giving sqrt a slightly negative argument.
        return v ? std::sqrt(std::max(0.0, 1 - dot(*v, *normal) * dot(*v, *normal))) : 0.0;
    };
    V3 e1{}, e2{};
    // e1, e2 and the normal form a right-handed frame (e2 = n × e1, or e1 = e2 × n in the
    // fallback). So angles from e1 toward e2 run counterclockwise when seen from the normal's tip.
    if (projected_length(surface.screen_x_uvw) > 1e-6) {
        e1 = *in_surface(surface.screen_x_uvw);
        e2 = cross(*normal, e1);
    } else if (projected_length(surface.screen_y_uvw) > 1e-6) {
        e2 = *in_surface(surface.screen_y_uvw);
        e1 = cross(e2, *normal);
    } else {
        return std::nullopt;
    }

    std::vector<SchmidRow> rows;
    rows.reserve(systems.size());
    for (const SlipSystem& s : systems) {
        SchmidRow row;
        row.system = s;
        const auto n = unit(on_axes(cell.reciprocal, s.plane[0], s.plane[1], s.plane[2]));
        const auto d = unit(on_axes(cell.direct, s.direction[0], s.direction[1], s.direction[2]));
        // A system whose plane or direction gives no vector is left out, so the table may hold
        // fewer rows than `systems`.
        if (!n || !d)
            continue;
        double cos_phi = dot(*n, *load), cos_lambda = dot(*d, *load);
        // Rounding alone must not turn a plane or a direction at right angles to the load.
        if (std::fabs(cos_phi) < 1e-12)
            cos_phi = 0;
        if (std::fabs(cos_lambda) < 1e-12)
            cos_lambda = 0;
        // Flips the stored indices together with the cosine, so the row shows the signs that face
        // the load and m is never negative.
        if (cos_phi < 0) {
            cos_phi = -cos_phi;
            for (int& x : row.system.plane)
                x = -x;
        }
        if (cos_lambda < 0) {
            cos_lambda = -cos_lambda;
            for (int& x : row.system.direction)
                x = -x;
        }
        row.m = cos_phi * cos_lambda;
        row.phi = clamped_acos_degrees(cos_phi);
        row.lambda = clamped_acos_degrees(cos_lambda);
        // The trace direction is s × n. A plane parallel to the surface makes t nearly zero and
        // leaves trace false.
        const V3 t = cross(*normal, *n);
        const double t_length = std::sqrt(dot(t, t));
        if (t_length > 1e-9) {
            row.trace = true;
            double angle = std::atan2(dot(t, e2), dot(t, e1)) * kDegree;
            // atan2 gives (−180°, 180°]. Adding 360 and taking fmod 180 folds the angle into [0°,
            // 180°): for example −45° gives 315°, and fmod 180 of that is 135°. Values within 1e-9
            // of 0° or 180° snap to 0°.
            angle = std::fmod(angle + 360, 180);
            if (angle >= 180 - 1e-9 || std::fabs(angle) < 1e-9)
                angle = 0;
            row.trace_angle = angle;
            // [u v w] of the trace: its components on the reciprocal axes.
            V3 uvw{dot(t, cell.reciprocal[0]), dot(t, cell.reciprocal[1]),
                   dot(t, cell.reciprocal[2])};
            // Dividing by the largest magnitude makes that component ±1. Components below 1e-12
            // after the division are set to exactly 0.
            const double largest =
                std::max({std::fabs(uvw[0]), std::fabs(uvw[1]), std::fabs(uvw[2])});
            for (double& x : uvw)
                x = std::fabs(x / largest) < 1e-12 ? 0 : x / largest;
            row.trace_uvw = uvw;
        }
        rows.push_back(row);
    }
    // Sorted on m to 1e-12, so that factors equal but for rounding keep the order given.
    const auto key = [](const SchmidRow& r) { return std::llround(r.m * 1e12); };
    // Sorts from the highest m down. stable_sort keeps tied keys in the order of `systems`.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const SchmidRow& a, const SchmidRow& b) { return key(a) > key(b); });
    // Ranks are dense: a new rank starts only when m falls more than 1e-9 below the first m of the
    // current rank. For example m = 0.5, 0.5, 0.4666 gives ranks 1, 1, 2.
    int rank = 0;
    double last = -1;
    for (SchmidRow& row : rows) {
        if (rank == 0 || last - row.m > 1e-9) {
            ++rank;
            last = row.m;
        }
        row.rank = rank;
    }
    return rows;
}

} // namespace tamsel
