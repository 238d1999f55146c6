#include "poles/zone_circles.h"

#include "geometry/circles.h"
#include "geometry/projection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tamsel {

namespace {

/// Radius of the primitive circle and its square (projection units).
constexpr double kPrimitiveR = 100;
constexpr double kPrimitiveR2 = kPrimitiveR * kPrimitiveR;
/// An axis at a distance in this open band lies on the primitive circle: the projection
/// accepts directions slightly beyond the equator (up to about 101.005).
constexpr double kOnPrimitiveLow = 99;
constexpr double kOnPrimitiveHigh = 102;
/// An axis at most this far from the centre is the projection direction itself.
constexpr double kAtCentre = 0.001;
/// |g·r| below this puts the plane of pole g in the zone of axis r (it equals |hu + kv + lw|).
constexpr double kInZone = 0.0001;
/// zone_list rows 2 … 50 hold the poles on a zone.
constexpr int kFirstPoleRow = 2;

/// The zone circle from the axis alone. For an axis at angle θ from the centre, projected at
/// distance r = 100·tan(θ/2), the great circle at right angles to it projects to a circle of
/// radius 100/cos θ whose centre lies 100·tan θ from the centre along the axis direction
/// (stereographic projection of a small circle; e.g. Cullity, Elements of X-ray Diffraction,
/// ch. 2). With t = r/100: tan θ = 2t/(1 − t²), 1/cos θ = (1 + t²)/(1 − t²). A negative
/// signed distance (axis beyond the primitive) puts the centre on the other side, as it must.
void circle_from_axis(ZoneCircle& z, double r) {
    const double denom = kPrimitiveR2 - r * r;
    const double along = 2 * kPrimitiveR2 * r / denom; // signed, along the axis direction
    z.centre = {along * z.axis_at.x / r, along * z.axis_at.y / r};
    z.radius = kPrimitiveR * (kPrimitiveR2 + r * r) / std::abs(denom);
}

} // namespace

ZoneCircle zone_circle(const ProjectionState& st, int column) {
    ZoneCircle z;
    if (column < 0 || column >= st.n_zone_list || column >= kZoneColumns)
        return z;
    const int j = st.zone_list[0][column];
    if (j < 0 || j >= st.n_axes || j >= kTableCapacity)
        return z;
    if (!st.axis_zone[j])
        return z;
    z.axis = j;
    z.axis_at = {st.axis_x[j], st.axis_y[j]};
    const double r = std::sqrt(z.axis_at.x * z.axis_at.x + z.axis_at.y * z.axis_at.y);
    if (!std::isfinite(r))
        return z;
    // The forms are told apart by the axis's angle from the centre, whatever the projection.
    const double r_angle = carried_radius(r, st.projection, ProjectionKind::Stereographic);
    if (r_angle > kOnPrimitiveLow && r_angle < kOnPrimitiveHigh) {
        z.form = ZoneForm::Diameter;
        return z;
    }
    if (r_angle <= kAtCentre) {
        z.form = ZoneForm::Centre;
        return z;
    }
    const bool circle = st.projection == ProjectionKind::Stereographic;
    z.form = circle ? ZoneForm::Arc : ZoneForm::Curve;

    // The poles of the zone, and the one nearest the centre strictly inside the primitive.
    double best = kPrimitiveR2;
    const int n = std::min(st.n_poles, kTableCapacity);
    for (int p = 0; p < n; ++p) {
        const double dot = st.pole_vx[p] * st.axis_vx[j] + st.pole_vy[p] * st.axis_vy[j] +
                           st.pole_vz[p] * st.axis_vz[j];
        if (!(std::abs(dot) < kInZone))
            continue;
        if (z.n_poles < kMaxZonePoles)
            z.poles[z.n_poles++] = p;
        const double s = st.pole_x[p] * st.pole_x[p] + st.pole_y[p] * st.pole_y[p];
        if (s < best) {
            best = s;
            z.construction = p;
        }
    }

    // The ends: the axis direction carried out to the primitive, turned a quarter turn each way.
    const double ex = kPrimitiveR * z.axis_at.x / r;
    const double ey = kPrimitiveR * z.axis_at.y / r;
    z.a = {-ey, ex};
    z.b = {ey, -ex};
    if (!circle)
        return z; // traced from the axis when drawn

    // P on the line through B and −B would give no finite circle; a pole strictly inside the
    // primitive on a curved zone never is, but the axis alone always gives the circle.
    const bool constructible =
        z.construction >= 0 &&
        st.pole_y[z.construction] * z.b.x - st.pole_x[z.construction] * z.b.y != 0;
    if (constructible) {
        // The circle through A, B and the construction pole.
        const PlanePoint p{st.pole_x[z.construction], st.pole_y[z.construction]};
        const double dl = best - kPrimitiveR2;
        const double cb = 中心b(p.x, p.y, z.b.x, z.b.y, dl);
        const double ca = 中心a(p.x, p.y, z.b.x, z.b.y, dl);
        z.centre = {ca, cb};
        z.radius = 円r(p.x, p.y, z.b.x, z.b.y, kPrimitiveR2, dl, ca, cb);
    }
    if (!constructible || !std::isfinite(z.centre.x) || !std::isfinite(z.centre.y) ||
        !std::isfinite(z.radius)) {
        circle_from_axis(z, r);
    }
    if (!std::isfinite(z.centre.x) || !std::isfinite(z.centre.y) || !std::isfinite(z.radius))
        z.form = ZoneForm::Skipped;
    return z;
}

const char* zone_form_name(ZoneForm form) {
    switch (form) {
    case ZoneForm::Skipped:
        return "skipped";
    case ZoneForm::Centre:
        return "centre";
    case ZoneForm::Diameter:
        return "diameter";
    case ZoneForm::Arc:
        return "arc";
    case ZoneForm::Chain:
        return "chain";
    case ZoneForm::Curve:
        return "curve";
    }
    return "skipped";
}

void fill_zone_rows(ProjectionState& st) {
    const int columns = std::min(st.n_zone_list, kZoneColumns);
    for (int i = 0; i < columns; ++i) {
        const ZoneCircle z = zone_circle(st, i);
        switch (z.form) {
        case ZoneForm::Skipped:
            break;
        case ZoneForm::Centre:
        case ZoneForm::Diameter:
            st.zone_list[1][i] = -1;
            break;
        case ZoneForm::Arc:
        case ZoneForm::Chain:
        case ZoneForm::Curve:
            st.zone_list[1][i] = z.construction;
            for (int n = 0; n < z.n_poles; ++n)
                st.zone_list[kFirstPoleRow + n][i] = z.poles[n];
            break;
        }
    }
}

} // namespace tamsel
