#include "panels/rotation.h"

#include "panel_fixture.h"
#include "panels/inputs.h"
#include "panels/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tamsel {
namespace {

TEST(RoundHundredths, HalfWayGoesToTheEvenHundredth) {
    struct Case {
        double x, rounded;
    };
    const Case table[] = {
        // Half-way as the user reads the number, whatever its binary value.
        {0.125, 0.12},   // exactly half-way in binary too
        {0.135, 0.14},   // held a little above 0.135
        {0.545, 0.54},   // held as 0.54500000000000004
        {0.555, 0.56},   // held as 0.55500000000000005
        {0.565, 0.56},   // held as 0.56499999999999995
        {0.575, 0.58},   // held as 0.57499999999999996
        {-0.125, -0.12}, // symmetric about 0
        {-0.135, -0.14},
        {1.005, 1.0},  // held as 1.0049999999999999
        {9.995, 10.0}, // carries into the units
        {-0.995, -1.0},
        // Not half-way.
        {0.0875, 0.09},
        {0.1250001, 0.13},
        {0.1249999, 0.12},
        {0.996194698, 1.0},
        {0.54, 0.54},
        {3, 3},
        {-0.004, 0},
        {-0.0, 0},
        {1e300, 1e300},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.x);
        const double got = round_hundredths(c.x);
        EXPECT_EQ(got, c.rounded);
        EXPECT_FALSE(got == 0 && std::signbit(got)) << "-0 held";
    }
}

class RotationTest : public testing::PanelTest {
  protected:
    void project(double h, double k, double l) {
        st.centre_h = h;
        st.centre_k = k;
        st.centre_l = l;
        ASSERT_TRUE(calculate(st));
    }
    /// Where a plane pole's label stands on the picture (its mark's centre), in twips.
    op::Text pole(const char* label) {
        const auto text = find_text(picture, label);
        EXPECT_TRUE(text) << label;
        return text.value_or(op::Text{});
    }
};

TEST_F(RotationTest, ArrowSteps) {
    struct Case {
        const char* what;
        double h, k, l; ///< start, no turn
        Arrow arrow;
        int presses;
        double centre_h, centre_k, centre_l; ///< the indices held afterwards
        double coss, sins;                   ///< the turn afterwards
        double turn_tolerance;
    };
    const Case table[] = {
        {"← from 1 0 0", 1, 0, 0, Arrow::Left, 1, 1, 0, 0.09, 1, 0, 1e-9},
        {"→ from 1 0 0", 1, 0, 0, Arrow::Right, 1, 1, 0, -0.09, 1, 0, 1e-9},
        {"↓ from 1 0 0", 1, 0, 0, Arrow::Down, 1, 1, -0.09, 0, 1, 0, 1e-9},
        {"↑ from 1 0 0", 1, 0, 0, Arrow::Up, 1, 1, 0.09, 0, 1, 0, 1e-9},
        {"two ← from 1 0 0", 1, 0, 0, Arrow::Left, 2, 0.99, 0, 0.18, 1, 0, 1e-9},
        {"three ← from 1 0 0", 1, 0, 0, Arrow::Left, 3, 0.97, 0, 0.26, 1, 0, 1e-9},
        {"nine ← from 1 0 0", 1, 0, 0, Arrow::Left, 9, 0.71, 0, 0.71, 1, 0, 1e-9},
        {"eighteen ← from 1 0 0", 1, 0, 0, Arrow::Left, 18, 0, 0, 1, -1, 0, 1e-9},
        {"← from 1 1 1", 1, 1, 1, Arrow::Left, 1, 0.54, 0.54, 0.65, 1, 0, 1e-6},
        {"→ from 1 1 1", 1, 1, 1, Arrow::Right, 1, 0.61, 0.61, 0.51, 1, 0, 1e-6},
        {"↓ from 1 1 1", 1, 1, 1, Arrow::Down, 1, 0.64, 0.52, 0.58, 0.998234, -0.059409, 1e-6},
        {"↑ from 1 1 1", 1, 1, 1, Arrow::Up, 1, 0.52, 0.64, 0.58, 0.998234, 0.059409, 1e-6},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        st.turn_cos = 1;
        st.turn_sin = 0;
        project(c.h, c.k, c.l);
        for (int i = 0; i < c.presses; ++i)
            ASSERT_TRUE(arrow_step(st, c.arrow));
        // The indices are held to hundredths: the very numbers the boxes show.
        EXPECT_EQ(st.centre_h, c.centre_h);
        EXPECT_EQ(st.centre_k, c.centre_k);
        EXPECT_EQ(st.centre_l, c.centre_l);
        EXPECT_NEAR(st.turn_cos, c.coss, c.turn_tolerance);
        EXPECT_NEAR(st.turn_sin, c.sins, c.turn_tolerance);
        EXPECT_NEAR(st.turn_cos * st.turn_cos + st.turn_sin * st.turn_sin, 1, 1e-12);
    }
}

