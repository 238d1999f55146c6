#include "geometry/holder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace tamsel {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const UnitCell kCube = make_unit_cell({});
const UnitCell kTriclinic = make_unit_cell({1, 2, 3, 80, 70, 100});
const Matrix3 kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

HolderSettings double_tilt() {
    return {};
}

HolderSettings tilt_rotation() {
    HolderSettings h;
    h.kind = HolderKind::TiltRotation;
    return h;
}

/// Where the crystal direction [u v w] lies on the screen for the orientation g: gᵀ · d, unit.
Vec3 on_screen(const Matrix3& g, const UnitCell& cell, const DirectionIndices& uvw) {
    const Vec3 d = *crystal_direction(cell, uvw);
    Vec3 s{};
    for (int j = 0; j < 3; ++j)
        s[j] = g[0][j] * d[0] + g[1][j] * d[1] + g[2][j] * d[2];
    return s;
}

/// The screen direction of the normal of (h k l) for the orientation g, unit.
Vec3 normal_on_screen(const Matrix3& g, const UnitCell& cell, const std::array<double, 3>& hkl) {
    Vec3 n{};
    for (int i = 0; i < 3; ++i)
        n[i] = hkl[0] * cell.reciprocal[0][i] + hkl[1] * cell.reciprocal[1][i] +
               hkl[2] * cell.reciprocal[2][i];
    Vec3 s{};
    for (int j = 0; j < 3; ++j)
        s[j] = g[0][j] * n[0] + g[1][j] * n[1] + g[2][j] * n[2];
    const double len = std::hypot(s[0], s[1], s[2]);
    return {s[0] / len, s[1] / len, s[2] / len};
}

