#include "panels/rotation.h"

#include "cycle/cycle.h"
#include "cycle/view.h"
#include "geometry/axes.h"
#include "geometry/primitives.h"
#include "panels/orientation.h"
#include "poles/crystal_labels.h"
#include "render/output_mapping.h"
#include "state/surface.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

namespace tamsel {

namespace {

/// Tangent of the tilt of one arrow step: arctan 0.0875 ≈ 5.0°.
constexpr double kTiltTangent = 0.0875;
/// Radius (twips) of the mark a pick leaves on the picture.
constexpr double kPickMarkRadius = 30;
/// Line types used by the free pick (indices into the line-type table).
constexpr int kSolidStyle = 0;
constexpr int kDottedStyle = 2;

struct Triple {
    double x, y, z;
};

struct ArrowRule {
    Triple tilt;      ///< the new centre direction in the picture's frame
    Triple reference; ///< the direction that keeps its place on the picture
    bool keep_up;     ///< true: up stays up (← →); false: right stays right (↑ ↓)
};

ArrowRule arrow_rule(Arrow arrow) {
    switch (arrow) {
    case Arrow::Left:
        return {{-1, 0, kTiltTangent}, {0, 1, 0}, true};
    case Arrow::Right:
        return {{-1, 0, -kTiltTangent}, {0, 1, 0}, true};
    case Arrow::Down:
        return {{-1, kTiltTangent, 0}, {0, 0, 1}, false};
    case Arrow::Up:
        break;
    }
    return {{-1, -kTiltTangent, 0}, {0, 0, 1}, false};
}

/// Indices h, k, l of v = h·a* + k·b* + l·c* in the frame of the picture as drawn.
Triple solve(const ProjectionState& st, Triple v) {
    return {solve_h(st.reciprocal_axes, v.x, v.y, v.z), solve_k(st.reciprocal_axes, v.x, v.y, v.z),
            solve_l(st.reciprocal_axes, v.x, v.y, v.z)};
}

/// The angle in degrees between the planes (h k l) of a and of b, through the cell's reciprocal
/// axes; 180 when either has no direction.
double plane_degrees(const UnitCell& cell, Triple a, Triple b) {
    const CellAxes& r = cell.reciprocal;
    const auto normal = [&r](Triple m) {
        return Triple{m.x * r[0][0] + m.y * r[1][0] + m.z * r[2][0],
                      m.x * r[0][1] + m.y * r[1][1] + m.z * r[2][1],
                      m.x * r[0][2] + m.y * r[1][2] + m.z * r[2][2]};
    };
    const Triple p = normal(a), q = normal(b);
    const double cross =
        std::hypot(p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x);
    const double dot = p.x * q.x + p.y * q.y + p.z * q.z;
    const double degrees = std::atan2(cross, dot) * 180 / std::numbers::pi;
    return std::isfinite(degrees) && (cross != 0 || dot > 0) ? degrees : 180;
}

/// h·a* + k·b* + l·c* in the crystal's Cartesian frame, on the cell's reciprocal axes that
/// set_view_matrix reads. Terms with a zero axis component are left out, so that the unit
/// cube gives (h, k, l) back bit for bit.
Triple reciprocal_to_cartesian(const UnitCell& cell, Triple g) {
    const auto component = [&g](double a, double b, double c) {
        double sum = 0;
        bool any = false;
        for (const auto& [axis, index] : {std::pair{a, g.x}, {b, g.y}, {c, g.z}}) {
            if (axis == 0)
                continue;
            sum = any ? sum + axis * index : axis * index;
            any = true;
        }
        return sum;
    };
    const CellAxes& r = cell.reciprocal;
    return {component(r[0][0], r[1][0], r[2][0]), component(r[0][1], r[1][1], r[2][1]),
            component(r[0][2], r[1][2], r[2][2])};
}

bool finite(Triple v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Adds one unit in the last place of a string of decimal digits, carrying to the left.
void increment_digits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    std::string carried(1, '1');
    carried += digits;
    digits.swap(carried);
}

} // namespace

double round_hundredths(double x) {
    if (!std::isfinite(x))
        return x;
    // Round the decimal the number shows (its shortest exact-reading text), not its binary
    // value: 0.545 is held as 0.54500000000000004, yet reads and is rounded as a half-way case.
    std::array<char, 512> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed);
    std::string text(buffer.data(), written.ptr);

    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.erase(text.begin());
    const std::size_t point = text.find('.');
    if (point == std::string::npos || text.size() - point - 1 <= 2)
        return x + 0.0; // already held to hundredths (-0 is held as 0)
    std::string kept = text.substr(0, point) + text.substr(point + 1, 2);
    const std::string dropped = text.substr(point + 3);

