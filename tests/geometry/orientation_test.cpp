#include "cycle/view.h"
#include "geometry/orientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace tamsel {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

void expect_near(const Matrix3& a, const Matrix3& b, double tolerance) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(a[i][j], b[i][j], tolerance) << "entry " << i + 1 << j + 1;
}

/// The difference of two angles in degrees, taken the short way round.
double angle_gap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

const UnitCell kCube = make_unit_cell({});
const UnitCell kTriclinic = make_unit_cell({1, 2, 3, 80, 70, 100});

// The convention through three orientations given by their matrices: the angles they read as,
// the matrix of those angles, and where the crystal's axes lie on the screen (g's rows).
TEST(Orientation, ThreeMatricesReadAsTheirBungeAngles) {
    const double h = std::sqrt(0.5);
    struct Case {
        const char* what;
        Matrix3 g;
        EulerAngles angles;
    } cases[] = {
        {"identity: [0 0 1] at the centre, [1 0 0] right, [0 1 0] up",
         {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
         {0, 0, 0}},
        {"[0 1 0] at the centre, [1 0 0] right, [0 0 1] down",
         {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
         {0, 90, 0}},
        // The columns are the screen's axes in crystal coordinates: X = [0 0 1],
        // Y = [1 -1 0]/√2, Z = [1 1 0]/√2.
        {"[1 1 0] at the centre, [0 0 1] right, [1 -1 0] up",
         {{{0, h, h}, {0, -h, h}, {1, 0, 0}}},
         {90, 90, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EulerAngles e = euler_angles(c.g);
        EXPECT_NEAR(angle_gap(e.phi1, c.angles.phi1), 0, 1e-12);
        EXPECT_NEAR(e.Phi, c.angles.Phi, 1e-12);
        EXPECT_NEAR(angle_gap(e.phi2, c.angles.phi2), 0, 1e-12);
        expect_near(euler_matrix(c.angles), c.g, 1e-15);
    }
}

TEST(Orientation, MatrixIsWrittenOutAsBunge) {
    // Against the product R_z(φ2) · R_x(Φ) · R_z(φ1) of the three passive turns.
    const EulerAngles e{30, 54.7356, 45};
    auto rz = [](double deg) {
        const double c = std::cos(deg * std::numbers::pi / 180),
                     s = std::sin(deg * std::numbers::pi / 180);
        return Matrix3{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
    };
    const double c = std::cos(e.Phi * std::numbers::pi / 180),
                 s = std::sin(e.Phi * std::numbers::pi / 180);
    const Matrix3 rx{{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
    auto mul = [](const Matrix3& a, const Matrix3& b) {
        Matrix3 p{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    p[i][j] += a[i][k] * b[k][j];
        return p;
    };
    expect_near(euler_matrix(e), mul(rz(e.phi2), mul(rx, rz(e.phi1))), 1e-15);
}

TEST(Orientation, AnglesRoundTripThroughTheView) {
    auto st = std::make_unique<ProjectionState>();
    for (const UnitCell* cell : {&kCube, &kTriclinic}) {
        for (double phi1 = 0; phi1 < 360; phi1 += 37.3) {
            for (double Phi : {0.5, 17.0, 54.7356, 90.0, 133.3, 179.5}) {
                for (double phi2 = 3.1; phi2 < 360; phi2 += 41.7) {
                    SCOPED_TRACE(testing::Message() << phi1 << " " << Phi << " " << phi2);
                    ASSERT_TRUE(set_view_orientation(*st, *cell, euler_matrix({phi1, Phi, phi2})));
                    const auto g = view_orientation(*st, *cell);
                    ASSERT_TRUE(g);
                    const EulerAngles back = euler_angles(*g);
                    EXPECT_LT(angle_gap(back.phi1, phi1), 1e-9);
                    EXPECT_LT(std::fabs(back.Phi - Phi), 1e-9);
                    EXPECT_LT(angle_gap(back.phi2, phi2), 1e-9);
                }
            }
        }
    }
}

TEST(Orientation, GimbalLockGivesTheWholeTurnToPhi1) {
    struct Case {
        EulerAngles in, out;
    } cases[] = {
        {{30, 0, 40}, {70, 0, 0}},
        {{300, 0, 100}, {40, 0, 0}},
        {{30, 180, 40}, {350, 180, 0}},
        {{0, 360, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const EulerAngles e = euler_angles(euler_matrix(c.in));
        EXPECT_NEAR(e.phi1, c.out.phi1, 1e-12);
        EXPECT_EQ(e.Phi, c.out.Phi);
        EXPECT_EQ(e.phi2, 0);
        expect_near(euler_matrix(e), euler_matrix(c.in), 1e-15);
    }
    // Just off the lock the pair still gives back the matrix.
    const Matrix3 near_lock = euler_matrix({30, 1e-9, 40});
    expect_near(euler_matrix(euler_angles(near_lock)), near_lock, 1e-15);
}

TEST(Orientation, TheCubeAt0_54_45ShowsOneOneOneAtTheCentre) {
    auto st = std::make_unique<ProjectionState>();
    ASSERT_TRUE(set_view_orientation(*st, kCube, euler_matrix({0, 54.7356, 45})));
    EXPECT_NEAR(st->centre_h, 1, 1e-6);
    EXPECT_NEAR(st->centre_k, 1, 1e-6);
    EXPECT_NEAR(st->centre_l, 1, 1e-6);
    // (0, 0, 0): the view of 0 0 1 with no turn.
    ASSERT_TRUE(set_view_orientation(*st, kCube, euler_matrix({0, 0, 0})));
    EXPECT_EQ(st->centre_h, 0);
    EXPECT_EQ(st->centre_k, 0);
    EXPECT_EQ(st->centre_l, 1);
    EXPECT_EQ(st->turn_cos, 1);
    EXPECT_EQ(st->turn_sin, 0);
}

TEST(Orientation, ViewOfTheStartUpState) {
    // 1 0 0 with no turn: [1 0 0] at the centre, [0 0 1] right and [0 -1 0] up.
    auto st = std::make_unique<ProjectionState>();
    const auto g = view_orientation(*st, kCube);
    ASSERT_TRUE(g);
    expect_near(*g, {{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}, 0);
    st->centre_h = st->centre_k = st->centre_l = 0;
    EXPECT_FALSE(view_orientation(*st, kCube));
}

TEST(Orientation, PastedMatrixIsCheckedAndReorthonormalised) {
    Matrix3 g = euler_matrix({10, 20, 30});
    Matrix3 nudged = g;
    nudged[0][1] += 4e-7;
    nudged[2][2] -= 3e-7;
    const auto fixed = checked_rotation(nudged);
    ASSERT_TRUE(fixed);
    expect_near(*fixed, g, 1e-6);
    // Orthonormal to rounding.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double dot = (*fixed)[i][0] * (*fixed)[j][0] + (*fixed)[i][1] * (*fixed)[j][1] +
                               (*fixed)[i][2] * (*fixed)[j][2];
            EXPECT_NEAR(dot, i == j ? 1 : 0, 1e-15);
        }

    Matrix3 far = g;
    far[1][0] += 3e-6;
    Matrix3 mirror = g;
    for (double& x : mirror[2])
        x = -x;
    Matrix3 broken = g;
    broken[0][0] = kNaN;
    for (const Matrix3& bad : {far, mirror, broken, Matrix3{}})
        EXPECT_FALSE(checked_rotation(bad));
}

TEST(Orientation, TurnAboutACrystalDirection) {
    // The cube seen along [0 0 1]: a quarter turn about [0 0 2] carries [1 0 0] from the right
    // to the top; one about [1 0 0] carries [0 0 1] from the centre to the bottom (−Y).
    const Matrix3 g = euler_matrix({0, 0, 0});
    const auto about_c = turned_about_direction(g, kCube, 0, 0, 2, 90);
    ASSERT_TRUE(about_c);
    expect_near(*about_c, {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, 1e-15);
    const auto about_a = turned_about_direction(g, kCube, 1, 0, 0, 90);
    ASSERT_TRUE(about_a);
    EXPECT_NEAR((*about_a)[2][1], -1, 1e-15);
    EXPECT_FALSE(turned_about_direction(g, kCube, 0, 0, 0, 90));
    EXPECT_FALSE(turned_about_direction(g, kCube, 1, 0, 0, kNaN));
}

// An axis of any finite size but 0 0 0 turns the crystal as its direction says: the tiniest and
// the largest indices a double holds give the same turn as 1 0 0 or 1 1 1, on the cube and on
// a cell of extreme lengths.
TEST(Orientation, TurnAboutAnAxisOfAnySize) {
    struct Case {
        double u, v, w;
        double unit_u, unit_v, unit_w;
    };
    const Case cases[] = {
        {1e-320, 0, 0, 1, 0, 0},
        {1e-160, 0, 0, 1, 0, 0},
        {1e160, 0, 0, 1, 0, 0},
        {1e200, 1e200, 1e200, 1, 1, 1},
        {-1e308, 1e308, 0, -1, 1, 0},
        {5e-324, 5e-324, 5e-324, 1, 1, 1},
        {1.7e308, 1.7e308, 1.7e308, 1, 1, 1},
    };
    const UnitCell tiny = make_unit_cell({1e-100, 2e-100, 3e-100, 80, 70, 100});
    const Matrix3 g = euler_matrix({30, 40, 50});
    for (const UnitCell* cell : {&kCube, &kTriclinic, &tiny}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.u << " " << c.v << " " << c.w);
            const auto turned = turned_about_direction(g, *cell, c.u, c.v, c.w, 10);
            const auto expected =
                turned_about_direction(g, *cell, c.unit_u, c.unit_v, c.unit_w, 10);
            ASSERT_TRUE(turned);
            ASSERT_TRUE(expected);
            expect_near(*turned, *expected, 1e-15);
        }
    }
    // The cube along [0 0 1], turned by 10 degrees about [1e-160 0 0]: φ1 0, Φ 10, φ2 0 read
    // back as the turn about a, with nothing of the tiny index's square in it.
    const auto about_a = turned_about_direction(euler_matrix({0, 0, 0}), kCube, 1e-160, 0, 0, 10);
    ASSERT_TRUE(about_a);
    const EulerAngles e = euler_angles(*about_a);
    EXPECT_NEAR(angle_gap(e.Phi, 10), 0, 1e-12);
}

TEST(Orientation, SinCosDegreesAreExactOnQuarters) {
    for (double d : {0.0, 90.0, 180.0, 270.0, 360.0, -90.0, 450.0, -720.0}) {
        double s = 0, c = 0;
        sin_cos_degrees(d, s, c);
        EXPECT_EQ(std::fabs(s) + std::fabs(c), 1) << d;
    }
    double s = 0, c = 0;
    sin_cos_degrees(30, s, c);
    EXPECT_NEAR(s, 0.5, 2e-16);
    sin_cos_degrees(-135, s, c);
    EXPECT_NEAR(s, -std::sqrt(0.5), 2e-16);
    EXPECT_NEAR(c, -std::sqrt(0.5), 2e-16);
}

} // namespace
} // namespace tamsel
