/*
 * Checks the small numeric helpers the projection code builds on: sine and cosine taking degrees,
 * zero_adj snapping residues below 0.00001 to positive zero, the dot and scaled cross products, a
 * 3×3 determinant, a view matrix applied row by row, and the solvers that recover h, k, l from a
 * vector in a rotated reciprocal basis. The determinant is tied to DotPro and the CrossPro
 * functions through the triple product. The random solver test builds a vector from chosen h, k, l
 * and expects them back. Degenerate input is pinned down: a zero divisor or a flat basis gives 0,
 * not infinity or NaN.
 */
#include "geometry/primitives.h"

#include <gtest/gtest.h>

#include <memory>

#include <array>
#include <cmath>
#include <random>

namespace tamsel {
namespace {

TEST(Degrees, SineAndCosineOfDegrees) {
    EXPECT_DOUBLE_EQ(d_sin(90), 1);
    EXPECT_DOUBLE_EQ(d_cos(0), 1);
    EXPECT_DOUBLE_EQ(d_sin(30), 0.5);
    EXPECT_DOUBLE_EQ(d_cos(60), 0.5);
    EXPECT_DOUBLE_EQ(d_sin(-90), -1);
    // cos 90° is a rounding residue, far below the snapping threshold.
    EXPECT_NE(d_cos(90), 0);
    EXPECT_LT(std::fabs(d_cos(90)), 1e-15);
    EXPECT_EQ(zero_adj(d_cos(90)), 0);
}

TEST(ZeroAdj, SnapsOnlyStrictlyBelowThreshold) {
    struct Case {
        double in, out;
    };
    // The threshold is exclusive: 0.00001 and 0.000010000001 stay as they are, while 0.0000099 and
    // 1e-300 become 0.
    const Case cases[] = {
        {0.00001, 0.00001},
        {-0.00001, -0.00001},
        {0.0000099, 0},
        {-0.000009, 0},
        {0.5, 0.5},
        {-3, -3},
        {0, 0},
        {1e-300, 0},
        {0.000010000001, 0.000010000001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const double r = zero_adj(c.in);
        EXPECT_EQ(r, c.out);
        if (c.out == 0) {
            EXPECT_FALSE(std::signbit(r)) << "a snapped value is positive zero";
        }
    }
}

TEST(VectorProducts, DotAndCross) {
    // 1·4 + 2·5 + 3·6 = 32.
    EXPECT_EQ(DotPro(1, 2, 3, 4, 5, 6), 32);
    EXPECT_EQ(CrossProX(1, 0, 0, 0, 1, 0, 1), 0);
    EXPECT_EQ(CrossProY(1, 0, 0, 0, 1, 0, 1), 0);
    EXPECT_EQ(CrossProZ(1, 0, 0, 0, 1, 0, 1), 1);
    // The seventh argument divides the component, so the unit z of 1 0 0 × 0 1 0 with divisor 2 is
    // 0.5.
    EXPECT_EQ(CrossProZ(1, 0, 0, 0, 1, 0, 2), 0.5);
    // b × a = −(a × b), component by component.
    EXPECT_EQ(CrossProX(1, 2, 3, 4, 5, 6, 1), -3);
    EXPECT_EQ(CrossProY(1, 2, 3, 4, 5, 6, 1), 6);
    EXPECT_EQ(CrossProZ(1, 2, 3, 4, 5, 6, 1), -3);
    EXPECT_EQ(CrossProY(4, 5, 6, 1, 2, 3, 1), -6);
}

TEST(VectorProducts, ZeroDivisorGivesZeroNotInfinity) {
    // Each product here is 1, so plain division by 0 would give infinity.
    EXPECT_EQ(CrossProX(0, 1, 0, 0, 0, 1, 0), 0);
    EXPECT_EQ(CrossProY(0, 0, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(CrossProZ(1, 0, 0, 0, 1, 0, 0), 0);
}

TEST(Determinant, KnownMatrices) {
    EXPECT_EQ(determinant(1, 0, 0, 0, 1, 0, 0, 0, 1), 1);
    // Swapping the first two rows of the identity flips the sign.
    EXPECT_EQ(determinant(0, 1, 0, 1, 0, 0, 0, 0, 1), -1);
    EXPECT_EQ(determinant(1, 2, 3, 1, 2, 3, 7, 8, 10), 0);
    EXPECT_EQ(determinant(2, 0, 0, 0, 3, 0, 0, 0, 4), 24);
    // Expanding along the first row: 1·(50 − 48) − 2·(40 − 42) + 3·(32 − 35) = −3.
    EXPECT_EQ(determinant(1, 2, 3, 4, 5, 6, 7, 8, 10), -3);
}

TEST(Determinant, EqualsTripleProduct) {
    // The fixed seed gives the same 50 matrices on every run, and 1e-11 allows for rounding with
    // entries up to 5 in size.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int n = 0; n < 50; ++n) {
        const double a1 = u(gen), a2 = u(gen), a3 = u(gen), b1 = u(gen), b2 = u(gen), b3 = u(gen),
                     c1 = u(gen), c2 = u(gen), c3 = u(gen);
        const double triple =
            DotPro(a1, a2, a3, CrossProX(b1, b2, b3, c1, c2, c3, 1),
                   CrossProY(b1, b2, b3, c1, c2, c3, 1), CrossProZ(b1, b2, b3, c1, c2, c3, 1));
        EXPECT_NEAR(determinant(a1, a2, a3, b1, b2, b3, c1, c2, c3), triple, 1e-11);
    }
}

TEST(ViewRows, ApplyTheMatrixRowByRow) {
    ViewMatrix m{};
    m[0][0] = 1, m[1][1] = 1, m[2][2] = 1;
    EXPECT_EQ(rotax(m, 2, 3, 4), 2);
    EXPECT_EQ(rotay(m, 2, 3, 4), 3);
    EXPECT_EQ(rotaz(m, 2, 3, 4), 4);

    m[0][0] = 1, m[0][1] = 2, m[0][2] = 3;
    m[1][0] = 4, m[1][1] = 5, m[1][2] = 6;
    m[2][0] = 7, m[2][1] = 8, m[2][2] = 9;
    // Row (1 2 3) and row (4 5 6) each dotted with (1 0 −1) give −2; row (7 8 9) with (0 1 0)
    // gives 8.
    EXPECT_EQ(rotax(m, 1, 0, -1), -2);
    EXPECT_EQ(rotay(m, 1, 0, -1), -2);
    EXPECT_EQ(rotaz(m, 0, 1, 0), 8);
}

// Nine numbers, three to an axis: v[0..2] is the first axis (a*), v[3..5] the second (b*), v[6..8]
// the third (c*).
void set_rotated_reciprocal(CellAxes& r, const std::array<double, 9>& v) {
    r[0] = {v[0], v[1], v[2]};
    r[1] = {v[3], v[4], v[5]};
    r[2] = {v[6], v[7], v[8]};
}

TEST(Solvers, UnitAndStretchedAxes) {
    CellAxes r{};
    set_rotated_reciprocal(r, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(solve_h(r, 0.3, -2, 5), 0.3);
    EXPECT_EQ(solve_k(r, 0.3, -2, 5), -2);
    EXPECT_EQ(solve_l(r, 0.3, -2, 5), 5);
    set_rotated_reciprocal(r, {2, 0, 0, 0, 1, 0, 0, 0, 1});
    // Doubling a* halves h, since the vector 1 0 0 is half of a*.
    EXPECT_EQ(solve_h(r, 1, 0, 0), 0.5);
}

// The solvers invert v = h·a* + k·b* + l·c* for any independent axes.
TEST(Solvers, InvertTheLatticeSumOnRandomBases) {
    std::mt19937 gen(2024);
    std::uniform_real_distribution<double> u(-2, 2);
    int checked = 0;
    while (checked < 100) {
        std::array<double, 9> ax{};
        for (double& c : ax) {
            c = u(gen);
        }
        // The axes' determinant measures how independent they are, and near 0 the inversion loses
        // digits.
        const double d = determinant(ax[0], ax[1], ax[2], ax[3], ax[4], ax[5], ax[6], ax[7], ax[8]);
        if (std::fabs(d) < 0.1) {
            continue; // badly conditioned; says nothing about the solvers
        }
        CellAxes r{};
        set_rotated_reciprocal(r, ax);
        // Each index lies between −6 and 6.
        const double h = u(gen) * 3, k = u(gen) * 3, l = u(gen) * 3;
        // v is summed component by component, with the x parts of a*, b*, c* at ax[0], ax[3],
        // ax[6].
        const double vx = h * ax[0] + k * ax[3] + l * ax[6];
        const double vy = h * ax[1] + k * ax[4] + l * ax[7];
        const double vz = h * ax[2] + k * ax[5] + l * ax[8];
        SCOPED_TRACE(checked);
        EXPECT_NEAR(solve_h(r, vx, vy, vz), h, 1e-9);
        EXPECT_NEAR(solve_k(r, vx, vy, vz), k, 1e-9);
        EXPECT_NEAR(solve_l(r, vx, vy, vz), l, 1e-9);
        ++checked;
    }
}

TEST(Solvers, FlatBasisGivesZeroNotNaN) {
    CellAxes r{}; // all rotated axes 0, as before the first projection
    EXPECT_EQ(solve_h(r, 1, 2, 3), 0);
    EXPECT_EQ(solve_k(r, 1, 2, 3), 0);
    EXPECT_EQ(solve_l(r, 1, 2, 3), 0);
    set_rotated_reciprocal(r, {1, 0, 0, 0, 1, 0, 1, 1, 0}); // c* in the plane of a*, b*
    // A flat basis that is not all zero, here with c* = a* + b*, also gives 0.
    EXPECT_EQ(solve_h(r, 1, 2, 3), 0);
}

} // namespace
} // namespace tamsel
