#include "panels/readout.h"

#include "panels/number_text.h"
#include "panels/rotation.h"
#include "poles/crystal_labels.h"
#include "render/output_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace tamsel {

namespace {

constexpr double kRadius = 100; // the primitive circle (projection units)
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
/// Two unit directions whose cross product is shorter than this coincide or are opposite for
/// the readout (about 6e-8 degrees apart): they share no one zone.
constexpr double kSameLine = 1e-9;
constexpr double kLargestSquare = std::numeric_limits<double>::max();
/// Beyond this size a point's squared distance from the centre would overflow.
constexpr double kLargeCoordinate = 1e150;

double dot(const Vec3& a, const Vec3& b) {
    return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
}

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Vec3& v) {
    return std::sqrt(dot(v, v));
}

bool finite(const Vec3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

bool usable_map(const ProjectionState& st) {
    return std::isfinite(st.MapD) && st.MapD > 0;
}

/// The stored plane pole nearest to the unit direction `d`. The largest cosine wins; it is
/// compared as cos·|cos| = (d·p)·|d·p| / |p|², which keeps its order and needs no root. The loop
/// runs over every stored pole on every pointer move: it has no branch, so that the compiler
/// can run it on several poles at once. A zero |p|² gives no number and an overflowing one is
/// left out: neither is ever the largest.
std::optional<NearestPole> nearest_pole(const ProjectionState& st, const Vec3& d) {
    const int n = std::clamp(st.n_poles, 0, kTableCapacity);
    const double dx = d[0], dy = d[1], dz = d[2];
    int best = -1;
    double best_key = -2;
    for (int i = 0; i < n; ++i) {
        const double px = st.pole_vx[i], py = st.pole_vy[i], pz = st.pole_vz[i];
        const double p2 = (px * px + py * py) + pz * pz;
        const double c = (dx * px + dy * py) + dz * pz;
        const double key = p2 <= kLargestSquare ? c * std::fabs(c) / p2 : -2;
        const bool better = key > best_key;
        best_key = better ? key : best_key;
        best = better ? i : best;
    }
    if (best < 0)
        return std::nullopt;
    const Vec3 p{st.pole_vx[best], st.pole_vy[best], st.pole_vz[best]};
    return NearestPole{st.pole_h[best], st.pole_k[best], st.pole_l[best], angle_between(d, p)};
}

std::string degrees_text(double angle) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f°", angle);
    return buf;
}

} // namespace

// Inverse of the projection from the view-axis pole (1, 0, 0) onto the plane tangent at
// (−1, 0, 0), scaled to radius R (cf. poles/projection.cpp): with s = x/R, t = y/R and
// ρ² = s² + t², the direction is ((ρ² − 1), 2t, 2s) / (1 + ρ²). The centre gives (−1, 0, 0),
// the primitive circle the directions at right angles to the viewing axis.
std::optional<Vec3> direction_at(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    const double s = x / kRadius, t = y / kRadius;
    const double m = std::max(std::fabs(s), std::fabs(t));
    if (m > kLargeCoordinate) {
        // Far out: the same formula with numerator and denominator divided by m.
        const double ss = s / m, ts = t / m;
        const double q = ss * ss + ts * ts; // 1 … 2
        const double den = m * q + 1 / m;
        return Vec3{(m * q - 1 / m) / den, 2 * ts / den, 2 * ss / den};
    }
    const double rho2 = s * s + t * t;
    const double den = 1 + rho2;
    return Vec3{(rho2 - 1) / den, 2 * t / den, 2 * s / den};
}

// atan2 of the sine and cosine parts keeps its precision near 0 and 180 degrees, where acos
// of the cosine alone loses half of its digits.
double angle_between(const Vec3& a, const Vec3& b) {
    const double sine = length(cross(a, b));
    const double cosine = dot(a, b);
    if (!(sine > 0) && !(cosine != 0))
        return 0;
    const double angle = std::atan2(sine, cosine) * kDegreesPerRadian;
    return std::isfinite(angle) ? angle : 0;
}

