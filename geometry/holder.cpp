#include "geometry/holder.h"

#include "crystal/families.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace tamsel {

namespace {

constexpr double kRadian = std::numbers::pi / 180;
constexpr double kPi = std::numbers::pi;

/// A limit holds to within this many degrees, so that a direction exactly on the boundary
/// counts as reached.
constexpr double kLimitSlack = 1e-9;

/// How far (cosine) the reflection of a calibration may lie from the zone.
constexpr double kZoneTolerance = 1e-6;

/// Below this sine two directions are parallel.
constexpr double kParallelSine = 1e-12;

/// A direction lies on a path's great circle within this (sine of the angle to its plane).
constexpr double kOnCircle = 1e-9;

/// The finest spacing (degrees) of the holder's net: a finer one would be a grey blot of lines.
constexpr double kSmallestNetStep = 1;

/// The fine step (degrees) at which a path is checked against the limits.
constexpr double kPathCheckStep = 0.05;

const Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

Vec3 times(const Matrix3& m, const Vec3& v) {
    Vec3 r{};
    for (int i = 0; i < 3; ++i)
        r[i] = (m[i][0] * v[0] + m[i][1] * v[1]) + m[i][2] * v[2];
    return r;
}

/// mᵀ · v.
Vec3 transposed_times(const Matrix3& m, const Vec3& v) {
    Vec3 r{};
    for (int j = 0; j < 3; ++j)
        r[j] = (m[0][j] * v[0] + m[1][j] * v[1]) + m[2][j] * v[2];
    return r;
}

double dot(const Vec3& a, const Vec3& b) {
    return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
}

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double norm(const Vec3& v) {
    return std::hypot(v[0], v[1], v[2]);
}

/// v over its length, or nothing when it has none (zero or not finite).
std::optional<Vec3> unit(const Vec3& v) {
    const double n = norm(v);
    if (!(n > 0) || !std::isfinite(n))
        return std::nullopt;
    return Vec3{v[0] / n, v[1] / n, v[2] / n};
}

double sign_of(bool reversed) {
    return reversed ? -1.0 : 1.0;
}

/// The angle in degrees of atan2, without a negative zero.
double atan2_degrees(double y, double x) {
    return std::atan2(y, x) / kRadian + 0.0;
}

/// The turn from the holder's frame to the screen's: R_z(φ).
Matrix3 holder_to_screen(const HolderSettings& holder) {
    return rotation_about(kZ, holder.alpha_axis_degrees);
}

SphereArc transformed(const Matrix3& m, SphereArc arc) {
    arc.axis = times(m, arc.axis);
    arc.e1 = times(m, arc.e1);
    arc.e2 = times(m, arc.e2);
    return arc;
}

/// The double tilt's line of constant α (geometric, degrees) in the holder's frame: the points
/// (−sin β cos α, sin α, cos β cos α) for β = t.
SphereArc constant_alpha_line(double alpha, double t0, double t1) {
    double s = 0, c = 1;
    sin_cos_degrees(alpha, s, c);
    return {kY, kZ, {-1, 0, 0}, s, c, t0, t1};
}

/// The double tilt's line of constant β in the holder's frame, for α = t.
SphereArc constant_beta_line(double beta, double t0, double t1) {
    double s = 0, c = 1;
    sin_cos_degrees(beta, s, c);
    const Vec3 e1{-s, 0, c};
    return {cross(e1, kY), e1, kY, 0, 1, t0, t1};
}

/// The tilt-rotation holder's circle of constant α about the specimen's normal: the points
/// (sin θ sin α, cos θ sin α, cos α) for θ = t.
SphereArc constant_tilt_circle(double alpha, double t0, double t1) {
    double s = 0, c = 1;
    sin_cos_degrees(alpha, s, c);
    return {kZ, kY, kX, c, s, t0, t1};
}

/// The tilt-rotation holder's half great circle of constant θ, for α = t from 0 to π.
SphereArc constant_rotation_line(double theta) {
    double s = 0, c = 1;
    sin_cos_degrees(theta, s, c);
    const Vec3 e2{s, c, 0};
    return {cross(kZ, e2), kZ, e2, 0, 1, 0, kPi};
}

/// Every reduced triple within the bound, in the order u, then v, then w.
template <typename F> void for_each_zone_axis(int bound, F&& f) {
    const int n = std::clamp(bound, crystal::kSmallestIndexBound, crystal::kLargestIndexBound);
    for (int u = -n; u <= n; ++u)
        for (int v = -n; v <= n; ++v)
            for (int w = -n; w <= n; ++w)
                if (std::gcd(std::gcd(u, v), w) == 1)
                    f(std::array<int, 3>{u, v, w});
}

/// The direction of [u v w] in the screen frame at zero tilt (unit), cell and zero given.
struct ZeroFrame {
    const Matrix3& zero;
    const UnitCell& cell;
    std::optional<Vec3> operator()(const DirectionIndices& uvw) const {
        const auto d = crystal_direction(cell, uvw);
        if (!d)
            return std::nullopt;
        return transposed_times(zero, *d);
    }
};

/// The turn from the screen's frame to the holder's: R_z(−φ).
Matrix3 screen_to_holder(const HolderSettings& holder) {
    return rotation_about(kZ, -holder.alpha_axis_degrees);
}

/// The tilts that bring the unit vector h of the holder's frame to the beam, by the formulas of
/// the header, and whether the holder reaches them.
TiltAnswer tilts_in_holder_frame(const HolderSettings& holder, const Vec3& h) {
    double a = 0, b = 0;
    if (holder.kind == HolderKind::DoubleTilt) {
        a = atan2_degrees(h[1], std::hypot(h[0], h[2])); // asin v'_y, accurate near ±90°
        b = atan2_degrees(-h[0], h[2]);
    } else {
        a = atan2_degrees(std::hypot(h[0], h[1]), h[2]); // acos v'_z, accurate near 0°
        b = atan2_degrees(h[0], h[1]);
    }
    TiltAnswer answer;
    answer.tilts = {sign_of(holder.alpha_reversed) * a + 0.0,
                    sign_of(holder.beta_reversed) * b + 0.0};
    answer.reach = holder_reach(holder, answer.tilts);
    return answer;
}

} // namespace

