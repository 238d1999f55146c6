/*
 * Tests how a lattice becomes direct and reciprocal cell axes, and how the centre pole's indices
 * become the view matrix that turns its reciprocal vector onto the screen frame. Small helpers
 * build each ProjectionState on the heap with chosen indices or lattice, read the matrix back as a
 * std::array and flatten CellAxes, so whole matrices compare with one EXPECT_EQ. The axis tests
 * check exact cubic values, lengths, angles and duality, and soundness across units and degenerate
 * cells. The view-matrix tests check fixed rows for cubic directions, orthonormality and
 * handedness over extreme and random indices, independence of scale, and refusal of directionless
 * input. Every test builds its own state.
 */
#include "geometry/axes.h"

#include "cycle/view.h"
#include "geometry/primitives.h"

#include <gtest/gtest.h>

#include <memory>

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace tamsel {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Copies the raw view matrix into a std::array so that two matrices compare with a single ==, as
// the refusal test does with the matrix taken before the bad indices.
Matrix view_matrix(const ProjectionState& st) {
    return {{{st.view_matrix[0][0], st.view_matrix[0][1], st.view_matrix[0][2]},
             {st.view_matrix[1][0], st.view_matrix[1][1], st.view_matrix[1][2]},
             {st.view_matrix[2][0], st.view_matrix[2][1], st.view_matrix[2][2]}}};
}

// The cell of the lattice in force, as calc_stereo makes it.
UnitCell cell_of(const ProjectionState& st) {
    return make_unit_cell(st.cell);
}

// Row-major order: a's three components, then b's, then c's. Index 7 is therefore c's second
// component, the one the unit test below requires to be non-zero.
std::array<double, 9> flat(const CellAxes& axes) {
    return {axes[0][0], axes[0][1], axes[0][2], axes[1][0], axes[1][1],
            axes[1][2], axes[2][0], axes[2][1], axes[2][2]};
}

// The state is large (its tables hold 5000 entries each): keep it off the stack.
std::unique_ptr<ProjectionState> with_indices(double h, double k, double l) {
    auto st = std::make_unique<ProjectionState>();
    // Only the indices are set. The cell keeps the state's default, which the first axis test
    // shows yields identity axes.
    st->centre_h = h, st->centre_k = k, st->centre_l = l;
    return st;
}

// Writes only the six cell parameters. The centre indices keep their defaults.
void set_lattice(ProjectionState& st, double a, double b, double c, double alpha, double beta,
                 double gamma) {
    st.cell.a = a, st.cell.b = b, st.cell.c = c;
    st.cell.alpha = alpha, st.cell.beta = beta, st.cell.gamma = gamma;
}

// Uses EXPECT_EQ rather than a tolerance, so any rounding residue in an off-diagonal component
// fails.
TEST(DirectAxes, CubicLatticeHasExactUnitAxes) {
    auto owned = std::make_unique<ProjectionState>();
    ProjectionState& st = *owned;
    const UnitCell cell = cell_of(st);
    const std::array<double, 9> unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(flat(cell.direct), unit); // exact zeros, thanks to the snapping of cos 90°
    EXPECT_EQ(flat(cell.reciprocal), unit);
}

// a = 1, b = 2, c = 3, α = 80°, β = 70°, γ = 100°: the direct axes have the given lengths and
// angles, and the reciprocal axes are dual to them (a*·a = 1, a*·b = 0, …).
TEST(DirectAxes, TriclinicLatticeKeepsLengthsAnglesAndDuality) {
    auto owned = std::make_unique<ProjectionState>();
    ProjectionState& st = *owned;
    // The expected dot products are |u||v|cos of the angle between them. For example a·b = 1·2·cos
    // γ = 2 cos 100°, and b·c = 2·3·cos α = 6 cos 80°.
    set_lattice(st, 1, 2, 3, 80, 70, 100);
    const UnitCell cell = cell_of(st);
    const double* a = cell.direct[0].data();
    const double* b = cell.direct[1].data();
    const double* c = cell.direct[2].data();
    auto dot = [](const double* u, const double* v) {
        return DotPro(u[0], u[1], u[2], v[0], v[1], v[2]);
    };
    EXPECT_NEAR(std::sqrt(dot(a, a)), 1, 1e-12);
    EXPECT_NEAR(std::sqrt(dot(b, b)), 2, 1e-12);
    EXPECT_NEAR(std::sqrt(dot(c, c)), 3, 1e-12);
    EXPECT_NEAR(dot(a, b), 2 * d_cos(100), 1e-12);
    EXPECT_NEAR(dot(a, c), 3 * d_cos(70), 1e-12);
    EXPECT_NEAR(dot(b, c), 6 * d_cos(80), 1e-12);
    // Positive b[1] and c[2] pin which of the possible frames the construction picks, not just its
    // lengths and angles.
    EXPECT_GT(b[1], 0);
    EXPECT_GT(c[2], 0);

    // Duality means each reciprocal axis dotted with each direct axis gives 1 on the diagonal and
    // 0 elsewhere: nine checks, each traced by its pair.
    const double* d[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << "reciprocal " << i << " · direct " << j);
            EXPECT_NEAR(dot(cell.reciprocal[i].data(), d[j]), i == j ? 1 : 0, 1e-12);
        }
    }
}