void expect_near(const Vec3& a, const Vec3& b, double tolerance) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// The microscopist's table: the tilts that bring each zone axis to the beam, and whether a
// holder of α ±30°, β ±25° reaches them, to 0.01°.
TEST(Holder, TiltsToZoneAxesAsTheMicroscopistReadsThem) {
    struct Case {
        const char* what;
        HolderSettings holder;
        EulerAngles zero;
        DirectionIndices uvw;
        double alpha, beta;
        bool alpha_reached, beta_reached;
    } cases[] = {
        {"[0 1 2], α alone", double_tilt(), {0, 0, 0}, {0, 1, 2}, 26.57, 0, true, true},
        {"[1 1 2], β beyond 25°", double_tilt(), {0, 0, 0}, {1, 1, 2}, 24.09, -26.57, true, false},
        {"[0 1 1], α beyond 30°", double_tilt(), {0, 0, 0}, {0, 1, 1}, 45, 0, false, true},
        {"[0 0 1], on the beam", double_tilt(), {0, 0, 0}, {0, 0, 1}, 0, 0, true, true},
        {"Bunge (10 20 30): [1 1 2]",
         double_tilt(),
         {10, 20, 30},
         {1, 1, 2},
         15.49,
         -6.23,
         true,
         true},
        {"Bunge (10 20 30): [0 1 1]",
         double_tilt(),
         {10, 20, 30},
         {0, 1, 1},
         15.49,
         24.92,
         true,
         true},
        {"Bunge (10 20 30): [1 1 1]",
         double_tilt(),
         {10, 20, 30},
         {1, 1, 1},
         34.90,
         -7.97,
         false,
         true},
        {"tilt-rotation: [1 1 2]", tilt_rotation(), {0, 0, 0}, {1, 1, 2}, 35.26, 45, false, true},
        {"tilt-rotation: [0 1 2]", tilt_rotation(), {0, 0, 0}, {0, 1, 2}, 26.57, 0, true, true},
        {"α axis along the screen's y: [0 1 2] needs β",
         [] {
             HolderSettings h;
             h.alpha_axis_degrees = 90;
             return h;
         }(),
         {0, 0, 0},
         {0, 1, 2},
         0,
         -26.57,
         true,
         false},
        {"both readings reversed: [1 1 2]",
         [] {
             HolderSettings h;
             h.alpha_reversed = h.beta_reversed = true;
             return h;
         }(),
         {0, 0, 0},
         {1, 1, 2},
         -24.09,
         26.57,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = tilts_to_direction(euler_matrix(c.zero), kCube, c.holder, c.uvw);
        ASSERT_TRUE(answer);
        EXPECT_NEAR(answer->tilts.alpha, c.alpha, 0.005);
        EXPECT_NEAR(answer->tilts.beta, c.beta, 0.005);
        EXPECT_EQ(answer->reach.alpha, c.alpha_reached);
        EXPECT_EQ(answer->reach.beta, c.beta_reached);
    }
}

// Tilting to the answer brings the direction to the centre of the projection, on any cell, for
// either holder and any of its settings.
TEST(Holder, TiltingToTheAnswerPutsTheDirectionOnTheBeam) {
    HolderSettings turned_axis;
    turned_axis.alpha_axis_degrees = 37;
    turned_axis.beta_reversed = true;
    HolderSettings turned_rotation = tilt_rotation();
    turned_rotation.alpha_axis_degrees = -120;
    turned_rotation.alpha_reversed = true;
    const HolderSettings holders[] = {double_tilt(), tilt_rotation(), turned_axis, turned_rotation};
    const DirectionIndices targets[] = {{1, 1, 2}, {-3, 2, 5}, {0, 1, 0}, {1, 0, -1}, {2, -1, 0}};
    const UnitCell* cells[] = {&kCube, &kTriclinic};
    for (const UnitCell* cell : cells)
        for (const HolderSettings& holder : holders)
            for (const DirectionIndices& uvw : targets) {
                SCOPED_TRACE(testing::Message() << "[" << uvw[0] << " " << uvw[1] << " " << uvw[2]
                                                << "] axis " << holder.alpha_axis_degrees);
                const Matrix3 zero = euler_matrix({23, 71, 148});
                const auto answer = tilts_to_direction(zero, *cell, holder, uvw);
                ASSERT_TRUE(answer);
                const Matrix3 g = tilted_orientation(zero, holder, answer->tilts);
                expect_near(on_screen(g, *cell, uvw), {0, 0, 1}, 1e-9);
                // The zero comes back from the tilted view.
                const Matrix3 back = zero_tilt_orientation(g, holder, answer->tilts);
                for (int i = 0; i < 3; ++i)
                    expect_near(back[i], zero[i], 1e-12);
            }
}

// The limits hold up to their edges and no further, with either sense of reading.
TEST(Holder, LimitsHoldUpToTheirEdges) {
    HolderSettings reversed;
    reversed.alpha_reversed = reversed.beta_reversed = true;
    reversed.alpha_axis_degrees = 15;
    const HolderSettings holders[] = {double_tilt(), reversed};
    struct Case {
        HolderTilts tilts;
        bool alpha, beta;
    } cases[] = {
        {{30, 0}, true, true},        {{-30, 25}, true, true},     {{30, -25}, true, true},
        {{30.001, 0}, false, true},   {{-30.001, 0}, false, true}, {{0, 25.001}, true, false},
        {{10, -25.001}, true, false}, {{31, 26}, false, false},
    };
    for (const HolderSettings& holder : holders)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "(" << c.tilts.alpha << ", " << c.tilts.beta
                                            << ") reversed " << holder.alpha_reversed);
            // The direction those tilts bring to the beam reads back as the same tilts.
            const auto answer = tilts_to_screen_direction(holder, beam_direction(holder, c.tilts));
            ASSERT_TRUE(answer);
            EXPECT_NEAR(answer->tilts.alpha, c.tilts.alpha, 1e-9);
            EXPECT_NEAR(answer->tilts.beta, c.tilts.beta, 1e-9);
            EXPECT_EQ(answer->reach.alpha, c.alpha);
            EXPECT_EQ(answer->reach.beta, c.beta);
        }
    // The tilt-rotation holder: α alone is limited, the rotation turns freely.
    const HolderSettings rotation = tilt_rotation();
    for (const auto& [tilts, reached] :
         {std::pair{HolderTilts{30, 170}, true}, std::pair{HolderTilts{30.001, -10}, false},
          std::pair{HolderTilts{5, -179}, true}}) {
        const auto answer = tilts_to_screen_direction(rotation, beam_direction(rotation, tilts));
        ASSERT_TRUE(answer);
        EXPECT_NEAR(answer->tilts.alpha, tilts.alpha, 1e-9);
        EXPECT_NEAR(answer->tilts.beta, tilts.beta, 1e-9);
        EXPECT_EQ(answer->reach.both(), reached) << tilts.alpha;
    }
    EXPECT_FALSE(tilts_to_screen_direction(double_tilt(), {0, 0, 0}));
    EXPECT_FALSE(tilts_to_screen_direction(double_tilt(), {kNaN, 0, 1}));
    EXPECT_FALSE(tilts_to_direction(kIdentity, kCube, double_tilt(), {0, 0, 0}));
}