TEST_F(RotationTest, TheFigureMovesWithTheArrow) {
    struct Case {
        Arrow arrow;
        double dx, dy; ///< sign of the move of pole (1 0 0) on the picture, y down
    };
    for (const Case& c : {Case{Arrow::Left, -1, 0}, Case{Arrow::Right, 1, 0},
                          Case{Arrow::Down, 0, 1}, Case{Arrow::Up, 0, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.arrow));
        st.turn_cos = 1;
        st.turn_sin = 0;
        project(1, 0, 0);
        ASSERT_TRUE(arrow_step(st, c.arrow));
        const op::Text centre_pole = pole(" 1  0  0 ");
        // About 5° from the centre: 100·tan(2.5°) ≈ 4.4 units, 175 twips at map_diameter 20; the
        // hundredths move it a little.
        EXPECT_NEAR(centre_pole.x - 4500, c.dx * 180, 10);
        EXPECT_NEAR(centre_pole.y - 4050, c.dy * 180, 10);
        EXPECT_EQ(box_text(st.centre_l), c.dx == 0 ? "0" : (c.dx < 0 ? "0.09" : "-0.09"));
    }
}

TEST_F(RotationTest, NothingHappensBeforeTheFirstProjection) {
    EXPECT_FALSE(arrow_step(st, Arrow::Left));
    EXPECT_FALSE(pick(st, PickMode::Orientation, 7000, 4050));
    EXPECT_FALSE(pick(st, PickMode::Free, 7000, 4050));
    EXPECT_FALSE(turn_to_top(st));
    EXPECT_EQ(st.centre_h, 1);
    EXPECT_EQ(st.centre_l, 0);
    EXPECT_EQ(st.turn_cos, 1);
    EXPECT_EQ(st.turn_sin, 0);
    EXPECT_EQ(st.pick_waits_for_top, false);
    EXPECT_EQ(st.projection_stands, false);
    EXPECT_TRUE(picture.ops().empty());
}

TEST_F(RotationTest, PickedZoneAxisTurnsToTheTop) {
    project(1, 0, 0);
    const auto before = picture.ops().size();
    // [1 0 1] stands at (6157, 4050), [0 0 1] at (8500, 4050).
    ASSERT_TRUE(pick(st, PickMode::Orientation, 7000, 4050));
    EXPECT_NEAR(st.picked_x, 41.42, 0.005);
    EXPECT_NEAR(st.picked_y, 0, 1e-9);
    EXPECT_EQ(st.pick_waits_for_top, true);
    ASSERT_EQ(picture.ops().size(), before + 1); // the mark only
    const auto& mark = std::get<op::Circle>(picture.ops().back());
    EXPECT_NEAR(mark.x, 6157, 0.5);
    EXPECT_NEAR(mark.y, 4050, 1e-9);
    EXPECT_EQ(mark.r, 30);

    ASSERT_TRUE(turn_to_top(st));
    EXPECT_NEAR(st.turn_cos, 0, 1e-12);
    EXPECT_NEAR(st.turn_sin, 1, 1e-12);
    EXPECT_EQ(st.pick_waits_for_top, false);
    EXPECT_EQ(st.centre_h, 1); // the index boxes still read 1 0 0
    EXPECT_EQ(st.centre_k, 0);
    EXPECT_EQ(st.centre_l, 0);
    // (1 0 1), on the axis [1 0 1], now stands straight above the centre at the same distance.
    const op::Text turned = pole(" 1  0  1 ");
    EXPECT_NEAR(turned.x, 4500, 1e-6);
    EXPECT_NEAR(turned.y, 4050 - 1657, 0.5);
    EXPECT_EQ(circles(picture, 30).size(), 1u); // the centre mark; the pick mark is gone

    // Without a new pick "▲" turns once more by the same angle.
    ASSERT_TRUE(turn_to_top(st));
    EXPECT_NEAR(st.turn_cos, -1, 1e-12);
    EXPECT_NEAR(st.turn_sin, 0, 1e-12);
}

TEST_F(RotationTest, ASecondPickRemovesTheFirstMark) {
    project(1, 0, 0);
    ASSERT_TRUE(pick(st, PickMode::Orientation, 7000, 4050));
    ASSERT_TRUE(pick(st, PickMode::Orientation, 4500, 6000));
    const auto marks = circles(picture, 30);
    ASSERT_EQ(marks.size(), 2u); // the centre mark and one pick mark
    EXPECT_NEAR(marks[1].x, 4500, 1e-6);
    EXPECT_NEAR(marks[1].y, 4050 + 1657, 0.5); // [1 -1 0] below the centre
}

