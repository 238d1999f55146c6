#include "poles/crystal_labels.h"

#include "poles/print_form.h"
#include "state/surface.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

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

/// Shortest decimal text that reads back to the same number.
std::string number_text(double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

} // namespace

bool is_start_up_lattice(const ProjectionState& st) {
    return st.at == 1 && st.bt == 1 && st.ct == 1 && st.alphat == 90 && st.betat == 90 &&
           st.gammat == 90;
}

bool is_hexagonal(const ProjectionState& st) {
    return is_hexagonal(lattice_in_force(st));
}

bool is_hexagonal(const LatticeConstants& c) {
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
    if (!is_hexagonal(st))
        return print_form(h) + print_form(k) + print_form(l);
    std::string label;
    for (const long long i : plane_hkil(h, k, l))
        label += print_form(static_cast<double>(i));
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

std::string lattice_caption(const ProjectionState& st) {
    if (!st.crystal_name.empty()) {
        // A crystal read from a file: its name, its space group and its cell to six significant
        // digits.
        const auto six = [](double v) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.6g", v);
            return std::string(buffer);
        };
        std::string text = st.crystal_name + "  ";
        if (st.space_group)
            text += (st.space_group->number() > 0 ? st.space_group->hm()
                                                  : st.space_group->point_group()) +
                    "  ";
        return text + "a " + six(st.at) + "  b " + six(st.bt) + "  c " + six(st.ct) + "  α " +
               six(st.alphat) + "°  β " + six(st.betat) + "°  γ " + six(st.gammat) + "°";
    }
    return "a " + number_text(st.at) + "  b " + number_text(st.bt) + "  c " + number_text(st.ct) +
           "  α " + number_text(st.alphat) + "°  β " + number_text(st.betat) + "°  γ " +
           number_text(st.gammat) + "°";
}

void write_lattice_caption(const ProjectionState& st, Surface& surface) {
    if (is_start_up_lattice(st))
        return;
    surface.write_text(" " + lattice_caption(st), TextAdvance::NewLine);
}

} // namespace tamsel
