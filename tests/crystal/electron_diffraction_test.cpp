// Electron wavelengths, Bragg angles and the reflections of Kikuchi bands: copper at 200 and
// 20 kV (the values a microscopist checks by hand), rock salt and diamond from their CIF files
// (|F| with electron scattering factors), and the refusals.
#include "crystal/crystal_file.h"
#include "crystal/electron_diffraction.h"
#include "crystal/gemmi_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tamsel::crystal {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Symmetry group(const char* hm) {
    const auto s = symmetry_from_hm(hm, 90, 90);
    EXPECT_TRUE(s.has_value()) << hm;
    return s.value_or(Symmetry{});
}

const Cell kCopper{3.615, 3.615, 3.615, 90, 90, 90};

ReflectionList list_of(const std::variant<ReflectionList, Message>& r) {
    const auto* list = std::get_if<ReflectionList>(&r);
    EXPECT_NE(list, nullptr) << (list ? "" : std::get<Message>(r).en);
    return list ? *list : ReflectionList{};
}

const Reflection* find(const ReflectionList& list, Miller hkl) {
    const auto at = std::find_if(list.reflections.begin(), list.reflections.end(),
                                 [&](const Reflection& r) { return r.hkl == hkl; });
    return at == list.reflections.end() ? nullptr : &*at;
}

Crystal avogadro(const char* path) {
    const CrystalReading r = read_crystal_file(std::string(TAMSEL_AVOGADRO_CRYSTALS) + "/" + path);
    const auto* c = std::get_if<Crystal>(&r);
    EXPECT_NE(c, nullptr) << path;
    return c ? *c : Crystal{};
}

TEST(ElectronDiffraction, WavelengthWithTheRelativisticCorrection) {
    // λ = h / √(2 m₀ e E (1 + e E / 2 m₀ c²)): 0.025079 Å at 200 kV, 0.0085885 Å at 1 MV
    // (without the correction 200 kV would give 0.027424 Å).
    const struct {
        double kv, angstrom, tolerance;
    } cases[] = {
        {200, 0.025079, 5e-7}, {20, 0.085885, 5e-6},    {100, 0.037014, 5e-6},
        {300, 0.019687, 5e-6}, {1000, 0.0087192, 5e-7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kv);
        EXPECT_NEAR(electron_wavelength(c.kv), c.angstrom, c.tolerance);
    }
}

TEST(ElectronDiffraction, CopperBraggAnglesToATenThousandthOfADegree) {
    const struct {
        double kv;
        Miller hkl;
        double degrees;
    } cases[] = {
        {200, {1, 1, 1}, 0.3442},
        {200, {2, 0, 0}, 0.3975},
        {200, {2, 2, 0}, 0.5622},
        {20, {1, 1, 1}, 1.1789},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kv << " kV " << c.hkl[0] << c.hkl[1] << c.hkl[2]);
        const auto theta = bragg_angle(electron_wavelength(c.kv), plane_spacing(kCopper, c.hkl));
        ASSERT_TRUE(theta.has_value());
        EXPECT_NEAR(*theta, c.degrees, 1e-4);
    }
    // No reflection where λ > 2d, and no number from one that is not finite.
    EXPECT_FALSE(bragg_angle(1.0, 0.4).has_value());
    EXPECT_FALSE(bragg_angle(kNaN, 2.0).has_value());
    EXPECT_FALSE(bragg_angle(0.025, 0).has_value());
    EXPECT_NEAR(plane_spacing(kCopper, {1, 1, 1}), 3.615 / std::sqrt(3.0), 1e-12);
}

