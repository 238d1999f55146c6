#include "poles/tables.h"

#include "cycle/cycle.h"
#include "cycle/drawing.h"
#include "state/display_list.h"
#include "state/projection_state.h"
#include "tests/common/display_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tamsel {
namespace {

// The cubic axes (a = a* = unit x, y, z) seen through a rotation whose first row is the negated
// unit vector of h k l: the state calc_stereo leaves before it enumerates. For 1 0 0 the rows
// are (−1,0,0), (0,−1,0), (0,0,1).
void set_view(ProjectionState& st, double h, double k, double l) {
    using V = std::array<double, 3>;
    const double n = std::sqrt(h * h + k * k + l * l);
    const V r1{-h / n, -k / n, -l / n};
    V up{0, -1, 0};
    if (std::abs(r1[1]) > 0.9)
        up = {0, 0, 1};
    const double d = up[0] * r1[0] + up[1] * r1[1] + up[2] * r1[2];
    V r2{up[0] - d * r1[0], up[1] - d * r1[1], up[2] - d * r1[2]};
    const double m = std::sqrt(r2[0] * r2[0] + r2[1] * r2[1] + r2[2] * r2[2]);
    for (double& c : r2)
        c /= m;
    const V r3{r1[1] * r2[2] - r1[2] * r2[1], r1[2] * r2[0] - r1[0] * r2[2],
               r1[0] * r2[1] - r1[1] * r2[0]};
    // Column i of the rotation is the i-th axis in the view frame.
    st.reciprocal_axes[0][0] = st.direct_axes[0][0] = r1[0];
    st.reciprocal_axes[0][1] = st.direct_axes[0][1] = r2[0];
    st.reciprocal_axes[0][2] = st.direct_axes[0][2] = r3[0];
    st.reciprocal_axes[1][0] = st.direct_axes[1][0] = r1[1];
    st.reciprocal_axes[1][1] = st.direct_axes[1][1] = r2[1];
    st.reciprocal_axes[1][2] = st.direct_axes[1][2] = r3[1];
    st.reciprocal_axes[2][0] = st.direct_axes[2][0] = r1[2];
    st.reciprocal_axes[2][1] = st.direct_axes[2][1] = r2[2];
    st.reciprocal_axes[2][2] = st.direct_axes[2][2] = r3[2];
}

using testing_ops::ops_of;

class Plotting : public ::testing::Test {
  protected:
    void SetUp() override {
        st.picture = &picture;
        st.window_surface = &window;
    }
    void TearDown() override {
        EXPECT_EQ(picture.refused(), 0);
        EXPECT_EQ(window.refused(), 0);
    }
    // The pole table of the view, and its low-index poles drawn on the picture as the cycle
    // draws them.
    void plane_poles() {
        const TablesOutcome outcome{enum_plane_poles(st, cube), true};
        draw_pole_marks(st, picture, picture_mapping(st.map_diameter));
        report_full_tables(st, outcome);
    }
    // The zone-axis table and zones of the view, the axes' marks and, when the table is complete,
    // the zone circles.
    void zone_axes() {
        const TablesOutcome outcome{true, enum_zone_axes(st, cube)};
        draw_zone_axis_marks(st, picture, picture_mapping(st.map_diameter));
        if (outcome.axes_complete)
            draw_zone_circles(st, picture, picture_mapping(st.map_diameter));
        report_full_tables(st, outcome);
    }