// The rotated axes carry the view matrix and the in-plane turn of the last cycle, so a dot
// product with them is the same as undoing the turn, taking the direction back to the
// crystal's frame through the transposed view matrix and forming it with the crystal's axes.
// A plane normal n = h·a* + k·b* + l·c* has n·a = h (a*·a = 1, a*·b = 0, …); a direction
// d = u·a + v·b + w·c has d·a* = u. This holds for any lattice.
Vec3 plane_indices(const ProjectionState& st, const Vec3& d) {
    return {dot(d, {st.z_xatt, st.z_yatt, st.z_zatt}), dot(d, {st.z_xbtt, st.z_ybtt, st.z_zbtt}),
            dot(d, {st.z_xctt, st.z_yctt, st.z_zctt})};
}

Vec3 direction_indices(const ProjectionState& st, const Vec3& d) {
    return {dot(d, {st.xatt, st.yatt, st.zatt}), dot(d, {st.xbtt, st.ybtt, st.zbtt}),
            dot(d, {st.xctt, st.yctt, st.zctt})};
}

Vec3 scaled_to_largest(const Vec3& v) {
    const double m = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
    if (!(m > 0) || !std::isfinite(m))
        return {0, 0, 0};
    return {v[0] / m + 0.0, v[1] / m + 0.0, v[2] / m + 0.0};
}

PointReading read_point(const ProjectionState& st, double x, double y) {
    PointReading r;
    r.x = x;
    r.y = y;
    if (st.fincalc != 1 || !std::isfinite(x) || !std::isfinite(y) || std::hypot(x, y) > kRadius)
        return r;
    const auto d = direction_at(x, y);
    if (!d)
        return r;
    const Vec3 plane = scaled_to_largest(plane_indices(st, *d));
    const Vec3 axis = scaled_to_largest(direction_indices(st, *d));
    if (!finite(plane) || !finite(axis))
        return r; // axes broken: say nothing rather than something wrong
    r.inside = true;
    r.four_indices = is_hexagonal(st);
    r.direction = *d;
    r.plane = plane;
    r.axis = axis;
    r.angle_from_centre = angle_between(*d, {-1, 0, 0});
    r.nearest = nearest_pole(st, *d);

    if (st.pick) {
        if (const auto p = direction_at(st.pick->x, st.pick->y)) {
            r.pick = *p;
            r.angle_from_pick = angle_between(*p, *d);
            const Vec3 n = cross(*p, *d);
            const double len = length(n);
            if (len > kSameLine && std::isfinite(len)) {
                const Vec3 unit{n[0] / len, n[1] / len, n[2] / len};
                const Vec3 zone = scaled_to_largest(direction_indices(st, unit));
                if (finite(zone) && (zone[0] != 0 || zone[1] != 0 || zone[2] != 0)) {
                    r.zone_normal = unit;
                    r.zone_axis = zone;
                }
            }
        }
    }
    return r;
}

std::optional<std::pair<double, double>> hover_point(const ProjectionState& st, double x_twips,
                                                     double y_twips, double radius_twips) {
    if (!usable_map(st))
        return std::nullopt;
    std::pair<double, double> at{逆座標変換x(st, x_twips), 逆座標変換y(st, y_twips)};
    if (st.fincalc != 1 || !(radius_twips > 0))
        return at;
    double best = radius_twips * radius_twips;
    const int n = std::clamp(st.n_poles, 0, kTableCapacity);
    for (int i = 0; i < n; ++i) {
        if (std::abs(st.pole_h[i]) > 1 || std::abs(st.pole_k[i]) > 1 || std::abs(st.pole_l[i]) > 1)
            continue; // no mark of its own
        const auto [px, py] = picture_twips(st, st.pole_x[i], st.pole_y[i]);
        const double d2 = (px - x_twips) * (px - x_twips) + (py - y_twips) * (py - y_twips);
        if (d2 <= best) {
            best = d2;
            at = {st.pole_x[i], st.pole_y[i]};
        }
    }
    return at;
}

