#include "panels/orientation.h"

#include "panel_fixture.h"
#include "panels/inputs.h"
#include "panels/rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tamsel {
namespace {

using OrientationPanel = testing::PanelTest;

TEST_F(OrientationPanel, TypedAnglesSetTheViewAndReadBack) {
    ASSERT_TRUE(set_euler_angles(st, {30, 54.7356, 45}));
    EXPECT_EQ(st.fincalc, 1);
    EXPECT_FALSE(picture.ops().empty());
    EXPECT_NEAR(st.ht, 1, 1e-6);
    EXPECT_NEAR(st.kt, 1, 1e-6);
    EXPECT_NEAR(st.lt, 1, 1e-6);
    const auto g = current_orientation(st);
    ASSERT_TRUE(g);
    const EulerAngles back = euler_angles(*g);
    EXPECT_NEAR(back.phi1, 30, 1e-9);
    EXPECT_NEAR(back.Phi, 54.7356, 1e-9);
    EXPECT_NEAR(back.phi2, 45, 1e-9);
}

TEST_F(OrientationPanel, RefusalChangesNothing) {
    ASSERT_TRUE(calculate(st));
    const auto drawn = picture.ops().size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Matrix3 mirror = euler_matrix({10, 20, 30});
    for (double& x : mirror[0])
        x = -x;
    Matrix3 skewed = euler_matrix({10, 20, 30});
    skewed[1][2] += 1e-5;

    EXPECT_FALSE(set_euler_angles(st, {nan, 0, 0}));
    EXPECT_FALSE(set_orientation_matrix(st, mirror));
    EXPECT_FALSE(set_orientation_matrix(st, skewed));
    EXPECT_FALSE(turn_about_direction(st, 0, 0, 0, 30));
    EXPECT_FALSE(turn_about_direction(st, 1, 0, 0, nan));
    EXPECT_EQ(st.ht, 1);
    EXPECT_EQ(st.kt, 0);
    EXPECT_EQ(st.lt, 0);
    EXPECT_EQ(st.Coss, 1);
    EXPECT_EQ(st.Sins, 0);
    EXPECT_EQ(picture.ops().size(), drawn);
}

// The start-up view read as an orientation and set again is the same view, and the arrows
// then step exactly as they do from start-up.
TEST_F(OrientationPanel, ArrowsActOnAViewSetFromItsOrientation) {
    ASSERT_TRUE(calculate(st));
    EXPECT_EQ(orientation_text(st), "φ1 Φ φ2 = 90 90 90\n0 0 1\n0 -1 0\n1 0 0\n");
    const auto g = current_orientation(st);
    ASSERT_TRUE(g);
    ASSERT_TRUE(set_orientation_matrix(st, *g));
    EXPECT_EQ(st.ht, 1);
    EXPECT_EQ(st.kt, 0);
    EXPECT_EQ(st.lt, 0);
    EXPECT_EQ(st.Coss, 1);
    EXPECT_EQ(st.Sins, 0);
    ASSERT_TRUE(arrow_step(st, Arrow::Left));
    EXPECT_EQ(st.ht, 1);
    EXPECT_EQ(st.kt, 0);
    EXPECT_EQ(st.lt, 0.09);
}

TEST_F(OrientationPanel, TurnAboutTheCentreIsTheInPlaneTurn) {
    ASSERT_TRUE(set_euler_angles(st, {0, 0, 0}));
    EXPECT_EQ(st.ht, 0);
    EXPECT_EQ(st.kt, 0);
    EXPECT_EQ(st.lt, 1);
    ASSERT_TRUE(turn_about_direction(st, 0, 0, 1, 90));
    EXPECT_EQ(st.lt, 1);
    EXPECT_NEAR(st.Coss, 0, 1e-16);
    EXPECT_NEAR(st.Sins, 1, 1e-16);
}

} // namespace
} // namespace tamsel
