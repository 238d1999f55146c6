/*
 * Computes electron wavelengths, Bragg angles and plane spacings from a cell, and lists the
 * reflections whose Kikuchi bands a pattern shows. kikuchi_reflections checks the limits and the
 * cell, builds the reciprocal metric and enumerates one index of each ± pair inside a box. It
 * keeps the planes within d_min, drops systematic absences through the gemmi bridge and, given
 * atoms, computes |F| once for each Laue-equivalent class. It then cuts weak planes and sorts by
 * spacing. Every metric-based routine here goes through reciprocal_metric and inverse_d_squared.
 */
#include "crystal/electron_diffraction.h"

#include "crystal/gemmi_bridge.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

namespace tamsel::crystal {

namespace {

// CODATA 2018: h, e and c exact; m₀ measured.
constexpr double kPlanck = 6.62607015e-34;            // J s
constexpr double kElementaryCharge = 1.602176634e-19; // C
constexpr double kElectronMass = 9.1093837015e-31;    // kg
constexpr double kLightSpeed = 299792458.0;           // m/s
// Multiplies degrees to give radians for std::cos and std::asin.
constexpr double kDegree = std::numbers::pi / 180;

// std::to_string prints six decimals, and the trailing zeros are trimmed: 2.5 becomes "2.5" and
// 3000 becomes "3000". NaN and infinity both read "not a number".
std::string number_text(double value) {
    if (!std::isfinite(value))
        return "not a number";
    std::string text = std::to_string(value);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

/// The reciprocal metric G⁻¹ of a real cell (Å⁻²): 1/d² = (h k l) G⁻¹ (h k l)ᵀ.
Metric reciprocal_metric(const Cell& c) {
    // Builds the real metric G from the lengths and the cosines of the angles, then inverts it by
    // cofactors over the determinant. For cubic a = 3.615, G⁻¹ is diag(1/13.068), so (1 1 1) gives
    // q = 0.2296 and d = 2.0871 Å.
    const double ca = std::cos(c.alpha * kDegree), cb = std::cos(c.beta * kDegree),
                 cg = std::cos(c.gamma * kDegree);
    const Metric g{{{c.a * c.a, c.a * c.b * cg, c.a * c.c * cb},
                    {c.a * c.b * cg, c.b * c.b, c.b * c.c * ca},
                    {c.a * c.c * cb, c.b * c.c * ca, c.c * c.c}}};
    Metric inverse{};
    const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                       g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                       g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cyclic indices pick each 2×2 minor with its sign built in, so no explicit (−1)^(i+j)
            // is needed; swapping i and j gives the transpose that the adjugate requires.
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            inverse[i][j] = (g[i1][j1] * g[i2][j2] - g[i1][j2] * g[i2][j1]) / det;
        }
    return inverse;
}

// The quadratic form hᵀ G⁻¹ h, which is 1/d² for the plane h.
double inverse_d_squared(const Metric& r, const Miller& h) {
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sum += h[i] * r[i][j] * h[j];
    return sum;
}

double cell_volume(const Cell& c) {
    const double ca = std::cos(c.alpha * kDegree), cb = std::cos(c.beta * kDegree),
                 cg = std::cos(c.gamma * kDegree);
    // Clamped at zero so that rounding on a nearly flat cell cannot give the square root a small
    // negative number.
    return c.a * c.b * c.c *
           std::sqrt(std::max(0.0, 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg));
}

Message too_many() {
    const std::string most = std::to_string(kMostReflections);
    return {"the d-spacing bound gives more than " + most + " reflections on this cell",
            "この d 値の下限では反射が " + most + " を超えます"};
}

} // namespace

// A NaN fails std::isfinite and is refused together with out-of-range values.
std::optional<Message> voltage_problem(double kilovolts) {
    if (std::isfinite(kilovolts) && kilovolts >= kLowestKilovolts && kilovolts <= kHighestKilovolts)
        return std::nullopt;
    return Message{"the accelerating voltage must lie from 1 to 3000 kV (" +
                       number_text(kilovolts) + " given)",
                   "加速電圧は 1 から 3000 kV です（" + number_text(kilovolts) + "）"};
}

// Relativistic momentum from the kinetic energy eE and the rest energy m₀c²; h/p in metres is
// scaled to Å. 100 kV gives about 0.03701 Å.
double electron_wavelength(double kilovolts) {
    const double energy = kElementaryCharge * kilovolts * 1e3; // e E, J
    const double rest = kElectronMass * kLightSpeed * kLightSpeed;
    const double momentum = std::sqrt(2 * kElectronMass * energy * (1 + energy / (2 * rest)));
    return kPlanck / momentum * 1e10;
}

std::optional<double> bragg_angle(double wavelength, double d) {
    if (!std::isfinite(wavelength) || !std::isfinite(d) || wavelength <= 0 || d <= 0)
        return std::nullopt;
    // s equal to 1 gives 90°; any larger s means λ > 2d, and no angle exists.
    const double s = wavelength / (2 * d);
    if (s > 1)
        return std::nullopt;
    return std::asin(s) / kDegree;
}

double plane_spacing(const Cell& cell, const Miller& hkl) {
    const double q = inverse_d_squared(reciprocal_metric(cell), hkl);
    // q is positive for any non-zero index on a valid cell, so the infinite spacing belongs to (0
    // 0 0).
    return q > 0 ? 1 / std::sqrt(q) : INFINITY;
}

std::optional<Message> reflection_limits_problem(const ReflectionLimits& limits) {
    // Written as a negated range test so that a NaN d_min is refused too; an absent d_min skips
    // this test.
    if (limits.d_min && !(*limits.d_min >= kSmallestDmin && *limits.d_min <= kLargestDmin))
        return Message{"the d-spacing bound must lie from 0.1 to 100 Å (" +
                           number_text(*limits.d_min) + " given)",
                       "d 値の下限は 0.1 から 100 Å です（" + number_text(*limits.d_min) + "）"};
    if (limits.index_bound < 1 || limits.index_bound > 6)
        return Message{"the index bound must lie from 1 to 6", "最大指数は 1 から 6 です"};
    // Negated in the same way, so a NaN fraction is refused.
    if (!(limits.f_cut >= 0 && limits.f_cut <= 1))
        return Message{"the |F| cut must be a fraction from 0 to 1 (" + number_text(limits.f_cut) +
                           " given)",
                       "|F| の下限は 0 から 1 の割合です（" + number_text(limits.f_cut) + "）"};
    return std::nullopt;
}

std::variant<ReflectionList, Message> kikuchi_reflections(const Cell& cell,
                                                          const Symmetry& symmetry,
                                                          const std::vector<AtomSite>& atoms,
                                                          const ReflectionLimits& limits) {
    if (auto problem = reflection_limits_problem(limits))
        return *problem;
    if (auto problem = cell_problem(cell))
        return *problem;
    const Metric reciprocal = reciprocal_metric(cell);
    // The box of indices: |h| ≤ a/d_min (h = g·a with |g| ≤ 1/d_min), or the index bound.
    std::array<long, 3> reach{limits.index_bound, limits.index_bound, limits.index_bound};
    // Without d_min this stays infinite, and every plane in the index box is kept.
    double largest_q = INFINITY;
    if (limits.d_min) {
        const double dmin = *limits.d_min;
        // Half of the reciprocal lattice points within 1/d_min (one of each pair ±).
        const double expected = 2 * std::numbers::pi / 3 * cell_volume(cell) / (dmin * dmin * dmin);
        if (!(expected <= double(kMostReflections)))
            return too_many();
        const double lengths[3] = {cell.a, cell.b, cell.c};
        double box = 1;
        for (int i = 0; i < 3; ++i) {
            // The factor 1 + 10⁻¹² keeps an exact ratio such as 4/1 from rounding down to 3. Each
            // axis spans 2r + 1 indices, and the cap of 10⁶ keeps the conversion to long in range.
            const double r = std::floor(lengths[i] / dmin * (1 + 1e-12));
            box *= 2 * r + 1;
            reach[i] = static_cast<long>(std::min(r, 1e6));
        }
        // A very oblique cell's box holds far more points than its sphere.
        if (!(box <= 50.0 * double(kMostReflections)))
            return too_many();
        // The same small tolerance keeps a plane lying exactly at d_min.
        largest_q = 1 / (dmin * dmin) * (1 + 1e-12);
    }
    std::vector<Miller> planes;
    // Enumerates the half space where the first non-zero index is positive, skipping (0 0 0). With
    // a reach of 1 on each axis this is (27 − 1)/2 = 13 planes.
    for (long h = 0; h <= reach[0]; ++h)
        for (long k = h == 0 ? 0 : -reach[1]; k <= reach[1]; ++k)
            for (long l = (h == 0 && k == 0) ? 1 : -reach[2]; l <= reach[2]; ++l) {
                const Miller m{int(h), int(k), int(l)};
                if (inverse_d_squared(reciprocal, m) <= largest_q)
                    planes.push_back(m);
                if (planes.size() > kMostReflections)
                    return too_many();
            }
    if (symmetry.has_space_group()) {
        const auto multiples =
            bridge::first_allowed_multiples(symmetry.operations(), symmetry.centring(), planes);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < planes.size(); ++i)
            if (multiples[i] == 1)
                planes[kept++] = planes[i];
        planes.resize(kept);
    }

