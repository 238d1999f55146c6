/*
 * Tests calc_stereo, the cycle that clears the picture, draws the Wulff net when asked, then the
 * poles, and last the primitive circle and a centre mark, while filling the pole and axis tables
 * of ProjectionState. The fixture points one heap-held state at two DisplayLists, and each test
 * runs the cycle and reads the result back, either as one line of text per op through describe or
 * by searching for labels and circles. Between them the tests cover draw order, repeat runs, scale
 * of the indices, the turn, refused input that must leave everything as it was, and the fallback
 * to the projection in force. The fixture's destructor also checks, after every test, that no
 * non-finite call was refused by either surface.
 */
#include "cycle/cycle.h"

#include "render/wulff_net.h"
#include "state/display_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace tamsel {
namespace {

// One drawing call as text, so that whole drawings can be compared and printed.
std::string describe(const DrawOp& o) {
    std::ostringstream s;
    // 17 significant digits tell any two distinct doubles apart, so equal strings mean bit-equal
    // coordinates, which the repeat and scale tests rely on.
    s.precision(17);
    std::visit(
        [&s](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, op::Line>) {
                s << "line " << v.x1 << " " << v.y1 << " " << v.x2 << " " << v.y2;
            } else if constexpr (std::is_same_v<T, op::Circle>) {
                s << "circle " << v.x << " " << v.y << " " << v.r;
            } else if constexpr (std::is_same_v<T, op::Arc>) {
                s << "arc " << v.x << " " << v.y << " " << v.r << " " << v.start << " " << v.end;
            } else if constexpr (std::is_same_v<T, op::PenWidth>) {
                s << "width " << v.width;
            } else if constexpr (std::is_same_v<T, op::PenColor>) {
                s << "color " << v.index;
            } else if constexpr (std::is_same_v<T, op::PenStyle>) {
                s << "style " << v.index;
            } else if constexpr (std::is_same_v<T, op::FontName>) {
                s << "font " << v.name;
            } else if constexpr (std::is_same_v<T, op::FontSize>) {
                s << "size " << v.points;
            } else if constexpr (std::is_same_v<T, op::Text>) {
                s << "text " << v.x << " " << v.y << " [" << v.text << "]";
            } else if constexpr (std::is_same_v<T, op::Clear>) {
                s << "clear";
            } else {
                s << "end document";
            }
        },
        o);
    return s.str();
}

// Keeping the ops in order as strings lets EXPECT_EQ on two vectors show the first op that
// differs.
std::vector<std::string> describe(const DisplayList& dl) {
    std::vector<std::string> out;
    for (const DrawOp& o : dl.ops()) {
        out.push_back(describe(o));
    }
    return out;
}

class CycleTest : public testing::Test {
  protected:
    CycleTest() {
        st.picture = &picture;
        st.window_surface = &window;
    }
    // Runs after every test body, so each test, refused runs included, must leave both refusal
    // counters at zero.
    ~CycleTest() override {
        EXPECT_EQ(picture.refused(), 0) << "a non-finite call reached the picture";
        EXPECT_EQ(window.refused(), 0) << "a non-finite call reached the window";
    }

    // Matches the whole text exactly, padding spaces included, as in " 1  0  0 "; gives the first
    // such label, or nullopt when none is drawn.
    std::optional<op::Text> label(const std::string& text) const {
        for (const DrawOp& o : picture.ops()) {
            if (const auto* t = std::get_if<op::Text>(&o); t && t->text == text) {
                return *t;
            }
        }
        return std::nullopt;
    }

    // Takes the first circle of radius 10 as the first pole mark; returns size() when there is
    // none, so the bounds checks that use it then fail.
    std::size_t first_pole_mark() const {
        for (std::size_t i = 0; i < picture.ops().size(); ++i) {
            const auto* c = std::get_if<op::Circle>(&picture.ops()[i]);
            if (c && c->r == 10) {
                return i;
            }
        }
        return picture.ops().size();
    }

    // The state is large (its tables hold 5000 entries each): keep it off the stack.
    std::unique_ptr<ProjectionState> owned = std::make_unique<ProjectionState>();
    // st binds to *owned, so owned must stay declared above it: members are initialised in
    // declaration order.
    ProjectionState& st = *owned;
    DisplayList picture;
    DisplayList window;
};

