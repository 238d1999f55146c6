#include "poles/slip_systems.h"

#include "geometry/cell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace tamsel {
namespace {

using Uvw = std::array<double, 3>;

const UnitCell& cube() {
    static const UnitCell cell = make_unit_cell({1, 1, 1, 90, 90, 90});
    return cell;
}

/// The screen of the cube at Bunge (0, 0, 0): [0 0 1] at the centre, [1 0 0] right, [0 1 0] up.
constexpr SlipSurfaceFrame kCubeFace{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};

std::vector<SchmidRow> table(SlipSet set, const Uvw& load, const UnitCell& cell = cube(),
                             const SlipSurfaceFrame& surface = kCubeFace) {
    const std::vector<SlipSystem> systems = slip_set_systems(set);
    const auto rows = schmid_table(cell, systems, load, surface);
    EXPECT_TRUE(rows.has_value());
    return rows.value_or(std::vector<SchmidRow>{});
}

std::vector<double> factors(const std::vector<SchmidRow>& rows) {
    std::vector<double> m;
    for (const SchmidRow& r : rows)
        m.push_back(r.m);
    return m;
}

int count_at(const std::vector<SchmidRow>& rows, double m) {
    return static_cast<int>(std::count_if(
        rows.begin(), rows.end(), [&](const SchmidRow& r) { return std::fabs(r.m - m) < 1e-4; }));
}

// The acceptance table: the cube in its standard orientation under the loads a metallurgist
// checks first.
TEST(SchmidFactors, CubicSetsUnderTextbookLoads) {
    struct Case {
        const char* name;
        SlipSet set;
        Uvw load;
        double highest;
        int at_highest; ///< systems that share the highest factor
    } const cases[] = {
        {"fcc_123", SlipSet::Fcc, {1, 2, 3}, 0.4666, 1},
        {"fcc_001", SlipSet::Fcc, {0, 0, 1}, 0.4082, 8},
        {"fcc_111", SlipSet::Fcc, {1, 1, 1}, 0.2722, 6},
        {"fcc_011", SlipSet::Fcc, {0, 1, 1}, 0.4082, 4},
        {"bcc110_123", SlipSet::Bcc, {1, 2, 3}, 0.4666, 1},
        {"bcc112_123", SlipSet::Bcc112, {1, 2, 3}, 0.4714, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = table(c.set, c.load);
        ASSERT_EQ(rows.size(), 12u);
        EXPECT_NEAR(rows[0].m, c.highest, 1e-4);
        EXPECT_EQ(count_at(rows, c.highest), c.at_highest);
        // From the highest, factors equal but for rounding counting as equal.
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                                   [](const auto& a, const auto& b) { return a.m > b.m + 1e-12; }));
        for (const SchmidRow& r : rows) {
            // What the row says agrees with itself: m from its own angles, all of them acute.
            EXPECT_NEAR(r.m, std::cos(r.phi * M_PI / 180) * std::cos(r.lambda * M_PI / 180), 1e-12);
            EXPECT_GE(r.m, 0);
            EXPECT_LE(r.phi, 90);
            EXPECT_LE(r.lambda, 90);
        }
    }
}

TEST(SchmidFactors, FccUnderOneTwoThreeNamesTheSystemAndItsRunnersUp) {
    const auto rows = table(SlipSet::Fcc, {1, 2, 3});
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].system, (SlipSystem{{-1, 1, 1}, {1, 0, 1}}));
    EXPECT_EQ(slip_system_text(false, rows[0].system), "(-1 1 1)[1 0 1]");
    EXPECT_NEAR(rows[0].m, 4 / std::sqrt(42.0) * 4 / std::sqrt(28.0), 1e-12);
    EXPECT_NEAR(rows[0].phi, std::acos(4 / std::sqrt(42.0)) * 180 / M_PI, 1e-9);
    EXPECT_NEAR(rows[0].lambda, std::acos(4 / std::sqrt(28.0)) * 180 / M_PI, 1e-9);
    EXPECT_NEAR(rows[1].m, 0.3499, 1e-4);
    EXPECT_NEAR(rows[2].m, 0.3499, 1e-4);
    EXPECT_LT(rows[3].m, 0.3499 - 1e-3);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[2].rank, 2);
    EXPECT_EQ(rows[3].rank, 3);
}

