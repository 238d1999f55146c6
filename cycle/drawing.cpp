/*
 * Draws the tables of a projection onto a surface through a Mapping from projection units to
 * twips, and only reads the state. draw_projection fixes the order: corner captions, the net,
 * Kikuchi bands, pole marks with their labels, zone-axis marks, zone circles, the other figures,
 * then the primitive circle and centre mark on top. A LabelSpace is shared along that path: the
 * pole labels fill it first, lower indices first, and the same space then goes to the slip figure
 * and the Kikuchi labels, so that their labels are placed clear of the pole labels. Each zone is
 * drawn according to its form: nothing, a diameter line, a great-circle curve, an arc, or a chain
 * of segments through its poles.
 */
#include "cycle/drawing.h"

#include "cycle/holder_figure.h"
#include "cycle/kikuchi_figure.h"
#include "cycle/slip_figure.h"
#include "cycle/user_drawing.h"
#include "geometry/circles.h"
#include "poles/crystal_labels.h"
#include "render/traced_curve.h"
#include "render/wulff_net.h"
#include "state/surface.h"
#include "state/text_metrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamsel {

namespace {

constexpr double kPoleMarkRadius = 10;        // twips
constexpr double kCentreMarkRadius = 30;      // twips
constexpr double kLabelFontSize = 7;          // points, the pole labels
constexpr const char* kPictureLabelFont = ""; // the window's own font
// The square of the primitive circle's 100-unit radius. draw_chain starts each search from it, so
// only a pole strictly nearer than 100 units can be the next link.
constexpr double kPrimitiveR2 = 100 * 100;

// The primitive circle's radius on the picture: 100 projection units at 2·map_diameter twips per
// unit, held in single precision.
float primitive_radius(double map_d) {
    // This is the same expression and float cast that drawable() checks in the cycle, so a map
    // diameter that passed that test gives a finite radius here; for example, map_d = 15 gives
    // 3000 twips.
    return static_cast<float>((map_d * 100) * 2);
}

// Squared distance; callers compare it against squared thresholds and never take a root.
double distance2(PlanePoint p, PlanePoint q) {
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    return dx * dx + dy * dy;
}

/// A curved zone: one arc, or a chain when its output radius exceeds limit_r.
ZoneForm curved_form(const ProjectionState& st, const ZoneCircle& z, const Mapping& map) {
    // The choice is made on the mapped radius in twips, so the same zone can be an arc under one
    // mapping and a chain under another.
    return map.r(z.radius) > st.limit_r ? ZoneForm::Chain : ZoneForm::Arc;
}

/// A line between two points in projection units.
void draw_line(Surface& surface, const Mapping& map, PlanePoint from, PlanePoint to) {
    const double x1 = map.x(from.x);
    const double y1 = map.y(from.y);
    const double x2 = map.x(to.x);
    const double y2 = map.y(to.y);
    // A segment with any mapped coordinate that is not finite is silently left out.
    if (std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))
        surface.line(x1, y1, x2, y2);
}

void draw_arc(Surface& surface, const Mapping& map, const ZoneCircle& z) {
    // The endpoints' angles are taken about the circle's centre in projection units; only the
    // centre and radius go through the map.
    const double theta_a = pi2rad(z.a.x, z.a.y, z.centre.x, z.centre.y);
    const double theta_b = pi2rad(z.b.x, z.b.y, z.centre.x, z.centre.y);
    draw_minor_arc(surface, map.x(z.centre.x), map.y(z.centre.y), map.r(z.radius), theta_a,
                   theta_b);
}

