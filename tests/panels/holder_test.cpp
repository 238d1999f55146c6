#include "panels/holder.h"

#include "cycle/holder_figure.h"
#include "geometry/projection.h"
#include "panel_fixture.h"
#include "panels/inputs.h"
#include "panels/orientation.h"
#include "panels/readout.h"
#include "render/output_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace tamsel {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class HolderPanelTest : public testing::PanelTest {
  protected:
    /// The cube at Bunge (φ1, Φ, φ2) at zero tilt, the holder shown.
    void start_at(const EulerAngles& zero) {
        ASSERT_TRUE(set_euler_angles(st, zero));
        st.holder.shown = true;
        ASSERT_TRUE(calculate(st));
    }

    /// The direction at the centre of the view, scaled to a largest magnitude of 1.
    Vec3 centre() const {
        const double m =
            std::max({std::fabs(st.centre_h), std::fabs(st.centre_k), std::fabs(st.centre_l)});
        return {st.centre_h / m, st.centre_k / m, st.centre_l / m};
    }

    /// The end points of the lines drawn in one pen colour, in projection units.
    std::vector<PlaneXY> points_in_colour(int colour) const {
        const Mapping map = picture_mapping(st.map_diameter);
        std::vector<PlaneXY> points;
        int pen = 0;
        for (const DrawOp& o : picture.ops()) {
            if (const auto* c = std::get_if<op::PenColor>(&o))
                pen = c->index;
            else if (const auto* l = std::get_if<op::Line>(&o); l && pen == colour)
                for (const auto& [x, y] : {std::pair{l->x1, l->y1}, std::pair{l->x2, l->y2}})
                    points.push_back({(x - map.centre_x) / map.twips_per_unit,
                                      (map.centre_y - y) / map.twips_per_unit});
        }
        return points;
    }
};

// The acceptance table through the panel's procedures: the tilts of each zone axis and whether
// the holder reaches them, on the view in force.
TEST_F(HolderPanelTest, TargetsReadTheirTiltsFromTheView) {
    struct Case {
        EulerAngles zero;
        DirectionIndices uvw;
        double alpha, beta;
        bool reached;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 2}, 26.57, 0, true},
        {{0, 0, 0}, {1, 1, 2}, 24.09, -26.57, false},
        {{0, 0, 0}, {0, 1, 1}, 45, 0, false},
        {{10, 20, 30}, {1, 1, 2}, 15.49, -6.23, true},
        {{10, 20, 30}, {0, 1, 1}, 15.49, 24.92, true},
        {{10, 20, 30}, {1, 1, 1}, 34.90, -7.97, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.uvw[0] << c.uvw[1] << c.uvw[2]);
        start_at(c.zero);
        const auto zero = holder_zero(st);
        ASSERT_TRUE(zero);
        const HolderTarget t = holder_target(st, *zero, c.uvw);
        ASSERT_TRUE(t.answer);
        EXPECT_NEAR(t.answer->tilts.alpha, c.alpha, 0.005);
        EXPECT_NEAR(t.answer->tilts.beta, c.beta, 0.005);
        EXPECT_EQ(t.answer->reach.both(), c.reached);
    }
}

// Tilting turns the view as the holder would, the zero stays, and tilting to a target's tilts
// brings it to the centre; the readout under the centre reads the present tilts.
TEST_F(HolderPanelTest, TiltingTurnsTheViewAndKeepsTheZero) {
    start_at({10, 20, 30});
    const Matrix3 zero = *holder_zero(st);
    const HolderTarget t = holder_target(st, zero, {1, 1, 2});
    ASSERT_TRUE(t.answer);
    EXPECT_FALSE(tilt_holder(st, t.answer->tilts));
    EXPECT_EQ(st.holder.tilts, t.answer->tilts);
    const Vec3 c = centre();
    EXPECT_NEAR(c[0], 0.5, 1e-9);
    EXPECT_NEAR(c[1], 0.5, 1e-9);
    EXPECT_NEAR(c[2], 1, 1e-9);
    const Matrix3 after = *holder_zero(st);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(after[i][j], zero[i][j], 1e-12);
    const auto here = tilts_at_point(st, 0, 0);
    ASSERT_TRUE(here);
    EXPECT_NEAR(here->tilts.alpha, t.answer->tilts.alpha, 1e-9);
    EXPECT_NEAR(here->tilts.beta, t.answer->tilts.beta, 1e-9);

    // ゼロ点に設定: the view stays and reads as zero tilt.
    set_zero_here(st);
    EXPECT_EQ(st.holder.tilts, (HolderTilts{0, 0}));
    EXPECT_NEAR(centre()[0], 0.5, 1e-9);
    const auto zero_here = tilts_at_point(st, 0, 0);
    ASSERT_TRUE(zero_here);
    EXPECT_NEAR(zero_here->tilts.alpha, 0, 1e-9);
    EXPECT_NEAR(zero_here->tilts.beta, 0, 1e-9);
}