    bool up = false;
    if (dropped[0] > '5') {
        up = true;
    } else if (dropped[0] == '5') {
        const bool beyond_half = dropped.find_first_not_of('0', 1) != std::string::npos;
        const bool odd = (kept.back() - '0') % 2 == 1;
        up = beyond_half || odd; // exactly half-way: to the even hundredth
    }
    if (up)
        increment_digits(kept);
    std::string rounded;
    rounded.reserve(kept.size() + 2);
    if (negative)
        rounded.push_back('-');
    rounded.append(kept, 0, kept.size() - 2);
    rounded.push_back('.');
    rounded.append(kept, kept.size() - 2, 2);
    double value = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), value);
    return value + 0.0; // -0.00 is held as 0
}

bool arrow_step(ProjectionState& st, Arrow arrow) {
    if (!st.projection_stands)
        return false;
    if (st.arrow_degrees != kArrowStepDegrees)
        return arrow_turn(st, arrow, st.arrow_degrees);
    const ArrowRule rule = arrow_rule(arrow);
    const UnitCell cell = make_unit_cell(st.cell);

    // The indices of the tilted centre are held to hundredths. On the start-up cube they are
    // the coefficients of the tilt vector itself (about 1 in size). On any other cell the
    // coefficients may be of any size (lengths in any unit, axes of very different lengths):
    // they are scaled to make the largest one 1, and where hundredths would still move the
    // plane by more than half a degree (axes that differ in length by orders of magnitude), they
    // are held to as many more decimals as it takes.
    Triple centre = solve(st, rule.tilt);
    Triple next{round_hundredths(centre.x), round_hundredths(centre.y), round_hundredths(centre.z)};
    if (!is_start_up_lattice(st)) {
        const double largest =
            std::max({std::fabs(centre.x), std::fabs(centre.y), std::fabs(centre.z)});
        if (largest > 0 && std::isfinite(largest))
            centre = {centre.x / largest, centre.y / largest, centre.z / largest};
        next = {round_hundredths(centre.x), round_hundredths(centre.y), round_hundredths(centre.z)};
        double unit = 0.01;
        for (int decimals = 3; decimals <= 15 && plane_degrees(cell, centre, next) > 0.5;
             ++decimals) {
            unit /= 10;
            next = {std::nearbyint(centre.x / unit) * unit, std::nearbyint(centre.y / unit) * unit,
                    std::nearbyint(centre.z / unit) * unit};
        }
    }
    // The reference direction in the picture as drawn, before the axes are rebuilt.
    const Triple u = solve(st, rule.reference);
    if (!finite(next) || !finite(u))
        return false;

    const double old_h = st.centre_h, old_k = st.centre_k, old_l = st.centre_l;
    st.centre_h = next.x;
    st.centre_k = next.y;
    st.centre_l = next.z;
    if (!set_view_matrix(st, cell)) {
        st.centre_h = old_h;
        st.centre_k = old_k;
        st.centre_l = old_l;
        return false;
    }

    // The old reference direction seen in the new view; the turn puts it back in place. u holds
    // indices on the reciprocal axes; the view matrix turns Cartesian vectors, so u is first
    // written on the reciprocal axes the matrix was built from (on the unit cube they are the
    // Cartesian axes themselves and r = u exactly).
    const Triple r = reciprocal_to_cartesian(cell, u);
    const double Y = rotay(st.view_matrix, r.x, r.y, r.z);
    const double Z = rotaz(st.view_matrix, r.x, r.y, r.z);
    const double rho = std::hypot(Y, Z);
    if (rho > 0 && std::isfinite(rho)) {
        if (rule.keep_up) {
            st.turn_cos = Y / rho;
            st.turn_sin = Z / rho;
        } else {
            st.turn_cos = Z / rho;
            st.turn_sin = -Y / rho;
        }
    }
    calc_stereo(st);
    return true;
}

