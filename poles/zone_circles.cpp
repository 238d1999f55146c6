#include "poles/zone_circles.h"

#include "render/output_mapping.h"
#include "state/surface.h"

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
constexpr int kMaxZonePoles = kZoneRows - kFirstPoleRow;

struct Point {
    double x = 0, y = 0;
};

double distance2(Point p, Point q) {
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    return dx * dx + dy * dy;
}

/// Everything about one zone_list column that follows from the tables alone.
struct ZoneScan {
    ZoneForm form = ZoneForm::Skipped;      ///< Skipped, Centre, Diameter, or Arc for a curved zone
    int axis = -1;                          ///< index into the zone-axis table
    Point axis_at;                          ///< the axis in projection units
    Point a, b;                             ///< ends of the zone circle on the primitive circle
    Point centre;                           ///< centre of the zone circle (curved zones)
    double radius = 0;                      ///< radius of the zone circle (curved zones)
    int construction = -1;                  ///< pole nearest the centre, strictly inside; or −1
    std::array<int, kMaxZonePoles> poles{}; ///< poles on the zone, table order
    int n_poles = 0;                        ///< how many of `poles` are in use
};

/// The zone circle from the axis alone. For an axis at angle θ from the centre, projected at
/// distance r = 100·tan(θ/2), the great circle at right angles to it projects to a circle of
/// radius 100/cos θ whose centre lies 100·tan θ from the centre along the axis direction
/// (stereographic projection of a small circle; e.g. Cullity, Elements of X-ray Diffraction,
/// ch. 2). With t = r/100: tan θ = 2t/(1 − t²), 1/cos θ = (1 + t²)/(1 − t²). A negative
/// signed distance (axis beyond the primitive) puts the centre on the other side, as it must.
void circle_from_axis(ZoneScan& z, double r) {
    const double denom = kPrimitiveR2 - r * r;
    const double along = 2 * kPrimitiveR2 * r / denom; // signed, along the axis direction
    z.centre = {along * z.axis_at.x / r, along * z.axis_at.y / r};
    z.radius = kPrimitiveR * (kPrimitiveR2 + r * r) / std::abs(denom);
}