// Pairs centre indices with the exact rows expected for the cubic default cell. The name is used
// both for printing and as the test's suffix.
struct MatrixCase {
    const char* name;
    double h, k, l;
    Matrix rows;
};

// gtest finds this overload by name and prints a failing parameter as its name instead of its raw
// bytes.
void PrintTo(const MatrixCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewMatrixRows : public testing::TestWithParam<MatrixCase> {};

TEST_P(ViewMatrixRows, MatchTheConstruction) {
    const MatrixCase& c = GetParam();
    const auto owned = with_indices(c.h, c.k, c.l);
    ProjectionState& st = *owned;
    ASSERT_TRUE(set_view_matrix(st));
    const Matrix m = view_matrix(st);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << "row " << i + 1 << " column " << j + 1);
            EXPECT_NEAR(m[i][j], c.rows[i][j], 1e-15);
        }
    }
    EXPECT_EQ(st.view_matrix[0][0], st.view_matrix[0][0]);
    EXPECT_EQ(st.view_matrix[0][1], st.view_matrix[0][1]);
    EXPECT_EQ(st.view_matrix[0][2], st.view_matrix[0][2]);
}

// Needed for the (1 1 1) rows. With g = (1,1,1) and |g| = √3, row one is −g/√3, so g's first
// screen component is −√3 = −|g|. Row two, (1,−1,0)/√2, has third component 0, and row three,
// (−1,−1,2)/√6, has third component ≥ 0, as the checks in expect_proper_view_of require.
const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r6 = std::sqrt(6.0);
INSTANTIATE_TEST_SUITE_P(
    CubicDirections, ViewMatrixRows,
    testing::Values(
        // (1 0 0): crystal +z to the right of the centre, −y above it.
        MatrixCase{"h100", 1, 0, 0, {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}},
        // (0 0 1) lies on the z axis: q = 0, φ = 0.
        MatrixCase{"h001", 0, 0, 1, {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}}},
        MatrixCase{"h00m1", 0, 0, -1, {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}},
        MatrixCase{
            "h111",
            1,
            1,
            1,
            {{{-1 / r3, -1 / r3, -1 / r3}, {1 / r2, -1 / r2, 0}, {-1 / r6, -1 / r6, 2 / r6}}}},
        // A vanishing first component is not the pole case: q = 1.
        MatrixCase{"h010", 0, 1, 0, {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}}),
    [](const testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

// Orthonormal, right-handed, and g itself goes to (−|g|, 0, 0).
void expect_proper_view_of(ProjectionState& st) {
    // Beyond orthonormal rows and determinant 1, two conventions are checked: the third row's last
    // entry is not negative, and the second row's last entry is exactly zero.
    ASSERT_TRUE(set_view_matrix(st));
    const Matrix m = view_matrix(st);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double d = m[i][0] * m[j][0] + m[i][1] * m[j][1] + m[i][2] * m[j][2];
            EXPECT_NEAR(d, i == j ? 1 : 0, 1e-14) << "rows " << i + 1 << ", " << j + 1;
        }
    }
    EXPECT_NEAR(determinant(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1],
                            m[2][2]),
                1, 1e-14);
    EXPECT_GE(st.view_matrix[2][2], 0);
    EXPECT_EQ(st.view_matrix[1][2], 0);

    // g scaled to length ~1 so that huge and tiny indices can be checked the same way.
    const double h = st.centre_h, k = st.centre_k, l = st.centre_l;
    // Dividing by the largest index magnitude keeps the squares finite at both ends. For example
    // (1e308, −1e308, 1e308) becomes (1, −1, 1), and 1e−320, which is subnormal, becomes 1 rather
    // than squaring to zero.
    const double s = std::max({std::fabs(h), std::fabs(k), std::fabs(l)});
    const CellAxes r = cell_of(st).reciprocal;
    const double gx = r[0][0] * (h / s) + r[1][0] * (k / s) + r[2][0] * (l / s);
    const double gy = r[0][1] * (h / s) + r[1][1] * (k / s) + r[2][1] * (l / s);
    const double gz = r[0][2] * (h / s) + r[1][2] * (k / s) + r[2][2] * (l / s);
    const double len = std::sqrt(gx * gx + gy * gy + gz * gz);
    // rotax, rotay and rotaz give g's screen components. Relative to its length, g must land on
    // (−1, 0, 0), the direction into the page.
    EXPECT_NEAR(rotax(st.view_matrix, gx, gy, gz) / len, -1, 1e-14);
    EXPECT_NEAR(rotay(st.view_matrix, gx, gy, gz) / len, 0, 1e-14);
    EXPECT_NEAR(rotaz(st.view_matrix, gx, gy, gz) / len, 0, 1e-14);
}

