#include "panels/readout.h"

#include "geometry/projection.h"
#include "panels/holder.h"
#include "panels/number_text.h"
#include "panels/rotation.h"
#include "poles/crystal_labels.h"
#include "poles/user_figure.h"
#include "render/output_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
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
/// A direction read is a lattice plane or direction when one with indices of at most this
/// size lies within kWholeTolerance degrees of it.
constexpr int kLargestWholeIndex = 12;
constexpr double kWholeTolerance = 0.05;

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
    return std::isfinite(st.picture_map_diameter) && st.picture_map_diameter > 0;
}

/// The drawn plane pole nearest to the unit direction `d`. The largest cosine wins; it is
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
        // Only the poles drawn take part.
        const double key =
            p2 <= kLargestSquare && st.pole_family[i] >= 0 ? c * std::fabs(c) / p2 : -2;
        const bool better = key > best_key;
        best_key = better ? key : best_key;
        best = better ? i : best;
    }
    std::optional<NearestPole> found;
    if (best >= 0) {
        const Vec3 p{st.pole_vx[best], st.pole_vy[best], st.pole_vz[best]};
        found.emplace();
        found->h = st.pole_h[best];
        found->k = st.pole_k[best];
        found->l = st.pole_l[best];
        found->angle = angle_between(d, p);
    }
    // The user's marks: one of them wins a tie with the standard set.
    if (!st.user_figure)
        return found;
    const UserMark* user = nullptr;
    Vec3 user_p{};
    for (const UserMark& m : st.user_figure->marks) {
        const UserEntry& e = st.user_entries[m.entry];
        const Vec3 p = user_direction(st, e.axis, m.indices);
        const double p2 = (p[0] * p[0] + p[1] * p[1]) + p[2] * p[2];
        const double c = (dx * p[0] + dy * p[1]) + dz * p[2];
        const double key = p2 > 0 && p2 <= kLargestSquare ? c * std::fabs(c) / p2 : -2;
        if (key > -2 && key >= best_key) {
            best_key = key;
            user = &m;
            user_p = p;
        }
    }
    if (user == nullptr)
        return found;
    const auto rounded = [](double v) {
        return static_cast<int>(std::clamp(std::round(v), -1e9, 1e9));
    };
    NearestPole near;
    near.h = rounded(user->indices[0]);
    near.k = rounded(user->indices[1]);
    near.l = rounded(user->indices[2]);
    near.angle = angle_between(d, user_p);
    near.user = Vec3{user->indices[0], user->indices[1], user->indices[2]};
    near.user_direction = st.user_entries[user->entry].axis == UserAxis::Direction;
    return near;
}

/// The smallest whole indices (largest at most kLargestWholeIndex) of a lattice vector
/// within kWholeTolerance degrees of the unit direction `d`, whose vector is
/// i·first + j·second + k·third; `scaled` is the triple with largest magnitude 1.
std::optional<Vec3> whole_indices(const Vec3& d, const Vec3& scaled, const Vec3& first,
                                  const Vec3& second, const Vec3& third) {
    for (int m = 1; m <= kLargestWholeIndex; ++m) {
        const Vec3 t{std::round(scaled[0] * m), std::round(scaled[1] * m),
                     std::round(scaled[2] * m)};
        if (t[0] == 0 && t[1] == 0 && t[2] == 0)
            continue;
        const Vec3 v{t[0] * first[0] + t[1] * second[0] + t[2] * third[0],
                     t[0] * first[1] + t[1] * second[1] + t[2] * third[1],
                     t[0] * first[2] + t[1] * second[2] + t[2] * third[2]};
        if (angle_between(d, v) <= kWholeTolerance)
            return Vec3{t[0] + 0.0, t[1] + 0.0, t[2] + 0.0};
    }
    return std::nullopt;
}

std::string degrees_text(double angle) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f°", angle + 0.0);
    return buf;
}

} // namespace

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
    return {dot(d, {st.direct_axes[0][0], st.direct_axes[0][1], st.direct_axes[0][2]}),
            dot(d, {st.direct_axes[1][0], st.direct_axes[1][1], st.direct_axes[1][2]}),
            dot(d, {st.direct_axes[2][0], st.direct_axes[2][1], st.direct_axes[2][2]})};
}