/// From A through the zone's poles, each time to the nearest one not yet taken and less than
/// 100 units away, to B. A step that finds no pole leaves the chain where it is; since the next
/// step would search the same poles from the same place, the chain then goes straight on to B.
void draw_chain(const ProjectionState& st, Surface& surface, const Mapping& map,
                const ZoneCircle& z) {
    // Flags are indexed by column in z.poles, so z.n_poles must not exceed kMaxZonePoles.
    std::array<bool, kMaxZonePoles> taken{};
    PlanePoint current = z.a;
    bool at_a = true;
    for (int step = 0; step < z.n_poles; ++step) {
        int next_pole = -1;
        // The search starts at the 100-unit bound; on a tie, the earlier column is kept.
        double nearest = kPrimitiveR2;
        for (int n = 0; n < z.n_poles; ++n) {
            if (taken[n])
                continue;
            const int p = z.poles[n];
            const double d2 = distance2({st.pole_x[p], st.pole_y[p]}, current);
            if (d2 < nearest) {
                nearest = d2;
                next_pole = n;
            }
        }
        if (next_pole < 0)
            break;
        const int p = z.poles[next_pole];
        const PlanePoint next{st.pole_x[p], st.pole_y[p]};
        if (at_a)
            draw_line(surface, map, current, next);
        else
            draw_line(surface, map, next, current);
        taken[next_pole] = true;
        current = next;
        at_a = false;
    }
    // The closing segment joins B to the last pole taken. When no pole was taken (n_poles is 0, or
    // none lay within reach of A), current is still A, and the whole zone is the single line from
    // B to A.
    draw_line(surface, map, z.b, current);
}

/// A pole mark at (x, y) projection units; the current position is left at its centre.
void pole_mark(Surface* surface, const Mapping& map, double& x, double& y) {
    // x and y are replaced by twips even when nothing is drawn, so a caller gets the mapped
    // position in every case.
    x = map.x(x);
    y = map.y(y);
    if (surface && std::isfinite(x) && std::isfinite(y))
        surface->circle(x, y, kPoleMarkRadius);
}

} // namespace

void plot_point(const ProjectionState& st, double& x, double& y) {
    // st.picture may be null; then only the mapping into x and y happens.
    pole_mark(st.picture, picture_mapping(st.map_diameter), x, y);
}

ZoneGeometry zone_geometry(const ProjectionState& st, int column, const Mapping& map) {
    const ZoneCircle z = zone_circle(st, column);
    ZoneGeometry g;
    g.form = z.form;
    // Only a zone that zone_circle calls Arc gets its centre and radius here, and its form is
    // chosen again for this map. Every other form keeps zero centre and radius.
    if (z.form == ZoneForm::Arc) {
        g.form = curved_form(st, z, map);
        g.centre_x = z.centre.x;
        g.centre_y = z.centre.y;
        g.radius = z.radius;
    }
    return g;
}

ZoneGeometry zone_geometry(const ProjectionState& st, int column) {
    return zone_geometry(st, column, picture_mapping(st.map_diameter));
}

void draw_zone_circles(const ProjectionState& st, Surface& surface, const Mapping& map) {
    // Only the first kZoneColumns entries of the zone list can be drawn.
    const int columns = std::min(st.n_zone_list, kZoneColumns);
    for (int i = 0; i < columns; ++i) {
        const ZoneCircle z = zone_circle(st, i);
        switch (z.form) {
        case ZoneForm::Skipped:
        case ZoneForm::Centre:
            break;
        case ZoneForm::Diameter:
            // The endpoints are axis_at turned by +90° and −90°, so the line passes through the
            // centre perpendicular to it. For example, axis_at = (0, 100) gives a line from (−100,
            // 0) to (100, 0).
            draw_line(surface, map, {-z.axis_at.y, z.axis_at.x}, {z.axis_at.y, -z.axis_at.x});
            break;
        case ZoneForm::Curve:
            draw_great_circle(surface, map,
                              {st.axis_vx[z.axis], st.axis_vy[z.axis], st.axis_vz[z.axis]},
                              st.projection);
            break;
        case ZoneForm::Arc:
        case ZoneForm::Chain:
            // Arc and Chain are both decided again on this map; zone_circle's own choice between
            // them is not used.
            if (curved_form(st, z, map) == ZoneForm::Chain)
                draw_chain(st, surface, map, z);
            else
                draw_arc(surface, map, z);
            break;
        }
    }
}

LabelSpace::LabelSpace(double line_height)
    : height_(line_height), cell_(std::max(line_height, 1.0)) {}

long long LabelSpace::cell_of(double v) const {
    // The clamp to ±1e9 cells keeps the floor's conversion to long long in range, and keeps key's
    // x·2000003 + y in range too. Keys of distant cells may collide, but free still tests each
    // stored box itself, so a collision only adds boxes to check.
    return static_cast<long long>(std::floor(std::clamp(v / cell_, -1e9, 1e9)));
}

