/*
 * Builds a table of Schmid factors for the slip systems in force, under a load direction and a
 * surface plane, and draws the systems of the highest ranks. Nothing is drawn unless slip_table
 * succeeds. That needs a standing projection, a non-zero load and surface, a count of systems
 * within kMostSlipSystems, and a table from schmid_table. Directions are turned into the view
 * frame, where x ≤ 0 is the near hemisphere, and a direction on the far side is replaced by its
 * opposite. Drawing goes traces, diamonds, the load mark, then labels through the shared
 * LabelSpace, then a legend.
 */
#include "cycle/slip_figure.h"

#include "cycle/drawing.h"
#include "cycle/user_drawing.h"
#include "poles/crystal_labels.h"
#include "poles/user_figure.h"
#include "state/surface.h"
#include "state/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace tamsel {

namespace {

using V3 = std::array<double, 3>;

/// Half the diagonal of a direction's diamond (twips).
constexpr double kDiamond = 45;
/// The radius of the load's ring (twips).
constexpr double kLoadRing = 70;
/// The legend's sample line (twips) and the gap after it.
constexpr double kLegendLine = 300, kLegendGap = 60;

V3 scaled_to_one(V3 v) {
    // Scales v so its largest component is ±1: (2, −4, 0.5) becomes (0.5, −1, 0.125). Components
    // under 1e-12 after scaling snap to zero. A zero or non-finite vector gives (0, 0, 0), which
    // slip_table treats as a refusal.
    const double largest = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
    if (!(largest > 0) || !std::isfinite(largest))
        return {0, 0, 0};
    for (double& x : v)
        x = std::fabs(x / largest) < 1e-12 ? 0 : x / largest;
    return v;
}

/// ± the same indices.
bool same_line(const crystal::Miller& a, const crystal::Miller& b) {
    // [1 1 0] and [−1 −1 0] are the same line, so each is drawn once.
    return a == b || a == crystal::Miller{-b[0], -b[1], -b[2]};
}

UserIndices indices(const crystal::Miller& m) {
    return {double(m[0]), double(m[1]), double(m[2])};
}

double label_points(const Mapping& map) {
    // Label size in points: 5 on the page, 7 on the picture.
    return map.target == OutputTarget::Page ? 5 : 7;
}

} // namespace

std::array<double, 3> view_direction_uvw(const ProjectionState& st,
                                         const std::array<double, 3>& v) {
    V3 uvw{};
    for (int i = 0; i < 3; ++i)
        uvw[i] = (v[0] * st.reciprocal_axes[i][0] + v[1] * st.reciprocal_axes[i][1]) +
                 v[2] * st.reciprocal_axes[i][2];
    return scaled_to_one(uvw);
}

std::vector<SlipSystem> slip_systems_in_force(const ProjectionState& st, const SlipState& slip) {
    // The crystal's symmetry is looked up only when the sets follow it.
    static const crystal::Symmetry unused;
    // When the sets do not follow the crystal, a default-constructed symmetry is passed, and
    // user_symmetry is not called.
    return slip_systems_of(slip, slip.crystal_symmetry ? user_symmetry(st) : unused);
}

std::vector<SlipSystem> slip_systems_in_force(const ProjectionState& st) {
    return slip_systems_in_force(st, st.slip);
}

std::variant<SlipTable, SlipRefusal> slip_table(const ProjectionState& st) {
    // The refusals come in a fixed order: no projection, then no load, no surface, too many
    // systems, and a failed table.
    if (!st.projection_stands)
        return SlipRefusal{SlipProblem::NoProjection, {}};
    SlipTable table;
    table.hexagonal = is_hexagonal(st);
    // (−1, 0, 0) in the view frame is the centre of the projection, on the near side.
    table.load_uvw = st.slip.load == SlipLoad::Centre ? view_direction_uvw(st, {-1, 0, 0})
                                                      : scaled_to_one(st.slip.load_direction);
    if (table.load_uvw == V3{0, 0, 0})
        return SlipRefusal{SlipProblem::NoLoad, {}};
    if (st.slip.surface == SlipSurface::Projection) {
        // The plane whose normal is the centre's direction: its indices are the direction's
        // components on the direct axes.
        V3 hkl{};
        for (int i = 0; i < 3; ++i)
            hkl[i] = -st.direct_axes[i][0];
        table.surface.plane_hkl = scaled_to_one(hkl);
    } else {
        table.surface.plane_hkl = scaled_to_one(st.slip.surface_plane);
    }
    if (table.surface.plane_hkl == V3{0, 0, 0})
        return SlipRefusal{SlipProblem::NoSurface, {}};
    // The screen's x and y axes in the view frame are (0, 0, 1) and (0, 1, 0); they are given to
    // schmid_table as crystal directions.
    table.surface.screen_x_uvw = view_direction_uvw(st, {0, 0, 1});
    table.surface.screen_y_uvw = view_direction_uvw(st, {0, 1, 0});
    const std::vector<SlipSystem> systems = slip_systems_in_force(st);
    if (systems.size() > kMostSlipSystems)
        return SlipRefusal{SlipProblem::TooMany, {}};
    auto rows = schmid_table(make_unit_cell(st.cell), systems, table.load_uvw, table.surface);
    if (!rows)
        return SlipRefusal{SlipProblem::NoSurface, {}};
    table.rows = std::move(*rows);
    return table;
}