Vec3 direction_indices(const ProjectionState& st, const Vec3& d) {
    return {dot(d, {st.reciprocal_axes[0][0], st.reciprocal_axes[0][1], st.reciprocal_axes[0][2]}),
            dot(d, {st.reciprocal_axes[1][0], st.reciprocal_axes[1][1], st.reciprocal_axes[1][2]}),
            dot(d, {st.reciprocal_axes[2][0], st.reciprocal_axes[2][1], st.reciprocal_axes[2][2]})};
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
    if (!st.projection_stands || !std::isfinite(x) || !std::isfinite(y) ||
        std::hypot(x, y) > kRadius)
        return r;
    const auto d = direction_at(x, y, st.projection);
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
    r.whole_plane = whole_indices(
        *d, plane, {st.reciprocal_axes[0][0], st.reciprocal_axes[0][1], st.reciprocal_axes[0][2]},
        {st.reciprocal_axes[1][0], st.reciprocal_axes[1][1], st.reciprocal_axes[1][2]},
        {st.reciprocal_axes[2][0], st.reciprocal_axes[2][1], st.reciprocal_axes[2][2]});
    r.whole_axis =
        whole_indices(*d, axis, {st.direct_axes[0][0], st.direct_axes[0][1], st.direct_axes[0][2]},
                      {st.direct_axes[1][0], st.direct_axes[1][1], st.direct_axes[1][2]},
                      {st.direct_axes[2][0], st.direct_axes[2][1], st.direct_axes[2][2]});
    if (st.holder.shown) {
        r.holder_tilts = tilts_at_point(st, x, y);
        r.tilt_rotation = st.holder.settings.kind == HolderKind::TiltRotation;
    }

    if (st.pick) {
        if (const auto p = direction_at(st.pick->x, st.pick->y, st.projection)) {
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
    std::pair<double, double> at = picture_point(st, x_twips, y_twips);
    if (!st.projection_stands || !(radius_twips > 0))
        return at;
    double best = radius_twips * radius_twips;
    const int n = std::clamp(st.n_poles, 0, kTableCapacity);
    for (int i = 0; i < n; ++i) {
        if (st.pole_family[i] < 0)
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

std::vector<long long> whole_indices_written(const Vec3& v, IndexForm form, bool four_indices) {
    const int a = static_cast<int>(v[0]), b = static_cast<int>(v[1]), c = static_cast<int>(v[2]);
    std::vector<long long> indices{a, b, c};
    if (four_indices) {
        const auto four = form == IndexForm::Plane ? plane_hkil(a, b, c) : zone_uvtw(a, b, c);
        indices.assign(four.begin(), four.end());
    }
    return indices;
}

std::string whole_index_text(const Vec3& v, IndexForm form, bool four_indices) {
    const std::vector<long long> indices = whole_indices_written(v, form, four_indices);
    std::string text(1, form == IndexForm::Plane ? '(' : '[');
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += std::to_string(indices[i]);
    }
    text += form == IndexForm::Plane ? ')' : ']';
    return text;
}

ReadoutFields readout_fields(const PointReading& r) {
    ReadoutFields out;
    if (!r.inside)
        return out;
    const std::string plane =
        r.whole_plane ? whole_index_text(*r.whole_plane, IndexForm::Plane, r.four_indices)
                      : index_text(r.plane, IndexForm::Plane, r.four_indices);
    const std::string axis =
        r.whole_axis ? whole_index_text(*r.whole_axis, IndexForm::Direction, r.four_indices)
                     : index_text(r.axis, IndexForm::Direction, r.four_indices);
    out.fields.push_back("面 " + plane);
    // The two coincide on a cubic lattice; elsewhere the direction's own indices follow.
    if (axis.substr(1, axis.size() - 2) != plane.substr(1, plane.size() - 2))
        out.fields.push_back("方向 " + axis);
    out.fields.push_back("中心から " + degrees_text(r.angle_from_centre));
    out.first_line = out.fields.size();
    if (r.nearest)
        out.fields.push_back(
            "最近接 " +
            index_text(r.nearest->user.value_or(
                           Vec3{double(r.nearest->h), double(r.nearest->k), double(r.nearest->l)}),
                       r.nearest->user_direction ? IndexForm::Direction : IndexForm::Plane,
                       r.four_indices) +
            " " + degrees_text(r.nearest->angle));
    if (r.angle_from_pick)
        out.fields.push_back("指定点から " + degrees_text(*r.angle_from_pick));
    if (r.zone_axis)
        out.fields.push_back("晶帯軸 " +
                             index_text(*r.zone_axis, IndexForm::Direction, r.four_indices));
    if (r.holder_tilts)
        out.fields.push_back("傾斜 α " + degrees_text(r.holder_tilts->tilts.alpha) +
                             (r.tilt_rotation ? " θ " : " β ") +
                             degrees_text(r.holder_tilts->tilts.beta) +
                             (r.holder_tilts->reach.both() ? "" : " 範囲外"));
    return out;
}

namespace {

constexpr const char* kFieldGap = "  ";
constexpr const char* kCutMark = " …";

std::string joined(const std::vector<std::string>& fields, std::size_t first, std::size_t last) {
    std::string line;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first)
            line += kFieldGap;
        line += fields[i];
    }
    return line;
}

/// The fields [first, last) on one line, cut after the last whole field that fits with the
/// cut mark after it (the first field alone when none does).
std::string cut_line(const std::vector<std::string>& fields, std::size_t first, std::size_t last,
                     const std::function<double(const std::string&)>& width, double room,
                     bool& cut) {
    std::string line = joined(fields, first, last);
    if (width(line) <= room)
        return line;
    cut = true;
    for (std::size_t end = last; end > first + 1; --end) {
        line = joined(fields, first, end - 1) + kCutMark;
        if (width(line) <= room)
            return line;
    }
    return fields[first] + kCutMark;
}

} // namespace

FittedReadout fit_readout(const PointReading& r,
                          const std::function<double(const std::string&)>& width, double room) {
    const ReadoutFields f = readout_fields(r);
    FittedReadout out;
    const std::size_t n = f.fields.size();
    if (n == 0)
        return out;
    // The usual break first, then the breaks next to it, nearest first.
    for (std::size_t step = 0; step <= n; ++step) {
        for (const int side : {-1, 1}) {
            if (step == 0 && side == 1)
                continue;
            const auto at =
                static_cast<long long>(f.first_line) + side * static_cast<long long>(step);
            if (at < 1 || at > static_cast<long long>(n))
                continue;
            const auto k = static_cast<std::size_t>(at);
            const std::string first = joined(f.fields, 0, k);
            const std::string second = joined(f.fields, k, n);
            if (width(first) <= room && width(second) <= room) {
                out.lines = {first, second};
                return out;
            }
        }
    }
    out.lines = {cut_line(f.fields, 0, f.first_line, width, room, out.cut),
                 f.first_line < n ? cut_line(f.fields, f.first_line, n, width, room, out.cut)
                                  : std::string()};
    return out;
}

std::array<std::string, 2> readout_lines(const PointReading& r) {
    const ReadoutFields f = readout_fields(r);
    return {joined(f.fields, 0, f.first_line), joined(f.fields, f.first_line, f.fields.size())};
}

std::string readout_line(const PointReading& r) {
    const ReadoutFields f = readout_fields(r);
    return joined(f.fields, 0, f.fields.size());
}

// The zone's trace runs over the near half of the great circle: from where it crosses the
// primitive circle, through its point farthest towards the viewer, to the opposite crossing
// (near_half). On the stereographic projection it is a circle or a diameter; on the equal-area
// projection a diameter or an oval arc.
std::vector<std::pair<double, double>> zone_trace_twips(const ProjectionState& st,
                                                        const Vec3& normal, int segments) {
    std::vector<std::pair<double, double>> points;
    const double len = length(normal);
    if (!usable_map(st) || !(len > 0) || !std::isfinite(len) || segments < 1)
        return points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    const auto half = near_half(normal);
    if (!half) {
        // The zone of the viewing axis: the primitive circle itself.
        for (int i = 0; i <= segments; ++i) {
            const double t = 2 * std::numbers::pi * i / segments;
            points.push_back(picture_twips(st, kRadius * std::cos(t), kRadius * std::sin(t)));
        }
        return points;
    }
    const Vec3& e1 = half->rim;
    const Vec3& e2 = half->top;
    for (int i = 0; i <= segments; ++i) {
        const double t = std::numbers::pi * i / segments;
        const double c = std::cos(t), s = std::sin(t);
        const Vec3 p{c * e1[0] + s * e2[0], c * e1[1] + s * e2[1], c * e1[2] + s * e2[2]};
        const PlaneXY at = project_unit(p, st.projection);
        points.push_back(picture_twips(st, at.x, at.y));
    }
    return points;
}

} // namespace tamsel