bool LabelSpace::free(const Box& b) const {
    // Boxes that share no more than an edge, within a hundredth of a twip, do not cover.
    constexpr double kTouch = 0.01;
    // A box is stored in every cell it touches (see take), so any box that overlaps b shares at
    // least one of the cells scanned here.
    for (long long cx = cell_of(b[0]); cx <= cell_of(b[2]); ++cx)
        for (long long cy = cell_of(b[1]); cy <= cell_of(b[3]); ++cy) {
            const auto found = taken_.find(key(cx, cy));
            if (found == taken_.end())
                continue;
            for (const auto& o : found->second)
                if (b[0] < o[2] - kTouch && o[0] < b[2] - kTouch && b[1] < o[3] - kTouch &&
                    o[1] < b[3] - kTouch)
                    return false;
        }
    return true;
}

void LabelSpace::take(const Box& box) {
    for (long long cx = cell_of(box[0]); cx <= cell_of(box[2]); ++cx)
        for (long long cy = cell_of(box[1]); cy <= cell_of(box[3]); ++cy)
            taken_[key(cx, cy)].push_back(box);
}

LabelPlace LabelSpace::place(double x, double y, double width) {
    // Input that is not finite gets a place that is not shown, and it takes no space.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width))
        return {};
    // The candidate top-left corners, in order of preference. Boxes run from top = y down to
    // bottom = y + height, so (x, y − height) puts the label above the mark.
    const std::array<PlanePoint, 4> corners{
        {{x, y}, {x - width, y}, {x, y - height_}, {x - width, y - height_}}};
    for (std::size_t n = 0; n < corners.size(); ++n) {
        const Box box{corners[n].x, corners[n].y, corners[n].x + width, corners[n].y + height_};
        if (!free(box))
            continue;
        take(box);
        // Only the first corner starts at the mark's centre, where pole_mark leaves the position,
        // so only it needs no move.
        return {true, corners[n].x, corners[n].y, n == 0};
    }
    return {};
}

namespace {

/// The pole labels placed in `space`, lower indices first.
std::vector<LabelPlace> place_pole_labels_in(const ProjectionState& st, const Mapping& map,
                                             const TextMetrics& metrics, const FontSpec& font,
                                             LabelSpace& space) {
    // One entry per pole within the table's capacity; a pole that is skipped keeps the default
    // entry, which is not shown.
    const int poles = std::clamp(st.n_poles, 0, kTableCapacity);
    std::vector<LabelPlace> places(static_cast<std::size_t>(poles));
    struct Candidate {
        int pole;
        long long largest, sum;
    };
    std::vector<Candidate> order;
    for (int i = 0; i < poles; ++i) {
        // A pole with a negative family gets no label here, and draw_labelled_poles draws no mark
        // for it either.
        if (st.pole_family[i] < 0)
            continue;
        const long long h = std::llabs(st.pole_h[i]), k = std::llabs(st.pole_k[i]),
                        l = std::llabs(st.pole_l[i]);
        order.push_back({i, std::max({h, k, l}), h + k + l});
    }
    // The sort is stable, so ties keep the table's order. For example, (1 1 1), with largest index
    // 1 and sum 3, is placed before (2 0 0), with largest index 2 and sum 2.
    std::stable_sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) {
        return a.largest != b.largest ? a.largest < b.largest : a.sum < b.sum;
    });
    for (const Candidate& c : order) {
        const int i = c.pole;
        const double x = map.x(st.pole_x[i]), y = map.y(st.pole_y[i]);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double width =
            metrics.text_width(font, plane_label(st, st.pole_h[i], st.pole_k[i], st.pole_l[i]));
        places[static_cast<std::size_t>(i)] = space.place(x, y, width);
    }
    return places;
}

} // namespace

std::vector<LabelPlace> place_pole_labels(const ProjectionState& st, const Mapping& map,
                                          const TextMetrics& metrics, std::string_view font_name,
                                          double points) {
    const FontSpec font{font_name, points};
    LabelSpace space(metrics.line_height(font));
    return place_pole_labels_in(st, map, metrics, font, space);
}