// The zero from a calibration: a zone axis seen on the beam at some tilts with a reflection
// pointing at ψ. The calibrated crystal, tilted back to those tilts, shows exactly that, and a
// crystal of known zero calibrated from what it shows gives that zero back.
TEST(Holder, CalibrationFromAZoneAxisAndAReflection) {
    HolderSettings turned;
    turned.alpha_axis_degrees = 25;
    turned.beta_reversed = true;
    struct Case {
        const char* what;
        const UnitCell* cell;
        HolderSettings holder;
        DirectionIndices zone;
        HolderTilts seen_at;
        std::array<double, 3> reflection;
        double psi;
    } cases[] = {
        {"cube [0 0 1] at (10, −5), (2 0 0) at 30°",
         &kCube,
         double_tilt(),
         {0, 0, 1},
         {10, -5},
         {2, 0, 0},
         30},
        {"cube [1 1 2] at (−12, 20), (1 1 −1) at 200°",
         &kCube,
         turned,
         {1, 1, 2},
         {-12, 20},
         {1, 1, -1},
         200},
        {"triclinic [1 0 1] at (3, 4), (0 1 0) at −75°",
         &kTriclinic,
         tilt_rotation(),
         {1, 0, 1},
         {3, 4},
         {0, 1, 0},
         -75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Calibration cal =
            calibrated_zero(*c.cell, c.holder, c.zone, c.seen_at, c.reflection, c.psi);
        ASSERT_TRUE(cal.zero);
        EXPECT_EQ(cal.fault, CalibrationFault::None);
        const Matrix3 g = tilted_orientation(*cal.zero, c.holder, c.seen_at);
        expect_near(on_screen(g, *c.cell, c.zone), {0, 0, 1}, 1e-12);
        const double psi = c.psi * std::numbers::pi / 180;
        expect_near(normal_on_screen(g, *c.cell, c.reflection), {std::cos(psi), std::sin(psi), 0},
                    1e-12);
        // The tilts to the zone axis from the calibrated zero are the tilts it was seen at.
        const auto answer = tilts_to_direction(*cal.zero, *c.cell, c.holder, c.zone);
        ASSERT_TRUE(answer);
        EXPECT_NEAR(answer->tilts.alpha, c.seen_at.alpha, 1e-9);
        EXPECT_NEAR(answer->tilts.beta, c.seen_at.beta, 1e-9);
    }

    // Bunge (10°, 20°, 30°) at zero tilt: [1 1 2] is on the beam at (15.49°, −6.23°); what the
    // screen then shows of (1 1 −1) calibrates the same zero.
    const Matrix3 zero = euler_matrix({10, 20, 30});
    const auto at = tilts_to_direction(zero, kCube, double_tilt(), {1, 1, 2});
    ASSERT_TRUE(at);
    const Vec3 n =
        normal_on_screen(tilted_orientation(zero, double_tilt(), at->tilts), kCube, {1, 1, -1});
    const double psi = std::atan2(n[1], n[0]) * 180 / std::numbers::pi;
    const Calibration cal =
        calibrated_zero(kCube, double_tilt(), {1, 1, 2}, at->tilts, {1, 1, -1}, psi);
    ASSERT_TRUE(cal.zero);
    for (int i = 0; i < 3; ++i)
        expect_near((*cal.zero)[i], zero[i], 1e-9);
}

TEST(Holder, CalibrationRefusesWhatGivesNoFrame) {
    struct Case {
        const char* what;
        DirectionIndices zone;
        HolderTilts seen_at;
        std::array<double, 3> reflection;
        double psi;
        CalibrationFault fault;
    } cases[] = {
        {"no zone axis", {0, 0, 0}, {0, 0}, {1, 0, 0}, 0, CalibrationFault::NoZoneAxis},
        {"no reflection", {0, 0, 1}, {0, 0}, {0, 0, 0}, 0, CalibrationFault::NoReflection},
        {"ψ not a number", {0, 0, 1}, {0, 0}, {1, 0, 0}, kNaN, CalibrationFault::NoReflection},
        {"(1 1 1) is not in the zone [0 0 1]",
         {0, 0, 1},
         {0, 0},
         {1, 1, 1},
         0,
         CalibrationFault::ReflectionOffZone},
        {"the zone's own pole",
         {1, 1, 1},
         {0, 0},
         {1, 1, 1},
         0,
         CalibrationFault::ReflectionOffZone},
        {"tilts not numbers", {0, 0, 1}, {kNaN, 0}, {1, 0, 0}, 0, CalibrationFault::TiltsNotFinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Calibration cal =
            calibrated_zero(kCube, double_tilt(), c.zone, c.seen_at, c.reflection, c.psi);
        EXPECT_FALSE(cal.zero);
        EXPECT_EQ(cal.fault, c.fault);
    }
}

std::string indices(const std::array<int, 3>& m) {
    return std::to_string(m[0]) + " " + std::to_string(m[1]) + " " + std::to_string(m[2]);
}

// The list of zone axes the holder reaches, nearest the present position first.
TEST(Holder, ReachableZoneAxesNearestFirst) {
    struct Case {
        const char* what;
        HolderTilts present;
        std::vector<std::string> expected; ///< in order (equals in index order)
    } cases[] = {
        {"at zero tilt", {0, 0}, {"0 0 1", "0 -1 2", "0 1 2"}},
        {"at α 20°", {20, 0}, {"0 1 2", "0 0 1", "0 -1 2"}},
        {"at α −20°", {-20, 0}, {"0 -1 2", "0 0 1", "0 1 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto list = zone_axis_tilts(kIdentity, kCube, double_tilt(), c.present, 2, true);
        std::vector<std::string> got;
        for (const auto& z : list)
            got.push_back(indices(z.uvw));
        EXPECT_EQ(got, c.expected);
        for (std::size_t i = 1; i < list.size(); ++i)
            EXPECT_LE(list[i - 1].tilt_angle, list[i].tilt_angle);
    }
    // Every reduced triple within the bound is listed when the unreached are kept: 26 within 1,
    // 98 within 2.
    EXPECT_EQ(zone_axis_tilts(kIdentity, kCube, double_tilt(), {}, 1, false).size(), 26u);
    EXPECT_EQ(zone_axis_tilts(kIdentity, kCube, double_tilt(), {}, 2, false).size(), 98u);
    // The distance is the angle the crystal turns: [0 1 2] lies 26.57° from [0 0 1].
    const auto all = zone_axis_tilts(kIdentity, kCube, double_tilt(), {}, 2, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[2].tilt_angle, 26.565, 0.001);
    EXPECT_NEAR(all[2].answer.tilts.alpha, 26.565, 0.001);
}

// Of a family, the member nearest the present tilts that the holder reaches.
TEST(Holder, NearestReachableMemberOfAFamily) {
    const std::vector<DirectionIndices> family_012 = {
        {0, 1, 2}, {0, -1, 2}, {0, 1, -2}, {0, -1, -2}, {1, 0, 2},  {-1, 0, 2},
        {2, 0, 1}, {2, 1, 0},  {1, 2, 0},  {0, 2, 1},   {-2, 0, 1}, {0, -2, 1}};
    struct Case {
        const char* what;
        EulerAngles zero;
        HolderTilts present;
        std::optional<std::string> expected;
    } cases[] = {
        {"α 20°: the one above", {0, 0, 0}, {20, 0}, "0 1 2"},
        {"α −20°: the one below", {0, 0, 0}, {-20, 0}, "0 -1 2"},
        {"at (−5°, −24°): the nearer of those reached, not the nearest [1 0 2] beyond β",
         {0, 0, 0},
         {-5, -24},
         "0 -1 2"},
        {"at equal distances: the first member", {0, 0, 0}, {0, -24}, "0 1 2"},
        {"[1 1 1] on the beam: every member 39.2° away, beyond the corners",
         {0, 54.7356103, 45},
         {0, 0},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto best = nearest_reachable_member(euler_matrix(c.zero), kCube, double_tilt(),
                                                   c.present, family_012);
        ASSERT_EQ(best.has_value(), c.expected.has_value());
        if (best) {
            const DirectionIndices& m = family_012[best->member];
            EXPECT_EQ(indices({int(m[0]), int(m[1]), int(m[2])}), *c.expected);
            EXPECT_TRUE(best->answer.reach.both());
        }
    }
}

// The way from [0 0 1] to [1 1 2] along their great circle: a point every degree, its middle at
// (12.37°, −12.67°), the zone axes of the bound it crosses, and a warning, since [1 1 2] lies
// beyond β.
TEST(Holder, PathBetweenTwoZoneAxes) {
    const auto path = tilt_path(kIdentity, kCube, double_tilt(), {0, 0, 1}, {1, 1, 2}, 6);
    ASSERT_TRUE(path);
    EXPECT_NEAR(path->arc_degrees, 35.264, 0.001);
    ASSERT_EQ(path->points.size(), 37u); // 0° … 35°, then the end
    for (int k = 0; k <= 35; ++k)
        EXPECT_DOUBLE_EQ(path->points[k].arc_degrees, k);
    EXPECT_NEAR(path->points.back().answer.tilts.alpha, 24.09, 0.005);
    EXPECT_NEAR(path->points.back().answer.tilts.beta, -26.57, 0.005);
    const auto middle =
        tilts_to_screen_direction(double_tilt(), path_direction(*path, path->arc_degrees / 2));
    ASSERT_TRUE(middle);
    EXPECT_NEAR(middle->tilts.alpha, 12.37, 0.005);
    EXPECT_NEAR(middle->tilts.beta, -12.67, 0.005);
    // The way's own middle, as the report and the window give it.
    EXPECT_NEAR(path->middle.arc_degrees, path->arc_degrees / 2, 1e-12);
    EXPECT_NEAR(path->middle.answer.tilts.alpha, 12.37, 0.005);
    EXPECT_NEAR(path->middle.answer.tilts.beta, -12.67, 0.005);
    EXPECT_TRUE(path->middle.answer.reach.both());
    EXPECT_FALSE(path->all_reachable);

    std::vector<std::string> crossed;
    for (const auto& c : path->crossings)
        crossed.push_back(indices(c.uvw));
    EXPECT_EQ(crossed, (std::vector<std::string>{"1 1 6", "1 1 5", "1 1 4", "1 1 3", "2 2 5"}));
    EXPECT_NEAR(path->crossings[3].arc_degrees, 25.239, 0.001); // [1 1 3]

    // A way the holder keeps within its limits all along.
    const auto short_way = tilt_path(kIdentity, kCube, double_tilt(), {0, 0, 1}, {0, 1, 2}, 2);
    ASSERT_TRUE(short_way);
    EXPECT_TRUE(short_way->all_reachable);
    EXPECT_TRUE(short_way->crossings.empty()); // [0 1 3] and beyond lie outside bound 2
    // Both ends on the edge α = 30°, the way between them beyond it: a great circle bulges
    // past the small circle of constant α. On the cube at the identity a direction's indices
    // are its screen coordinates.
    const Vec3 left = beam_direction(double_tilt(), {30, -20});
    const Vec3 right = beam_direction(double_tilt(), {30, 20});
    const auto over = tilt_path(kIdentity, kCube, double_tilt(), {left[0], left[1], left[2]},
                                {right[0], right[1], right[2]}, 1);
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->points.front().answer.reach.both());
    EXPECT_TRUE(over->points.back().answer.reach.both());
    EXPECT_FALSE(over->all_reachable);

    // Parallel and opposite ends give no single great circle; no direction gives no way.
    EXPECT_FALSE(tilt_path(kIdentity, kCube, double_tilt(), {0, 0, 1}, {0, 0, 2}, 1));
    EXPECT_FALSE(tilt_path(kIdentity, kCube, double_tilt(), {0, 0, 1}, {0, 0, -1}, 1));
    EXPECT_FALSE(tilt_path(kIdentity, kCube, double_tilt(), {0, 0, 0}, {0, 0, 1}, 1));
}

/// The tilts of a point p of the screen at the present tilts.
TiltAnswer tilts_of_present_point(const HolderSettings& holder, const HolderTilts& present,
                                  const Vec3& p) {
    const Matrix3 r = holder_rotation(holder, present);
    Vec3 v{};
    for (int j = 0; j < 3; ++j)
        v[j] = r[0][j] * p[0] + r[1][j] * p[1] + r[2][j] * p[2];
    return *tilts_to_screen_direction(holder, v);
}

// Every point of the boundary lies on a limit and within the other; the region moves with the
// present tilts and the holder's settings.
TEST(Holder, BoundaryOfTheReachableRegionLiesOnTheLimits) {
    HolderSettings turned;
    turned.alpha_axis_degrees = 30;
    turned.alpha_reversed = true;
    const HolderSettings holders[] = {double_tilt(), turned, tilt_rotation()};
    const HolderTilts presents[] = {{0, 0}, {12, -7}};
    for (const HolderSettings& holder : holders)
        for (const HolderTilts& present : presents) {
            const auto arcs = reachable_boundary(holder, present);
            ASSERT_EQ(arcs.size(), holder.kind == HolderKind::DoubleTilt ? 4u : 1u);
            for (const SphereArc& arc : arcs)
                for (int k = 0; k <= 20; ++k) {
                    const double t = arc.t0 + (arc.t1 - arc.t0) * k / 20;
                    const Vec3 p = arc_point(arc, t);
                    EXPECT_NEAR(std::hypot(p[0], p[1], p[2]), 1, 1e-12);
                    const TiltAnswer a = tilts_of_present_point(holder, present, p);
                    const bool on_alpha = std::fabs(std::fabs(a.tilts.alpha) - 30) < 1e-9;
                    const bool on_beta = holder.kind == HolderKind::DoubleTilt &&
                                         std::fabs(std::fabs(a.tilts.beta) - 25) < 1e-9;
                    EXPECT_TRUE(on_alpha || on_beta) << a.tilts.alpha << ", " << a.tilts.beta;
                    EXPECT_TRUE(a.reach.both()) << a.tilts.alpha << ", " << a.tilts.beta;
                }
        }
    // At zero tilt with the α axis rightward, the top edge crosses the screen's y axis at α 30°.
    const auto arcs = reachable_boundary(double_tilt(), {});
    const Vec3 top = arc_point(arcs[0], 0);
    expect_near(top, {0, 0.5, std::sqrt(0.75)}, 1e-12);
}

// The holder's net: lines of constant α and β every step, on which the tilts read as the line's.
TEST(Holder, HolderNetLinesReadTheirTilts) {
    for (const HolderSettings& holder : {double_tilt(), tilt_rotation()}) {
        const HolderTilts present{7, -4};
        const auto net = holder_net(holder, present, 10);
        // Double tilt: α −80 … 80 (17 lines), β −170 … 180 (36); tilt-rotation: α 10 … 170
        // (17), θ −170 … 180 (36).
        ASSERT_EQ(net.size(), 53u);
        for (std::size_t i = 0; i < net.size(); ++i) {
            const bool alpha_line = i < 17;
            const double t = net[i].t0 + (net[i].t1 - net[i].t0) * 0.3;
            const TiltAnswer a = tilts_of_present_point(holder, present, arc_point(net[i], t));
            const double value = alpha_line ? a.tilts.alpha : a.tilts.beta;
            EXPECT_NEAR(std::remainder(value, 10), 0, 1e-9) << "line " << i << ": " << value;
        }
    }
    EXPECT_TRUE(holder_net(double_tilt(), {}, 0).empty());
    EXPECT_TRUE(holder_net(double_tilt(), {}, kNaN).empty());
    EXPECT_TRUE(holder_net(double_tilt(), {}, 1e-7).empty()); // not millions of lines
    EXPECT_TRUE(holder_net(tilt_rotation(), {}, 91).empty());
    EXPECT_EQ(holder_net(double_tilt(), {}, 90).size(), 5u); // α 0; β −90, 0, 90, 180
}

// The path as an arc in the present view runs from the first zone axis to the second.
TEST(Holder, PathArcInThePresentView) {
    const HolderTilts present{5, 8};
    const auto path = tilt_path(kIdentity, kCube, double_tilt(), {0, 0, 1}, {1, 1, 2}, 1);
    ASSERT_TRUE(path);
    const SphereArc arc = path_arc(*path, double_tilt(), present);
    const Matrix3 g = tilted_orientation(kIdentity, double_tilt(), present);
    expect_near(arc_point(arc, arc.t0), on_screen(g, kCube, {0, 0, 1}), 1e-12);
    expect_near(arc_point(arc, arc.t1), on_screen(g, kCube, {1, 1, 2}), 1e-12);
}

} // namespace
} // namespace tamsel