Matrix3 holder_rotation(const HolderSettings& holder, const HolderTilts& tilts) {
    const double a = sign_of(holder.alpha_reversed) * tilts.alpha;
    const double b = sign_of(holder.beta_reversed) * tilts.beta;
    const Matrix3 second = rotation_about(holder.kind == HolderKind::DoubleTilt ? kY : kZ, b);
    const Matrix3 in_holder = matrix_product(rotation_about(kX, a), second);
    return matrix_product(matrix_product(holder_to_screen(holder), in_holder),
                          rotation_about(kZ, -holder.alpha_axis_degrees));
}

Matrix3 tilted_orientation(const Matrix3& zero, const HolderSettings& holder,
                           const HolderTilts& tilts) {
    return matrix_product(zero, transposed(holder_rotation(holder, tilts)));
}

Matrix3 zero_tilt_orientation(const Matrix3& g, const HolderSettings& holder,
                              const HolderTilts& tilts) {
    return matrix_product(g, holder_rotation(holder, tilts));
}

Vec3 beam_direction(const HolderSettings& holder, const HolderTilts& tilts) {
    return transposed_times(holder_rotation(holder, tilts), kZ);
}

Reach holder_reach(const HolderSettings& holder, const HolderTilts& tilts) {
    Reach r;
    r.alpha = std::fabs(tilts.alpha) <= holder.alpha_limit + kLimitSlack;
    r.beta = holder.kind == HolderKind::TiltRotation
                 ? std::isfinite(tilts.beta)
                 : std::fabs(tilts.beta) <= holder.beta_limit + kLimitSlack;
    return r;
}