bool pick(ProjectionState& st, PickMode mode, double x, double y) {
    // The click is on the picture as it stands, drawn at picture_map_diameter: the point it names
    // is taken before the redraw below, which draws the picture at map_diameter.
    const auto [px, py] = picture_point(st, x, y);
    const double clicked_scale = st.picture_map_diameter;
    if (st.pick_waits_for_top)
        calc_stereo(st); // removes the mark of the previous pick
    if (!st.projection_stands || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(px) ||
        !std::isfinite(py))
        return false;
    // The same point on the picture as it stands now.
    if (st.picture_map_diameter != clicked_scale)
        std::tie(x, y) = picture_twips(st, px, py);

    if (mode == PickMode::Orientation) {
        if (st.n_zone_list <= 0)
            return false; // no zone axis to pick
        const auto listed = [&st](int i) {
            const int j = st.zone_list[0][i];
            return j >= 0 && j < st.n_axes ? j : 0;
        };
        int best = 0;
        // The primitive radius in twips, squared.
        double d_best = 4 * st.picture_map_diameter * st.picture_map_diameter * 10000;
        for (int i = 0; i < st.n_zone_list && i < kZoneColumns; ++i) {
            const int j = listed(i);
            const auto [ax, ay] = picture_twips(st, st.axis_x[j], st.axis_y[j]);
            const double dx = x - ax;
            const double dy = y - ay;
            const double d = dx * dx + dy * dy;
            if (d < d_best) {
                d_best = d;
                best = i;
            }
        }
        const int j = listed(best);
        st.pick_waits_for_top = true;
        st.picked_x = st.axis_x[j];
        st.picked_y = st.axis_y[j];
        st.pick = Pick{st.picked_x, st.picked_y, true};
    } else {
        st.pick_waits_for_top = true;
        st.picked_x = px;
        st.picked_y = py;
        st.pick = Pick{st.picked_x, st.picked_y, false};
    }
    if (st.picture)
        draw_pick_mark(st, *st.picture);
    return true;
}

void draw_pick_mark(const ProjectionState& st, Surface& target) {
    if (!st.pick)
        return;
    const Pick& p = *st.pick;
    if (p.zone_axis) {
        const auto [mx, my] = picture_twips(st, p.x, p.y);
        target.circle(mx, my, kPickMarkRadius);
        return;
    }
    const double r = std::hypot(p.x, p.y);
    // A click at the very centre gives no direction: nothing to draw.
    if (!(r > 0))
        return;
    const auto [rim_x, rim_y] = picture_twips(st, 100 * (p.x / r), 100 * (p.y / r));
    const auto [cx, cy] = picture_twips(st, 0, 0);
    target.set_pen_style(kDottedStyle);
    target.line(rim_x, rim_y, cx, cy);
    target.set_pen_style(kSolidStyle);
}

bool turn_to_top(ProjectionState& st) {
    if (!st.projection_stands)
        return false;
    // Only the direction of the recorded point matters. It is scaled to its larger component
    // first: a point recorded a hair from the centre (subnormal coordinates, which carry only a
    // few bits) would otherwise give a turn that is no longer a unit pair.
    const double m = std::max(std::fabs(st.picked_x), std::fabs(st.picked_y));
    // The centre itself has no direction to turn to the top.
    if (!(m > 0) || !std::isfinite(m))
        return false;
    const double px = st.picked_x / m, py = st.picked_y / m;
    const double r = std::hypot(px, py);
    const double c = st.turn_cos, s = st.turn_sin;
    st.turn_cos = (py * c - px * s) / r;
    st.turn_sin = (px * c + py * s) / r;
    calc_stereo(st);
    st.pick_waits_for_top = false;
    return true;
}

} // namespace tamsel
