// The Wulff net: meridians (great circles through the poles at the top and bottom of the
// primitive circle) and parallels (small circles about the vertical axis), every
// thin_interval and thick_interval degrees.
//
// A net point at latitude φ and longitude λ (degrees) is the view-frame direction
// (−cos φ·cos λ, cos φ·sin λ, sin φ); calc_projected_r_point puts it at
// horizontal y and vertical z of its projected point. In projection units the meridian λ is the
// circle with centre (−100·cot λ, 0) and radius 100/sin λ; the parallel φ the circle with centre
// (0, 100/sin φ) and radius 100·cot φ.
//
// A line is drawn as one arc when its output radius is below limit_r, otherwise as a chain of
// straight segments between net points 2° apart. The projections in the chains and the arc
// constructions are not tested: a refused point keeps the previous position (this is what
// makes the last segment of a parallel chain, ending at longitude 92°, vanish or end in a
// short stub just outside the primitive circle).
#include "render/wulff_net.h"

#include "geometry/circles.h"
#include "geometry/primitives.h"
#include "geometry/projection.h"
#include "render/output_mapping.h"
#include "render/traced_curve.h"
#include "state/surface.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>

namespace tamsel {

namespace {

// A whole-number setting held as a double, as an int a pen takes (0 when not a number).
int pen_setting(double value) {
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::lround(std::clamp(value, double(INT_MIN), double(INT_MAX))));
}

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

enum class Pen { Thin, Thick };

/// What one drawing of the net works with: the settings, the target and its mapping, and the
/// last projected point (a refused point keeps it).
struct Net {
    const ProjectionState& st;
    Surface& surface;
    Mapping map;
    ProjectedPoint prj;
};

void set_pen(Net& net, Pen pen) {
    const ProjectionState& st = net.st;
    Surface& s = net.surface;
    const bool thick = pen == Pen::Thick;
    const double colour = thick ? st.thick_color : st.thin_color;
    if (net.map.target == OutputTarget::Page) {
        // On paper the two pens differ in width and colour, both solid.
        s.set_pen_width(pen_setting(thick ? st.thick_width : st.thin_width));
        s.set_pen_color(pen_setting(colour));
        s.set_pen_style(0);
    } else {
        // On screen both are one pixel wide and differ in colour and line type.
        s.set_pen_width(1);
        s.set_pen_color(pen_setting(colour));
        s.set_pen_style(pen_setting(thick ? st.thick_style : st.thin_style));
    }
}

void line(Net& net, double x1, double y1, double x2, double y2) {
    if (finite({x1, y1, x2, y2}))
        net.surface.line(x1, y1, x2, y2);
}

// A net point by the sines and cosines of its latitude and longitude.
struct NetPoint {
    double cos_lat, sin_lat, cos_lon, sin_lon;
};

// Projects the net point and leaves it in net.prj: y horizontal, z vertical. `side` −1
// mirrors the point to the left half. The answer is deliberately not looked at: a refused point
// keeps the previous position.
void project_net_point(Net& net, const NetPoint& p, double side) {
    calc_projected_r_point(-p.cos_lat * p.cos_lon, side * p.cos_lat * p.sin_lon, p.sin_lat,
                           net.prj);
}

void project_net_point(Net& net, double latitude, double longitude, double side) {
    project_net_point(net, {d_cos(latitude), d_sin(latitude), d_cos(longitude), d_sin(longitude)},
                      side);
}

// The sines and cosines of the whole even degrees −90° … 92° that the segment chains step
// through, from d_sin and d_cos, worked out once per net: a chain point then costs its
// projection and no trigonometry (a net of chains has tens of thousands of points).
class ChainDegrees {
  public:
    ChainDegrees() {
        for (int i = 0; i < kCount; ++i) {
            sin_[static_cast<std::size_t>(i)] = d_sin(kFirst + 2 * i);
            cos_[static_cast<std::size_t>(i)] = d_cos(kFirst + 2 * i);
        }
    }
    double sin(int degrees) const { return sin_[slot(degrees)]; }
    double cos(int degrees) const { return cos_[slot(degrees)]; }

