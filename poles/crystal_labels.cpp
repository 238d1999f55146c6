#include "poles/crystal_labels.h"

#include "poles/print_form.h"
#include "state/surface.h"
#include "state/text_metrics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace tamsel {

namespace {

/// Tolerances of the hexagonal test: the lengths relative to a, the angles in degrees.
constexpr double kLengthTolerance = 1e-9;
constexpr double kAngleTolerance = 1e-9;

bool near_angle(double value, double degrees) {
    return std::fabs(value - degrees) <= kAngleTolerance;
}

template <std::size_t N> std::string plain(const std::array<long long, N>& indices) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i)
            text += ' ';
        text += std::to_string(indices[i]);
    }
    return text;
}

/// A cell constant in a caption: at most 6 significant digits, no trailing zeros.
std::string number_text(double v) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string lengths_text(const ProjectionState& st) {
    return "a " + number_text(st.cell.a) + "  b " + number_text(st.cell.b) + "  c " +
           number_text(st.cell.c);
}

std::string angles_text(const ProjectionState& st) {
    return "α " + number_text(st.cell.alpha) + "°  β " + number_text(st.cell.beta) + "°  γ " +
           number_text(st.cell.gamma) + "°";
}

/// The caption's type: its usual size, then smaller steps down to the smallest.
constexpr double kCaptionPoints = 7;
constexpr double kCaptionSmallestPoints = 4;
constexpr double kCaptionStep = 0.5;
/// Room kept between the caption and the primitive circle's line (twips; 3 pixels).
constexpr double kCaptionClearance = 45;

/// Lines of text from the top-left corner of the picture, `line_height` apart, stay clear of
/// the primitive circle (radius 200·map_diameter about the screen centre) by kCaptionClearance.
bool clear_of_circle(const ProjectionState& st, const std::vector<double>& widths,
                     double line_height) {
    const double reach = 2 * st.map_diameter * 100 + kCaptionClearance;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const double right = widths[i];
        const double bottom = line_height * static_cast<double>(i + 1);
        const double dx = std::max(0.0, kScreenCentreX - right);
        const double dy = std::max(0.0, kScreenCentreY - bottom);
        if (!(dx * dx + dy * dy > reach * reach))
            return false;
    }
    return true;
}

} // namespace

bool is_start_up_lattice(const ProjectionState& st) {
    return st.cell.a == 1 && st.cell.b == 1 && st.cell.c == 1 && st.cell.alpha == 90 &&
           st.cell.beta == 90 && st.cell.gamma == 90;
}

bool is_hexagonal(const ProjectionState& st) {
    return is_hexagonal(st.cell);
}

bool is_hexagonal(const crystal::Cell& c) {
    return std::isfinite(c.a) && c.a > 0 && std::fabs(c.b - c.a) <= kLengthTolerance * c.a &&
           near_angle(c.alpha, 90) && near_angle(c.beta, 90) && near_angle(c.gamma, 120);
}

std::array<long long, 4> plane_hkil(int h, int k, int l) {
    return {h, k, -(static_cast<long long>(h) + k), l};
}

std::array<long long, 4> zone_uvtw(int u, int v, int w) {
    const long long U = u, V = v, W = w;
    std::array<long long, 4> t{2 * U - V, 2 * V - U, -(U + V), 3 * W};
    long long divisor = 0;
    for (const long long x : t)
        divisor = std::gcd(divisor, x);
    if (divisor > 1) {
        for (long long& x : t)
            x /= divisor;
    }
    return t;
}

std::string plane_label(const ProjectionState& st, int h, int k, int l) {
    const auto form = [&](long long i) {
        return st.overbar ? overbar_form(i) : print_form(static_cast<double>(i));
    };
    if (!is_hexagonal(st))
        return form(h) + form(k) + form(l);
    std::string label;
    for (const long long i : plane_hkil(h, k, l))
        label += form(i);
    return label;
}

std::string plane_indices_text(const ProjectionState& st, int h, int k, int l) {
    if (is_hexagonal(st))
        return plain(plane_hkil(h, k, l));
    return plain(std::array<long long, 3>{h, k, l});
}

std::string zone_indices_text(const ProjectionState& st, int u, int v, int w) {
    if (is_hexagonal(st))
        return plain(zone_uvtw(u, v, w));
    return plain(std::array<long long, 3>{u, v, w});
}

namespace {

/// A crystal read from a file: its name and its space group, ahead of the cell.
std::string crystal_title(const ProjectionState& st) {
    if (st.crystal_name.empty())
        return {};
    std::string text = st.crystal_name + "  ";
    if (st.space_group)
        text +=
            (st.space_group->number() > 0 ? st.space_group->hm() : st.space_group->point_group()) +
            "  ";
    return text;
}

} // namespace

std::string lattice_caption(const ProjectionState& st) {
    return crystal_title(st) + lengths_text(st) + "  " + angles_text(st);
}

void write_lattice_caption(const ProjectionState& st, Surface& surface) {
    if (is_start_up_lattice(st))
        return;
    // One line where it fits beside the circle, else the lengths over the angles, in the
    // largest type that keeps the caption off the circle.
    const ApproximateMetrics approximate;
    const TextMetrics& metrics = surface.text_metrics() ? *surface.text_metrics() : approximate;
    // Each line starts with a space.
    const auto spaced = [](const std::string& text) { return std::string(" ").append(text); };
    std::vector<std::vector<std::string>> layouts{
        {spaced(lattice_caption(st))},
        {spaced(crystal_title(st) + lengths_text(st)), spaced(angles_text(st))}};
    if (!crystal_title(st).empty())
        layouts.push_back(
            {spaced(crystal_title(st)), spaced(lengths_text(st)), spaced(angles_text(st))});
    for (double points = kCaptionPoints;; points -= kCaptionStep) {
        const bool smallest = points - kCaptionStep < kCaptionSmallestPoints;
        const FontSpec font{"", points};
        for (const auto& lines : layouts) {
            std::vector<double> widths;
            for (const std::string& line : lines)
                widths.push_back(metrics.text_width(font, line));
            if (clear_of_circle(st, widths, metrics.line_height(font)) ||
                (smallest && &lines == &layouts.back())) {
                surface.set_font_size(points);
                for (const std::string& line : lines)
                    surface.write_text(line, TextAdvance::NewLine);
                return;
            }
        }
    }
}

} // namespace tamsel