TEST(ElectronDiffraction, CopperShowsTheAllowedReflectionsOnly) {
    const ReflectionList list = list_of(kikuchi_reflections(kCopper, group("Fm-3m"), {}, {}));
    for (const Miller& shown : {Miller{1, 1, 1}, Miller{2, 0, 0}, Miller{2, 2, 0}, Miller{3, 1, 1},
                                Miller{2, 2, 2}, Miller{1, -1, 1}}) {
        SCOPED_TRACE(testing::Message() << shown[0] << shown[1] << shown[2]);
        EXPECT_NE(find(list, shown), nullptr);
    }
    // Mixed parity (F centring), beyond d ≥ 1 Å ((4 0 0): 0.904 Å), and one of each pair ±.
    for (const Miller& hidden : {Miller{1, 0, 0}, Miller{1, 1, 0}, Miller{2, 1, 0}, Miller{4, 0, 0},
                                 Miller{-1, 1, 1}, Miller{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << hidden[0] << hidden[1] << hidden[2]);
        EXPECT_EQ(find(list, hidden), nullptr);
    }
    // {111} 4, {200} 3, {220} 6, {311} 12, {222} 4: largest d first.
    EXPECT_EQ(list.reflections.size(), 29u);
    EXPECT_TRUE(std::is_sorted(list.reflections.begin(), list.reflections.end(),
                               [](const Reflection& a, const Reflection& b) { return a.d > b.d; }));
    EXPECT_FALSE(list.amplitudes);

    // The index bound instead of a spacing: within ±1 only {1 1 1}.
    ReflectionLimits bound;
    bound.d_min.reset();
    bound.index_bound = 1;
    EXPECT_EQ(list_of(kikuchi_reflections(kCopper, group("Fm-3m"), {}, bound)).reflections.size(),
              4u);
    // The metric's symmetry has no absences: (1 0 0) is listed.
    const ReflectionList plain =
        list_of(kikuchi_reflections(kCopper, metric_symmetry(kCopper), {}, bound));
    EXPECT_NE(find(plain, {1, 0, 0}), nullptr);
    EXPECT_EQ(plain.reflections.size(), 13u);
}

TEST(ElectronDiffraction, RockSaltAndDiamondStructureFactors) {
    // NaCl: F(1 1 1) = 4 (f_Cl − f_Na) is weak, F(2 0 0) = 4 (f_Cl + f_Na) strong (6.1 and
    // 20.3 Å with the electron factors of International Tables C 4.3.2.2).
    const Crystal salt = avogadro("halides/NaCl-Halite.cif");
    ASSERT_EQ(salt.atoms.size(), 2u);
    ReflectionLimits all;
    all.f_cut = 0;
    const ReflectionList list =
        list_of(kikuchi_reflections(salt.cell, salt.symmetry, salt.atoms, all));
    ASSERT_TRUE(list.amplitudes);
    const Reflection* weak = find(list, {1, 1, 1});
    const Reflection* strong = find(list, {2, 0, 0});
    ASSERT_TRUE(weak && strong);
    EXPECT_LT(*weak->amplitude, 0.4 * *strong->amplitude);
    EXPECT_EQ(*strong->amplitude, list.strongest);
    // Every member of a family has the same |F|.
    EXPECT_NEAR(*find(list, {1, -1, 1})->amplitude, *weak->amplitude, 1e-9);
    // A cut at half the strongest keeps (2 0 0) and drops (1 1 1).
    ReflectionLimits half;
    half.f_cut = 0.5;
    const ReflectionList cut =
        list_of(kikuchi_reflections(salt.cell, salt.symmetry, salt.atoms, half));
    EXPECT_NE(find(cut, {2, 0, 0}), nullptr);
    EXPECT_EQ(find(cut, {1, 1, 1}), nullptr);

    // Diamond: (2 0 0) absent by the d-glide, (2 2 2) by the atoms' special position (|F| = 0);
    // (1 1 1) and (2 2 0) shown.
    const Crystal diamond = avogadro("elements/C-Diamond.cif");
    const ReflectionList c =
        list_of(kikuchi_reflections(diamond.cell, diamond.symmetry, diamond.atoms, all));
    ASSERT_TRUE(c.amplitudes);
    EXPECT_EQ(find(c, {2, 0, 0}), nullptr);
    EXPECT_EQ(find(c, {2, 2, 2}), nullptr);
    EXPECT_NE(find(c, {1, 1, 1}), nullptr);
    EXPECT_NE(find(c, {2, 2, 0}), nullptr);
    for (const Reflection& r : c.reflections)
        EXPECT_TRUE(std::isfinite(*r.amplitude) && *r.amplitude > 0);
}

TEST(ElectronDiffraction, AmplitudesAgreeWithGemmisOwnCalculator) {
    // A monoclinic crystal (P 1 21/c 1) with displacements, an atom on the inversion centre (two
    // images, not four) and a charged type; and rock salt's F centring. |F| by the phase tables
    // against gemmi's StructureFactorCalculator, plane by plane.
    const std::string text = "data_m\n_cell_length_a 7.1\n_cell_length_b 8.3\n"
                             "_cell_length_c 9.7\n_cell_angle_beta 103.2\n"
                             "_symmetry_space_group_name_H-M 'P 1 21/c 1'\n"
                             "loop_\n_atom_site_label\n_atom_site_type_symbol\n"
                             "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                             "_atom_site_U_iso_or_equiv\n_atom_site_occupancy\n"
                             "Fe1 Fe2+ 0 0 0 0.01 1\nO1 O 0.12 0.34 0.21 0.02 1\n"
                             "O2 O 0.77 0.15 0.43 0.015 0.5\nC1 C 0.31 0.62 0.08 0.03 1\n";
    const CrystalReading reading = read_crystal_text(text, "m.cif");
    ASSERT_TRUE(std::holds_alternative<Crystal>(reading));
    for (const Crystal& c : {std::get<Crystal>(reading), avogadro("halides/NaCl-Halite.cif")}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.symmetry.has_space_group());
        std::vector<Miller> planes;
        for (int h = 0; h <= 4; ++h)
            for (int k = -4; k <= 4; ++k)
                for (int l = -4; l <= 4; ++l)
                    if (h || k || l)
                        planes.push_back({h, k, l});
        const std::array<double, 6> cell{c.cell.a,     c.cell.b,    c.cell.c,
                                         c.cell.alpha, c.cell.beta, c.cell.gamma};
        const auto fast = bridge::electron_amplitudes(cell, c.symmetry.operations(),
                                                      c.symmetry.centring(), c.atoms, planes);
        const auto direct = bridge::electron_amplitudes_direct(
            cell, c.symmetry.operations(), c.symmetry.centring(), c.atoms, planes);
        ASSERT_TRUE(fast && direct);
        double largest = 0;
        for (const double f : *direct)
            largest = std::max(largest, f);
        ASSERT_GT(largest, 1);
        for (std::size_t i = 0; i < planes.size(); ++i)
            ASSERT_NEAR((*fast)[i], (*direct)[i], 1e-9 * largest)
                << planes[i][0] << " " << planes[i][1] << " " << planes[i][2];
    }
}