TEST_F(RotationTest, OrientationPickOutsideEveryAxisTakesTheFirstListed) {
    project(1, 1, 1);
    ASSERT_GT(st.n_zone_list, 0);
    ASSERT_TRUE(pick(st, PickMode::Orientation, -20000, -20000));
    const int first = st.zone_list[0][0];
    EXPECT_EQ(st.picked_x, st.axis_x[first]);
    EXPECT_EQ(st.picked_y, st.axis_y[first]);
}

TEST_F(RotationTest, OrientationPickTieGoesToTheFirstListed) {
    // Tables as a cycle leaves them: two listed axes 400 twips either side of the centre.
    st.projection_stands = true;
    st.n_axes = 2;
    st.axis_x[0] = -10;
    st.axis_x[1] = 10;
    st.n_zone_list = 2;
    for (const int first : {0, 1}) {
        SCOPED_TRACE(first);
        st.pick_waits_for_top = false;
        st.zone_list[0][0] = first;
        st.zone_list[0][1] = 1 - first;
        ASSERT_TRUE(pick(st, PickMode::Orientation, 4500, 4050));
        EXPECT_EQ(st.picked_x, st.axis_x[first]);
    }
}

TEST_F(RotationTest, FreePickDrawsADottedRadiusAndTurnsThatDirectionUp) {
    project(1, 0, 0);
    const auto before = picture.ops().size();
    // A click outside the circle, down and to the right at 3-4-5 proportions.
    ASSERT_TRUE(pick(st, PickMode::Free, 4500 + 6000, 4050 + 8000));
    EXPECT_NEAR(st.picked_x, 150, 1e-12);
    EXPECT_NEAR(st.picked_y, -200, 1e-12);
    ASSERT_EQ(picture.ops().size(), before + 3);
    EXPECT_EQ(std::get<op::PenStyle>(picture.ops()[before]).index, 2); // dotted
    const auto& radius = std::get<op::Line>(picture.ops()[before + 1]);
    EXPECT_NEAR(radius.x1, 4500 + 2400, 1e-9); // on the primitive circle, towards the click
    EXPECT_NEAR(radius.y1, 4050 + 3200, 1e-9);
    EXPECT_EQ(radius.x2, 4500);
    EXPECT_EQ(radius.y2, 4050);
    EXPECT_EQ(std::get<op::PenStyle>(picture.ops()[before + 2]).index, 0); // solid again

    ASSERT_TRUE(turn_to_top(st));
    // The clicked direction (0.6, −0.8) now points up: the turn is by 90° − φ.
    EXPECT_NEAR(st.turn_cos, -0.8, 1e-12);
    EXPECT_NEAR(st.turn_sin, 0.6, 1e-12);
}

TEST_F(RotationTest, CentreHasNoDirectionToTurn) {
    project(1, 0, 0);
    // "▲" before any pick: the recorded point is still the centre.
    const auto revision = picture.revision();
    EXPECT_FALSE(turn_to_top(st));
    EXPECT_EQ(picture.revision(), revision);

    // A free click exactly at the centre records it and draws nothing.
    const auto before = picture.ops().size();
    ASSERT_TRUE(pick(st, PickMode::Free, 4500, 4050));
    EXPECT_EQ(picture.ops().size(), before);
    EXPECT_EQ(st.pick_waits_for_top, true);
    EXPECT_FALSE(turn_to_top(st));
    EXPECT_EQ(st.turn_cos, 1);
    EXPECT_EQ(st.turn_sin, 0);

    // The projection direction's own axis, picked in orientation mode, is the centre too.
    ASSERT_TRUE(pick(st, PickMode::Orientation, 4510, 4040));
    EXPECT_EQ(st.picked_x, 0);
    EXPECT_EQ(st.picked_y, 0);
    EXPECT_FALSE(turn_to_top(st));
    EXPECT_EQ(st.turn_cos, 1);
    EXPECT_EQ(st.turn_sin, 0);
}

TEST_F(RotationTest, APointAHairFromTheCentreStillTurnsByAUnitPair) {
    project(1, 0, 0);
    // Subnormal coordinates carry only a few bits; the turn must still be a rotation, and it
    // must still bring the point's direction (3, −4) to the top.
    st.picked_x = 3 * 4.9406564584124654e-321;
    st.picked_y = -4 * 4.9406564584124654e-321;
    st.turn_cos = 0.6;
    st.turn_sin = 0.8;
    ASSERT_TRUE(turn_to_top(st));
    EXPECT_NEAR(st.turn_cos * st.turn_cos + st.turn_sin * st.turn_sin, 1, 1e-15);
    EXPECT_NEAR(st.turn_cos, (-0.8 * 0.6 - 0.6 * 0.8), 1e-12);
    EXPECT_NEAR(st.turn_sin, (0.6 * 0.6 - 0.8 * 0.8), 1e-12);
}

} // namespace
} // namespace tamsel