// Exact comparison: in these cases centre and radius come out as whole picture units. ASSERT_NE
// leaves only this helper, not the calling test.
void expect_circle(const DrawOp& o, double x, double y, double r) {
    const auto* c = std::get_if<op::Circle>(&o);
    ASSERT_NE(c, nullptr) << describe(o);
    EXPECT_EQ(c->x, x);
    EXPECT_EQ(c->y, y);
    EXPECT_EQ(c->r, r);
}

TEST_F(CycleTest, FirstRunDrawsTheStandardProjectionOf100) {
    // A stale op is placed beforehand so that its absence afterwards proves the picture was
    // cleared.
    picture.line(0, 0, 100, 100); // left over from before: the cycle clears it
    ASSERT_TRUE(calc_stereo(st));
    EXPECT_EQ(st.projection_stands, true);

    const auto& ops = picture.ops();
    // At least two ops, since the last two are checked as the two final circles.
    ASSERT_GE(ops.size(), 2u);
    const std::vector<std::string> drawn = describe(picture);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "line 0 0 100 100"), 0);
    // The primitive circle and the centre mark come last, over everything else.
    expect_circle(ops[ops.size() - 2], 4500, 4050, 4000);
    expect_circle(ops.back(), 4500, 4050, 30);

    const auto centre = label(" 1  0  0 ");
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 4500, 1e-9);
    EXPECT_NEAR(centre->y, 4050, 1e-9);
    // Crystal +z to the right of the centre, −y above it, on the primitive circle.
    const auto right = label(" 0  0  1 ");
    ASSERT_TRUE(right);
    EXPECT_NEAR(right->x, 8500, 1e-9);
    EXPECT_NEAR(right->y, 4050, 1e-9);
    const auto up = label(" 0 -1  0 ");
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->x, 4500, 1e-9);
    // 4050 − 4000: the label sits on the rim above the centre, so picture y grows downward.
    EXPECT_NEAR(up->y, 50, 1e-9);
}

TEST_F(CycleTest, NetFirstThenPolesThenThePrimitiveCircleAndCentreMark) {
    st.wulff_shown = 1;
    DisplayList net_alone;
    {
        auto scratch = std::make_unique<ProjectionState>();
        scratch->picture = &net_alone;
        draw_wulff_net(*scratch, net_alone, picture_mapping(scratch->map_diameter));
    }
    const std::vector<std::string> net = describe(net_alone);
    ASSERT_FALSE(net.empty());

    ASSERT_TRUE(calc_stereo(st));
    const std::vector<std::string> drawn = describe(picture);
    // More than the net plus the two closing circles, so at least one other op sits between them.
    ASSERT_GT(drawn.size(), net.size() + 2);
    const std::vector<std::string> head(drawn.begin(), drawn.begin() + net.size());
    EXPECT_EQ(head, net) << "the net is drawn first, on the cleared picture";
    EXPECT_GT(first_pole_mark(), net.size() - 1);
    EXPECT_LT(first_pole_mark(), drawn.size() - 2);
    expect_circle(picture.ops()[drawn.size() - 2], 4500, 4050, 4000);
    expect_circle(picture.ops().back(), 4500, 4050, 30);

    // Turning the net off must leave exactly the ops that followed it, so the net changes nothing
    // else in the drawing.
    st.wulff_shown = 0;
    ASSERT_TRUE(calc_stereo(st));
    const std::vector<std::string> tail(drawn.begin() + net.size(), drawn.end());
    EXPECT_EQ(describe(picture), tail) << "the same projection, without the net";
}

TEST_F(CycleTest, RunningTwiceGivesTheSameDrawing) {
    // A non-default centre with the net shown; a second run must give the same ops and counts, so
    // the cycle carries nothing over that alters a rerun.
    st.centre_h = 1, st.centre_k = 2, st.centre_l = 3;
    st.wulff_shown = 1;
    ASSERT_TRUE(calc_stereo(st));
    const std::vector<std::string> first = describe(picture);
    const int poles = st.n_poles, axes = st.n_axes;
    ASSERT_TRUE(calc_stereo(st));
    EXPECT_EQ(describe(picture), first);
    EXPECT_EQ(st.n_poles, poles);
    EXPECT_EQ(st.n_axes, axes);
}

