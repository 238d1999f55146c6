#include "panels/slip.h"

#include "cycle/cycle.h"
#include "panel_fixture.h"
#include "panels/orientation.h"
#include "panels/printing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace tamsel {
namespace {

using testing::PanelTest;

/// The cube at Bunge (0, 0, 0): [0 0 1] at the centre, [1 0 0] to the right, [0 1 0] up.
class SlipTest : public PanelTest {
  protected:
    SlipTest() { EXPECT_TRUE(set_euler_angles(st, {0, 0, 0})); }

    SlipState fcc_under(double u, double v, double w) const {
        SlipState slip;
        slip.shown = true;
        slip.sets = {SlipSet::Fcc};
        slip.load = SlipLoad::Direction;
        slip.load_direction = {u, v, w};
        return slip;
    }

    /// Where a crystal direction of the cube at Bunge (0, 0, 0) stands on the picture (twips):
    /// 100·(u_x, u_y)/(1 + u_z) projection units at 40 twips a unit about (4500, 4050).
    static std::pair<double, double> at(double u, double v, double w) {
        const double n = std::sqrt(u * u + v * v + w * w);
        return {4500 + 40 * 100 * u / n / (1 + w / n), 4050 - 40 * 100 * v / n / (1 + w / n)};
    }

    /// The pen colour in force at each call of the picture, for the calls of kind Op.
    template <class Op> std::vector<std::pair<int, Op>> coloured(const DisplayList& dl) const {
        std::vector<std::pair<int, Op>> found;
        int colour = 0;
        for (const DrawOp& o : dl.ops()) {
            if (const auto* c = std::get_if<op::PenColor>(&o))
                colour = c->index;
            if (const auto* x = std::get_if<Op>(&o))
                found.push_back({colour, *x});
        }
        return found;
    }
};

// Under [1 2 3] the highest system, (-1 1 1)[1 0 1], is drawn in bright red: the great circle of
// (-1 1 1) passes through the diamond of [1 0 1]; the next rank in olive; the legend says it.
TEST_F(SlipTest, HighestSystemsDrawnInTheColourOfTheirRank) {
    ASSERT_FALSE(set_slip(st, fcc_under(1, 2, 3)));
    const auto [x, y] = at(1, 0, 1);
    bool diamond = false;
    for (const auto& [colour, line] : coloured<op::Line>(picture))
        diamond |= colour == 12 && std::abs(line.x1 - (x - 45)) < 0.01 &&
                   std::abs(line.y1 - y) < 0.01 && std::abs(line.x2 - x) < 0.01 &&
                   std::abs(line.y2 - (y - 45)) < 0.01;
    EXPECT_TRUE(diamond);
    bool trace = false;
    for (const auto& [colour, arc] : coloured<op::Arc>(picture))
        trace |= colour == 12 && std::abs(std::hypot(arc.x - x, arc.y - y) - arc.r) < 0.5;
    EXPECT_TRUE(trace);
    bool olive_trace = false;
    for (const auto& [colour, arc] : coloured<op::Arc>(picture))
        olive_trace |= colour == 6;
    EXPECT_TRUE(olive_trace);
    ASSERT_TRUE(find_text(picture, "m = 0.4666 (1 系)"));
    ASSERT_TRUE(find_text(picture, "m = 0.3499 (2 系)"));
    ASSERT_TRUE(find_text(picture, "m = 0.2916 (1 系)"));
    // The legend stands in the bottom-left corner of the square about the circle, outside it.
    const op::Text first = *find_text(picture, "m = 0.4666 (1 系)");
    EXPECT_LT(first.x, 4500 - 4000 + 400);
    EXPECT_GT(first.y, 4050 + 4000 * 0.7);
    EXPECT_TRUE(find_text(picture, "[1 0 1]"));
    EXPECT_TRUE(find_text(picture, "(-1 1 1)"));
    EXPECT_TRUE(find_text(picture, "荷重"));

    // One rank: nothing in olive.
    SlipState one = fcc_under(1, 2, 3);
    one.ranks = 1;
    ASSERT_FALSE(set_slip(st, one));
    EXPECT_FALSE(find_text(picture, "m = 0.3499 (2 系)"));
    for (const auto& [colour, arc] : coloured<op::Arc>(picture))
        EXPECT_NE(colour, 6);

    // Hidden: the table stays, nothing is drawn.
    SlipState hidden = fcc_under(1, 2, 3);
    hidden.shown = false;
    ASSERT_FALSE(set_slip(st, hidden));
    EXPECT_FALSE(find_text(picture, "m = 0.4666 (1 系)"));
    EXPECT_TRUE(std::holds_alternative<SlipTable>(slip_table(st)));
}

TEST_F(SlipTest, ThePrintedPageShowsTheSameSystems) {
    ASSERT_FALSE(set_slip(st, fcc_under(1, 2, 3)));
    DisplayList page;
    print_page(st, page);
    EXPECT_TRUE(find_text(page, "m = 0.4666 (1 系)"));
    EXPECT_EQ(page.refused(), 0);
}

// The table on the view in force: the load at the centre follows the view, a crystal load does
// not; the surface is the projection's plane unless one is typed.
TEST_F(SlipTest, TheLoadAndTheSurfaceOfTheTable) {
    SlipState centre = fcc_under(1, 2, 3);
    centre.load = SlipLoad::Centre;
    ASSERT_FALSE(set_slip(st, centre));
    auto table = std::get<SlipTable>(slip_table(st));
    EXPECT_EQ(table.load_uvw, (std::array<double, 3>{0, 0, 1}));
    EXPECT_NEAR(table.rows[0].m, 0.4082, 1e-4);
    EXPECT_EQ(table.surface.plane_hkl, (std::array<double, 3>{0, 0, 1}));
    // The traces of (1 1 1) and (-1 1 1) on the screen.
    for (const SchmidRow& r : table.rows) {
        const bool pos = r.system.plane == crystal::Miller{1, 1, 1} ||
                         r.system.plane == crystal::Miller{-1, -1, -1};
        const bool neg = r.system.plane == crystal::Miller{-1, 1, 1} ||
                         r.system.plane == crystal::Miller{1, -1, -1};
        if (pos || neg) {
            EXPECT_NEAR(r.trace_angle, pos ? 135 : 45, 1e-9);
        }
    }
    // A typed surface (1 0 0) seen with the screen's x along its normal: read from the screen's y.
    SlipState side = centre;
    side.surface = SlipSurface::Plane;
    side.surface_plane = {1, 0, 0};
    ASSERT_FALSE(set_slip(st, side));
    table = std::get<SlipTable>(slip_table(st));
    EXPECT_EQ(table.surface.plane_hkl, (std::array<double, 3>{1, 0, 0}));

    // A projection along (1 2 3): the load at the centre is [1 2 3].
    st.centre_h = 1, st.centre_k = 2, st.centre_l = 3;
    ASSERT_TRUE(calc_stereo(st));
    table = std::get<SlipTable>(slip_table(st));
    EXPECT_NEAR(table.load_uvw[0], 1.0 / 3, 1e-12);
    EXPECT_NEAR(table.load_uvw[1], 2.0 / 3, 1e-12);
    EXPECT_NEAR(table.rows[0].m, 0.4666, 1e-4);
}

// Refusals leave the settings and the picture as they were.
TEST_F(SlipTest, RefusalsChangeNothing) {
    ASSERT_FALSE(set_slip(st, fcc_under(1, 2, 3)));
    const SlipState before = st.slip;
    const std::size_t drawn = picture.ops().size();
    struct Case {
        const char* name;
        SlipState slip;
        SlipProblem problem;
    };
    SlipState no_load = fcc_under(0, 0, 0);
    SlipState nan_load = fcc_under(NAN, 1, 1);
    SlipState no_surface = fcc_under(1, 2, 3);
    no_surface.surface = SlipSurface::Plane;
    no_surface.surface_plane = {0, 0, 0};
    SlipState off_plane = fcc_under(1, 2, 3);
    off_plane.typed = {{{1, 1, 1}, {1, 1, 0}}};
    const Case cases[] = {
        {"no_load", no_load, SlipProblem::NoLoad},
        {"nan_load", nan_load, SlipProblem::NoLoad},
        {"no_surface", no_surface, SlipProblem::NoSurface},
        {"direction_off_its_plane", off_plane, SlipProblem::NotInPlane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refusal = set_slip(st, c.slip);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->problem, c.problem);
        EXPECT_EQ(st.slip.load_direction, before.load_direction);
        EXPECT_EQ(st.slip.typed, before.typed);
        EXPECT_EQ(picture.ops().size(), drawn);
    }
    // No pick to take the load from.
    st.pick.reset();
    const auto no_pick = take_slip_load_from_pick(st);
    ASSERT_TRUE(no_pick);
    EXPECT_EQ(no_pick->problem, SlipProblem::NoPick);
    EXPECT_EQ(slip_refusal_japanese(*no_pick),
              "ピックがありません: 図をクリックしてから選んでください");
}

TEST_F(SlipTest, TheLoadTakenFromAPickTurnsWithTheCrystal) {
    ASSERT_FALSE(set_slip(st, fcc_under(0, 0, 1)));
    // The pick at [1 0 1]'s point: 41.42 units to the right of the centre.
    st.pick = Pick{100 * std::sqrt(0.5) / (1 + std::sqrt(0.5)), 0, false};
    ASSERT_FALSE(take_slip_load_from_pick(st));
    EXPECT_EQ(st.slip.load, SlipLoad::Direction);
    EXPECT_NEAR(st.slip.load_direction[0], 1, 1e-12);
    EXPECT_NEAR(st.slip.load_direction[1], 0, 1e-12);
    EXPECT_NEAR(st.slip.load_direction[2], 1, 1e-12);
    // [1 0 1]: four systems at 0.4082.
    const auto table = std::get<SlipTable>(slip_table(st));
    EXPECT_NEAR(table.rows[3].m, 0.4082, 1e-4);
    EXPECT_LT(table.rows[4].m, 0.4082 - 1e-3);
}

TEST(SlipPanelTexts, TypedListsAndTableRows) {
    const auto two = parse_slip_systems(" (1 1 1)[1 -1 0]; (1,1,0)[-1,1,1]  ", false);
    ASSERT_TRUE(std::holds_alternative<std::vector<SlipSystem>>(two));
    EXPECT_EQ(std::get<std::vector<SlipSystem>>(two),
              (std::vector<SlipSystem>{{{1, 1, 1}, {1, -1, 0}}, {{1, 1, 0}, {-1, 1, 1}}}));
    EXPECT_TRUE(std::get<std::vector<SlipSystem>>(parse_slip_systems("  ", false)).empty());
    const auto bad = parse_slip_systems("(1 1 1)[1 -1 0] (1 1 1)[1 1 0]", false);
    ASSERT_TRUE(std::holds_alternative<SlipRefusal>(bad));
    EXPECT_EQ(std::get<SlipRefusal>(bad).problem, SlipProblem::NotInPlane);
    EXPECT_EQ(std::get<SlipRefusal>(parse_slip_systems("(1 1 1)[1 -1 0] x", false)).problem,
              SlipProblem::Syntax);

    SlipTable table;
    table.rows = {SchmidRow{{{-1, 1, 1}, {1, 0, 1}}, 0.46657, 51.8887, 40.8934, 1, true, 45, {}},
                  SchmidRow{{{0, 0, 1}, {1, 0, 0}}, 0, 90, 0, 2, false, 0, {}}};
    const auto rows = slip_row_texts(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].system, "(-1 1 1)[1 0 1]");
    EXPECT_EQ(rows[0].m, "0.4666");
    EXPECT_EQ(rows[0].phi, "51.89");
    EXPECT_EQ(rows[0].lambda, "40.89");
    EXPECT_EQ(rows[0].trace, "45.0°");
    EXPECT_EQ(rows[1].trace, "—");
    EXPECT_EQ(slip_indices_text({1.0 / 3, 2.0 / 3, 1}, false), "[0.33 0.67 1]");
    EXPECT_EQ(slip_indices_text({0, -0.0, 1}, true), "(0 0 1)");
}

} // namespace
} // namespace tamsel
