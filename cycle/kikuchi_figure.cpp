/*
 * Works out the Kikuchi bands of the crystal in force and draws their shade, edges and labels. The
 * reflection list is kept in the record, keyed on cell, space group, atoms and limits.
 * kikuchi_reflections_for hands back that copy when it still fits and builds a new one otherwise,
 * but only update_kikuchi_reflections stores the new one. kikuchi_bands turns each reflection into
 * a unit plane normal from the reciprocal axes, with two cones at ±θ_B from its great circle.
 * draw_kikuchi_bands shades every band first and then draws every band's edges.
 * draw_kikuchi_labels puts the labels into the shared LabelSpace, so they avoid labels placed
 * earlier.
 */
#include "cycle/kikuchi_figure.h"

#include "cycle/drawing.h"
#include "cycle/user_drawing.h"
#include "poles/crystal_labels.h"
#include "state/surface.h"
#include "state/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsel {

namespace {

// A full turn, the parameter range of a circle shown whole; kDegree turns the Bragg angle from
// degrees into radians for sin and cos.
constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kDegree = std::numbers::pi / 180;
/// Twips per unit of pen width: a pixel on the picture, a printer dot (1200 per inch) on paper.
constexpr double kTwipsPerPrinterDot = 1440.0 / 1200;
/// The length (twips) of a step of a band's shade along its middle: 10 pixels on the picture,
/// 1 mm on the page (the shade's own width hides the chord's sagitta there); at least 8 steps and
/// at most 256.
constexpr double kPictureShadeStep = 150;
// 1440 / 25.4 ≈ 56.7 twips, so one step is about a millimetre on the page.
constexpr double kPageShadeStep = 57;
/// The widest shade drawn (pen units): wider bands at very low voltages are drawn this wide.
constexpr int kWidestShade = 400;

// A printer dot at 1200 per inch is 1.2 twips, so 60 twips across a band become 50 pen units on
// the page.
double twips_per_pen_unit(const Mapping& map) {
    return map.target == OutputTarget::Page ? kTwipsPerPrinterDot : kTwipsPerPixel;
}

// The four-iterator std::equal also needs equal lengths. Floats are compared exactly, so any
// change to a site's position, occupancy or u_iso makes the kept reflections stale.
bool same_atoms(const std::vector<crystal::AtomSite>& a, const std::vector<crystal::AtomSite>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.label == y.label && x.type == y.type && x.fract == y.fract &&
               x.occupancy == y.occupancy && x.u_iso == y.u_iso;
    });
}

/// The limits in force: the bands' own, with the index bound of the crystal's families.
crystal::ReflectionLimits limits_in_force(const ProjectionState& st) {
    // The index bound is overwritten from the state, so it is part of the cache key through
    // limits.
    crystal::ReflectionLimits limits = st.kikuchi.limits;
    limits.index_bound = st.index_bound;
    return limits;
}

/// The point of a circle at t, kept on the near hemisphere (an end lies on the primitive).
PlaneXY near_point(const SphereCircle& c, double t, ProjectionKind kind) {
    Direction3 u = circle_point(c, t);
    // Rounding at the rim can leave a point just past the primitive (x > 0). Clamping x to zero
    // keeps an arc's end on the primitive instead of projecting it to the far side.
    u[0] = std::min(u[0], 0.0);
    return project_unit(u, kind);
}

/// The parameters of a circle's part on the near hemisphere; nothing when none.
std::optional<std::pair<double, double>> shown_span(const SphereCircle& c) {
    const ShownPart part = shown_part(c);
    switch (part.extent) {
    case ShownPart::Extent::None:
        return std::nullopt;
    case ShownPart::Extent::Whole:
        return std::pair{0.0, kTurn};
    case ShownPart::Extent::Arc:
        return std::pair{part.t0, part.t1};
    }
    // Reached only if the extent holds a value outside the three enumerators.
    return std::nullopt;
}

/// The band's middle: the plane's trace, the great circle at 90° from its normal, in the same
/// frame as its edges (the edges' points at a parameter lie on the meridian of the middle's).
std::optional<SphereCircle> middle_of(const KikuchiBand& band) {
    // Same argument order as the edges in kikuchi_bands with θ_B = 0, so the middle's parameter
    // lines up with the edges' parameter.
    return sphere_circle(band.normal, 0, 1);
}

