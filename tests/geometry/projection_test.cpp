/*
 * Checks calc_projected_r_point, which maps a direction in view coordinates onto a stereographic
 * plane whose primitive circle has radius 100, and checks on_near_hemisphere, which decides where
 * marks stand. The centre lies along −x; y maps to prj.y (up), z to prj.z (right), and prj.x stays
 * 0. A direction at angle φ from the centre lands 100·tan(φ/2) out along its own azimuth, whatever
 * the vector's length. A refused direction returns false and leaves the point untouched. The last
 * test runs the whole chain from a centre (h k l) through set_view_matrix and rotax, rotay and
 * rotaz into the projection.
 */
#include "geometry/projection.h"

#include "cycle/view.h"
#include "geometry/axes.h"
#include "geometry/primitives.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>
#include <limits>
#include <numbers>

namespace tamsel {
namespace {

// Returns true only when the direction is accepted and prj is written.
bool project(ProjectedPoint& prj, double x, double y, double z) {
    return calc_projected_r_point(x, y, z, prj);
}

// A direction and the place it should land, prj_y up and prj_z right, in projection units.
struct Projected {
    const char* name;
    double x, y, z;
    double prj_y, prj_z;
};

// gtest prints a parameter through PrintTo; printing the name alone keeps failure messages short.
void PrintTo(const Projected& p, std::ostream* os) {
    *os << p.name;
}

class AcceptedDirection : public testing::TestWithParam<Projected> {};

TEST_P(AcceptedDirection, LandsWhereTheProjectionPutsIt) {
    const Projected& p = GetParam();
    ProjectedPoint prj;
    ASSERT_TRUE(project(prj, p.x, p.y, p.z));
    EXPECT_NEAR(prj.y, p.prj_y, 1e-12);
    EXPECT_NEAR(prj.z, p.prj_z, 1e-12);
    EXPECT_NEAR(prj.x, 0, 1e-12);
}

// 100·tan 22.5° = 100(√2 − 1), the distance of a direction 45° from the centre.
const double kTan22_5 = 100 * (std::numbers::sqrt2 - 1);
// 45° from the centre, half-way between down and right.
const double kDiag45 = -kTan22_5 / std::numbers::sqrt2;
// Only direction matters: lengths 1, 250 and 1e300 along −x all land at the centre. For
// Down45Right45, (−√2, −1, 1) has length 2 and lies 45° from −x, so it lands kTan22_5 out, split
// evenly between down and right.
INSTANTIATE_TEST_SUITE_P(
    ViewFrame, AcceptedDirection,
    testing::Values(
        Projected{"Centre", -1, 0, 0, 0, 0}, Projected{"CentreLongVector", -250, 0, 0, 0, 0},
        Projected{"CentreHugeVector", -1e300, 0, 0, 0, 0},
        Projected{"UpOnPrimitive", 0, 1, 0, 100, 0}, Projected{"RightOnPrimitive", 0, 0, 1, 0, 100},
        Projected{"LeftOnPrimitive", 0, 0, -2, 0, -100}, Projected{"Up45", -1, 1, 0, kTan22_5, 0},
        Projected{"Up45Scaled", -3, 3, 0, kTan22_5, 0},
        Projected{"Up45Huge", -1e300, 1e300, 0, kTan22_5, 0},
        Projected{"Down45Right45", -std::numbers::sqrt2, -1, 1, kDiag45, -kDiag45}),
    [](const testing::TestParamInfo<Projected>& info) { return std::string(info.param.name); });

TEST(Projection, AcceptsJustBeyondThePrimitiveCircle) {
    ProjectedPoint prj;
    // x = 0.005 puts the direction about 0.29° behind the rim, and tan(45.14°) is about 1.005, so
    // it lands near 100.5.
    ASSERT_TRUE(project(prj, 0.005, 1, 0));
    EXPECT_NEAR(std::hypot(prj.y, prj.z), 100.5, 0.01);
    EXPECT_GT(std::hypot(prj.y, prj.z), 100);
    // 0.0099 lies just under the cosine 0.01 that is refused, and the point still lands within
    // 101.005.
    ASSERT_TRUE(project(prj, 0.0099, 0, -1));
    EXPECT_LT(std::hypot(prj.y, prj.z), 101.005);
}

// Marks stand on the near hemisphere only: the primitive circle with a rounding's tolerance,
// not the projection's band beyond it.
TEST(Projection, NearHemisphereKeepsTheRimAndNothingBehindIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double x, y, z;
        bool near;
    };
    // At y = 1 the cut falls between 1e-9 and 1e-8 of depth behind the rim; 0.005236 is tan 0.3°.
    const Case cases[] = {
        {"centre", -1, 0, 0, true},
        {"on the primitive", 0, 1, 0, true},
        {"on the primitive, long vector", 0, 0, 7e5, true},
        {"a rounding behind it", 1e-12, 1, 0, true},
        {"1e-9 behind, the limit", 1e-9, 1, 0, true},
        {"1e-8 behind", 1e-8, 1, 0, false},
        {"0.3° behind, inside the band", 0.005236, 1, 0, false},
        {"far pole", 1, 0, 0, false},
        {"zero vector", 0, 0, 0, false},
        {"NaN", nan, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(on_near_hemisphere(c.x, c.y, c.z), c.near);
    }
    // The band the projection itself accepts reaches beyond it.
    ProjectedPoint prj;
    // The two checks differ in this band: on_near_hemisphere refuses 0.3° behind the rim, but the
    // projection still places it.
    EXPECT_TRUE(project(prj, 0.005236, 1, 0));
}

// Every refusal leaves the projected point exactly as it was.
TEST(Projection, RefusalsLeaveThePreviousPoint) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double y_at_001 = std::sqrt(9999.0); // (1, y, 0) makes cosine 0.01 exactly
    // Makes sure sqrt rounds so that the cosine is exactly 0.01, which puts that case on the
    // boundary itself.
    ASSERT_EQ(1 / std::sqrt(1 + y_at_001 * y_at_001), 0.01);
    struct Case {
        const char* why;
        double x, y, z;
    };
    // Very short vectors are refused on either side of the rim, both the one behind (0.000001) and
    // the one in front (−0.000009).
    const Case cases[] = {
        {"far pole", 1, 0, 0},
        {"cosine exactly 0.01", 1, y_at_001, 0},
        {"cosine just above 0.01", 0.0101, 1, 0},
        {"back hemisphere", 1, 1, 1},
        {"zero vector", 0, 0, 0},
        {"shorter than 0.00001", 0.000001, 0, 0},
        {"short, front hemisphere", -0.000009, 0, 0},
        {"NaN", nan, 0, 0},
        {"infinite depth", -inf, 0, 0},
        {"infinite side", -1, inf, 0},
        {"NaN side", -1, 0, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ProjectedPoint prj;
        // Each case starts from a freshly accepted point, so the values compared afterwards are
        // real projected values.
        ASSERT_TRUE(project(prj, -1, 1, 1));
        const double before[3] = {prj.x, prj.y, prj.z};
        EXPECT_FALSE(project(prj, c.x, c.y, c.z));
        EXPECT_EQ(prj.x, before[0]);
        EXPECT_EQ(prj.y, before[1]);
        EXPECT_EQ(prj.z, before[2]);
    }
}

// Distance from the centre is 100·tan(φ/2), azimuth that of the in-plane components, for
// random directions of the shown hemisphere.
TEST(Projection, DistanceIsTanOfHalfTheAngleAndAzimuthIsKept) {
    ProjectedPoint prj;
    for (int n = 0; n < 400; ++n) {
        // φ runs from 0 to 87.75° in steps of 2.25°, staying clear of the rim, while az and a
        // length of up to about 200 change with n.
        const double phi = (n % 40) * 2.25 * std::numbers::pi / 180; // 0 … 87.75°
        const double az = n * 0.37;
        const double len = 0.01 + n * 0.5;
        // The direction lies φ from −x, and its in-plane part lies at angle az measured from +z
        // towards +y.
        const double x = -len * std::cos(phi);
        const double y = len * std::sin(phi) * std::sin(az);
        const double z = len * std::sin(phi) * std::cos(az);
        ASSERT_TRUE(project(prj, x, y, z));
        const double r = std::hypot(prj.y, prj.z);
        EXPECT_NEAR(r, 100 * std::tan(phi / 2), 1e-10) << "φ = " << phi;
        // Near the centre the azimuth has no meaning. Beyond it, the point's part across the
        // direction (sin az, cos az) must vanish and its part along it must be positive.
        if (r > 1e-9) {
            EXPECT_NEAR(prj.y * std::cos(az) - prj.z * std::sin(az), 0, 1e-9);
            EXPECT_GT(prj.y * std::sin(az) + prj.z * std::cos(az), 0);
        }
    }
}

// The whole chain for a cubic crystal: with (h k l) at the centre, the pole (u v w) at the
// textbook angle θ from it lies 100·tan(θ/2) from the centre.
TEST(Projection, TextbookCubicAnglesOnTheProjection) {
    struct Case {
        double centre[3], pole[3];
        double degrees; // rounded to hundredths, as tabulated
    };
    const Case cases[] = {
        {{1, 0, 0}, {1, 1, 0}, 45.00}, {{1, 0, 0}, {1, 1, 1}, 54.74},
        {{1, 1, 0}, {1, 1, 1}, 35.26}, {{1, 1, 1}, {1, -1, 1}, 70.53},
        {{0, 0, 1}, {1, 1, 1}, 54.74}, {{1, 1, 1}, {1, 1, 0}, 35.26},
        {{1, 1, 1}, {1, 0, 0}, 54.74}, {{1, 2, 3}, {1, 2, 3}, 0},
        {{1, 0, 0}, {0, 1, 1}, 90.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre[0] << c.centre[1] << c.centre[2] << " to "
                                        << c.pole[0] << c.pole[1] << c.pole[2]);
        auto owned = std::make_unique<ProjectionState>();
        ProjectionState& st = *owned;
        // The centre is set straight on the state, and set_view_matrix builds the view matrix from
        // it for make_unit_cell({}), the cell the other tests call the cube.
        st.centre_h = c.centre[0], st.centre_k = c.centre[1], st.centre_l = c.centre[2];
        ASSERT_TRUE(set_view_matrix(st, make_unit_cell({})));
        ProjectedPoint prj;
        const double* p = c.pole;
        // The pole's indices are carried into view coordinates row by row before they are
        // projected.
        ASSERT_TRUE(project(prj, rotax(st.view_matrix, p[0], p[1], p[2]),
                            rotay(st.view_matrix, p[0], p[1], p[2]),
                            rotaz(st.view_matrix, p[0], p[1], p[2])));
        // tan(θ/2) with θ in degrees is tan(θ·π/360).
        const double expected = 100 * std::tan(c.degrees * std::numbers::pi / 360);
        // ±0.005° of the tabulated angle is at most ±0.009 projection units here.
        EXPECT_NEAR(std::hypot(prj.y, prj.z), expected, 0.01);
    }
}

} // namespace
} // namespace tamsel
