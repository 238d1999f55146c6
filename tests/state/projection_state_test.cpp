#include "state/projection_state.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

TEST(ProjectionState, StartUpValues) {
    const ProjectionState st;
    EXPECT_EQ(st.at, 1);
    EXPECT_EQ(st.bt, 1);
    EXPECT_EQ(st.ct, 1);
    EXPECT_EQ(st.alphat, 90);
    EXPECT_EQ(st.betat, 90);
    EXPECT_EQ(st.gammat, 90);
    EXPECT_EQ(st.ht, 1);
    EXPECT_EQ(st.kt, 0);
    EXPECT_EQ(st.lt, 0);
    EXPECT_EQ(st.MapD, 20);
    EXPECT_EQ(st.skr, 3);
    EXPECT_EQ(st.skr1, 3);
    EXPECT_EQ(st.fincalc, 0);
    EXPECT_EQ(st.Coss, 1);
    EXPECT_EQ(st.Sins, 0);
    EXPECT_EQ(st.fMouseDown, 0);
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
    EXPECT_EQ(st.pr_cnt_x, 5700);
    EXPECT_EQ(st.pr_cnt_y, 7000);
    EXPECT_EQ(st.n_poles, 0);
    EXPECT_EQ(st.n_axes, 0);
    EXPECT_EQ(st.n_zone_list, 0);
    EXPECT_EQ(st.LastVs1, 0);
    EXPECT_EQ(st.LastVs11, 0);
}

} // namespace
} // namespace tamsel
