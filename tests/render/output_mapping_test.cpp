/*
 * Checks the conversions between projection units and twip positions on the two output targets,
 * the inverse conversions used for picking, and the circle and arc helpers that net drawing relies
 * on. A Mapping comes from picture_mapping for the screen picture or from page_mapping for the
 * printer page, and the forward functions read its centre and scale. The inverse functions take
 * the ProjectionState instead and work on the picture box. The arc tests record what
 * draw_minor_arc emits into a DisplayList fixture.
 */
#include "render/output_mapping.h"

#include "geometry/circles.h"
#include "state/display_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace tamsel {
namespace {

constexpr double pi = std::numbers::pi;

// Selects which forward conversion a table row exercises: horizontal position, vertical position
// or length.
enum class Transform { X, Y, R };

// One table row: the target and map diameter that build the mapping, the projection-unit argument
// and the twip value expected back.
struct MappingCase {
    const char* name;
    OutputTarget target;
    double map_d;
    double arg;
    Transform transform;
    double expected;
};

// Page builds its mapping from the whole state, so the page centre fields count; any other target
// gets the picture mapping from the map diameter alone.
Mapping mapping_for(OutputTarget target, const ProjectionState& st) {
    return target == OutputTarget::Page ? page_mapping(st) : picture_mapping(st.map_diameter);
}

TEST(OutputMapping, ScreenAndPrinterPositionsInTwips) {
    constexpr OutputTarget ds = OutputTarget::Picture, pr = OutputTarget::Page;
    // With map diameter 20 the picture is 40 twips per unit around (4500, 4050) and the page is
    // 56.2 twips per unit around (5700, 7000). Vertical positions grow downward, so +100 gives
    // 4050 − 4000 = 50. Map diameter 10 halves the picture scale to 20 twips per unit, and 5 gives
    // 14.05 on the page.
    const MappingCase cases[] = {
        {"screen centre x", ds, 20, 0, Transform::X, 4500},
        {"screen centre y", ds, 20, 0, Transform::Y, 4050},
        {"screen right edge", ds, 20, 100, Transform::X, 8500},
        {"screen left edge", ds, 20, -100, Transform::X, 500},
        {"screen top edge", ds, 20, 100, Transform::Y, 50},
        {"screen bottom edge", ds, 20, -100, Transform::Y, 8050},
        {"screen primitive radius", ds, 20, 100, Transform::R, 4000},
        {"screen map diameter 10 radius", ds, 10, 100, Transform::R, 2000},
        {"printer centre x", pr, 20, 0, Transform::X, 5700},
        {"printer right edge", pr, 20, 100, Transform::X, 11320},
        {"printer top edge", pr, 20, 100, Transform::Y, 1380},
        {"printer bottom edge", pr, 20, -100, Transform::Y, 12620},
        {"printer primitive radius", pr, 20, 100, Transform::R, 5620},
        {"printer map diameter 5 radius", pr, 5, 100, Transform::R, 1405},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state per row keeps the page centre and other fields at their defaults, so only
        // the map diameter varies.
        ProjectionState st;
        st.map_diameter = c.map_d;
        const Mapping m = mapping_for(c.target, st);
        EXPECT_EQ(m.target, c.target);
        const double got = c.transform == Transform::X   ? 座標変換x(m, c.arg)
                           : c.transform == Transform::Y ? 座標変換y(m, c.arg)
                                                         : 座標変換r(m, c.arg);
        EXPECT_NEAR(got, c.expected, 1e-9);
    }
}

TEST(OutputMapping, PrinterCentreComesFromThePrinterPanel) {
    ProjectionState st;
    st.page_centre_x = 10000;
    st.page_centre_y = 300;
    const Mapping page = page_mapping(st);
    EXPECT_DOUBLE_EQ(座標変換x(page, 0), 10000);
    EXPECT_DOUBLE_EQ(座標変換y(page, 0), 300);
    // The page scale in the default state is 56.2 twips per unit, so −10 units lands 562 twips
    // left of the configured centre.
    EXPECT_DOUBLE_EQ(座標変換x(page, -10), 10000 - 562);
}

TEST(OutputMapping, InverseUndoesTheMapping) {
    const double points[][2] = {{0, 0}, {100, 0}, {0, 100}, {-37.5, 81.25}, {41.42, -99.9}};
    // Map diameter 0.7 gives a picture scale of 1.4 twips per unit, so round trips are also
    // checked far below the default scale.
    for (double map_d : {20.0, 12.5, 0.7}) {
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message()
                         << "map diameter " << map_d << " at " << p[0] << ", " << p[1]);
            ProjectionState st;
            st.map_diameter = map_d;
            const Mapping picture = picture_mapping(map_d);
            const double sx = 座標変換x(picture, p[0]);
            const double sy = 座標変換y(picture, p[1]);
            // The pick always works on the picture box.
            EXPECT_NEAR(逆座標変換x(st, sx), p[0], 1e-9);
            EXPECT_NEAR(逆座標変換y(st, sy), p[1], 1e-9);
            // The page mapping carries its own inverses, unit_x and unit_y, which undo x and y for
            // the page centre and scale.
            const Mapping page = page_mapping(st);
            EXPECT_NEAR(page.unit_x(page.x(p[0])), p[0], 1e-9);
            EXPECT_NEAR(page.unit_y(page.y(p[1])), p[1], 1e-9);
        }
    }
    // In the default state the inverses map the picture's right edge 8500 and top edge 50 back to
    // +100 units, matching the forward table for map diameter 20.
    ProjectionState st;
    EXPECT_DOUBLE_EQ(逆座標変換x(st, 8500), 100);
    EXPECT_DOUBLE_EQ(逆座標変換y(st, 50), 100);
}