std::string index_text(const Vec3& v, IndexForm form, bool four_indices) {
    std::vector<double> indices(v.begin(), v.end());
    if (four_indices) {
        if (form == IndexForm::Plane) {
            indices = {v[0], v[1], -(v[0] + v[1]), v[2]};
        } else {
            const double u = (2 * v[0] - v[1]) / 3, w = (2 * v[1] - v[0]) / 3;
            indices = {u, w, -(u + w), v[2]};
        }
        const bool whole = std::all_of(indices.begin(), indices.end(),
                                       [](double x) { return std::floor(x) == x; });
        double m = 0;
        for (const double x : indices)
            m = std::max(m, std::fabs(x));
        if (!whole && m > 0 && std::isfinite(m)) {
            for (double& x : indices)
                x /= m;
        }
    }
    std::string text(1, form == IndexForm::Plane ? '(' : '[');
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += box_text(round_hundredths(indices[i]) + 0.0);
    }
    text += form == IndexForm::Plane ? ')' : ']';
    return text;
}

std::array<std::string, 2> readout_lines(const PointReading& r) {
    if (!r.inside)
        return {};
    std::array<std::string, 2> lines;
    const std::string plane = index_text(r.plane, IndexForm::Plane, r.four_indices);
    const std::string axis = index_text(r.axis, IndexForm::Direction, r.four_indices);
    lines[0] = "方向 " + plane;
    // The two coincide on a cubic lattice; elsewhere the direction's own indices follow.
    if (axis.substr(1, axis.size() - 2) != plane.substr(1, plane.size() - 2))
        lines[0] += " " + axis;
    lines[0] += "  中心から " + degrees_text(r.angle_from_centre);

    std::string& second = lines[1];
    auto add = [&second](const std::string& part) {
        if (!second.empty())
            second += "  ";
        second += part;
    };
    if (r.nearest)
        add("最寄り " +
            index_text({double(r.nearest->h), double(r.nearest->k), double(r.nearest->l)},
                       IndexForm::Plane, r.four_indices) +
            " " + degrees_text(r.nearest->angle));
    if (r.angle_from_pick)
        add("指定点から " + degrees_text(*r.angle_from_pick));
    if (r.zone_axis)
        add("晶帯軸 " + index_text(*r.zone_axis, IndexForm::Direction, r.four_indices));
    return lines;
}

std::string readout_line(const PointReading& r) {
    const auto lines = readout_lines(r);
    if (lines[1].empty())
        return lines[0];
    return lines[0] + "  " + lines[1];
}

std::pair<double, double> picture_twips(const ProjectionState& st, double x, double y) {
    const double scale = 2 * st.MapD;
    return {kScreenCentreX + scale * x, kScreenCentreY - scale * y};
}

// A great circle of the sphere projects to a circle (or, through the centre, a diameter) that
// meets the primitive circle at two opposite points. The trace runs over the near half of the
// great circle: from e1, where it crosses the primitive circle, through e2, its point farthest
// towards the viewer, to −e1.
std::vector<std::pair<double, double>> zone_trace_twips(const ProjectionState& st,
                                                        const Vec3& normal, int segments) {
    std::vector<std::pair<double, double>> points;
    const double len = length(normal);
    if (!usable_map(st) || !(len > 0) || !std::isfinite(len) || segments < 1)
        return points;
    const Vec3 n{normal[0] / len, normal[1] / len, normal[2] / len};
    points.reserve(static_cast<std::size_t>(segments) + 1);
    const Vec3 rim = cross({1, 0, 0}, n); // (0, −n_z, n_y)
    const double rim_len = length(rim);
    if (rim_len < kSameLine) {
        // The zone of the viewing axis: the primitive circle itself.
        for (int i = 0; i <= segments; ++i) {
            const double t = 2 * std::numbers::pi * i / segments;
            points.push_back(picture_twips(st, kRadius * std::cos(t), kRadius * std::sin(t)));
        }
        return points;
    }
    const Vec3 e1{rim[0] / rim_len, rim[1] / rim_len, rim[2] / rim_len};
    Vec3 e2 = cross(n, e1);
    if (e2[0] > 0)
        e2 = {-e2[0], -e2[1], -e2[2]};
    for (int i = 0; i <= segments; ++i) {
        const double t = std::numbers::pi * i / segments;
        const double c = std::cos(t), s = std::sin(t);
        const Vec3 p{c * e1[0] + s * e2[0], c * e1[1] + s * e2[1], c * e1[2] + s * e2[2]};
        const double den = 1 - p[0]; // at least 1: p[0] ≤ 0 on this half
        points.push_back(picture_twips(st, kRadius * p[2] / den, kRadius * p[1] / den));
    }
    return points;
}

} // namespace tamsel