/// The shade between the edges: the middle drawn in pieces, each as wide as the band there.
void shade(Surface& surface, const Mapping& map, const KikuchiBand& band, ProjectionKind kind,
           int& width) {
    const auto middle = middle_of(band);
    if (!middle)
        return;
    const auto span = shown_span(*middle);
    if (!span)
        return;
    const double per_unit = twips_per_pen_unit(map);
    // The middle's length on the target, from nine of its points.
    double length = 0;
    // Sums 8 chords between 9 evenly spaced points of the shown span, in target units, to estimate
    // the middle's length.
    for (int i = 0; i < 8; ++i) {
        const auto at = [&](int n) {
            return near_point(*middle, span->first + (span->second - span->first) * n / 8, kind);
        };
        const PlaneXY a = at(i), b = at(i + 1);
        length += std::hypot(map.x(a.x) - map.x(b.x), map.y(a.y) - map.y(b.y));
    }
    const double step = map.target == OutputTarget::Page ? kPageShadeStep : kPictureShadeStep;
    // Example on the picture: a length of 3000 twips / 150 gives 20 steps; 500 twips gives 4,
    // raised to 8. A non-finite length falls back to 8.
    const int steps =
        std::isfinite(length) ? std::clamp(static_cast<int>(std::ceil(length / step)), 8, 256) : 8;
    double last_x = 0, last_y = 0;
    bool have_last = false;
    // Each segment runs from the previous finite sample. A sample that maps to a non-finite point
    // clears have_last, so no segment bridges the gap.
    for (int i = 0; i <= steps; ++i) {
        const double t = span->first + (span->second - span->first) * i / steps;
        const PlaneXY m = near_point(*middle, t, kind);
        const PlaneXY a = near_point(band.near_edge, t, kind);
        const PlaneXY b = near_point(band.far_edge, t, kind);
        const double x = map.x(m.x), y = map.y(m.y);
        // The band's width here is the distance between the two edges' points at the same
        // parameter as the middle's point.
        const double across = std::hypot(map.x(a.x) - map.x(b.x), map.y(a.y) - map.y(b.y));
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(across)) {
            have_last = false;
            continue;
        }
        if (have_last) {
            const int w =
                std::clamp(static_cast<int>(std::lround(across / per_unit)), 1, kWidestShade);
            // width is shared by reference across all bands and starts at −1. The pen width is
            // changed only when the rounded width differs, so the first segment always sets it.
            if (w != width)
                surface.set_pen_width(width = w);
            surface.line(last_x, last_y, x, y);
        }
        last_x = x, last_y = y, have_last = true;
    }
}

} // namespace

std::shared_ptr<const KikuchiReflections>
kikuchi_reflections_for(const ProjectionState& st, const crystal::ReflectionLimits& limits) {
    const auto& kept = st.kikuchi_reflections;
    // Reuses the kept list only if every input it was built from is equal to the one in force.
    if (kept && kept->cell == st.cell && kept->space_group == st.space_group &&
        kept->limits == limits && same_atoms(kept->atoms, st.atoms))
        return kept;
    auto made = std::make_shared<KikuchiReflections>();
    made->cell = st.cell;
    made->space_group = st.space_group;
    made->atoms = st.atoms;
    made->limits = limits;
    // With no space group given, the reflections are worked out under the cell's metric symmetry.
    made->list = crystal::kikuchi_reflections(
        st.cell, st.space_group ? *st.space_group : crystal::metric_symmetry(st.cell), st.atoms,
        limits);
    // The new object is not stored in st here; a later call builds it again unless
    // update_kikuchi_reflections has run.
    return made;
}

std::shared_ptr<const KikuchiReflections> kikuchi_reflections_for(const ProjectionState& st) {
    return kikuchi_reflections_for(st, limits_in_force(st));
}

void update_kikuchi_reflections(ProjectionState& st) {
    if (st.kikuchi.shown)
        st.kikuchi_reflections = kikuchi_reflections_for(st);
}

std::vector<KikuchiBand> kikuchi_bands(const ProjectionState& st) {
    std::vector<KikuchiBand> bands;
    // A voltage the electron-wavelength code rejects gives no bands at all.
    if (!st.kikuchi.shown || crystal::voltage_problem(st.kikuchi.kilovolts))
        return bands;
    const auto reflections = kikuchi_reflections_for(st);
    // The list holds a Message instead when the reflections were refused.
    const auto* list = std::get_if<crystal::ReflectionList>(&reflections->list);
    if (list == nullptr)
        return bands;
    const double wavelength = crystal::electron_wavelength(st.kikuchi.kilovolts);
    const CellAxes& r = st.reciprocal_axes;
    bands.reserve(list->reflections.size());
    for (const crystal::Reflection& reflection : list->reflections) {
        const auto theta = crystal::bragg_angle(wavelength, reflection.d);
        // Skipped when no Bragg angle exists for this d at this wavelength.
        if (!theta)
            continue;
        const auto& [h, k, l] = reflection.hkl;
        Direction3 n{};
        for (int i = 0; i < 3; ++i)
            n[i] = h * r[0][i] + k * r[1][i] + l * r[2][i];
        const double length = std::hypot(n[0], n[1], n[2]);
        // A zero or non-finite normal, such as (0 0 0), cannot be normalised and is dropped.
        if (!(length > 0) || !std::isfinite(length))
            continue;
        for (double& x : n)
            x /= length;
        const double s = std::sin(*theta * kDegree), c = std::cos(*theta * kDegree);
        // sin θ and −sin θ give the cones at 90° − θ_B and 90° + θ_B about the normal.
        const auto near_edge = sphere_circle(n, s, c);
        const auto far_edge = sphere_circle(n, -s, c);
        if (!near_edge || !far_edge)
            continue;
        bands.push_back({reflection, *theta, n, *near_edge, *far_edge});
    }
    return bands;
}