TEST_F(CycleTest, PrimitiveCircleRadiusFollowsTheMapDiameter) {
    struct Case {
        double map_d, radius;
    };
    // (map_diameter·100)·2 held in single precision.
    const Case cases[] = {{20, 4000}, {10, 2000}, {0.5, 100}, {7.3, 1460}, {12.34, 2468}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map_d);
        st.map_diameter = c.map_d;
        ASSERT_TRUE(calc_stereo(st));
        const auto& ops = picture.ops();
        // For 7.3: 730·2 = 1460, compared exactly once the float rounding is done.
        expect_circle(ops[ops.size() - 2], 4500, 4050, c.radius);
        expect_circle(ops.back(), 4500, 4050, 30);
        // Below a few centimetres the labels crowd, and that of (0 0 1) goes to another corner.
        if (c.map_d < 5)
            continue;
        const auto right = label(" 0  0  1 ");
        ASSERT_TRUE(right);
        // The label's offset equals 200·map_d within 1e-9, e.g. 20 gives 4000, the radius.
        EXPECT_NEAR(right->x - 4500, 200 * c.map_d, 1e-9);
    }
}

// turn_cos = 0, turn_sin = 1 turns the figure a quarter turn counterclockwise: what lay right of
// the centre lies above it, and every stored pole turns with it.
TEST_F(CycleTest, QuarterTurnMovesThePoleOnTheRightToTheTop) {
    // A first run without a turn gives the reference places of every stored pole.
    ASSERT_TRUE(calc_stereo(st));
    const int n = st.n_poles;
    const std::vector<double> x(st.pole_x.begin(), st.pole_x.begin() + n);
    const std::vector<double> y(st.pole_y.begin(), st.pole_y.begin() + n);

    // cos 0, sin 1 is the quarter turn, which maps (x, y) to (−y, x).
    st.turn_cos = 0;
    st.turn_sin = 1;
    ASSERT_TRUE(calc_stereo(st));
    const auto top = label(" 0  0  1 ");
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->x, 4500, 1e-9);
    EXPECT_NEAR(top->y, 50, 1e-9);
    const auto centre = label(" 1  0  0 ");
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 4500, 1e-9);
    EXPECT_NEAR(centre->y, 4050, 1e-9);

    ASSERT_EQ(st.n_poles, n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message()
                     << st.pole_h[i] << " " << st.pole_k[i] << " " << st.pole_l[i]);
        // Each pole's new place is its old one turned a quarter: x' = −y, y' = x.
        EXPECT_NEAR(st.pole_x[i], -y[i], 1e-9);
        EXPECT_NEAR(st.pole_y[i], x[i], 1e-9);
    }
}

TEST_F(CycleTest, ScaleOfTheIndicesDoesNotChangeTheDrawing) {
    ASSERT_TRUE(calc_stereo(st));
    const std::vector<std::string> reference = describe(picture);
    // With k = l = 0 all three give the direction of (1 0 0); 1e200 squared overflows a double and
    // 1e-200 squared underflows to zero, so the result must not depend on such squares.
    for (double h : {2.0, 1e200, 1e-200}) {
        SCOPED_TRACE(h);
        st.centre_h = h;
        ASSERT_TRUE(calc_stereo(st));
        EXPECT_EQ(describe(picture), reference);
    }
}

// Refused runs touch nothing: not the picture, not projection_stands, not the tables, not the axes.
TEST_F(CycleTest, RefusesRunsWithoutADirectionOrAPicture) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* why;
        double h, k, l, map_d, coss, sins;
    };
    const Case cases[] = {
        {"h = k = l = 0", 0, 0, 0, 20, 1, 0},     {"NaN index", nan, 1, 1, 20, 1, 0},
        {"infinite index", 1, -inf, 0, 20, 1, 0}, {"map diameter 0", 1, 0, 0, 0, 1, 0},
        {"negative map", 1, 0, 0, -5, 1, 0},      {"NaN map", 1, 0, 0, nan, 1, 0},
        {"infinite map", 1, 0, 0, inf, 1, 0},     {"map beyond float", 1, 0, 0, 1e300, 1, 0},
        {"NaN turn", 1, 0, 0, 20, nan, 0},        {"infinite turn", 1, 0, 0, 20, 0, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh state has no projection in force, so these runs are refused outright rather than
        // falling back as in the next test.
        auto fresh = std::make_unique<ProjectionState>();
        fresh->picture = &picture;
        fresh->window_surface = &window;
        picture.clear();
        // A marker line that a refused run must leave as the only op.
        picture.line(1, 2, 3, 4);
        const std::vector<std::string> before = describe(picture);
        fresh->centre_h = c.h, fresh->centre_k = c.k, fresh->centre_l = c.l;
        fresh->map_diameter = c.map_d;
        fresh->turn_cos = c.coss, fresh->turn_sin = c.sins;

        EXPECT_FALSE(calc_stereo(*fresh));
        EXPECT_EQ(describe(picture), before);
        EXPECT_EQ(fresh->projection_stands, false);
        EXPECT_EQ(fresh->n_poles, 0);
        EXPECT_EQ(fresh->reciprocal_axes[0][0], 0);
        EXPECT_EQ(fresh->direct_axes[0][0], 0);
        EXPECT_EQ(fresh->view_matrix[0][0], 0);
    }
    // The window surface stays empty through every case.
    EXPECT_TRUE(window.ops().empty());
}