// For a map diameter that is zero of either sign, negative, NaN or infinite, both inverses return
// exactly 0 whatever twip position they get.
TEST(OutputMapping, InverseWithoutAUsableMapDiameterGivesZero) {
    for (double map_d : {0.0, -0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(map_d);
        ProjectionState st;
        st.map_diameter = map_d;
        EXPECT_EQ(逆座標変換x(st, 7000), 0);
        EXPECT_EQ(逆座標変換y(st, 100), 0);
    }
}

// pi2rad(x, y, cx, cy) gives the counterclockwise angle of (x − cx, y − cy) from the positive x
// axis. The rows cover the axes, the diagonals and two off-diagonal points whose expected angles
// come from atan.
TEST(ArcGeometry, PolarAngleInTheEightDirections) {
    const struct {
        double dx, dy, expected;
    } cases[] = {
        {1, 0, 0},
        {1, 1, pi / 4},
        {0, 1, pi / 2},
        {-1, 1, 3 * pi / 4},
        {-1, 0, pi},
        {-1, -1, 5 * pi / 4},
        {0, -1, 3 * pi / 2},
        {1, -1, 7 * pi / 4},
        {-3, 0.5, pi - std::atan(0.5 / 3)},
        {0.5, -3, 2 * pi - std::atan(3 / 0.5)},
    };
    // About the origin and about a centre off it: only the offset counts.
    for (const auto& centre : {std::pair{0.0, 0.0}, std::pair{-75.0, 12.5}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "(" << c.dx << ", " << c.dy << ") about ("
                                            << centre.first << ", " << centre.second << ")");
            EXPECT_NEAR(
                pi2rad(centre.first + c.dx, centre.second + c.dy, centre.first, centre.second),
                c.expected, 1e-12);
        }
    }
}

TEST(ArcGeometry, PolarAngleStaysBelowTwoPiAndIsZeroAtTheCentre) {
    // A point equal to its centre has no direction and gets angle 0.
    EXPECT_EQ(pi2rad(3, 4, 3, 4), 0);
    // A hair below the rightward direction: 2π − ε rounds to 2π, which is the angle 0.
    const double a = pi2rad(1, -1e-17, 0, 0);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 2 * pi);
    // Straight above/below a centre whose x is negative zero apart from the point.
    EXPECT_DOUBLE_EQ(pi2rad(0.0, 5, -0.0, 0), pi / 2);
    EXPECT_DOUBLE_EQ(pi2rad(-0.0, -5, 0.0, 0), 3 * pi / 2);
}

// Euclidean distance, used to confirm that each point lies on the computed circle.
double distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x1 - x2, y1 - y2);
}