  private:
    static constexpr int kFirst = -90, kLast = 92;
    static constexpr int kCount = (kLast - kFirst) / 2 + 1;
    static std::size_t slot(int degrees) {
        return static_cast<std::size_t>((degrees - kFirst) / 2);
    }
    std::array<double, kCount> sin_{}, cos_{};
};

// A chain of straight segments through successive net points. Neighbouring segments share a
// point: it is projected once and ends one segment and starts the next, which gives the same
// numbers as projecting it again (a refused point keeps the previous position either way).
class Chain {
  public:
    Chain(Net& net, const NetPoint& first, double side) : net_(net), side_(side) {
        project_net_point(net_, first, side_);
        x_ = net_.map.x(net_.prj.y);
        y_ = net_.map.y(net_.prj.z);
    }
    void to(const NetPoint& next) {
        project_net_point(net_, next, side_);
        const double x = net_.map.x(net_.prj.y);
        const double y = net_.map.y(net_.prj.z);
        line(net_, x_, y_, x, y);
        x_ = x;
        y_ = y;
    }

  private:
    Net& net_;
    double side_;
    double x_ = 0, y_ = 0;
};

// Segments between latitudes first, first + 2, … last along the meridian of longitude λ.
void meridian_chain(Net& net, const ChainDegrees& deg, int first, int last, double lambda,
                    double side) {
    const double cos_lon = d_cos(lambda);
    const double sin_lon = d_sin(lambda);
    Chain chain(net, {deg.cos(first), deg.sin(first), cos_lon, sin_lon}, side);
    for (int phi = first + 2; phi <= last; phi += 2)
        chain.to({deg.cos(phi), deg.sin(phi), cos_lon, sin_lon});
}

// Multiples k·interval (k = 1, 2, …) up to `last`. An interval below 1 degree (the settings
// panel never gives one) draws nothing rather than looping without end.
template <class Draw> void for_each_multiple(double interval, double last, Draw draw) {
    if (!std::isfinite(interval) || interval < 1)
        return;
    for (int k = 1; k * interval <= last; ++k)
        draw(k * interval);
}

// Meridian of longitude λ between latitudes −80° and +80° (side +1 right, −1 left): the circle
// through the net point at 80° and the crossing with the horizontal diameter, centred on it.
void thin_meridian(Net& net, const ChainDegrees& deg, double lambda, double side) {
    project_net_point(net, 80, lambda, side);
    const double x1 = net.prj.y;
    const double y1 = net.prj.z;
    project_net_point(net, 0, lambda, side);
    const double x2 = net.prj.y;

    const double xc = (y1 * y1 + x1 * x1 - x2 * x2) / (2 * (x1 - x2));
    const double rho = std::fabs((y1 * y1 + (x1 - x2) * (x1 - x2)) / (2 * (x1 - x2)));
    const double r = net.map.r(rho);
    if (r < net.st.limit_r) {
        draw_minor_arc(net.surface, net.map.x(xc), net.map.y(0), r, pi2rad(x1, y1, xc, 0),
                       pi2rad(x1, -y1, xc, 0));
        return;
    }
    meridian_chain(net, deg, -80, 80, lambda, side);
}

// Meridian of longitude λ from pole to pole: the circle through its crossing with the
// horizontal diameter and the poles (0, ±100).
void thick_meridian(Net& net, const ChainDegrees& deg, double lambda, double side) {
    project_net_point(net, 0, lambda, side);
    const double x = net.prj.y;
    const double y = net.prj.z;

    const double dl = x * x - 10000;
    const double b = 中心b(x, y, 0, 100, dl);
    const double a = 中心a(x, y, 0, 100, dl);
    const double rho = 円r(x, y, 0, 100, 10000, dl, a, b);
    const double r = net.map.r(rho);
    if (r < net.st.limit_r) {
        draw_minor_arc(net.surface, net.map.x(a), net.map.y(b), r, pi2rad(0, 100, a, b),
                       pi2rad(0, -100, a, b));
        return;
    }
    meridian_chain(net, deg, -90, 90, lambda, side);
}

// Parallel of latitude h·φ (h +1 upper half, −1 lower half): the circle through its two ends
// on the primitive circle and its crossing with the vertical diameter, centred on the latter.
void parallel(Net& net, const ChainDegrees& deg, double phi, double h) {
    const double ax = 100 * d_cos(phi);
    const double ay = h * 100 * d_sin(phi);

    project_net_point(net, phi, 0, 1);
    const double yc = h * net.prj.z;

    const double d = ay - yc;
    const double rho = (ax * ax + d * d) / (2 * std::fabs(d));
    const double centre_y = yc + h * rho;
    const double r = net.map.r(rho);
    if (r < net.st.limit_r) {
        draw_minor_arc(net.surface, net.map.x(0), net.map.y(centre_y), r,
                       pi2rad(ax, ay, 0, centre_y), pi2rad(-ax, ay, 0, centre_y));
        return;
    }
    const double cos_lat = d_cos(h * phi);
    const double sin_lat = d_sin(h * phi);
    for (double side : {1.0, -1.0}) {
        Chain chain(net, {cos_lat, sin_lat, deg.cos(0), deg.sin(0)}, side);
        for (int m = 2; m <= 92; m += 2)
            chain.to({cos_lat, sin_lat, deg.cos(m), deg.sin(m)});
    }
}

// The Schmidt net: the same lines on the equal-area projection, where they are no circles; each
// is traced as a curve through its net points.
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

PlaneXY schmidt_point(double latitude, double longitude, double side) {
    const double cos_lat = std::cos(latitude);
    const PlaneXY p = project_unit(
        {-cos_lat * std::cos(longitude), side * cos_lat * std::sin(longitude), std::sin(latitude)},
        ProjectionKind::EqualArea);
    return {p.y, p.x}; // the net lays prj_y horizontally and prj_z vertically
}

// The meridian of longitude λ (degrees) between latitudes −last and +last.
void schmidt_meridian(Net& net, double lambda, double side, double last) {
    const double l = lambda * kRadiansPerDegree;
    draw_traced_curve(
        net.surface, net.map, [&](double phi) { return schmidt_point(phi, l, side); },
        -last * kRadiansPerDegree, last * kRadiansPerDegree);
}

// The parallel of latitude h·φ (degrees) from rim to rim.
void schmidt_parallel(Net& net, double phi, double h) {
    const double p = h * phi * kRadiansPerDegree;
    draw_traced_curve(
        net.surface, net.map, [&](double lambda) { return schmidt_point(p, lambda, 1); },
        -std::numbers::pi / 2, std::numbers::pi / 2);
}

/// How each kind of net line is drawn: as the Wulff net's arcs and chains, or as curves.
struct NetLines {
    void (*thin_meridian)(Net&, const ChainDegrees&, double lambda, double side);
    void (*thick_meridian)(Net&, const ChainDegrees&, double lambda, double side);
    void (*parallel)(Net&, const ChainDegrees&, double phi, double h);
};

NetLines net_lines(ProjectionKind kind) {
    if (kind == ProjectionKind::EqualArea)
        return {[](Net& net, const ChainDegrees&, double l, double side) {
                    schmidt_meridian(net, l, side, 80);
                },
                [](Net& net, const ChainDegrees&, double l, double side) {
                    schmidt_meridian(net, l, side, 90);
                },
                [](Net& net, const ChainDegrees&, double phi, double h) {
                    schmidt_parallel(net, phi, h);
                }};
    return {thin_meridian, thick_meridian, parallel};
}

} // namespace

