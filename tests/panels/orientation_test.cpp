/*
 * Tests the orientation panel of the shared panel fixture, which sets the view from typed Euler
 * angles, pasted or typed matrices, arrow steps and turns about a direction, and checks that each
 * refused entry leaves the view numbers (`centre_h/k/l`, `turn_cos/sin`) and the drawn `picture`
 * untouched. Most tests call `calculate` first so that a picture exists to compare against. The
 * helpers `transposed_for_test`, `on_screen` and `column` turn an orientation matrix into screen
 * positions, so turns are checked geometrically rather than through the panel's own numbers.
 */
#include "panels/orientation.h"

#include "panel_fixture.h"
#include "panels/inputs.h"
#include "panels/lattice.h"
#include "panels/number_text.h"
#include "panels/rotation.h"
#include "render/output_mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace tamsel {
namespace {

using OrientationPanel = testing::PanelTest;

TEST_F(OrientationPanel, TypedAnglesSetTheViewAndReadBack) {
    ASSERT_TRUE(set_euler_angles(st, {30, 54.7356, 45}));
    EXPECT_EQ(st.projection_stands, true);
    EXPECT_FALSE(picture.ops().empty());
    // The centre is only compared to 1e-6 because Φ is typed to four decimals, so 1 1 1 is reached
    // only approximately.
    EXPECT_NEAR(st.centre_h, 1, 1e-6);
    EXPECT_NEAR(st.centre_k, 1, 1e-6);
    EXPECT_NEAR(st.centre_l, 1, 1e-6);
    const auto g = current_orientation(st);
    ASSERT_TRUE(g);
    const EulerAngles back = euler_angles(*g);
    // The angles come back to 1e-9, far tighter than the centre, so the typed angles are kept
    // rather than rebuilt from the rounded centre.
    EXPECT_NEAR(back.phi1, 30, 1e-9);
    EXPECT_NEAR(back.Phi, 54.7356, 1e-9);
    EXPECT_NEAR(back.phi2, 45, 1e-9);
}

TEST_F(OrientationPanel, RefusalChangesNothing) {
    ASSERT_TRUE(calculate(st));
    const auto drawn = picture.ops().size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Negating one row gives determinant −1: a reflection, which is orthogonal but not a rotation.
    Matrix3 mirror = euler_matrix({10, 20, 30});
    for (double& x : mirror[0])
        x = -x;
    Matrix3 skewed = euler_matrix({10, 20, 30});
    // An error of 1e-5 is above the 1e-6 tolerance that a typed matrix is allowed (see
    // TypedMatrixIsCheckedAndMadeExact).
    skewed[1][2] += 1e-5;

    EXPECT_FALSE(set_euler_angles(st, {nan, 0, 0}));
    EXPECT_FALSE(set_orientation_matrix(st, mirror));
    EXPECT_FALSE(set_orientation_matrix(st, skewed));
    // A zero axis has no direction, so the turn is refused even with a finite angle.
    EXPECT_FALSE(turn_about_direction(st, 0, 0, 0, 30));
    EXPECT_FALSE(turn_about_direction(st, 1, 0, 0, nan));
    // Centre 1 0 0 with cos 1 and sin 0 is the view `calculate` leaves at start-up; exact equality
    // shows that no refused call touched it.
    EXPECT_EQ(st.centre_h, 1);
    EXPECT_EQ(st.centre_k, 0);
    EXPECT_EQ(st.centre_l, 0);
    EXPECT_EQ(st.turn_cos, 1);
    EXPECT_EQ(st.turn_sin, 0);
    EXPECT_EQ(picture.ops().size(), drawn);
}

// The start-up view read as an orientation and set again is the same view, and the arrows
// then step exactly as they do from start-up.
TEST_F(OrientationPanel, ArrowsActOnAViewSetFromItsOrientation) {
    ASSERT_TRUE(calculate(st));
    // The text gives the angles on one line and then the three rows of the matrix.
    EXPECT_EQ(orientation_text(st), "φ1 Φ φ2 = 90 90 90\n0 0 1\n0 -1 0\n1 0 0\n");
    const auto g = current_orientation(st);
    ASSERT_TRUE(g);
    // Setting the matrix that was just read must reproduce the start-up numbers exactly, not
    // merely closely, or the arrow below would step from a slightly different centre.
    ASSERT_TRUE(set_orientation_matrix(st, *g));
    EXPECT_EQ(st.centre_h, 1);
    EXPECT_EQ(st.centre_k, 0);
    EXPECT_EQ(st.centre_l, 0);
    EXPECT_EQ(st.turn_cos, 1);
    EXPECT_EQ(st.turn_sin, 0);
    ASSERT_TRUE(arrow_step(st, Arrow::Left));
    EXPECT_EQ(st.centre_h, 1);
    EXPECT_EQ(st.centre_k, 0);
    EXPECT_EQ(st.centre_l, 0.09);
}

TEST_F(OrientationPanel, TurnAboutTheCentreIsTheInPlaneTurn) {
    // Angles 0 0 0 put crystal [0 0 1] at the centre, so a turn about 0 0 1 can only be an
    // in-plane turn: the centre stays and cos/sin move from 1, 0 to 0, 1.
    ASSERT_TRUE(set_euler_angles(st, {0, 0, 0}));
    EXPECT_EQ(st.centre_h, 0);
    EXPECT_EQ(st.centre_k, 0);
    EXPECT_EQ(st.centre_l, 1);
    ASSERT_TRUE(turn_about_direction(st, 0, 0, 1, 90));
    EXPECT_EQ(st.centre_l, 1);
    EXPECT_NEAR(st.turn_cos, 0, 1e-16);
    EXPECT_NEAR(st.turn_sin, 1, 1e-16);
}

// For a rotation the transpose is the inverse, so it maps a screen direction back to the crystal
// direction shown there.
Matrix3 transposed_for_test(const Matrix3& g) {
    Matrix3 t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t[i][j] = g[j][i];
    return t;
}

/// Where the crystal direction `crystal` (Cartesian) lies on the screen under g: gᵀ · crystal.
Vec3 on_screen(const Matrix3& g, const Vec3& crystal) {
    Vec3 s{};
    // Component j is column j of g dotted with `crystal`, which is the product gᵀ · crystal.
    for (int j = 0; j < 3; ++j)
        s[j] = g[0][j] * crystal[0] + g[1][j] * crystal[1] + g[2][j] * crystal[2];
    return s;
}

// Column 2 is the crystal direction that g puts at screen (0, 0, 1), the centre, because gᵀ ·
// column 2 gives (0, 0, 1) when g is a rotation.
Vec3 column(const Matrix3& g, int j) {
    return {g[0][j], g[1][j], g[2][j]};
}

// At a step other than 5° an arrow turns the crystal by exactly that angle: the old centre
// moves the arrow's way by the step, and up (← →) or right (↑ ↓) stays where it was.
TEST_F(OrientationPanel, ArrowsTurnByTheStepSet) {
    struct Case {
        Arrow arrow;
        double step;
        Vec3 centre_goes; ///< where the old centre goes, per unit sine and cosine
        Vec3 stays;       ///< the screen direction that keeps its place
    };
    const Case cases[] = {
        {Arrow::Left, 10, {-1, 0, 1}, {0, 1, 0}},        {Arrow::Right, 0.1, {1, 0, 1}, {0, 1, 0}},
        {Arrow::Up, 90, {0, 1, 1}, {1, 0, 0}},           {Arrow::Down, 33.3, {0, -1, 1}, {1, 0, 0}},
        {Arrow::Left, 5.0000001, {-1, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case starts from the same view, because the previous case has turned it.
        st.centre_h = 1, st.centre_k = 1, st.centre_l = 1, st.turn_cos = 1, st.turn_sin = 0;
        ASSERT_TRUE(calculate(st));
        // The step is typed through `box_text` so that the box reads back exactly `c.step`.
        ASSERT_TRUE(enter_arrow_step(st, box_text(c.step)).accepted);
        const Matrix3 before = *current_orientation(st);
        ASSERT_TRUE(arrow_step(st, c.arrow));
        const Matrix3 after = *current_orientation(st);
        const double s = std::sin(c.step * std::numbers::pi / 180);
        const double co = std::cos(c.step * std::numbers::pi / 180);
        // The old centre seen under the new orientation should lie at (dir·sin, dir·sin, cos); for
        // Left at 10° that is (−0.174, 0, 0.985).
        const Vec3 centre = on_screen(after, column(before, 2));
        EXPECT_NEAR(centre[0], c.centre_goes[0] * s, 1e-12);
        EXPECT_NEAR(centre[1], c.centre_goes[1] * s, 1e-12);
        EXPECT_NEAR(centre[2], co, 1e-12);
        // This is the crystal direction that `before` showed at `stays`, seen under `after`; it
        // must still sit at `stays`.
        const Vec3 kept = on_screen(after, on_screen(transposed_for_test(before), c.stays));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(kept[i], c.stays[i], 1e-12);
    }
}

// Set back to 5° (typed as "5"), the arrows step exactly as at start-up: hundredths.
TEST_F(OrientationPanel, FiveDegreesStepsInHundredthsAsAtStartUp) {
    st.centre_h = 1, st.centre_k = 1, st.centre_l = 1;
    ASSERT_TRUE(calculate(st));
    ASSERT_TRUE(enter_arrow_step(st, "12").accepted);
    // The blanks around " 5 " are skipped, and the value must equal `kArrowStepDegrees` exactly to
    // bring back start-up stepping.
    ASSERT_TRUE(enter_arrow_step(st, " 5 ").accepted);
    EXPECT_EQ(st.arrow_degrees, kArrowStepDegrees);
    ASSERT_TRUE(arrow_step(st, Arrow::Left));
    // From centre 1 1 1, one Left step at 5° lands on hundredths: 0.54 0.54 0.65.
    EXPECT_EQ(st.centre_h, 0.54);
    EXPECT_EQ(st.centre_k, 0.54);
    EXPECT_EQ(st.centre_l, 0.65);
}

TEST_F(OrientationPanel, StepOutsideItsRangeIsRefused) {
    const struct {
        const char* text;
        bool accepted;
        double step;
    } cases[] = {{"0.1", true, 0.1},  {"90", true, 90},    {"７．５", true, 7.5},
                 {"2.5°", true, 2.5}, {"0.09", false, 5},  {"90.01", false, 5},
                 {"-5", false, 5},    {"abc", false, 5},   {"", false, 5},
                 {"5 度", false, 5},  {"1e400", false, 5}, {"nan", false, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Resetting to 5° before each case lets a refused case show that the step stayed at 5.
        st.arrow_degrees = kArrowStepDegrees;
        const OrientationEntry e = enter_arrow_step(st, c.text);
        EXPECT_EQ(e.accepted, c.accepted);
        EXPECT_EQ(st.arrow_degrees, c.step);
        if (!c.accepted) {
            EXPECT_NE(e.reason.find("刻みは 5° のままです"), std::string::npos) << e.reason;
        }
    }
}

TEST_F(OrientationPanel, PastedMatricesAreRead) {
    const auto identity = std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Brackets, commas, newlines, tabs and semicolons all act as separators; exactly nine numbers
    // are needed.
    EXPECT_EQ(read_matrix_text("[[1, 0, 0], [0, 1, 0], [0, 0, 1]]"), identity);
    EXPECT_EQ(read_matrix_text("1 0 0\n0 1 0\n0 0 1\n"), identity);
    EXPECT_EQ(read_matrix_text("1\t0\t0; 0\t1\t0; 0\t0\t1"), identity);
    EXPECT_FALSE(read_matrix_text("1 0 0 0 1 0 0 0"));
    EXPECT_FALSE(read_matrix_text("1 0 0 0 1 0 0 0 1 0"));
    EXPECT_FALSE(read_matrix_text("1 0 0 0 1 0 0 0 x"));
    EXPECT_FALSE(read_matrix_text(""));
}

// A typed matrix: a rotation within 1e-6 is taken over and made exact; anything else is refused
// with its reason and nothing changes.
TEST_F(OrientationPanel, TypedMatrixIsCheckedAndMadeExact) {
    ASSERT_TRUE(calculate(st));
    const auto drawn = picture.ops();
    // Each entry goes through `box_text` so that it reads back exactly; box i is row i/3, column
    // i%3.
    const auto text_of = [](const Matrix3& m) {
        std::array<std::string, 9> t;
        for (std::size_t i = 0; i < 9; ++i)
            t[i] = box_text(m[i / 3][i % 3]);
        return t;
    };
    Matrix3 stretched = euler_matrix({10, 20, 30});
    // Scaling one row by 1.01 leaves it non-unit, far beyond the 1e-6 tolerance.
    for (double& x : stretched[2])
        x *= 1.01;
    Matrix3 mirror = euler_matrix({10, 20, 30});
    for (double& x : mirror[0])
        x = -x;
    for (const Matrix3& bad : {stretched, mirror}) {
        const OrientationEntry e = enter_matrix_texts(st, text_of(bad));
        EXPECT_FALSE(e.accepted);
        EXPECT_NE(e.reason.find("回転を表していません"), std::string::npos) << e.reason;
    }
    auto word = text_of(euler_matrix({10, 20, 30}));
    // Box 5 is row 5/3 = 1 and column 5%3 = 2, which the reason gives one-based as "2 行 3 列".
    word[5] = "zero";
    const OrientationEntry e = enter_matrix_texts(st, word);
    EXPECT_FALSE(e.accepted);
    EXPECT_NE(e.reason.find("2 行 3 列"), std::string::npos) << e.reason;
    EXPECT_EQ(st.centre_h, 1);
    EXPECT_EQ(st.centre_k, 0);
    EXPECT_EQ(st.centre_l, 0);
    EXPECT_EQ(st.turn_cos, 1);
    EXPECT_EQ(st.turn_sin, 0);
    EXPECT_TRUE(picture.ops() == drawn);

    Matrix3 near = euler_matrix({10, 20, 30});
    // An error of 4e-7 is within the 1e-6 tolerance, so this matrix is accepted and then made
    // exact.
    near[0][1] += 4e-7;
    ASSERT_TRUE(enter_matrix_texts(st, text_of(near)).accepted);
    const Matrix3 g = *current_orientation(st);
    const EulerAngles back = euler_angles(g);
    EXPECT_NEAR(back.phi1, 10, 1e-4);
    EXPECT_NEAR(back.Phi, 20, 1e-4);
    EXPECT_NEAR(back.phi2, 30, 1e-4);
    // The rows are orthonormal to 1e-15, far tighter than the 4e-7 error typed in, so the matrix
    // was made exact and not stored as typed.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double dot = g[i][0] * g[j][0] + g[i][1] * g[j][1] + g[i][2] * g[j][2];
            EXPECT_NEAR(dot, i == j ? 1 : 0, 1e-15);
        }
}

// The boxes read back typed angles as typed.
TEST_F(OrientationPanel, BoxesShowTheAnglesAsTyped) {
    // The ° after 45 is dropped, and the box shows "45".
    ASSERT_TRUE(enter_euler_texts(st, {"30", "54.7356", "45°"}).accepted);
    const auto t = orientation_box_texts(st);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->angles, (std::array<std::string, 3>{"30", "54.7356", "45"}));
    const OrientationEntry refused = enter_euler_texts(st, {"30", "x", "45"});
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.reason, "Φ に入力された「x」は数として扱えません。方位は元のままです。");
}

// A turn about the picked zone axis keeps the axis, and its mark, in place; the other poles
// turn about it. Without a pick the turn is refused.
TEST_F(OrientationPanel, TurnAboutThePickedDirection) {
    ASSERT_TRUE(calculate(st));
    // With no pick yet, a turn about the pick is refused.
    EXPECT_FALSE(enter_turn(st, TurnAxis::Pick, "90", {"0", "0", "1"}).accepted);
    // [1 0 1] stands at (6157, 4050) twips on the view of 1 0 0.
    ASSERT_TRUE(pick(st, PickMode::Orientation, 7000, 4050));
    const Pick picked = *st.pick;
    const Matrix3 before = *current_orientation(st);
    ASSERT_TRUE(enter_turn(st, TurnAxis::Pick, "90", {"", "", ""}).accepted);
    // The pick survives the turn with the same coordinates, because the axis does not move on the
    // screen.
    ASSERT_TRUE(st.pick);
    EXPECT_EQ(st.pick->x, picked.x);
    EXPECT_EQ(st.pick->y, picked.y);
    const auto [mx, my] = picture_twips(st, picked.x, picked.y);
    bool ring = false;
    // The mark counts as redrawn only if one of the circles from `circles(picture, 30)` has its
    // centre exactly at the pick's picture position.
    for (const op::Circle& c : circles(picture, 30))
        ring |= std::abs(c.x - mx) < 1e-9 && std::abs(c.y - my) < 1e-9;
    EXPECT_TRUE(ring);
    const Matrix3 after = *current_orientation(st);
    // A unit vector along [1 0 1], the picked axis.
    const Vec3 axis{std::sqrt(0.5), 0, std::sqrt(0.5)};
    const Vec3 a0 = on_screen(before, axis), a1 = on_screen(after, axis);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a0[i], a1[i], 1e-12);
    // [0 1 0] is normal to [1 0 1]: it turns by the whole 90°.
    const Vec3 b0 = on_screen(before, {0, 1, 0}), b1 = on_screen(after, {0, 1, 0});
    // A zero dot product between the before and after screen positions means [0 1 0] turned by the
    // full 90°.
    EXPECT_NEAR(b0[0] * b1[0] + b0[1] * b1[1] + b0[2] * b1[2], 0, 1e-12);
    // About the centre: an in-plane turn.
    ASSERT_TRUE(enter_turn(st, TurnAxis::Centre, "-30", {"", "", ""}).accepted);
    // After a turn about the centre, column 2 (the centre direction) must be unchanged.
    const Vec3 c = column(*current_orientation(st), 2);
    const Vec3 c0 = column(after, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(c[i], c0[i], 1e-12);
    EXPECT_FALSE(enter_turn(st, TurnAxis::Direction, "10", {"0", "0", "0"}).accepted);
}

// On a hexagonal cell the axis is typed as [u v t w]: the same turn as [u − t, v − t, w] in the
// cell's three indices; a t other than −(u + v) is refused and nothing changes.
TEST_F(OrientationPanel, FourIndexAxisOnAHexagonalCell) {
    ASSERT_TRUE(apply_lattice(st, {2.95, 2.95, 4.68, 90, 90, 120}).accepted);
    ASSERT_TRUE(calculate(st));
    // A snapshot of the five view numbers, compared before and after each entry.
    const auto view = [this] {
        return std::array<double, 5>{st.centre_h, st.centre_k, st.centre_l, st.turn_cos,
                                     st.turn_sin};
    };
    struct Case {
        std::array<std::string, 4> uvtw;
        std::array<std::string, 3> uvw;
    };
    // u − t, v − t, w: [2 −1 −1 0] gives [2+1, −1+1, 0] = [3 0 0], and [1 0 −1 1] gives [2 1 1].
    for (const Case& c : {Case{{"0", "0", "0", "1"}, {"0", "0", "1"}},
                          Case{{"2", "-1", "-1", "0"}, {"3", "0", "0"}},
                          Case{{"1", "0", "-1", "1"}, {"2", "1", "1"}}}) {
        const auto before = view();
        // The three-index turn is recorded and then undone by −25, so the four-index turn that
        // follows starts from the same view and must land on the recorded one.
        ASSERT_TRUE(
            enter_turn(st, TurnAxis::Direction, "25", {c.uvw[0], c.uvw[1], c.uvw[2]}).accepted);
        const auto three = view();
        ASSERT_TRUE(
            enter_turn(st, TurnAxis::Direction, "-25", {c.uvw[0], c.uvw[1], c.uvw[2]}).accepted);
        ASSERT_TRUE(enter_turn_four_indices(st, TurnAxis::Direction, "25", c.uvtw).accepted);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(view()[i], three[i], 1e-9) << c.uvtw[0] << c.uvtw[1] << c.uvtw[2];
    }
    const auto before = view();
    const OrientationEntry refused =
        enter_turn_four_indices(st, TurnAxis::Direction, "25", {"1", "1", "1", "0"});
    EXPECT_FALSE(refused.accepted);
    EXPECT_NE(refused.reason.find("−(u + v) = -2"), std::string::npos) << refused.reason;
    // Exact equality: a refused four-index entry leaves all five view numbers untouched.
    EXPECT_EQ(view(), before);
}
} // namespace
} // namespace tamsel