TEST(ArcGeometry, CircleThroughAPointAndAPairOfOppositePoints) {
    // The worked example: through (50, 0) and the poles (0, ±100).
    const double b = 中心b(50, 0, 0, 100, -7500);
    const double a = 中心a(50, 0, 0, 100, -7500);
    // The centre (−75, 0) is 125 from (50, 0) and √(75² + 100²) = 125 from both poles.
    EXPECT_DOUBLE_EQ(a, -75);
    EXPECT_DOUBLE_EQ(b, 0);
    EXPECT_DOUBLE_EQ(円r(50, 0, 0, 100, 10000, -7500, a, b), 125);

    // Any P1 off the line through P3 and −P3: the circle passes through all three.
    const double cases[][4] = {
        {20, 30, 0, 100}, {-60, 10, 80, 60}, {5, -90, -100, 0}, {140, 20, 70.71, -70.71}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "P1 (" << c[0] << ", " << c[1] << "), P3 (" << c[2] << ", " << c[3] << ")");
        // dl is |P1|² − |P3|²; for the worked example that is 2500 − 10000 = −7500.
        const double dl = c[0] * c[0] + c[1] * c[1] - (c[2] * c[2] + c[3] * c[3]);
        const double cb = 中心b(c[0], c[1], c[2], c[3], dl);
        const double ca = 中心a(c[0], c[1], c[2], c[3], dl);
        // Every row passes 10000 to 円r as the fifth argument, which is 100², the squared length of
        // P3 in the worked example; the rows pick P3 at or near length 100.
        const double r = 円r(c[0], c[1], c[2], c[3], 10000, dl, ca, cb);
        EXPECT_NEAR(distance(c[0], c[1], ca, cb), r, 1e-9);
        EXPECT_NEAR(distance(c[2], c[3], ca, cb), r, 1e-9);
        EXPECT_NEAR(distance(-c[2], -c[3], ca, cb), r, 1e-9);
    }
}

TEST(ArcGeometry, NoFiniteCircleGivesZeroCentre) {
    // P1 on the line through P3 and −P3: y1·x3 = x1·y3.
    const double cases[][4] = {{0, 50, 0, 100}, {30, 40, 60, 80}, {0, 0, 0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << ", " << c[1]);
        // Here dl uses 10000 for |P3|², which is the true squared length of P3 in every row.
        const double dl = c[0] * c[0] + c[1] * c[1] - 10000;
        EXPECT_EQ(中心a(c[0], c[1], c[2], c[3], dl), 0);
        EXPECT_EQ(中心b(c[0], c[1], c[2], c[3], dl), 0);
    }
}

// Two recording surfaces, so a test can draw on one and confirm the other stays empty.
struct ArcFixture : testing::Test {
    DisplayList picture, printer;
};

using DrawMinorArc = ArcFixture;

// draw_minor_arc(list, x, y, r, s, e) records one arc with the given centre and radius, and orders
// start and end so the counterclockwise sweep is the shorter way round. For 0.5 and 6.0, start
// becomes 6.0 and end becomes 0.5, a sweep of 0.5 + 2π − 6.0 ≈ 0.78 through 0. When the angles are
// exactly π apart, the larger one is the start.
TEST_F(DrawMinorArc, AlwaysTheShorterArcWhicheverOrder) {
    const struct {
        const char* name;
        double s, e, start, end;
    } cases[] = {
        {"increasing, short", 1, 2, 1, 2},
        {"decreasing, short", 2, 1, 1, 2},
        {"increasing, long way round", 0.5, 6.0, 6.0, 0.5},
        {"decreasing, long way round", 6.0, 0.5, 6.0, 0.5},
        {"exactly pi apart, increasing", 1, 1 + pi, 1 + pi, 1},
        {"exactly pi apart, decreasing", 1 + pi, 1, 1 + pi, 1},
        {"equal angles", 2, 2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing per row keeps the arc being checked at index 0.
        picture.clear();
        draw_minor_arc(picture, 100, 200, 50, c.s, c.e);
        ASSERT_EQ(picture.ops().size(), 1u);
        const auto& arc = std::get<op::Arc>(picture.ops()[0]);
        EXPECT_EQ(arc.x, 100);
        EXPECT_EQ(arc.y, 200);
        EXPECT_EQ(arc.r, 50);
        EXPECT_DOUBLE_EQ(arc.start, c.start);
        EXPECT_DOUBLE_EQ(arc.end, c.end);
        // Counterclockwise from start to end, through 0 when start > end: at most a half turn.
        const double span =
            arc.start <= arc.end ? arc.end - arc.start : arc.end + 2 * pi - arc.start;
        EXPECT_LE(span, pi + 1e-12);
    }
    // Only the picture list was passed in, so the printer list has no ops.
    EXPECT_TRUE(printer.ops().empty());
}

// A NaN centre, an infinite radius and a NaN end angle each make the call record nothing, and
// refused() stays 0 afterwards.
TEST_F(DrawMinorArc, DrawsNothingWithANonFiniteValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    draw_minor_arc(picture, nan, 0, 10, 1, 2);
    draw_minor_arc(picture, 0, 0, std::numeric_limits<double>::infinity(), 1, 2);
    draw_minor_arc(picture, 0, 0, 10, 1, nan);
    EXPECT_TRUE(picture.ops().empty());
    EXPECT_EQ(picture.refused(), 0);
}

} // namespace
} // namespace tamsel