void draw_wulff_net(const ProjectionState& st, Surface& surface, const Mapping& map) {
    Net net{st, surface, map, {}};
    const ChainDegrees deg;
    const NetLines lines = net_lines(st.projection);

    // The meridian of longitude 0 and the parallel of latitude 0.
    set_pen(net, Pen::Thick);
    line(net, map.x(0), map.y(100), map.x(0), map.y(-100));
    line(net, map.x(-100), map.y(0), map.x(100), map.y(0));

    set_pen(net, Pen::Thin);
    for (double side : {1.0, -1.0})
        for_each_multiple(st.thin_interval, 89,
                          [&](double l) { lines.thin_meridian(net, deg, l, side); });

    set_pen(net, Pen::Thick);
    for (double side : {1.0, -1.0})
        for_each_multiple(st.thick_interval, 89,
                          [&](double l) { lines.thick_meridian(net, deg, l, side); });

    for (double h : {1.0, -1.0}) {
        set_pen(net, Pen::Thin);
        for_each_multiple(st.thin_interval, 80,
                          [&](double phi) { lines.parallel(net, deg, phi, h); });
        set_pen(net, Pen::Thick);
        for_each_multiple(st.thick_interval, 89,
                          [&](double phi) { lines.parallel(net, deg, phi, h); });
    }

    // The primitive circle, still with the thick pen.
    const double cx = map.x(0);
    const double cy = map.y(0);
    const double r0 = map.r(100);
    if (finite({cx, cy, r0}))
        surface.circle(cx, cy, r0);

    surface.set_pen_color(0);
    surface.set_pen_style(0);
    surface.set_pen_width(1);
    // Drawn first after a clear, the net is the ground under the projection.
    surface.mark_ground();
}

} // namespace tamsel