TEST(ElectronDiffraction, AtomsOfNoKnownElementGiveNoAmplitudes) {
    std::vector<AtomSite> atoms{{"Q1", "Qx", {0, 0, 0}, 1, 0}};
    const ReflectionList list = list_of(kikuchi_reflections(kCopper, group("Fm-3m"), atoms, {}));
    EXPECT_FALSE(list.amplitudes);
    EXPECT_TRUE(list.notice.has_value());
    EXPECT_EQ(list.reflections.size(), 29u);
}

TEST(ElectronDiffraction, Refusals) {
    for (const double kv : {0.999, 3000.5, 0.0, -200.0, kNaN, kInf}) {
        SCOPED_TRACE(kv);
        const auto problem = voltage_problem(kv);
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->en.find("1 to 3000 kV"), std::string::npos);
    }
    EXPECT_FALSE(voltage_problem(1).has_value());
    EXPECT_FALSE(voltage_problem(3000).has_value());

    const struct {
        std::optional<double> d_min;
        int bound;
        double f_cut;
        const char* says;
    } refused[] = {
        {0.05, 1, 0.1, "0.1 to 100"}, {0.0, 1, 0.1, "0.1 to 100"}, {kNaN, 1, 0.1, "0.1 to 100"},
        {101, 1, 0.1, "0.1 to 100"},  {{}, 0, 0.1, "index bound"}, {{}, 7, 0.1, "index bound"},
        {1.0, 1, -0.01, "0 to 1"},    {1.0, 1, 1.5, "0 to 1"},     {1.0, 1, kNaN, "0 to 1"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.says);
        const ReflectionLimits limits{r.d_min, r.bound, r.f_cut};
        const auto result = kikuchi_reflections(kCopper, group("Fm-3m"), {}, limits);
        ASSERT_TRUE(std::holds_alternative<Message>(result));
        EXPECT_NE(std::get<Message>(result).en.find(r.says), std::string::npos)
            << std::get<Message>(result).en;
    }
    // A spacing that would list too many planes on a large cell.
    const Cell large{60, 70, 80, 90, 90, 90};
    const auto many = kikuchi_reflections(large, metric_symmetry(large), {}, {0.1, 1, 0.1});
    ASSERT_TRUE(std::holds_alternative<Message>(many));
    EXPECT_NE(std::get<Message>(many).en.find("more than 100000"), std::string::npos);
}

} // namespace
} // namespace tamsel::crystal