std::vector<PlaneXY> shown_points(const SphereCircle& circle, ProjectionKind kind, int steps) {
    std::vector<PlaneXY> points;
    const auto span = shown_span(circle);
    // An arc wholly on the far side, or fewer than one step, yields no points.
    if (!span || steps < 1)
        return points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        points.push_back(
            near_point(circle, span->first + (span->second - span->first) * i / steps, kind));
    return points;
}

std::string band_label(const ProjectionState& st, const crystal::Miller& hkl) {
    if (!st.overbar)
        return "(" + plane_indices_text(st, hkl[0], hkl[1], hkl[2]) + ")";
    std::string text = plane_label(st, hkl[0], hkl[1], hkl[2]);
    const auto first = text.find_first_not_of(' ');
    // Trims leading and trailing spaces from plane_label: "  1 1 1 " becomes "(1 1 1)". Text that
    // is empty or all spaces is kept as it is.
    const auto last = text.find_last_not_of(' ');
    return "(" + (first == std::string::npos ? text : text.substr(first, last - first + 1)) + ")";
}

void draw_kikuchi_bands(const ProjectionState& st, Surface& surface, const Mapping& map) {
    const std::vector<KikuchiBand> bands = kikuchi_bands(st);
    if (bands.empty())
        return;
    const auto reflections = kikuchi_reflections_for(st);
    // Bands were found, so the list holds a ReflectionList and std::get does not throw.
    const double strongest = std::get<crystal::ReflectionList>(reflections->list).strongest;
    int width = -1;
    if (st.kikuchi.shaded) {
        surface.set_pen_color(kKikuchiShadeColour);
        for (const KikuchiBand& band : bands)
            shade(surface, map, band, st.projection, width);
    }
    surface.set_pen_width(1);
    int colour = -1;
    for (const KikuchiBand& band : bands) {
        const auto& f = band.reflection.amplitude;
        // A missing amplitude counts as strong. With strongest = 10, |F| = 5 draws blue and |F| =
        // 4.9 draws grey.
        const int c = !f || *f >= 0.5 * strongest ? kKikuchiEdgeColour : kKikuchiWeakEdgeColour;
        if (c != colour)
            surface.set_pen_color(colour = c);
        draw_sphere_circle(st, surface, map, band.near_edge);
        draw_sphere_circle(st, surface, map, band.far_edge);
    }
    surface.set_pen_color(0);
}

void draw_kikuchi_labels(const ProjectionState& st, Surface& surface, const Mapping& map,
                         std::string_view font_name, double points, LabelSpace& labels) {
    if (!st.kikuchi.labels)
        return;
    const std::vector<KikuchiBand> bands = kikuchi_bands(st);
    if (bands.empty())
        return;
    const ApproximateMetrics approximate;
    // Falls back to approximate widths when the surface gives no metrics of its own.
    const TextMetrics& metrics = surface.text_metrics() ? *surface.text_metrics() : approximate;
    const FontSpec font{font_name, points};
    surface.set_pen_color(kKikuchiEdgeColour);
    surface.set_font_size(points);
    for (const KikuchiBand& band : bands) {
        const auto middle = middle_of(band);
        const auto span = middle ? shown_span(*middle) : std::nullopt;
        if (!span)
            continue;
        // Moves from parameter π three quarters of the way to the span's upper end. A span ending
        // at 2π puts the label at 1.75π.
        const double t = std::numbers::pi + 0.75 * (span->second - std::numbers::pi);
        const PlaneXY p = near_point(*middle, t, st.projection);
        const double x = map.x(p.x), y = map.y(p.y);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const std::string label = band_label(st, band.reflection.hkl);
        // The label is drawn only where LabelSpace finds room for its measured width.
        const LabelPlace place = labels.place(x, y, metrics.text_width(font, label));
        if (!place.shown)
            continue;
        surface.move_to(place.x, place.y);
        surface.write_text(label, TextAdvance::NewLine);
    }
    surface.set_pen_color(0);
}

} // namespace tamsel