std::optional<TiltAnswer> tilts_to_screen_direction(const HolderSettings& holder, const Vec3& v) {
    const auto u = unit(v);
    if (!u)
        return std::nullopt;
    return tilts_in_holder_frame(holder, times(screen_to_holder(holder), *u));
}

std::optional<Vec3> crystal_direction(const UnitCell& cell, const DirectionIndices& uvw) {
    const CellAxes& d = cell.direct;
    Vec3 x{};
    for (int i = 0; i < 3; ++i)
        x[i] = (uvw[0] * d[0][i] + uvw[1] * d[1][i]) + uvw[2] * d[2][i];
    return unit(x);
}

std::optional<TiltAnswer> tilts_to_direction(const Matrix3& zero, const UnitCell& cell,
                                             const HolderSettings& holder,
                                             const DirectionIndices& uvw) {
    const auto v = ZeroFrame{zero, cell}(uvw);
    if (!v)
        return std::nullopt;
    return tilts_to_screen_direction(holder, *v);
}

double tilt_angle(const HolderSettings& holder, const HolderTilts& present, const Vec3& v) {
    const Vec3 b = beam_direction(holder, present);
    return std::atan2(norm(cross(b, v)), dot(b, v)) / kRadian;
}

std::optional<NearestMember>
nearest_reachable_member(const Matrix3& zero, const UnitCell& cell, const HolderSettings& holder,
                         const HolderTilts& present, const std::vector<DirectionIndices>& members) {
    const ZeroFrame frame{zero, cell};
    std::optional<NearestMember> best;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto v = frame(members[i]);
        if (!v)
            continue;
        const auto answer = tilts_to_screen_direction(holder, *v);
        if (!answer || !answer->reach.both())
            continue;
        const double angle = tilt_angle(holder, present, *v);
        if (!best || angle < best->tilt_angle)
            best = NearestMember{i, *answer, angle};
    }
    return best;
}

std::vector<ZoneAxisTilts> zone_axis_tilts(const Matrix3& zero, const UnitCell& cell,
                                           const HolderSettings& holder, const HolderTilts& present,
                                           int bound, bool reachable_only) {
    // The cell's axes and the beam in the holder's frame at zero tilt, once: a zone axis is then
    // a sum of three vectors.
    const Matrix3 to_holder = screen_to_holder(holder);
    Matrix3 axes{};
    for (int i = 0; i < 3; ++i)
        axes[i] = times(to_holder, transposed_times(zero, cell.direct[i]));
    const Vec3 beam = times(to_holder, beam_direction(holder, present));
    std::vector<ZoneAxisTilts> list;
    for_each_zone_axis(bound, [&](const std::array<int, 3>& m) {
        Vec3 x{};
        for (int i = 0; i < 3; ++i)
            x[i] = (m[0] * axes[0][i] + m[1] * axes[1][i]) + m[2] * axes[2][i];
        const auto h = unit(x);
        if (!h)
            return;
        const TiltAnswer answer = tilts_in_holder_frame(holder, *h);
        if (reachable_only && !answer.reach.both())
            return;
        const double angle = std::atan2(norm(cross(beam, *h)), dot(beam, *h)) / kRadian;
        list.push_back({m, answer, angle});
    });
    std::stable_sort(list.begin(), list.end(), [](const ZoneAxisTilts& a, const ZoneAxisTilts& b) {
        return a.tilt_angle < b.tilt_angle;
    });
    return list;
}