TEST(ViewMatrix, ProperRotationForASpreadOfDirections) {
    // Covers axis directions, near-axis directions off by 1e−9 or 1e−12, magnitudes near the
    // double range's limits, and a subnormal index.
    const double cases[][3] = {
        {1, 0, 0},
        {0, 1, 0},
        {0, 0, 1},
        {0, 0, -1},
        {-1, 0, 0},
        {1, 1, 1},
        {1, 2, 3},
        {-3, 2, -1},
        {0.54, 0.54, 0.65},
        {1, 1e-9, 0},
        {1e-9, 0, 1},
        {1e-12, 1e-12, -1},
        {1e-160, 0, 1}, // the azimuth from squares that would go subnormal
        {1e200, 1e200, 1e200},
        {1e-200, 2e-200, 3e-200},
        {1e308, -1e308, 1e308},
        {1e-320, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2]);
        const auto owned_st = with_indices(c[0], c[1], c[2]);
        ProjectionState& st = *owned_st;
        expect_proper_view_of(st);
    }
    // Fixed seeds make the random cases the same on every run: 200 real triples drawn from [−3,
    // 3).
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int n = 0; n < 200; ++n) {
        const double h = u(gen), k = u(gen), l = u(gen);
        SCOPED_TRACE(testing::Message() << "random " << h << " " << k << " " << l);
        const auto owned_st = with_indices(h, k, l);
        ProjectionState& st = *owned_st;
        expect_proper_view_of(st);
    }
}