ZoneScan scan_zone(const ProjectionState& st, int column) {
    ZoneScan z;
    if (column < 0 || column >= st.n_zone_list || column >= kZoneColumns)
        return z;
    const int j = st.zone_list[0][column];
    if (j < 0 || j >= st.n_axes || j >= kTableCapacity)
        return z;
    if (std::abs(st.axis_u[j]) + std::abs(st.axis_v[j]) + std::abs(st.axis_w[j]) > 2)
        return z;
    z.axis = j;
    z.axis_at = {st.axis_x[j], st.axis_y[j]};
    const double r = std::sqrt(z.axis_at.x * z.axis_at.x + z.axis_at.y * z.axis_at.y);
    if (!std::isfinite(r))
        return z;
    if (r > kOnPrimitiveLow && r < kOnPrimitiveHigh) {
        z.form = ZoneForm::Diameter;
        return z;
    }
    if (r <= kAtCentre) {
        z.form = ZoneForm::Centre;
        return z;
    }
    z.form = ZoneForm::Arc;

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

    // P on the line through B and −B would give no finite circle; a pole strictly inside the
    // primitive on a curved zone never is, but the axis alone always gives the circle.
    const bool constructible =
        z.construction >= 0 &&
        st.pole_y[z.construction] * z.b.x - st.pole_x[z.construction] * z.b.y != 0;
    if (constructible) {
        // The circle through A, B and the construction pole.
        const Point p{st.pole_x[z.construction], st.pole_y[z.construction]};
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

/// Arc or chain: the output radius against limit_r under the present out_mode.
ZoneForm curved_form(const ProjectionState& st, const ZoneScan& z) {
    return 座標変換r(st, z.radius) > st.limit_r ? ZoneForm::Chain : ZoneForm::Arc;
}

/// A line between two points in projection units, mapped for the present out_mode.
void draw_line(ProjectionState& st, Point from, Point to) {
    const double x1 = 座標変換x(st, from.x);
    const double y1 = 座標変換y(st, from.y);
    const double x2 = 座標変換x(st, to.x);
    const double y2 = 座標変換y(st, to.y);
    if (st.draw_target && std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) &&
        std::isfinite(y2))
        st.draw_target->line(x1, y1, x2, y2);
}

void draw_arc(ProjectionState& st, const ZoneScan& z) {
    const double theta_a = pi2rad(z.a.x, z.a.y, z.centre.x, z.centre.y);
    const double theta_b = pi2rad(z.b.x, z.b.y, z.centre.x, z.centre.y);
    const double cx = 座標変換x(st, z.centre.x);
    const double cy = 座標変換y(st, z.centre.y);
    const double rr = 座標変換r(st, z.radius);
    if (st.draw_target && std::isfinite(cx) && std::isfinite(cy) && std::isfinite(rr) &&
        std::isfinite(theta_a) && std::isfinite(theta_b))
        draw_minor_arc(st, cx, cy, rr, theta_a, theta_b);
}

/// From A through the zone's poles, each time to the nearest one not yet taken and less than
/// 100 units away, to B. Taken rows of the column are overwritten with −1. A step that finds
/// no pole leaves the chain where it is; since the next step would search the same poles from
/// the same place, the chain then goes straight on to B.
void draw_chain(ProjectionState& st, int column, const ZoneScan& z) {
    auto& rows = st.zone_list;
    const int last = kFirstPoleRow + z.n_poles; // one past the last pole row
    Point current = z.a;
    bool at_a = true;
    for (int step = 0; step < z.n_poles; ++step) {
        int taken = -1;
        double nearest = kPrimitiveR2;
        for (int row = kFirstPoleRow; row < last; ++row) {
            const int p = rows[row][column];
            if (p < 0)
                continue;
            const double d2 = distance2({st.pole_x[p], st.pole_y[p]}, current);
            if (d2 < nearest) {
                nearest = d2;
                taken = row;
            }
        }
        if (taken < 0)
            break;
        const int p = rows[taken][column];
        const Point next{st.pole_x[p], st.pole_y[p]};
        if (at_a)
            draw_line(st, current, next);
        else
            draw_line(st, next, current);
        rows[taken][column] = -1;
        current = next;
        at_a = false;
    }
    draw_line(st, z.b, current);
}

} // namespace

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
    }
    return "skipped";
}

ZoneGeometry zone_geometry(const ProjectionState& st, int column) {
    const ZoneScan z = scan_zone(st, column);
    ZoneGeometry g;
    g.form = z.form;
    if (z.form == ZoneForm::Arc) {
        g.form = curved_form(st, z);
        g.centre_x = z.centre.x;
        g.centre_y = z.centre.y;
        g.radius = z.radius;
    }
    return g;
}

void draw_zone_circles(ProjectionState& st) {
    select_draw_target(st);
    const int columns = std::min(st.n_zone_list, kZoneColumns);
    for (int i = 0; i < columns; ++i) {
        const ZoneScan z = scan_zone(st, i);
        switch (z.form) {
        case ZoneForm::Skipped:
            break;
        case ZoneForm::Centre:
            st.zone_list[1][i] = -1;
            break;
        case ZoneForm::Diameter:
            draw_line(st, {-z.axis_at.y, z.axis_at.x}, {z.axis_at.y, -z.axis_at.x});
            st.zone_list[1][i] = -1;
            break;
        case ZoneForm::Arc:
        case ZoneForm::Chain:
            st.zone_list[1][i] = z.construction;
            for (int n = 0; n < z.n_poles; ++n)
                st.zone_list[kFirstPoleRow + n][i] = z.poles[n];
            if (curved_form(st, z) == ZoneForm::Chain)
                draw_chain(st, i, z);
            else
                draw_arc(st, z);
            break;
        }
    }
}

} // namespace tamsel