Calibration calibrated_zero(const UnitCell& cell, const HolderSettings& holder,
                            const DirectionIndices& zone_axis, const HolderTilts& seen_at,
                            const std::array<double, 3>& reflection, double psi_degrees) {
    Calibration result;
    const auto axis = crystal_direction(cell, zone_axis);
    if (!axis) {
        result.fault = CalibrationFault::NoZoneAxis;
        return result;
    }
    const CellAxes& r = cell.reciprocal;
    Vec3 g{};
    for (int i = 0; i < 3; ++i)
        g[i] = (reflection[0] * r[0][i] + reflection[1] * r[1][i]) + reflection[2] * r[2][i];
    const auto normal = unit(g);
    if (!normal || !std::isfinite(psi_degrees)) {
        result.fault = CalibrationFault::NoReflection;
        return result;
    }
    const double along = dot(*normal, *axis);
    if (std::fabs(along) > kZoneTolerance) {
        result.fault = CalibrationFault::ReflectionOffZone;
        return result;
    }
    if (!std::isfinite(seen_at.alpha) || !std::isfinite(seen_at.beta)) {
        result.fault = CalibrationFault::TiltsNotFinite;
        return result;
    }
    // The crystal's frame at the tilts: the zone axis on the beam (screen Z), the reflection's
    // normal at ψ in the picture plane, and the third completing the right-handed set, as the
    // screen's (cos ψ, sin ψ, 0), Z and their cross product.
    Vec3 in_plane{};
    for (int i = 0; i < 3; ++i)
        in_plane[i] = (*normal)[i] - along * (*axis)[i];
    const Vec3 c1 = *unit(in_plane);
    const Vec3 c3 = *axis;
    const Vec3 c2 = cross(c3, c1);
    double s = 0, c = 1;
    sin_cos_degrees(psi_degrees, s, c);
    const Vec3 s1{c, s, 0}, s2{-s, c, 0}, s3 = kZ;
    Matrix3 seen{}; // crystal = seen · screen: Σ cₖ sₖᵀ
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            seen[i][j] = (c1[i] * s1[j] + c2[i] * s2[j]) + c3[i] * s3[j];
    result.zero = zero_tilt_orientation(seen, holder, seen_at);
    return result;
}

Vec3 arc_point(const SphereArc& arc, double t) {
    const double c = std::cos(t), s = std::sin(t);
    Vec3 p{};
    for (int i = 0; i < 3; ++i)
        p[i] = arc.cos_angle * arc.axis[i] + arc.sin_angle * (c * arc.e1[i] + s * arc.e2[i]);
    return p;
}

Vec3 path_direction(const TiltPath& path, double arc_degrees) {
    double s = 0, c = 1;
    sin_cos_degrees(arc_degrees, s, c);
    Vec3 p{};
    for (int i = 0; i < 3; ++i)
        p[i] = c * path.start[i] + s * path.across[i];
    return p;
}

std::optional<TiltPath> tilt_path(const Matrix3& zero, const UnitCell& cell,
                                  const HolderSettings& holder, const DirectionIndices& from,
                                  const DirectionIndices& to, int bound) {
    const ZeroFrame frame{zero, cell};
    const auto start = frame(from), end = frame(to);
    if (!start || !end)
        return std::nullopt;
    const Vec3 normal_raw = cross(*start, *end);
    const double sine = norm(normal_raw);
    if (!(sine > kParallelSine))
        return std::nullopt;
    TiltPath path;
    path.from = from;
    path.to = to;
    path.start = *start;
    path.end = *end;
    const Vec3 normal = {normal_raw[0] / sine, normal_raw[1] / sine, normal_raw[2] / sine};
    path.across = cross(normal, *start);
    path.arc_degrees = std::atan2(sine, dot(*start, *end)) / kRadian;

    const auto answer_at = [&](double arc) {
        const Vec3 p = arc >= path.arc_degrees ? *end : path_direction(path, arc);
        return *tilts_to_screen_direction(holder, p);
    };
    for (int k = 0; k < path.arc_degrees; ++k)
        path.points.push_back({double(k), answer_at(k)});
    path.points.push_back({path.arc_degrees, answer_at(path.arc_degrees)});
    path.middle = {path.arc_degrees / 2, answer_at(path.arc_degrees / 2)};

    // The limits are checked more finely than the points are listed, so that a short excursion
    // between two listed points still warns.
    const int checks = static_cast<int>(std::ceil(path.arc_degrees / kPathCheckStep));
    for (int k = 0; k <= checks && path.all_reachable; ++k)
        path.all_reachable = answer_at(std::min(k * kPathCheckStep, path.arc_degrees)).reach.both();

    for_each_zone_axis(bound, [&](const std::array<int, 3>& m) {
        const auto v = frame({double(m[0]), double(m[1]), double(m[2])});
        if (!v || std::fabs(dot(*v, normal)) > kOnCircle)
            return;
        const double arc = std::atan2(dot(*v, path.across), dot(*v, *start)) / kRadian;
        const double margin = 1e-7;
        if (arc > margin && arc < path.arc_degrees - margin)
            path.crossings.push_back({m, arc, *tilts_to_screen_direction(holder, *v)});
    });
    std::stable_sort(path.crossings.begin(), path.crossings.end(),
                     [](const TiltPath::Crossing& a, const TiltPath::Crossing& b) {
                         return a.arc_degrees < b.arc_degrees;
                     });
    return path;
}

