#include "panels/crystal_drag.h"

#include "geometry/projection.h"
#include "panel_fixture.h"
#include "panels/inputs.h"
#include "panels/orientation.h"
#include "panels/rotation.h"
#include "render/output_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

namespace tamsel {
namespace {

using CrystalDragTest = testing::PanelTest;

/// The crystal direction shown at (x, y) twips: g · (screen direction).
Vec3 crystal_at(const ProjectionState& st, double x, double y) {
    const Vec3 s = *screen_direction_at(st, x, y);
    const Matrix3 g = *current_orientation(st);
    return {g[0][0] * s[0] + g[0][1] * s[1] + g[0][2] * s[2],
            g[1][0] * s[0] + g[1][1] * s[1] + g[1][2] * s[2],
            g[2][0] * s[0] + g[2][1] * s[1] + g[2][2] * s[2]};
}

// The direction under the pointer at the press stays under it through every move, inside and
// outside the primitive circle, in both projections.
TEST_F(CrystalDragTest, ThePointUnderThePointerFollowsIt) {
    for (const ProjectionKind kind : {ProjectionKind::Stereographic, ProjectionKind::EqualArea}) {
        SCOPED_TRACE(projection_name(kind));
        st.projection = kind;
        st.centre_h = 1, st.centre_k = 2, st.centre_l = 3, st.turn_cos = 1, st.turn_sin = 0;
        ASSERT_TRUE(calculate(st));
        const double x0 = 5200, y0 = 3300;
        const Vec3 held = crystal_at(st, x0, y0);
        const auto drag = begin_crystal_drag(st, x0, y0);
        ASSERT_TRUE(drag);
        for (const auto& [x, y] :
             {std::pair{5600.0, 3000.0}, {2000.0, 6500.0}, {8600.0, 1000.0}, {4500.0, 4050.0}}) {
            ASSERT_TRUE(drag_crystal(st, *drag, x, y));
            const Vec3 now = crystal_at(st, x, y);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(now[i], held[i], 1e-12) << x << ", " << y;
        }
    }
}

// A drag straight to the right by a distance d from the centre turns the crystal about the
// screen's vertical by the angle between the two directions: the pole at the centre moves to
// the place of that angle, and the picture's vertical stays.
TEST_F(CrystalDragTest, ADragFromTheCentreTurnsByTheDraggedAngle) {
    ASSERT_TRUE(calculate(st));
    const double r = 100 * std::tan(20 * std::numbers::pi / 360); // 20° from the centre
    const auto [x, y] = picture_twips(st, r, 0);
    const auto drag = begin_crystal_drag(st, kScreenCentreX, kScreenCentreY);
    ASSERT_TRUE(drag);
    ASSERT_TRUE(drag_crystal(st, *drag, x, y));
    // (1 0 0) was at the centre: it is now 20° to the right.
    const Vec3 s = *screen_direction_at(st, x, y);
    const Matrix3 g = *current_orientation(st);
    EXPECT_NEAR(g[0][0] * s[0] + g[0][1] * s[1] + g[0][2] * s[2], 1, 1e-12);
    EXPECT_NEAR(std::acos(g[0][2]) * 180 / std::numbers::pi, 20, 1e-9);
    const Matrix3 g0 = drag->start;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(g[i][1], g0[i][1], 1e-12); // up stays up
}

// Esc: the view and the pick exactly as they were, and the same picture.
TEST_F(CrystalDragTest, CancelRestoresTheViewBitForBit) {
    st.centre_h = 1, st.centre_k = 1, st.centre_l = 0;
    ASSERT_TRUE(calculate(st));
    ASSERT_TRUE(arrow_step(st, Arrow::Left));
    ASSERT_TRUE(pick(st, PickMode::Free, 5000, 3000));
    const auto before = picture.ops();
    const auto kept = std::make_unique<ProjectionState>(st);
    const ProjectionState& was = *kept;
    const auto drag = begin_crystal_drag(st, 5000, 3000);
    ASSERT_TRUE(drag);
    ASSERT_TRUE(drag_crystal(st, *drag, 3000, 6000));
    EXPECT_NE(st.turn_cos, was.turn_cos);
    cancel_crystal_drag(st, *drag);
    EXPECT_EQ(st.centre_h, was.centre_h);
    EXPECT_EQ(st.centre_k, was.centre_k);
    EXPECT_EQ(st.centre_l, was.centre_l);
    EXPECT_EQ(st.turn_cos, was.turn_cos);
    EXPECT_EQ(st.turn_sin, was.turn_sin);
    ASSERT_TRUE(st.pick);
    EXPECT_EQ(st.pick->x, was.pick->x);
    EXPECT_EQ(st.pick->y, was.pick->y);
    EXPECT_TRUE(picture.ops() == before);
}

TEST_F(CrystalDragTest, NoDragWithoutAProjectionOrADirection) {
    EXPECT_FALSE(begin_crystal_drag(st, 4500, 4050)); // nothing drawn yet
    st.projection = ProjectionKind::EqualArea;
    ASSERT_TRUE(calculate(st));
    // Equal area: beyond 100·√2 units (5657 twips at map_diameter 20) no direction.
    EXPECT_FALSE(begin_crystal_drag(st, 4500 + 5700, 4050));
    const auto drag = begin_crystal_drag(st, 4500, 4050);
    ASSERT_TRUE(drag);
    const double h_before = st.centre_h, coss = st.turn_cos;
    EXPECT_FALSE(drag_crystal(st, *drag, 4500, 4050 + 5700));
    EXPECT_EQ(st.centre_h, h_before);
    EXPECT_EQ(st.turn_cos, coss);
}

} // namespace
} // namespace tamsel