TEST(SchmidFactors, TracesOnTheCubeFaceFromTheScreensX) {
    struct Case {
        SlipSystem system;
        bool trace;
        double angle;
        Uvw uvw;
    } const cases[] = {
        {{{1, 1, 1}, {1, -1, 0}}, true, 135, {-1, 1, 0}},
        {{{-1, 1, 1}, {1, 0, 1}}, true, 45, {-1, -1, 0}},
        {{{1, 0, 1}, {1, 0, -1}}, true, 90, {0, 1, 0}},
        {{{0, 1, 1}, {1, 0, 0}}, true, 0, {-1, 0, 0}},
        {{{0, 0, 1}, {1, 0, 0}}, false, 0, {0, 0, 0}}, // the surface itself: no trace
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(slip_system_text(false, c.system));
        const auto rows = schmid_table(cube(), std::vector{c.system}, Uvw{1, 2, 3}, kCubeFace);
        ASSERT_TRUE(rows && rows->size() == 1);
        const SchmidRow& r = rows->front();
        EXPECT_EQ(r.trace, c.trace);
        if (!c.trace)
            continue;
        EXPECT_NEAR(r.trace_angle, c.angle, 1e-9);
        // The trace's indices are those of the line, up to its sense.
        const double sense =
            r.trace_uvw[0] * c.uvw[0] + r.trace_uvw[1] * c.uvw[1] + r.trace_uvw[2] * c.uvw[2] > 0
                ? 1
                : -1;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(r.trace_uvw[i], sense * c.uvw[i], 1e-12);
    }
}