SphereArc path_arc(const TiltPath& path, const HolderSettings& holder, const HolderTilts& present) {
    const Matrix3 m = holder_rotation(holder, present);
    const SphereArc arc{cross(path.start, path.across), path.start, path.across, 0, 1, 0,
                        path.arc_degrees * kRadian};
    return transformed(m, arc);
}

std::vector<SphereArc> reachable_boundary(const HolderSettings& holder,
                                          const HolderTilts& present) {
    const Matrix3 m = matrix_product(holder_rotation(holder, present), holder_to_screen(holder));
    std::vector<SphereArc> arcs;
    const double a = std::fabs(holder.alpha_limit);
    if (holder.kind == HolderKind::TiltRotation) {
        if (a < 180)
            arcs.push_back(transformed(m, constant_tilt_circle(a, -kPi, kPi)));
        return arcs;
    }
    const double b = std::fabs(holder.beta_limit);
    const double beta_end = b >= 180 ? kPi : b * kRadian;
    const double alpha_end = std::min(a, 90.0) * kRadian;
    if (a < 90) {
        arcs.push_back(transformed(m, constant_alpha_line(a, -beta_end, beta_end)));
        arcs.push_back(transformed(m, constant_alpha_line(-a, -beta_end, beta_end)));
    }
    if (b < 180) {
        arcs.push_back(transformed(m, constant_beta_line(b, -alpha_end, alpha_end)));
        arcs.push_back(transformed(m, constant_beta_line(-b, -alpha_end, alpha_end)));
    }
    return arcs;
}

std::vector<SphereArc> holder_net(const HolderSettings& holder, const HolderTilts& present,
                                  double step_degrees) {
    std::vector<SphereArc> arcs;
    if (!(step_degrees >= kSmallestNetStep) || step_degrees > 90)
        return arcs;
    const Matrix3 m = matrix_product(holder_rotation(holder, present), holder_to_screen(holder));
    const double tiny = 1e-9;
    if (holder.kind == HolderKind::DoubleTilt) {
        for (int k = -static_cast<int>(90 / step_degrees); k * step_degrees < 90 - tiny; ++k)
            if (k * step_degrees > -90 + tiny)
                arcs.push_back(transformed(m, constant_alpha_line(k * step_degrees, -kPi, kPi)));
        for (int k = -static_cast<int>(180 / step_degrees); k * step_degrees <= 180 + tiny; ++k)
            if (k * step_degrees > -180 + tiny)
                arcs.push_back(
                    transformed(m, constant_beta_line(k * step_degrees, -kPi / 2, kPi / 2)));
        return arcs;
    }
    for (int k = 1; k * step_degrees < 180 - tiny; ++k)
        arcs.push_back(transformed(m, constant_tilt_circle(k * step_degrees, -kPi, kPi)));
    for (int k = -static_cast<int>(180 / step_degrees); k * step_degrees <= 180 + tiny; ++k)
        if (k * step_degrees > -180 + tiny)
            arcs.push_back(transformed(m, constant_rotation_line(k * step_degrees)));
    return arcs;
}

} // namespace tamsel
