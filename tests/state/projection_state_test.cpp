/*
 * Pins what a freshly built ProjectionState holds before any input: a unit cell with edges 1 and
 * right angles, [1 0 0] at the centre, map diameter 20 and no turn (cosine 1, sine 0). The net is
 * hidden, the grid intervals are 10 and 2 with widths 3 and 1, the page centre is at 5700, 7000,
 * and there are no poles, axes or zones.
 */
#include "state/projection_state.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

TEST(ProjectionState, StartUpValues) {
    const ProjectionState st;
    EXPECT_EQ(st.cell.a, 1);
    EXPECT_EQ(st.cell.b, 1);
    EXPECT_EQ(st.cell.c, 1);
    EXPECT_EQ(st.cell.alpha, 90);
    EXPECT_EQ(st.cell.beta, 90);
    EXPECT_EQ(st.cell.gamma, 90);
    EXPECT_EQ(st.centre_h, 1);
    EXPECT_EQ(st.centre_k, 0);
    EXPECT_EQ(st.centre_l, 0);
    EXPECT_EQ(st.map_diameter, 20);
    EXPECT_EQ(st.walk_bound, 3);
    EXPECT_EQ(st.projection_stands, false);
    EXPECT_EQ(st.turn_cos, 1);
    EXPECT_EQ(st.turn_sin, 0);
    EXPECT_EQ(st.pick_waits_for_top, false);
    EXPECT_EQ(st.wulff_shown, 0);
    EXPECT_EQ(st.thick_interval, 10);
    EXPECT_EQ(st.thin_interval, 2);
    EXPECT_EQ(st.thick_width, 3);
    EXPECT_EQ(st.thin_width, 1);
    EXPECT_EQ(st.thick_color, 0);
    EXPECT_EQ(st.thin_color, 0);
    EXPECT_EQ(st.thick_style, 0);
    EXPECT_EQ(st.thin_style, 0);
    EXPECT_EQ(st.limit_r, 15000);
    EXPECT_EQ(st.page_centre_x, 5700);
    EXPECT_EQ(st.page_centre_y, 7000);
    EXPECT_EQ(st.n_poles, 0);
    EXPECT_EQ(st.n_axes, 0);
    EXPECT_EQ(st.n_zone_list, 0);
}

} // namespace
} // namespace tamsel