// A refused tilt or setting changes nothing: the tilts, the view and the picture stay.
TEST_F(HolderPanelTest, RefusedTiltsAndSettingsChangeNothing) {
    start_at({0, 0, 0});
    ASSERT_FALSE(tilt_holder(st, {10, 5}));
    const std::size_t drawn = picture.ops().size();
    const Vec3 before = centre();
    HolderSettings narrow;
    narrow.alpha_limit = 5; // the present α 10° lies beyond
    HolderSettings steep;
    steep.alpha_limit = 95;
    HolderSettings flat;
    flat.beta_limit = -1;
    HolderSettings lost;
    lost.alpha_axis_degrees = kNaN;
    const std::pair<HolderSettings, HolderProblem> settings[] = {
        {narrow, HolderProblem::BeyondLimits},
        {steep, HolderProblem::AlphaLimit},
        {flat, HolderProblem::BetaLimit},
        {lost, HolderProblem::AxisAngle},
    };
    for (const auto& [s, problem] : settings)
        EXPECT_EQ(set_holder_settings(st, s), problem);
    const std::pair<HolderTilts, HolderProblem> tilts[] = {
        {{30.01, 0}, HolderProblem::BeyondLimits},
        {{0, -25.01}, HolderProblem::BeyondLimits},
        {{kNaN, 0}, HolderProblem::TiltNotFinite},
        {{0, std::numeric_limits<double>::infinity()}, HolderProblem::TiltNotFinite},
    };
    for (const auto& [t, problem] : tilts)
        EXPECT_EQ(tilt_holder(st, t), problem);
    EXPECT_EQ(st.holder.tilts, (HolderTilts{10, 5}));
    EXPECT_EQ(st.holder.settings, HolderSettings{});
    EXPECT_EQ(centre(), before);
    EXPECT_EQ(picture.ops().size(), drawn);
    // Every problem has words in both languages.
    for (int p = 0; p <= static_cast<int>(HolderProblem::TooManyTargets); ++p) {
        EXPECT_FALSE(holder_problem_english(static_cast<HolderProblem>(p)).empty());
        EXPECT_FALSE(holder_problem_japanese(static_cast<HolderProblem>(p)).empty());
    }
}

// What is drawn of the holder: every point of the light-blue edge reads as a tilt on a limit,
// every point of the grey net as a whole multiple of its step, every point of the magenta way
// lies on the great circle of its ends, and the edge's top crosses the vertical at α = 30°.
TEST_F(HolderPanelTest, EdgeNetAndWayAreDrawnWhereTheirTiltsSay) {
    start_at({0, 0, 0});
    st.holder.net_step = 10;
    st.holder.path = {{{0, 0, 1}, {1, 1, 2}}};
    ASSERT_FALSE(tilt_holder(st, {8, -4}));

    const auto edge = points_in_colour(kHolderEdgeColour);
    ASSERT_GT(edge.size(), 40u);
    for (const PlaneXY& p : edge) {
        const auto a = tilts_at_point(st, p.x, p.y);
        ASSERT_TRUE(a);
        const double off_alpha = std::fabs(std::fabs(a->tilts.alpha) - 30);
        const double off_beta = std::fabs(std::fabs(a->tilts.beta) - 25);
        EXPECT_LT(std::min(off_alpha, off_beta), 0.02) << a->tilts.alpha << ", " << a->tilts.beta;
        EXPECT_LE(std::fabs(a->tilts.alpha), 30.02);
        EXPECT_LE(std::fabs(a->tilts.beta), 25.02);
    }

    const auto net = points_in_colour(kHolderNetColour);
    ASSERT_GT(net.size(), 200u);
    for (const PlaneXY& p : net) {
        const auto a = tilts_at_point(st, p.x, p.y);
        ASSERT_TRUE(a);
        const double off = std::min(std::fabs(std::remainder(a->tilts.alpha, 10)),
                                    std::fabs(std::remainder(a->tilts.beta, 10)));
        // A point near the net's poles (±y of the holder) reads β loosely.
        if (std::fabs(a->tilts.alpha) < 80) {
            EXPECT_LT(off, 0.05) << a->tilts.alpha << ", " << a->tilts.beta;
        }
    }

    // The way's points lie on the plane of [0 0 1] and [1 1 2]: u = v in the crystal's indices.
    const auto way = points_in_colour(kHolderPathColour);
    ASSERT_GT(way.size(), 5u);
    const Matrix3 zero = *holder_zero(st);
    for (const PlaneXY& p : way) {
        const auto a = tilts_at_point(st, p.x, p.y);
        ASSERT_TRUE(a);
        const Vec3 s = beam_direction(st.holder.settings, a->tilts); // screen at zero tilt
        Vec3 d{};
        for (int i = 0; i < 3; ++i)
            d[i] = zero[i][0] * s[0] + zero[i][1] * s[1] + zero[i][2] * s[2];
        EXPECT_NEAR(d[0], d[1], 2e-3) << p.x << ", " << p.y;
    }

    // At zero tilt the top edge crosses the vertical at 100·tan 15° (stereographic).
    ASSERT_FALSE(tilt_holder(st, {0, 0}));
    double top = 0;
    for (const PlaneXY& p : points_in_colour(kHolderEdgeColour))
        if (std::fabs(p.x) < 2)
            top = std::max(top, p.y);
    EXPECT_NEAR(top, 100 * std::tan(std::numbers::pi / 12), 0.05);
}

