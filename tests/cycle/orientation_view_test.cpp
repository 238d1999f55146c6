// The orientation set on the view is the one the cycle draws.
#include "cycle/cycle.h"
#include "cycle/view.h"
#include "geometry/orientation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace tamsel {
namespace {

std::unique_ptr<ProjectionState> state_on(const crystal::Cell& lattice) {
    auto st = std::make_unique<ProjectionState>();
    st->cell.a = lattice.a, st->cell.b = lattice.b, st->cell.c = lattice.c;
    st->cell.alpha = lattice.alpha, st->cell.beta = lattice.beta, st->cell.gamma = lattice.gamma;
    return st;
}

// The cycle's direct axes in the screen's frame: right is the view frame's third component,
// up its second, toward the viewer minus its first.
Matrix3 drawn_axes(const ProjectionState& st) {
    return {{{st.direct_axes[0][2], st.direct_axes[0][1], -st.direct_axes[0][0]},
             {st.direct_axes[1][2], st.direct_axes[1][1], -st.direct_axes[1][0]},
             {st.direct_axes[2][2], st.direct_axes[2][1], -st.direct_axes[2][0]}}};
}

TEST(OrientationView, TheCycleDrawsTheOrientationSet) {
    const crystal::Cell cells[] = {{}, {1, 2, 3, 80, 70, 100}, {2.95, 2.95, 4.68, 90, 90, 120}};
    const EulerAngles angles[] = {{0, 0, 0}, {30, 54.7356, 45}, {250, 120, 10}, {90, 180, 0}};
    for (const crystal::Cell& lattice : cells) {
        for (const EulerAngles& e : angles) {
            SCOPED_TRACE(testing::Message() << lattice.a << " " << lattice.b << " " << lattice.c
                                            << ": " << e.phi1 << " " << e.Phi << " " << e.phi2);
            auto st = state_on(lattice);
            const UnitCell cell = make_unit_cell(lattice);
            const Matrix3 g = euler_matrix(e);
            ASSERT_TRUE(set_view_orientation(*st, cell, g));
            ASSERT_TRUE(calc_stereo(*st));
            // g's rows are the crystal's axes in screen coordinates: each direct axis, as the
            // cycle turned it, is g's row times the axis.
            const Matrix3 drawn = drawn_axes(*st);
            for (int axis = 0; axis < 3; ++axis)
                for (int i = 0; i < 3; ++i) {
                    double expected = 0;
                    for (int j = 0; j < 3; ++j)
                        expected += g[j][i] * cell.direct[axis][j];
                    EXPECT_NEAR(drawn[axis][i], expected, 1e-13) << "axis " << axis << " " << i;
                }
        }
    }
}

TEST(OrientationView, AtZeroAnglesTheCubeShowsOneZeroZeroToTheRight) {
    auto st = state_on({});
    ASSERT_TRUE(set_view_orientation(*st, make_unit_cell({}), euler_matrix({0, 0, 0})));
    ASSERT_TRUE(calc_stereo(*st));
    bool found_100 = false, found_010 = false;
    for (int i = 0; i < st->n_poles; ++i) {
        if (st->pole_h[i] == 1 && st->pole_k[i] == 0 && st->pole_l[i] == 0) {
            found_100 = true;
            EXPECT_NEAR(st->pole_x[i], 100, 1e-12);
            EXPECT_NEAR(st->pole_y[i], 0, 1e-12);
        }
        if (st->pole_h[i] == 0 && st->pole_k[i] == 1 && st->pole_l[i] == 0) {
            found_010 = true;
            EXPECT_NEAR(st->pole_x[i], 0, 1e-12);
            EXPECT_NEAR(st->pole_y[i], 100, 1e-12);
        }
    }
    EXPECT_TRUE(found_100 && found_010);
}

TEST(OrientationView, AFullTurnAboutAnyAxisReturnsEveryPole) {
    const crystal::Cell lattice{1, 2, 3, 80, 70, 100};
    const UnitCell cell = make_unit_cell(lattice);
    auto before = state_on(lattice);
    before->centre_h = 1, before->centre_k = 2, before->centre_l = 3;
    before->turn_cos = std::cos(0.5), before->turn_sin = std::sin(0.5);
    ASSERT_TRUE(calc_stereo(*before));
    ASSERT_GT(before->n_poles, 5);
    ASSERT_GT(before->n_axes, 5);

    struct Turn {
        double u, v, w;
        int steps; // 360° in this many equal steps
    } turns[] = {{1, -2, 5, 1}, {0, 0, 1, 1}, {3, 1, -1, 7}, {1, 2, 3, 36}};
    for (const Turn& t : turns) {
        SCOPED_TRACE(testing::Message()
                     << "[" << t.u << " " << t.v << " " << t.w << "] in " << t.steps << " steps");
        auto g = view_orientation(*before, cell);
        ASSERT_TRUE(g);
        for (int i = 0; i < t.steps; ++i) {
            g = turned_about_direction(*g, cell, t.u, t.v, t.w, 360.0 / t.steps);
            ASSERT_TRUE(g);
        }
        auto after = state_on(lattice);
        ASSERT_TRUE(set_view_orientation(*after, cell, *g));
        ASSERT_TRUE(calc_stereo(*after));
        ASSERT_EQ(after->n_poles, before->n_poles);
        for (int i = 0; i < before->n_poles; ++i) {
            ASSERT_EQ(after->pole_h[i], before->pole_h[i]);
            ASSERT_EQ(after->pole_k[i], before->pole_k[i]);
            ASSERT_EQ(after->pole_l[i], before->pole_l[i]);
            EXPECT_NEAR(after->pole_x[i], before->pole_x[i], 1e-12);
            EXPECT_NEAR(after->pole_y[i], before->pole_y[i], 1e-12);
        }
        ASSERT_EQ(after->n_axes, before->n_axes);
        for (int i = 0; i < before->n_axes; ++i) {
            EXPECT_NEAR(after->axis_x[i], before->axis_x[i], 1e-12);
            EXPECT_NEAR(after->axis_y[i], before->axis_y[i], 1e-12);
        }
    }
}

/// The marks drawn (poles or axes with a family) as indices with their distance from the
/// centre.
std::vector<std::pair<std::array<int, 3>, double>> drawn_marks(const ProjectionState& st,
                                                               bool axes) {
    std::vector<std::pair<std::array<int, 3>, double>> marks;
    const int n = axes ? st.n_axes : st.n_poles;
    for (int i = 0; i < n; ++i) {
        if (axes ? st.axis_family[i] < 0 : st.pole_family[i] < 0)
            continue;
        marks.push_back(axes ? std::pair{std::array{st.axis_u[i], st.axis_v[i], st.axis_w[i]},
                                         std::hypot(st.axis_x[i], st.axis_y[i])}
                             : std::pair{std::array{st.pole_h[i], st.pole_k[i], st.pole_l[i]},
                                         std::hypot(st.pole_x[i], st.pole_y[i])});
    }
    return marks;
}

TEST(OrientationView, NothingBehindThePrimitiveCircleIsDrawn) {
    // A pole just behind the primitive would stand just outside it, beside its opposite: the
    // cube tilted by 0.3° past (0 0 1) on the rim drew (0 0 1) at 100.5 and (0 0 -1) at 99.5;
    // albite along (1 0 0) drew (0 1 0) 90.42° from the centre. Poles exactly on the primitive
    // of a view set by whole indices or angles stay, both of each opposite pair.
    const crystal::Cell cube{};
    const crystal::Cell albite{8.14, 12.79, 7.16, 94.3, 116.6, 87.7};
    struct Case {
        const char* name;
        crystal::Cell lattice;
        std::optional<EulerAngles> euler; ///< else the plane below at the centre
        std::array<double, 3> hkl;
        std::array<int, 3> in_front, behind; ///< a pole pair about the rim
        double in_front_r;                   ///< where the one in front lies
    };
    const Case cases[] = {
        {"cube tilted 90.3°",
         cube,
         EulerAngles{0, 90.3, 0},
         {},
         {0, 0, -1},
         {0, 0, 1},
         100 * std::tan(89.7 * std::numbers::pi / 360)},
        {"albite (1 0 0)", albite, std::nullopt, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 0},
        {"cube at 90° exactly", cube, EulerAngles{0, 90, 0}, {}, {0, 0, -1}, {0, 0, 1}, 100},
        {"cube (1 0 0)", cube, std::nullopt, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto st = state_on(c.lattice);
        if (c.euler) {
            ASSERT_TRUE(
                set_view_orientation(*st, make_unit_cell(c.lattice), euler_matrix(*c.euler)));
        } else {
            st->centre_h = c.hkl[0], st->centre_k = c.hkl[1], st->centre_l = c.hkl[2];
        }
        ASSERT_TRUE(calc_stereo(*st));
        for (const bool axes : {false, true})
            for (const auto& [m, r] : drawn_marks(*st, axes))
                EXPECT_LE(r, 100 + 1e-9)
                    << (axes ? "axis " : "pole ") << m[0] << " " << m[1] << " " << m[2];
        const auto poles = drawn_marks(*st, false);
        const auto find = [&](const std::array<int, 3>& m) {
            return std::find_if(poles.begin(), poles.end(),
                                [&](const auto& p) { return p.first == m; });
        };
        const auto front = find(c.in_front);
        ASSERT_NE(front, poles.end());
        if (c.in_front_r > 0) {
            EXPECT_NEAR(front->second, c.in_front_r, 1e-9);
        }
        const bool rim = c.in_front_r == 100;
        EXPECT_EQ(find(c.behind) != poles.end(), rim); // on the rim both stand
    }
}

} // namespace
} // namespace tamsel