TEST(SchmidFactors, TraceAnglesTurnWithTheScreen) {
    // The same face with the screen turned: [0 1 0] to the right, [-1 0 0] up. Every trace's
    // angle is 90° less (mod 180°).
    const SlipSurfaceFrame turned{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
    const auto rows = schmid_table(cube(), std::vector<SlipSystem>{{{1, 1, 1}, {1, -1, 0}}},
                                   Uvw{1, 2, 3}, turned);
    ASSERT_TRUE(rows);
    EXPECT_NEAR(rows->front().trace_angle, 45, 1e-9);
    // A typed surface that the screen's x meets at right angles: the reference is the screen's
    // y, at 90°. On (1 0 0) with x along its normal, (1 1 1) meets it along [0 -1 1].
    const SlipSurfaceFrame side{{1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const auto on_side =
        schmid_table(cube(), std::vector<SlipSystem>{{{1, 1, 1}, {1, -1, 0}}}, Uvw{1, 2, 3}, side);
    ASSERT_TRUE(on_side);
    EXPECT_TRUE(on_side->front().trace);
    // e2 = y = [0 1 0], e1 = e2 × s = [0 1 0] × [1 0 0] = [0 0 -1]; the trace ±[0 -1 1]
    // has the components (−1, −1) on them: 45°.
    EXPECT_NEAR(on_side->front().trace_angle, 45, 1e-9);
}

TEST(SchmidFactors, NonCubicCellsUseTheirMetric) {
    // a = b = 1, c = 2: the load [1 0 1] is (1, 0, 2) in the crystal's frame. (0 0 1)[1 0 0]:
    // cos φ = 2/√5, cos λ = 1/√5, m = 0.4 (0.5 on a cube).
    const UnitCell tall = make_unit_cell({1, 1, 2, 90, 90, 90});
    const auto rows = schmid_table(tall, std::vector<SlipSystem>{{{0, 0, 1}, {1, 0, 0}}},
                                   Uvw{1, 0, 1}, kCubeFace);
    ASSERT_TRUE(rows);
    EXPECT_NEAR(rows->front().m, 0.4, 1e-12);
    EXPECT_NEAR(rows->front().phi, std::acos(2 / std::sqrt(5.0)) * 180 / M_PI, 1e-9);
}

// Worked by hand on the ideal hexagonal cell (a = 1, c = 1.633; a along x, b at 120°):
//  - load along c: basal, prismatic and pyramidal <a> systems have m = 0 (the plane's normal
//    or the direction at right angles to the load); each <c+a> system has cos φ = 1/√(1 + c²)
//    (normal a* + b* + 2c* = (1, √3, 2/c)) and cos λ = c/√(1 + c²) (direction −a − b + c =
//    (−1/2, −√3/2, c)): m = c/(1 + c²) = 0.4454;
//  - load along a = [2 -1 -1 0]: the prismatic planes' normals lie at 30°, 90° and 150° from
//    it and their directions at 120°, 0° and 60°: m = √3/4 twice (φ = 30°, λ = 60°) and 0.
TEST(SchmidFactors, HexagonalSetsWorkedByHand) {
    const double c = 1.633;
    const UnitCell hex = make_unit_cell({1, 1, c, 90, 90, 120});
    const SlipSurfaceFrame basal{{0, 0, 1}, {1, 0, 0}, {1, 2, 0}};
    struct Case {
        const char* name;
        SlipSet set;
        Uvw load;
        std::vector<double> m;
    } const cases[] = {
        {"basal_c", SlipSet::HcpBasal, {0, 0, 1}, {0, 0, 0}},
        {"prismatic_c", SlipSet::HcpPrismatic, {0, 0, 1}, {0, 0, 0}},
        {"pyramidal_a_c", SlipSet::HcpPyramidalA, {0, 0, 1}, std::vector<double>(6, 0)},
        {"pyramidal_ca_c",
         SlipSet::HcpPyramidalCA,
         {0, 0, 1},
         std::vector<double>(6, c / (1 + c * c))},
        {"prismatic_a",
         SlipSet::HcpPrismatic,
         {1, 0, 0},
         {std::sqrt(3.0) / 4, std::sqrt(3.0) / 4, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto rows = table(k.set, k.load, hex, basal);
        const auto m = factors(rows);
        ASSERT_EQ(m.size(), k.m.size());
        for (std::size_t i = 0; i < m.size(); ++i)
            EXPECT_NEAR(m[i], k.m[i], 1e-12);
        if (std::string(k.name) == "prismatic_a") {
            EXPECT_NEAR(rows[0].phi, 30, 1e-9);
            EXPECT_NEAR(rows[0].lambda, 60, 1e-9);
        }
    }
    // Written in four indices on a hexagonal cell.
    EXPECT_EQ(slip_system_text(true, slip_set_systems(SlipSet::HcpBasal).front()),
              "(0 0 0 1)[1 1 -2 0]");
    EXPECT_EQ(slip_system_text(true, slip_set_systems(SlipSet::HcpPyramidalCA).front()),
              "(1 1 -2 2)[1 1 -2 -3]");
}

TEST(SlipSets, EachSystemOnceWithItsDirectionInItsPlane) {
    struct Case {
        const char* name;
        std::size_t systems;
    } const cases[] = {
        {"fcc", 12},      {"bcc", 12},          {"bcc112", 12},         {"hcp", 18},
        {"hcp-basal", 3}, {"hcp-prismatic", 3}, {"hcp-pyramidal-a", 6}, {"hcp-pyramidal-ca", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlipState slip;
        slip.sets = slip_sets_named(c.name);
        ASSERT_FALSE(slip.sets.empty());
        const auto systems = slip_systems_of(slip, crystal::Symmetry{});
        EXPECT_EQ(systems.size(), c.systems);
        for (std::size_t i = 0; i < systems.size(); ++i) {
            EXPECT_FALSE(slip_system_problem(systems[i]));
            for (std::size_t j = 0; j < i; ++j) {
                // ±plane with ±direction is the same system.
                const auto same = [](const crystal::Miller& a, const crystal::Miller& b) {
                    return a == b || a == crystal::Miller{-b[0], -b[1], -b[2]};
                };
                EXPECT_FALSE(same(systems[i].plane, systems[j].plane) &&
                             same(systems[i].direction, systems[j].direction));
            }
        }
    }
    EXPECT_TRUE(slip_sets_named("fcc111").empty());
}

TEST(SlipSets, TheCrystalsSymmetryMayGenerateFewerSystems) {
    // Under the tetragonal holohedry 4/mmm, [1 0 1] and [1 1 0] are not alike: each {1 1 1}
    // keeps the two of its <1 1 0> directions of the [1 0 1] kind, 8 systems in all.
    const crystal::Symmetry tetragonal = crystal::metric_symmetry({1, 1, 1.2, 90, 90, 90});
    EXPECT_EQ(slip_set_systems(SlipSet::Fcc, &tetragonal).size(), 8u);
    const crystal::Symmetry cubic = crystal::metric_symmetry({1, 1, 1, 90, 90, 90});
    EXPECT_EQ(slip_set_systems(SlipSet::Fcc, &cubic).size(), 12u);
    // A typed system already in a set is not counted twice, whatever its signs.
    SlipState slip;
    slip.sets = {SlipSet::Fcc};
    slip.typed = {{{-1, -1, -1}, {1, -1, 0}}, {{1, 1, 1}, {2, -1, -1}}};
    EXPECT_EQ(slip_systems_of(slip, cubic).size(), 13u);
}

TEST(SlipSystemText, TypedSystemsAndTheirRefusals) {
    struct Case {
        const char* text;
        bool hexagonal;
        std::optional<SlipSystem> system;
        SlipProblem problem;
    } const cases[] = {
        {"(1 1 1)[1 -1 0]", false, SlipSystem{{1, 1, 1}, {1, -1, 0}}, {}},
        {" (-1,1,1) [1,0,1] ", false, SlipSystem{{-1, 1, 1}, {1, 0, 1}}, {}},
        {"(111)[-101]", false, SlipSystem{{1, 1, 1}, {-1, 0, 1}}, {}},
        {"(2 2 2)[2 -2 0]", false, SlipSystem{{1, 1, 1}, {1, -1, 0}}, {}},
        {"(1 1 1)[1 \xE2\x88\x92"
         "1 0]",
         false,
         SlipSystem{{1, 1, 1}, {1, -1, 0}},
         {}},
        {"(0 0 0 1)[2 -1 -1 0]", true, SlipSystem{{0, 0, 1}, {1, 0, 0}}, {}},
        {"(1 0 -1 0)[-1 2 -1 0]", true, SlipSystem{{1, 0, 0}, {0, 1, 0}}, {}},
        {"(1 1 1)[1 1 0]", false, {}, SlipProblem::NotInPlane},
        {"(0 0 0)[1 0 0]", false, {}, SlipProblem::NoPlane},
        {"(1 0 0)[0 0 0]", false, {}, SlipProblem::NoDirection},
        {"(1 1 1)", false, {}, SlipProblem::Syntax},
        {"(1 1 1)[1 -1]", false, {}, SlipProblem::Syntax},
        {"(1 1 1)[1 -1 0] x", false, {}, SlipProblem::Syntax},
        {"(1.5 1 1)[1 -1 0]", false, {}, SlipProblem::Syntax},
        {"[1 -1 0](1 1 1)", false, {}, SlipProblem::Syntax},
        {"(100 0 0)[0 1 0]", false, {}, SlipProblem::LargeIndex},
        {"(0 0 0 1)[2 -1 -1 0]", false, {}, SlipProblem::NotHexagonal},
        {"(1 1 -1 0)[1 -1 0 0]", true, {}, SlipProblem::FourIndices},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parse_slip_system(c.text, c.hexagonal);
        if (c.system) {
            ASSERT_TRUE(std::holds_alternative<SlipSystem>(parsed));
            EXPECT_EQ(std::get<SlipSystem>(parsed), *c.system);
        } else {
            ASSERT_TRUE(std::holds_alternative<SlipRefusal>(parsed));
            EXPECT_EQ(std::get<SlipRefusal>(parsed).problem, c.problem);
            EXPECT_FALSE(slip_refusal_english(std::get<SlipRefusal>(parsed)).empty());
            EXPECT_FALSE(slip_refusal_japanese(std::get<SlipRefusal>(parsed)).empty());
        }
    }
    // The reason names what is wrong.
    const auto off = std::get<SlipRefusal>(parse_slip_system("(1 1 1)[1 1 0]", false));
    EXPECT_EQ(slip_refusal_english(off),
              "the direction does not lie in the plane (h·u + k·v + l·w = 2, not 0)");
}

TEST(SchmidFactors, NoTableWithoutALoadOrASurface) {
    const std::vector<SlipSystem> fcc = slip_set_systems(SlipSet::Fcc);
    EXPECT_FALSE(schmid_table(cube(), fcc, Uvw{0, 0, 0}, kCubeFace));
    EXPECT_FALSE(schmid_table(cube(), fcc, Uvw{NAN, 0, 1}, kCubeFace));
    EXPECT_FALSE(
        schmid_table(cube(), fcc, Uvw{1, 2, 3}, SlipSurfaceFrame{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    // Neither screen axis gives a reference on the surface.
    EXPECT_FALSE(schmid_table(cube(), fcc, Uvw{1, 2, 3},
                              SlipSurfaceFrame{{0, 0, 1}, {0, 0, 1}, {0, 0, -1}}));
}

} // namespace
} // namespace tamsel
