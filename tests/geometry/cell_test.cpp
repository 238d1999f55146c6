#include "geometry/cell.h"

#include "geometry/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tamsel {
namespace {

// (V / abc)² = 4 sin s sin(s−α) sin(s−β) sin(s−γ), s = (α + β + γ)/2, evaluated in long double:
// the reference for the volume term (every factor is a sine, no cancellation).
long double reference_volume_squared(long double alpha, long double beta, long double gamma) {
    const long double r = std::numbers::pi_v<long double> / 180;
    const long double s = (alpha + beta + gamma) / 2;
    return 4 * std::sin(s * r) * std::sin((s - alpha) * r) * std::sin((s - beta) * r) *
           std::sin((s - gamma) * r);
}

TEST(UnitCell, VolumeTermKeepsItsDigitsOnFlatCells) {
    struct Case {
        const char* what;
        double alpha, beta, gamma;
    };
    // The plain sum 1 − cos²α − cos²β − cos²γ + 2 cos α cos β cos γ cancels on acute cells: at
    // 0.01° it is 6.7e-16 against a true 7.0e-16, which put (0 −1 0) 1.9 units off its place.
    const Case cases[] = {
        {"0.01° 0.01° 0.01°", 0.01, 0.01, 0.01},
        {"1° 1° 1°", 1, 1, 1},
        {"near the triangle limit", 60, 60, 119.999},
        {"rhombohedral 60°", 60, 60, 60},
        {"triclinic", 80, 95, 100},
        {"monoclinic", 90, 100, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double got = unit_volume_squared(c.alpha, c.beta, c.gamma);
        const long double want = reference_volume_squared(c.alpha, c.beta, c.gamma);
        EXPECT_NEAR(got / static_cast<double>(want), 1, 1e-12);
    }
}

TEST(UnitCell, RightAnglesGiveExactAxes) {
    const UnitCell cube = make_unit_cell({});
    EXPECT_EQ(cube.unit_volume, 1);
    EXPECT_EQ(cube.direct[2], (Vec3{0, 0, 1}));
    const UnitCell hexagonal = make_unit_cell({2.95, 2.95, 4.68, 90, 90, 120});
    // c stands exactly at right angles to the basal plane, with its own length.
    EXPECT_EQ(hexagonal.direct[2], (Vec3{0, 0, 4.68}));
}

TEST(UnitCell, MetricAndDualityOfATriclinicCell) {
    const crystal::Cell k{5, 6, 7, 80, 95, 100};
    const UnitCell cell = make_unit_cell(k);
    const double lengths[3] = {k.a, k.b, k.c};
    // G_ij = a_i · a_j: lengths squared on the diagonal, ab cos γ, ac cos β, bc cos α off it.
    const double cosines[3][3] = {{1, d_cos(k.gamma), d_cos(k.beta)},
                                  {d_cos(k.gamma), 1, d_cos(k.alpha)},
                                  {d_cos(k.beta), d_cos(k.alpha), 1}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << i << " " << j);
            EXPECT_NEAR(cell.metric[i][j], lengths[i] * lengths[j] * cosines[i][j], 1e-12);
            const Vec3& r = cell.reciprocal[i];
            const Vec3& d = cell.direct[j];
            EXPECT_NEAR(r[0] * d[0] + r[1] * d[1] + r[2] * d[2], i == j ? 1 : 0, 1e-14);
        }
    }
    EXPECT_TRUE(cell_gives_sound_axes(cell));
}

} // namespace
} // namespace tamsel