void draw_slip_figure(const ProjectionState& st, Surface& surface, const Mapping& map,
                      LabelSpace& labels) {
    if (!st.slip.shown)
        return;
    const auto computed = slip_table(st);
    if (!std::holds_alternative<SlipTable>(computed))
        return;
    const SlipTable& table = std::get<SlipTable>(computed);
    // Rows with m ≤ 0 and rows ranked past the clamped count are left out.
    const int ranks = std::clamp(st.slip.ranks, 1, kMostSlipRanks);
    std::vector<const SchmidRow*> drawn;
    for (const SchmidRow& row : table.rows)
        if (row.rank <= ranks && row.m > 0)
            drawn.push_back(&row);
    if (drawn.empty())
        return;

    // Each plane and each direction once, in the colour of the highest rank it has.
    std::vector<const SchmidRow*> planes, directions;
    // Keeps the first row for each plane line and each direction line, so each takes the rank of
    // its earliest row in table order.
    for (const SchmidRow* row : drawn) {
        if (std::none_of(planes.begin(), planes.end(), [&](const SchmidRow* p) {
                return same_line(p->system.plane, row->system.plane);
            }))
            planes.push_back(row);
        if (std::none_of(directions.begin(), directions.end(), [&](const SchmidRow* d) {
                return same_line(d->system.direction, row->system.direction);
            }))
            directions.push_back(row);
    }
    const auto colour = [](int rank) {
        // Rank 1 takes the first colour; ranks outside 1 … kMostSlipRanks are clamped first.
        return kSlipRankColours[static_cast<std::size_t>(std::clamp(rank, 1, kMostSlipRanks) - 1)];
    };
    const ApproximateMetrics approximate;
    const TextMetrics& metrics = surface.text_metrics() ? *surface.text_metrics() : approximate;
    const FontSpec font{"", label_points(map)};
    const auto label = [&](double x, double y, const std::string& text) {
        const LabelPlace place = labels.place(x, y, metrics.text_width(font, text));
        if (!place.shown)
            return;
        surface.move_to(place.x, place.y);
        surface.write_text(text, TextAdvance::NewLine);
    };

    // The planes' traces, the lowest rank first so that the highest lies on top.
    surface.set_pen_width(2);
    // Walks backwards, so rows kept earlier are drawn last and lie on top.
    for (auto it = planes.rbegin(); it != planes.rend(); ++it) {
        const SchmidRow& row = **it;
        const Direction3 normal = user_direction(st, UserAxis::Plane, indices(row.system.plane));
        // The plane's trace is the great circle 90° from its normal.
        const auto circle = sphere_circle(normal, 0, 1);
        if (!circle)
            continue;
        surface.set_pen_color(colour(row.rank));
        draw_user_curve(st, surface, map, UserCurve{0, indices(row.system.plane), *circle});
    }
    // The directions' marks: a diamond on the near one of ±[u v w].
    for (auto it = directions.rbegin(); it != directions.rend(); ++it) {
        const SchmidRow& row = **it;
        Direction3 d = user_direction(st, UserAxis::Direction, indices(row.system.direction));
        // Flips to the end on the near hemisphere (x ≤ 0).
        if (d[0] > 0)
            d = {-d[0], -d[1], -d[2]};
        ProjectedPoint p;
        if (!calc_projected_r_point(d[0], d[1], d[2], p, st.projection))
            continue;
        // The projected z goes to the screen's x and the projected y to its y.
        const double x = map.x(p.z), y = map.y(p.y);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        surface.set_pen_color(colour(row.rank));
        // Four lines make a diamond with half-diagonal kDiamond twips about the point.
        surface.line(x - kDiamond, y, x, y - kDiamond);
        surface.line(x, y - kDiamond, x + kDiamond, y);
        surface.line(x + kDiamond, y, x, y + kDiamond);
        surface.line(x, y + kDiamond, x - kDiamond, y);
    }
    // The load: a ring and a cross on the near one of its two ends, labelled 荷重.
    std::optional<std::pair<double, double>> load_at;
    {
        V3 load = user_direction(st, UserAxis::Direction, table.load_uvw);
        if (load[0] > 0)
            load = {-load[0], -load[1], -load[2]};
        ProjectedPoint p;
        if (calc_projected_r_point(load[0], load[1], load[2], p, st.projection)) {
            const double x = map.x(p.z), y = map.y(p.y);
            if (std::isfinite(x) && std::isfinite(y)) {
                // The ring and cross are drawn in colour 0, and their centre is kept for the
                // load's label.
                surface.set_pen_color(0);
                surface.circle(x, y, kLoadRing);
                surface.line(x - kLoadRing, y, x + kLoadRing, y);
                surface.line(x, y - kLoadRing, x, y + kLoadRing);
                load_at = {x, y};
            }
        }
    }
    // Labels, the highest rank first: a plane's at the top of its trace (the point nearest the
    // viewer), a direction's beside its mark.
    surface.set_pen_width(1);
    if (load_at) {
        surface.set_pen_color(0);
        // Placed at the ring's right edge.
        label(load_at->first + kLoadRing, load_at->second, "荷重");
    }
    for (const SchmidRow* row : directions) {
        Direction3 d = user_direction(st, UserAxis::Direction, indices(row->system.direction));
        // far records the flip so the label's indices can be negated to match the end shown: [1 0
        // −1] is labelled [−1 0 1].
        const bool far = d[0] > 0;
        if (far)
            d = {-d[0], -d[1], -d[2]};
        ProjectedPoint p;
        if (!calc_projected_r_point(d[0], d[1], d[2], p, st.projection))
            continue;
        crystal::Miller shown = row->system.direction;
        if (far)
            shown = {-shown[0], -shown[1], -shown[2]};
        surface.set_pen_color(colour(row->rank));
        label(map.x(p.z) + kDiamond, map.y(p.y),
              user_indices_text(table.hexagonal, UserAxis::Direction, indices(shown)));
    }
    for (const SchmidRow* row : planes) {
        const Direction3 normal = user_direction(st, UserAxis::Plane, indices(row->system.plane));
        const auto half = near_half(normal);
        // Planes for which near_half gives no top point get no label.
        if (!half)
            continue;
        const PlaneXY top = project_unit(half->top, st.projection);
        surface.set_pen_color(colour(row->rank));
        label(map.x(top.x), map.y(top.y),
              user_indices_text(table.hexagonal, UserAxis::Plane, indices(row->system.plane)));
    }

    // The legend: one line a rank, from the bottom-left corner of the square about the circle
    // upward: a sample of the rank's pen, then its factor and how many systems share it.
    std::vector<std::pair<int, int>> rank_counts; // rank, systems
    // Only consecutive rows of the same rank merge into one legend line.
    for (const SchmidRow* row : drawn) {
        if (rank_counts.empty() || rank_counts.back().first != row->rank)
            rank_counts.push_back({row->rank, 0});
        ++rank_counts.back().second;
    }
    const double line_height = metrics.line_height(font);
    // The projection point (−100, −100) is the bottom-left corner of the square about the circle.
    const double left = map.x(-100), bottom = map.y(-100);
    for (std::size_t i = 0; i < rank_counts.size(); ++i) {
        const int rank = rank_counts[i].first, count = rank_counts[i].second;
        // Always found, because every rank in rank_counts came from drawn.
        const SchmidRow& first = **std::find_if(
            drawn.begin(), drawn.end(), [&](const SchmidRow* r) { return r->rank == rank; });
        // Line i starts (n − i) line heights above bottom, so with 3 ranks the lines sit 3, 2 and
        // 1 heights up and the block ends at bottom.
        const double top = bottom - line_height * double(rank_counts.size() - i);
        // Stops the legend once the mapping yields a non-finite position.
        if (!std::isfinite(left) || !std::isfinite(top))
            break;
        surface.set_pen_color(colour(rank));
        surface.set_pen_width(2);
        // The sample line runs across the middle of its text line.
        surface.line(left, top + line_height / 2, left + kLegendLine, top + line_height / 2);
        surface.set_pen_width(1);
        char text[64];
        // Prints, for example, "m = 0.4082 (12 系)"; snprintf cuts longer text at 63 bytes.
        std::snprintf(text, sizeof text, "m = %.4f (%d 系)", first.m, count);
        surface.move_to(left + kLegendLine + kLegendGap, top);
        surface.write_text(text, TextAdvance::NewLine);
    }
    // Leaves the pen at colour 0, width 1.
    surface.set_pen_color(0);
    surface.set_pen_width(1);
}

} // namespace tamsel