TEST(ViewMatrix, ProperRotationOnATriclinicLattice) {
    std::mt19937 gen(99);
    std::uniform_int_distribution<int> u(-3, 3);
    for (int n = 0; n < 60; ++n) {
        const double h = u(gen), k = u(gen), l = u(gen);
        // The all-zero triple is skipped because set_view_matrix refuses it, as the refusal test
        // shows.
        if (h == 0 && k == 0 && l == 0) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << h << " " << k << " " << l);
        auto owned = std::make_unique<ProjectionState>();
        ProjectionState& st = *owned;
        set_lattice(st, 1, 2, 3, 80, 70, 100);
        st.centre_h = h, st.centre_k = k, st.centre_l = l;
        expect_proper_view_of(st);
    }
}

TEST(ViewMatrix, ScaleOfTheIndicesDoesNotMatter) {
    struct Pair {
        double a[3], b[3];
        double tolerance;
    };
    // Each pair differs by a positive factor. Single-index pairs must match exactly (tolerance 0);
    // the others may differ by 1e−15. The isfinite check catches overflow at 1e200 and 1e300.
    const Pair pairs[] = {
        {{2, 0, 0}, {1, 0, 0}, 0},
        {{1e200, 0, 0}, {1, 0, 0}, 0},
        {{1e-200, 0, 0}, {1, 0, 0}, 0},
        {{0.5, 1, 1.5}, {1, 2, 3}, 1e-15},
        {{1e200, 1e200, 1e200}, {1, 1, 1}, 1e-15},
        {{-1e300, 2e300, 3e300}, {-1, 2, 3}, 1e-15},
        {{1e-300, 1e-300, 0}, {1, 1, 0}, 1e-15},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(testing::Message() << p.a[0] << " " << p.a[1] << " " << p.a[2]);
        const auto owned_sa = with_indices(p.a[0], p.a[1], p.a[2]);
        ProjectionState& sa = *owned_sa;
        const auto owned_sb = with_indices(p.b[0], p.b[1], p.b[2]);
        ProjectionState& sb = *owned_sb;
        ASSERT_TRUE(set_view_matrix(sa));
        ASSERT_TRUE(set_view_matrix(sb));
        const Matrix ma = view_matrix(sa), mb = view_matrix(sb);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(ma[i][j], mb[i][j], p.tolerance) << "CS" << i + 1 << j + 1;
                EXPECT_TRUE(std::isfinite(ma[i][j]));
            }
        }
    }
}

TEST(ViewMatrix, RefusesIndicesWithoutDirectionAndKeepsTheOldMatrix) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, negative zero, NaN and infinities all give no direction. All three functions must
    // report false, and the matrix built for (1 1 1) must stay bit for bit.
    const double cases[][3] = {
        {0, 0, 0}, {-0.0, 0, -0.0}, {nan, 1, 0}, {1, inf, 0}, {-inf, 0, 0}, {0, 0, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2]);
        const auto owned_st = with_indices(1, 1, 1);
        ProjectionState& st = *owned_st;
        ASSERT_TRUE(set_view_matrix(st));
        const Matrix before = view_matrix(st);
        const double sl[3] = {st.view_matrix[0][0], st.view_matrix[0][1], st.view_matrix[0][2]};
        st.centre_h = c[0], st.centre_k = c[1], st.centre_l = c[2];
        EXPECT_FALSE(has_projection_direction(st, cell_of(st)));
        EXPECT_FALSE(lattice_has_projection_direction(st));
        EXPECT_FALSE(set_view_matrix(st));
        EXPECT_EQ(view_matrix(st), before);
        EXPECT_EQ(st.view_matrix[0][0], sl[0]);
        EXPECT_EQ(st.view_matrix[0][1], sl[1]);
        EXPECT_EQ(st.view_matrix[0][2], sl[2]);
    }
}