    ReflectionList list;
    list.reflections.reserve(planes.size());
    for (const Miller& m : planes)
        list.reflections.push_back({m, 1 / std::sqrt(inverse_d_squared(reciprocal, m)), {}});

    if (!atoms.empty()) {
        // |F| is the same on planes the Laue class makes equivalent: computed once for each.
        const auto& rotations = symmetry.laue_rotations(IndexKind::Planes);
        std::unordered_map<long long, std::size_t> unique_of;
        std::vector<Miller> unique;
        std::vector<std::size_t> which(planes.size());
        // Offsets each index by 10⁶ so that it is non-negative before the three are packed into
        // one 64-bit integer.
        const auto key = [](const Miller& m) {
            return (long long)(m[0] + 1000000) * 4000000000000LL +
                   (long long)(m[1] + 1000000) * 2000000LL + (m[2] + 1000000);
        };
        for (std::size_t i = 0; i < planes.size(); ++i) {
            Miller best = planes[i];
            for (const IntMatrix& r : rotations)
                best = std::max(best, crystal::apply(r, planes[i]));
            // emplace returns the existing entry for a class already seen, and appends a new
            // representative only when the class is new.
            const auto [at, fresh] = unique_of.emplace(key(best), unique.size());
            if (fresh)
                unique.push_back(best);
            which[i] = at->second;
        }
        // A symmetry from the metric has no translations: the file's atoms are the whole cell.
        const std::vector<SymOp> identity{SymOp{{{{24, 0, 0}, {0, 24, 0}, {0, 0, 24}}}, {}}};
        const bool grouped = symmetry.has_space_group();
        // With a space group, its operations and centring vectors repeat the atoms; otherwise the
        // single identity operation and one zero centring vector leave them as given.
        const auto amplitudes = bridge::electron_amplitudes(
            {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma},
            grouped ? symmetry.operations() : identity,
            grouped ? symmetry.centring() : std::vector<std::array<int, 3>>{{0, 0, 0}}, atoms,
            unique);
        if (amplitudes) {
            list.amplitudes = true;
            for (std::size_t i = 0; i < planes.size(); ++i) {
                list.reflections[i].amplitude = (*amplitudes)[which[i]];
                // strongest is taken over every plane before the cut, so the fraction is relative
                // to the full bound.
                list.strongest = std::max(list.strongest, (*amplitudes)[which[i]]);
            }
            // A plane whose |F| vanishes (a special position's extinction) makes no band.
            const double least = std::max(limits.f_cut, 1e-6) * list.strongest;
            std::erase_if(list.reflections,
                          [&](const Reflection& r) { return !(*r.amplitude >= least); });
        } else {
            // When no |F| is computed, the list stays unfiltered by amplitude and amplitudes stays
            // false.
            list.notice =
                Message{"an atom's type names no element with electron scattering factors: no |F|",
                        "原子の種類に電子散乱因子のない元素があり、|F| を計算しません"};
        }
    }
    std::sort(list.reflections.begin(), list.reflections.end(),
              [](const Reflection& a, const Reflection& b) {
                  // Equal spacings (to a part in 10⁹, as rounding leaves them) by indices.
                  const long long da = std::llround(std::log(a.d) * 1e9),
                                  db = std::llround(std::log(b.d) * 1e9);
                  // Larger d comes first; on ties, the larger indices come first, so (2 0 0)
                  // precedes (0 2 0), which precedes (0 0 2).
                  return da != db ? da > db : b.hkl < a.hkl;
              });
    return list;
}

} // namespace tamsel::crystal