// A run whose indices give no direction after a projection (a 0 0 0 that 計算 refused, then the
// net or a crystal redrawn) draws the projection in force again, and the indices go back to it.
TEST_F(CycleTest, NoDirectionAfterAProjectionDrawsTheProjectionInForce) {
    st.centre_h = 1, st.centre_k = 1, st.centre_l = 1;
    ASSERT_TRUE(calc_stereo(st));
    const std::vector<std::string> drawn = describe(picture);
    const int poles = st.n_poles;
    const ViewMatrix view_before = st.view_matrix;
    const CellAxes axes_before = st.reciprocal_axes;

    st.centre_h = 0, st.centre_k = 0, st.centre_l = 0;
    // After a run that succeeded, 0 0 0 is accepted and redraws the same picture, and the indices,
    // view matrix and axes return to those of the earlier run.
    EXPECT_TRUE(calc_stereo(st));
    EXPECT_EQ(describe(picture), drawn);
    EXPECT_EQ(st.centre_h, 1);
    EXPECT_EQ(st.centre_k, 1);
    EXPECT_EQ(st.centre_l, 1);
    EXPECT_EQ(st.projection_stands, true);
    EXPECT_EQ(st.n_poles, poles);
    EXPECT_EQ(st.view_matrix, view_before);
    EXPECT_EQ(st.reciprocal_axes, axes_before);
}

// No direction and no turn, however odd, sends a non-finite number to the picture (the
// fixture checks the refusal counters).
TEST_F(CycleTest, NothingNonFiniteReachesThePicture) {
    // Fixed seed, so every run tries the same 40 cases.
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-3, 3);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    st.wulff_shown = 1;
    for (int n = 0; n < 40; ++n) {
        st.centre_h = std::round(u(gen) * 100) / 100;
        st.centre_k = std::round(u(gen) * 100) / 100;
        // Every fifth case has l = 0, putting the direction in the h-k plane.
        st.centre_l = n % 5 == 0 ? 0 : std::round(u(gen) * 100) / 100;
        const double psi = angle(gen);
        st.turn_cos = std::cos(psi);
        st.turn_sin = std::sin(psi);
        // An all-zero triple is skipped here; its fallback is tested above.
        if (st.centre_h == 0 && st.centre_k == 0 && st.centre_l == 0) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << st.centre_h << " " << st.centre_k << " " << st.centre_l);
        ASSERT_TRUE(calc_stereo(st));
    }
    // 1e300 squared overflows a double, 1e-160 is tiny beside 1, and 0 0 −1 points straight along
    // −l.
    const double extremes[][3] = {{1e-160, 0, 1}, {1e300, 1e300, 0}, {0, 0, -1}};
    for (const auto& hkl : extremes) {
        st.centre_h = hkl[0], st.centre_k = hkl[1], st.centre_l = hkl[2];
        ASSERT_TRUE(calc_stereo(st));
    }
}

// With neither surface set the cycle still succeeds and fills the tables: 57 poles for the default
// state.
TEST(CycleWithoutPicture, ComputesTheTables) {
    auto st = std::make_unique<ProjectionState>();
    ASSERT_TRUE(calc_stereo(*st));
    EXPECT_EQ(st->projection_stands, true);
    EXPECT_EQ(st->n_poles, 57);
}

} // namespace
} // namespace tamsel