    ProjectionState st;
    DisplayList picture;
    DisplayList window;
    const UnitCell cube = make_unit_cell({});
};

struct CountCase {
    int h, k, l;
    int stored; // plane poles in the table; the zone-axis table holds as many
    int drawn;  // low-index poles drawn and labelled; as many zone_list columns
};

TEST_F(Plotting, CountsOfStoredDrawnAndLabelledEntries) {
    const CountCase cases[] = {{1, 0, 0, 57, 17}, {1, 1, 1, 55, 16}, {1, 2, 3, 52, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + " " + std::to_string(c.k) + " " + std::to_string(c.l));
        picture.clear();
        set_view(st, c.h, c.k, c.l);

        plane_poles();
        EXPECT_EQ(st.n_poles, c.stored);
        EXPECT_EQ(ops_of<op::Circle>(picture).size(), static_cast<std::size_t>(c.drawn));
        EXPECT_EQ(ops_of<op::Text>(picture).size(), static_cast<std::size_t>(c.drawn));

        picture.clear();
        zone_axes();
        EXPECT_EQ(st.n_axes, c.stored);
        EXPECT_EQ(st.n_zone_list, c.drawn);
        // Zone axes are marked but never labelled.
        EXPECT_EQ(ops_of<op::Circle>(picture).size(), static_cast<std::size_t>(c.drawn));
        EXPECT_TRUE(ops_of<op::Text>(picture).empty());
        EXPECT_TRUE(window.ops().empty());

        // The same through the whole cycle, with the view frame it builds.
        auto cycled = std::make_unique<ProjectionState>();
        DisplayList cycled_picture;
        cycled->picture = &cycled_picture;
        cycled->centre_h = c.h;
        cycled->centre_k = c.k;
        cycled->centre_l = c.l;
        ASSERT_TRUE(calc_stereo(*cycled));
        EXPECT_EQ(cycled->n_poles, c.stored);
        EXPECT_EQ(cycled->n_axes, c.stored);
        EXPECT_EQ(cycled->n_zone_list, c.drawn);
        EXPECT_EQ(ops_of<op::Text>(cycled_picture).size(), static_cast<std::size_t>(c.drawn));
        EXPECT_EQ(cycled_picture.refused(), 0);
    }
}

TEST_F(Plotting, LabelsStandAtTheirPoleMarksInSevenPointType) {
    struct LabelCase {
        int h, k, l;
        std::string text;
        double distance; // of its mark from the picture's centre, twips
    };
    // For −1 −1 −1 the pole at the centre is (−1 −1 −1) itself.
    const LabelCase cases[] = {
        {1, 0, 0, " 1  0  0 ", 0},
        {1, 0, 0, " 0  1 -1 ", 4000},
        {-1, -1, -1, "-1 -1 -1 ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        picture.clear();
        set_view(st, c.h, c.k, c.l);
        plane_poles();
        ASSERT_FALSE(picture.ops().empty());
        ASSERT_TRUE(std::holds_alternative<op::FontSize>(picture.ops().front()));
        EXPECT_EQ(std::get<op::FontSize>(picture.ops().front()).points, 7);

        bool found = false;
        const auto& ops = picture.ops();
        for (std::size_t i = 1; i < ops.size(); ++i) {
            const auto* text = std::get_if<op::Text>(&ops[i]);
            if (!text || text->text != c.text)
                continue;
            found = true;
            // The label starts at the centre of the mark drawn just before it.
            const auto* mark = std::get_if<op::Circle>(&ops[i - 1]);
            ASSERT_NE(mark, nullptr);
            EXPECT_DOUBLE_EQ(mark->r, 10);
            EXPECT_DOUBLE_EQ(text->x, mark->x);
            EXPECT_DOUBLE_EQ(text->y, mark->y);
            EXPECT_NEAR(std::hypot(text->x - 4500, text->y - 4050), c.distance, 1e-9);
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(Plotting, TablesFollowTheWalkOrder) {
    set_view(st, 1, 0, 0);
    plane_poles();
    ASSERT_GE(st.n_poles, 2);
    EXPECT_EQ((std::array{st.pole_h[0], st.pole_k[0], st.pole_l[0]}), (std::array{0, -2, -1}));
    EXPECT_EQ((std::array{st.pole_h[1], st.pole_k[1], st.pole_l[1]}), (std::array{0, -2, 1}));
    int on_primitive = 0;
    for (int i = 0; i < st.n_poles; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(st.pole_h[i], 0); // h < 0 lies in the hidden hemisphere
        if (i > 0) {
            const auto prev = std::array{st.pole_h[i - 1], st.pole_k[i - 1], st.pole_l[i - 1]};
            const auto cur = std::array{st.pole_h[i], st.pole_k[i], st.pole_l[i]};
            EXPECT_LT(prev, cur);
        }
        // The stored vector is h·a* + k·b* + l·c* and the stored point its projection.
        EXPECT_DOUBLE_EQ(st.pole_vx[i], -st.pole_h[i]);
        const double rho = std::hypot(st.pole_x[i], st.pole_y[i]);
        const double cos_phi =
            st.pole_h[i] / std::sqrt(st.pole_h[i] * st.pole_h[i] + st.pole_k[i] * st.pole_k[i] +
                                     st.pole_l[i] * st.pole_l[i]);
        EXPECT_NEAR(rho, 100 * std::tan(std::acos(cos_phi) / 2), 1e-9);
        on_primitive += st.pole_h[i] == 0;
    }
    EXPECT_EQ(on_primitive, 16);
}

TEST_F(Plotting, DrawnPolesOfOneZeroZeroLieAtTheirTextbookDistances) {
    set_view(st, 1, 0, 0);
    plane_poles();
    std::vector<double> distances;
    for (const auto& c : ops_of<op::Circle>(picture))
        distances.push_back(std::hypot(c.x - 4500, c.y - 4050) / 40); // 40 twips per unit
    ASSERT_EQ(distances.size(), 17u);
    std::sort(distances.begin(), distances.end());
    const double t22 = 100 * std::tan(std::numbers::pi / 8);              // 41.421
    const double t27 = 100 * std::tan(std::acos(1 / std::sqrt(3.0)) / 2); // 51.764
    const std::vector<double> expected{0,   t22, t22, t22, t22, t27, t27, t27, t27,
                                       100, 100, 100, 100, 100, 100, 100, 100};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(distances[i], expected[i], 1e-9) << i;
    EXPECT_NEAR(t22, 41.421, 5e-4);
    EXPECT_NEAR(t27, 51.764, 5e-4);
}

TEST_F(Plotting, PlotPointMapsOntoThePictureWhateverTheOutputMode) {
    struct Case {
        double x, y, tx, ty;
    };
    const Case cases[] = {{0, 0, 4500, 4050}, {100, 0, 8500, 4050}, {0, 100, 4500, 50}};
    for (const auto& c : cases) {
        picture.clear();
        double x = c.x, y = c.y;
        plot_point(st, x, y);
        EXPECT_DOUBLE_EQ(x, c.tx);
        EXPECT_DOUBLE_EQ(y, c.ty);
        const auto circles = ops_of<op::Circle>(picture);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_DOUBLE_EQ(circles[0].x, c.tx);
        EXPECT_DOUBLE_EQ(circles[0].y, c.ty);
        EXPECT_DOUBLE_EQ(circles[0].r, 10);
        EXPECT_DOUBLE_EQ(picture.current_x(), c.tx);
        EXPECT_DOUBLE_EQ(picture.current_y(), c.ty);
    }
}

TEST_F(Plotting, ZoneAxesEndOnThePictureInDisplayMode) {
    set_view(st, 1, 0, 0);
    plane_poles();
    zone_axes();
    // The zone circles went onto the picture: eight diameters and four arcs for 1 0 0.
    EXPECT_EQ(ops_of<op::Arc>(picture).size(), 4u);
    EXPECT_EQ(ops_of<op::Line>(picture).size(), 8u);
}

// Raising the index bound and the length factor fills the tables: the walk must stop at 5000
// entries, report once on the window and never touch slot 5000.
TEST_F(Plotting, FullTablesStopTheWalkAndReportOnTheWindow) {
    set_view(st, 1, 2, 3);
    st.walk_bound = 20;
    st.pole_h[kTableCapacity] = 777;
    st.axis_u[kTableCapacity] = 777;
    st.zone_list[0][kZoneColumns - 1] = 777;

    plane_poles();
    EXPECT_EQ(st.n_poles, kTableCapacity);
    EXPECT_EQ(st.pole_h[kTableCapacity], 777);
    auto texts = ops_of<op::Text>(window);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "err : data too many");
    EXPECT_EQ(texts[0].advance, TextAdvance::NewLine);
    // The walk starts at h = −20: the table is full long before the low-index poles come.
    EXPECT_TRUE(ops_of<op::Circle>(picture).empty());

    picture.clear();
    zone_axes();
    EXPECT_EQ(st.n_axes, kTableCapacity);
    EXPECT_EQ(st.axis_u[kTableCapacity], 777);
    EXPECT_EQ(st.zone_list[0][kZoneColumns - 1], 777);
    texts = ops_of<op::Text>(window);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "err : data too many");
    // The walk ended: no zone circles, and the output mode was left alone.
    EXPECT_TRUE(ops_of<op::Arc>(picture).empty());
    EXPECT_TRUE(ops_of<op::Line>(picture).empty());
}

TEST_F(Plotting, AWalkOfZeroLeavesTheFamiliesDrawn) {
    set_view(st, 1, 0, 0);
    st.walk_bound = 0;
    plane_poles();
    zone_axes();
    // The walk finds nothing; the families of the cube up to the index bound are all there:
    // the 9 + 4 poles of −1 … 1 in front (five of them on the rim twice) and as many axes.
    EXPECT_EQ(st.n_poles, 17);
    EXPECT_EQ(st.n_axes, 17);
    EXPECT_EQ(st.n_zone_list, 17);
    for (int i = 0; i < st.n_poles; ++i)
        EXPECT_GE(st.pole_family[i], 0);
}

} // namespace
} // namespace tamsel
