// The equal-area projection: radii R·√2·sin(θ/2), the inverse, the zone curves and the Schmidt
// net, read back from what is drawn.
#include "cycle/cycle.h"
#include "geometry/projection.h"
#include "render/output_mapping.h"
#include "render/traced_curve.h"
#include "state/display_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <variant>

namespace tamsel {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(EqualArea, RadiiOfKnownAngles) {
    // (1 1 1) at 54.7356° from (1 0 0): 100·√2·sin 27.3678° = 65.01; 90° on the primitive.
    const struct {
        double x, y, z, radius;
    } cases[] = {{-1, 0, 0, 0},
                 {-1, 1, 1, 65.0115167},
                 {-1, 1, 0, 100 * std::sqrt(2) * std::sin(kPi / 8)},
                 {0, 1, 0, 100},
                 {0, 0, -2, 100}};
    // The projected point lies in the y-z plane, so its radius is hypot(y, z); (−1 0 0) falls at
    // the centre, any x = 0 direction on the rim at 100, and (0 0 −2) shows the input is
    // normalised first.
    for (const auto& c : cases) {
        ProjectedPoint p;
        ASSERT_TRUE(calc_projected_r_point(c.x, c.y, c.z, p, ProjectionKind::EqualArea));
        EXPECT_NEAR(std::hypot(p.y, p.z), c.radius, 1e-6);
    }
    // (1 0 0) is the far end of the viewing axis: the call is refused and leaves the point as it
    // was, y still 7.
    ProjectedPoint kept{0, 7, 8};
    EXPECT_FALSE(calc_projected_r_point(1, 0, 0, kept, ProjectionKind::EqualArea));
    EXPECT_EQ(kept.y, 7);
}

TEST(EqualArea, ForwardThenInverseRoundTrip) {
    // θ runs from the centre (0) to the rim (90); x = −cos θ keeps every direction on the near
    // side.
    for (double theta = 0; theta <= 90; theta += 7.5) {
        for (double phi = 0; phi < 360; phi += 25) {
            const double t = theta * kPi / 180, f = phi * kPi / 180;
            const std::array<double, 3> u{-std::cos(t), std::sin(t) * std::sin(f),
                                          std::sin(t) * std::cos(f)};
            ProjectedPoint p;
            ASSERT_TRUE(calc_projected_r_point(u[0], u[1], u[2], p, ProjectionKind::EqualArea));
            // direction_at takes the projected z first and y second.
            const auto back = direction_at(p.z, p.y, ProjectionKind::EqualArea);
            ASSERT_TRUE(back);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR((*back)[i], u[i], 1e-12);
        }
    }
    // The largest equal-area radius is 100·√2 ≈ 141.4 at θ = 180°, so 150 maps to no direction.
    EXPECT_FALSE(direction_at(150, 0, ProjectionKind::EqualArea));
}

// Every line drawn of a figure, its ends read back as directions.
struct Figure {
    std::unique_ptr<ProjectionState> st = std::make_unique<ProjectionState>();
    DisplayList picture, window;
    Figure(double h, double k, double l, bool net) {
        st->picture = &picture;
        st->window_surface = &window;
        st->projection = ProjectionKind::EqualArea;
        st->centre_h = h, st->centre_k = k, st->centre_l = l;
        st->wulff_shown = net ? 1 : 0;
        EXPECT_TRUE(calc_stereo(*st));
    }
};

TEST(EqualArea, ZoneCurvesLieAtRightAnglesToTheirAxes) {
    Figure f(1, 2, 3, false);
    const Mapping map = picture_mapping(f.st->map_diameter);
    // Each traced point of a curve lies on one of the drawn zones: at 90° from its axis.
    int points = 0;
    for (const DrawOp& op : f.picture.ops()) {
        const auto* line = std::get_if<op::Line>(&op);
        if (!line)
            continue;
        // Each line's end point is mapped back to projection units and turned into a direction on
        // the sphere.
        const auto d =
            direction_at(map.unit_x(line->x2), map.unit_y(line->y2), ProjectionKind::EqualArea);
        ASSERT_TRUE(d);
        // 1 is the largest possible |cos|, so any zone found lowers it.
        double best = 1;
        for (int i = 0; i < f.st->n_zone_list; ++i) {
            const int j = f.st->zone_list[0][i];
            // The axis is normalised here, so c is the cosine between direction and axis, 0 on the
            // zone.
            const double n = std::hypot(f.st->axis_vx[j], f.st->axis_vy[j], f.st->axis_vz[j]);
            const double c = ((*d)[0] * f.st->axis_vx[j] + (*d)[1] * f.st->axis_vy[j] +
                              (*d)[2] * f.st->axis_vz[j]) /
                             n;
            best = std::min(best, std::fabs(c));
        }
        EXPECT_LT(best, 1e-9);
        ++points;
    }
    EXPECT_GT(points, 50);
}

TEST(EqualArea, TracedCurveStaysWithinATenthOfAPixel) {
    DisplayList list;
    const Mapping map = picture_mapping(20);
    const std::array<double, 3> normal{-0.3, 0.5, 0.8};
    ASSERT_TRUE(draw_great_circle(list, map, normal, ProjectionKind::EqualArea));
    const auto half = near_half(normal);
    // Dense points of the true curve, each within the tolerance of some drawn segment.
    for (int i = 0; i <= 2000; ++i) {
        // −cos t·rim + sin t·top sweeps the half of the great circle from one rim point through
        // top to the other.
        const double t = kPi * i / 2000, c = -std::cos(t), s = std::sin(t);
        const PlaneXY p =
            project_unit({c * half->rim[0] + s * half->top[0], c * half->rim[1] + s * half->top[1],
                          c * half->rim[2] + s * half->top[2]},
                         ProjectionKind::EqualArea);
        const double px = map.x(p.x), py = map.y(p.y);
        double nearest = 1e9;
        for (const DrawOp& op : list.ops()) {
            // std::get throws if the op is not a Line, so draw_great_circle must put only lines in
            // the list.
            const auto& l = std::get<op::Line>(op);
            const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
            const double len2 = dx * dx + dy * dy;
            // Clamped projection onto the segment gives the nearest point; a zero-length segment
            // falls back to its first end.
            double u = len2 > 0 ? ((px - l.x1) * dx + (py - l.y1) * dy) / len2 : 0;
            u = std::clamp(u, 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(px - l.x1 - u * dx, py - l.y1 - u * dy));
        }
        EXPECT_LE(nearest, curve_tolerance(map) * 1.01) << "t " << t;
    }
}

TEST(EqualArea, SchmidtNetLinesLieAtTheirAngles) {
    Figure f(1, 0, 0, true);
    const Mapping map = picture_mapping(f.st->map_diameter);
    // Every net point drawn (the net is the ground, before the poles) lies on a whole multiple
    // of the thin interval in latitude or longitude.
    int checked = 0;
    for (std::size_t i = 0; i < f.picture.ground_size(); ++i) {
        const auto* line = std::get_if<op::Line>(&f.picture.ops()[i]);
        if (!line)
            continue;
        // The net lays the projected y horizontally and z vertically.
        const auto d =
            direction_at(map.unit_y(line->y2), map.unit_x(line->x2), ProjectionKind::EqualArea);
        ASSERT_TRUE(d);
        // Clamped because rounding can push the z component just past ±1, where asin is undefined.
        const double lat = std::asin(std::clamp((*d)[2], -1.0, 1.0)) * 180 / kPi;
        const double lon = std::atan2((*d)[1], -(*d)[0]) * 180 / kPi;
        const double on_parallel = std::fabs(lat / 2 - std::round(lat / 2));
        const double on_meridian = std::fabs(lon / 2 - std::round(lon / 2));
        // Within 1e-6 degrees of a whole multiple of 2° in latitude or longitude.
        EXPECT_LT(std::min(on_parallel, on_meridian) * 2, 1e-6) << lat << " " << lon;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

} // namespace
} // namespace tamsel