// Nothing of the holder is drawn or changed while it is not shown.
TEST_F(HolderPanelTest, HiddenHolderDrawsNothing) {
    ASSERT_TRUE(calculate(st));
    st.holder.net_step = 10;
    ASSERT_TRUE(calculate(st));
    for (const int colour : {kHolderEdgeColour, kHolderNetColour, kHolderPathColour})
        EXPECT_TRUE(points_in_colour(colour).empty()) << colour;
}

// Of a family, the member nearest the present tilts that the holder reaches.
TEST_F(HolderPanelTest, NearestReachableMemberOfTheFamily) {
    start_at({0, 0, 0});
    const std::pair<HolderTilts, Vec3> cases[] = {
        {{20, 0}, {0, 1, 2}},
        {{-20, 0}, {0, -1, 2}},
    };
    for (const auto& [present, expected] : cases) {
        ASSERT_FALSE(tilt_holder(st, present));
        const HolderTarget t = holder_target(st, *holder_zero(st), {2, 1, 0});
        ASSERT_TRUE(t.nearest_member);
        EXPECT_EQ(*t.nearest_member, expected) << present.alpha << ", " << present.beta;
        EXPECT_TRUE(t.nearest->answer.reach.both());
    }
}

// The way from [0 0 1] to [1 1 2] on the cube at zero: set, drawn in light magenta, listed in
// order along it (its start, every degree, the zone axes it crosses, its middle at
// (12.37°, −12.67°), its end beyond β), and cleared.
TEST_F(HolderPanelTest, WayIsDrawnListedAndCleared) {
    start_at({0, 0, 0});
    st.index_bound = 6;
    ASSERT_TRUE(calculate(st));
    EXPECT_TRUE(points_in_colour(kHolderPathColour).empty());
    ASSERT_FALSE(set_holder_path(st, {0, 0, 1}, {1, 1, 2}));
    EXPECT_GT(points_in_colour(kHolderPathColour).size(), 5u);

    const auto path = holder_path(st);
    ASSERT_TRUE(path);
    const std::vector<PathStep> steps = path_steps(*path);
    using Kind = PathStep::Kind;
    ASSERT_EQ(steps.size(), 37u + 5u + 1u); // 0° … 35°, the end, five crossings, the middle
    EXPECT_EQ(steps.front().kind, Kind::Start);
    EXPECT_EQ(*steps.front().uvw, (DirectionIndices{0, 0, 1}));
    EXPECT_EQ(steps.front().answer.tilts, (HolderTilts{0, 0}));
    EXPECT_EQ(steps.back().kind, Kind::End);
    EXPECT_EQ(*steps.back().uvw, (DirectionIndices{1, 1, 2}));
    EXPECT_NEAR(steps.back().answer.tilts.alpha, 24.09, 0.005);
    EXPECT_NEAR(steps.back().answer.tilts.beta, -26.57, 0.005);
    EXPECT_FALSE(steps.back().answer.reach.beta);
    std::vector<std::string> crossed;
    int middles = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(steps[i - 1].arc_degrees, steps[i].arc_degrees) << i;
        }
        const PathStep& s = steps[i];
        if (s.kind == Kind::Crossing) {
            ASSERT_TRUE(s.uvw);
            crossed.push_back(index_text(*s.uvw, IndexForm::Direction));
        }
        if (s.kind == Kind::Middle) {
            ++middles;
            EXPECT_NEAR(s.arc_degrees, 35.264 / 2, 0.001);
            EXPECT_NEAR(s.answer.tilts.alpha, 12.37, 0.005);
            EXPECT_NEAR(s.answer.tilts.beta, -12.67, 0.005);
            EXPECT_FALSE(s.uvw);
        }
    }
    EXPECT_EQ(middles, 1);
    EXPECT_EQ(crossed,
              (std::vector<std::string>{"[1 1 6]", "[1 1 5]", "[1 1 4]", "[1 1 3]", "[2 2 5]"}));

    // Tilting keeps the way where it is on the crystal: its steps read the same tilts.
    ASSERT_FALSE(tilt_holder(st, {8, -4}));
    const auto tilted = holder_path(st);
    ASSERT_TRUE(tilted);
    EXPECT_NEAR(tilted->middle.answer.tilts.alpha, 12.37, 0.005);

    clear_holder_path(st);
    EXPECT_FALSE(st.holder.path);
    EXPECT_TRUE(points_in_colour(kHolderPathColour).empty());
}