LabelSpace draw_labelled_poles(const ProjectionState& st, Surface& surface, const Mapping& map,
                               std::string_view font_name, double points) {
    const ApproximateMetrics approximate;
    // A surface that offers no metrics gets approximate ones, so the boxes are then estimates of
    // the drawn text.
    const TextMetrics& metrics = surface.text_metrics() ? *surface.text_metrics() : approximate;
    const FontSpec font{font_name, points};
    LabelSpace space(metrics.line_height(font));
    const std::vector<LabelPlace> places = place_pole_labels_in(st, map, metrics, font, space);
    // places is indexed like the pole table, so i is a pole's index in both.
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (st.pole_family[i] < 0)
            continue;
        double x = st.pole_x[i], y = st.pole_y[i];
        pole_mark(&surface, map, x, y);
        // The mark leaves the position at its centre, where a label starts unless it stands at
        // another corner.
        const LabelPlace& place = places[i];
        if (!place.shown)
            continue;
        if (!place.at_centre)
            surface.move_to(place.x, place.y);
        surface.write_text(plane_label(st, st.pole_h[i], st.pole_k[i], st.pole_l[i]),
                           TextAdvance::NewLine);
    }
    // The boxes of the pole labels, which later figures use to keep their own labels clear.
    return space;
}

LabelSpace draw_pole_marks(const ProjectionState& st, Surface& surface, const Mapping& map) {
    // The size is set on the surface and passed for measuring, so the widths match the text as
    // drawn.
    surface.set_font_size(kLabelFontSize);
    return draw_labelled_poles(st, surface, map, kPictureLabelFont, kLabelFontSize);
}

void draw_zone_axis_marks(const ProjectionState& st, Surface& surface, const Mapping& map) {
    surface.set_font_size(kLabelFontSize);
    // Axis marks carry no labels and take nothing from the label space.
    const int axes = std::clamp(st.n_axes, 0, kTableCapacity);
    for (int j = 0; j < axes; ++j) {
        if (st.axis_family[j] < 0)
            continue;
        double x = st.axis_x[j], y = st.axis_y[j];
        pole_mark(&surface, map, x, y);
    }
}

void report_full_tables(const ProjectionState& st, const TablesOutcome& outcome) {
    if (st.window_surface == nullptr)
        return;
    // One line per incomplete table, so at most two; nothing is written without a window surface.
    for (const bool complete : {outcome.poles_complete, outcome.axes_complete})
        if (!complete)
            st.window_surface->write_text(kTableFullMessage, TextAdvance::NewLine);
}

const char* projection_caption(ProjectionKind kind) {
    return kind == ProjectionKind::EqualArea ? "等積投影" : "ステレオ投影";
}

void draw_projection(const ProjectionState& st, Surface& picture, const TablesOutcome& outcome) {
    const Mapping map = picture_mapping(st.map_diameter);
    // A projection other than the stereographic one, and a crystal other than the unit cube,
    // are named in the top-left corner, where the cleared picture leaves the current position.
    if (st.projection != ProjectionKind::Stereographic || !is_start_up_lattice(st)) {
        if (st.projection != ProjectionKind::Stereographic) {
            picture.set_font_size(kLabelFontSize);
            picture.write_text(std::string(" ") + projection_caption(st.projection),
                               TextAdvance::NewLine);
        }
        write_lattice_caption(st, picture);
    }
    // The net is drawn only when wulff_shown is exactly 1.
    if (st.wulff_shown == 1)
        draw_wulff_net(st, picture, map);

    // The Kikuchi bands under the poles: their shade covers no mark.
    draw_kikuchi_bands(st, picture, map);
    // This space is handed on to both the slip figure and the Kikuchi labels.
    LabelSpace labels = draw_pole_marks(st, picture, map);
    draw_zone_axis_marks(st, picture, map);
    // When the zone-axis table ran full, no zone circle is drawn.
    if (outcome.axes_complete)
        draw_zone_circles(st, picture, map);
    draw_user_entries(st, picture, map);
    draw_holder_figure(st, picture, map);
    draw_slip_figure(st, picture, map, labels);
    draw_kikuchi_labels(st, picture, map, kPictureLabelFont, kLabelFontSize, labels);

    // The primitive circle and the centre mark, in the current pen, over everything else.
    picture.circle(kScreenCentreX, kScreenCentreY, primitive_radius(st.map_diameter));
    picture.circle(kScreenCentreX, kScreenCentreY, kCentreMarkRadius);
}

} // namespace tamsel