// A fresh state has not yet built its matrix. The lattice check still finds a direction for the
// default indices, without set_view_matrix being called.
TEST(ViewMatrix, TheStartUpLatticeGivesTheDirection) {
    auto owned = std::make_unique<ProjectionState>();
    ProjectionState& st = *owned;
    EXPECT_EQ(st.view_matrix[0][0], 0); // nothing computed yet
    // The lattice itself gives the direction that the cycle will use.
    EXPECT_TRUE(lattice_has_projection_direction(st));
    EXPECT_TRUE(has_projection_direction(st, cell_of(st)));
}

TEST(ViewMatrix, LatticeWithoutACellHasNoDirection) {
    struct Case {
        const char* what;
        double a, b, c, alpha, beta, gamma;
    };
    // For 10°, 10°, 100° no cell exists, because each angle must be smaller than the sum of the
    // other two, and 100 > 10 + 10.
    const Case cases[] = {
        {"γ = 0: a and b parallel", 1, 1, 1, 90, 90, 0},
        {"angles admit no cell", 1, 1, 1, 10, 10, 100},
        {"zero length", 1, 0, 1, 90, 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto owned = std::make_unique<ProjectionState>();
        ProjectionState& st = *owned;
        set_lattice(st, c.a, c.b, c.c, c.alpha, c.beta, c.gamma);
        EXPECT_FALSE(lattice_has_projection_direction(st));
        EXPECT_FALSE(set_view_matrix(st));
    }
}

// A cell keeps its shape in any unit: the same cell in ångström and in metres gives axes that
// differ by the unit's factor alone (no component of the small cell is snapped away), and both
// are sound.
TEST(DirectAxes, ACellKeepsItsShapeInAnyUnit) {
    auto angstrom = std::make_unique<ProjectionState>();
    auto metres = std::make_unique<ProjectionState>();
    set_lattice(*angstrom, 8.137, 12.785, 7.158, 94.26, 116.60, 87.71);
    // The metre cell is the ångström cell times 1e−10. Components are compared after scaling back,
    // within 1e−12 times the longest axis, 12.785.
    set_lattice(*metres, 8.137e-10, 12.785e-10, 7.158e-10, 94.26, 116.60, 87.71);
    const std::array<double, 9> big = flat(cell_of(*angstrom).direct);
    const std::array<double, 9> small = flat(cell_of(*metres).direct);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(small[i] * 1e10, big[i], 1e-12 * 12.785) << "component " << i;
    EXPECT_NE(small[7], 0) << "a component of c snapped away";
    EXPECT_TRUE(lattice_gives_sound_axes(angstrom->cell));
    EXPECT_TRUE(lattice_gives_sound_axes(metres->cell));
}

TEST(DirectAxes, SoundAxesNeedACellWithVolume) {
    struct Case {
        const char* what;
        double a, b, c, alpha, beta, gamma;
        bool sound;
    };
    // A very long c (c/a = 1e6) is still sound, while γ = 1e−6° counts as flat, like γ = 0. An
    // infinite length is unsound.
    const Case cases[] = {
        {"cube", 1, 1, 1, 90, 90, 90, true},
        {"triclinic 1 2 3, 80° 70° 100°", 1, 2, 3, 80, 70, 100, true},
        {"c/a of 1e6", 1, 1, 1e6, 90, 90, 120, true},
        {"γ = 0: a and b parallel", 1, 1, 1, 90, 90, 0, false},
        {"γ snapped flat (1e-6°)", 1, 1, 1, 90, 90, 1e-6, false},
        {"angles admit no cell", 1, 1, 1, 10, 10, 100, false},
        {"zero length", 1, 0, 1, 90, 90, 90, false},
        {"length not finite", 1, 1, std::numeric_limits<double>::infinity(), 90, 90, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = std::make_unique<ProjectionState>();
        set_lattice(*st, c.a, c.b, c.c, c.alpha, c.beta, c.gamma);
        EXPECT_EQ(lattice_gives_sound_axes(st->cell), c.sound);
    }
}

} // namespace
} // namespace tamsel