// Ends that give no single great circle, or no direction, are refused: the way asked for
// before, the view and the picture stay as they were.
TEST_F(HolderPanelTest, RefusedWayChangesNothing) {
    start_at({0, 0, 0});
    ASSERT_FALSE(set_holder_path(st, {0, 0, 1}, {0, 1, 2}));
    const auto before = st.holder.path;
    const auto drawn = picture.ops().size();
    const auto way = points_in_colour(kHolderPathColour);
    const Vec3 centre_before = centre();
    const struct {
        DirectionIndices from, to;
        HolderProblem problem;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 2}, HolderProblem::ParallelEnds},
        {{1, 1, 2}, {-2, -2, -4}, HolderProblem::ParallelEnds},
        {{0, 0, 0}, {1, 1, 2}, HolderProblem::NoZoneAxis},
        {{0, 0, 1}, {kNaN, 1, 2}, HolderProblem::NoZoneAxis},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holder_path_problem(st, c.from, c.to), c.problem);
        EXPECT_EQ(set_holder_path(st, c.from, c.to), c.problem);
        EXPECT_EQ(st.holder.path, before);
        EXPECT_EQ(picture.ops().size(), drawn);
        EXPECT_EQ(points_in_colour(kHolderPathColour).size(), way.size());
        EXPECT_EQ(centre(), centre_before);
    }
    // From the beam: [0 0 1] is on it, so a way to [0 0 -1] has no single great circle.
    EXPECT_EQ(set_holder_path_from_beam(st, {0, 0, -1}), HolderProblem::ParallelEnds);
    EXPECT_EQ(st.holder.path, before);
}

// A way from the present tilts starts at them: the direction on the beam as indices, whole where
// it lies on a zone axis, and the first step reads the present tilts.
TEST_F(HolderPanelTest, WayFromThePresentTilts) {
    start_at({0, 0, 0});
    EXPECT_EQ(beam_zone_axis(st), (DirectionIndices{0, 0, 1}));
    ASSERT_FALSE(tilt_holder(st, {26.565051177078, 0}));
    const auto on_012 = beam_zone_axis(st);
    ASSERT_TRUE(on_012);
    EXPECT_EQ((*on_012)[0], 0); // whole within 1e-9
    EXPECT_NEAR((*on_012)[1], 0.5, 1e-9);
    EXPECT_EQ((*on_012)[2], 1);

    const HolderTilts present{8, -4};
    ASSERT_FALSE(tilt_holder(st, present));
    ASSERT_FALSE(set_holder_path_from_beam(st, {1, 1, 2}));
    const auto path = holder_path(st);
    ASSERT_TRUE(path);
    EXPECT_NEAR(path->points.front().answer.tilts.alpha, present.alpha, 1e-9);
    EXPECT_NEAR(path->points.front().answer.tilts.beta, present.beta, 1e-9);
    EXPECT_EQ(st.holder.path->at(1), (DirectionIndices{1, 1, 2}));
}

// The zone axis whose mark lies nearest a point of the picture, within the radius asked.
TEST_F(HolderPanelTest, ZoneAxisNearAPoint) {
    st.index_bound = 2;
    start_at({0, 0, 0});
    const double r112 = 100 * std::tan(std::acos(2 / std::sqrt(6.0)) / 2); // stereographic
    const double x = r112 / std::sqrt(2.0), y = r112 / std::sqrt(2.0);
    const Mapping map = picture_mapping(st.map_diameter);
    const double unit_twips = map.twips_per_unit;
    EXPECT_EQ(zone_axis_near_point(st, x + 60 / unit_twips, y, 120), (DirectionIndices{1, 1, 2}));
    EXPECT_EQ(zone_axis_near_point(st, 0.5, 0, 120), (DirectionIndices{0, 0, 1}));
    EXPECT_FALSE(zone_axis_near_point(st, x + 200 / unit_twips, y, 120));
}

} // namespace
} // namespace tamsel
