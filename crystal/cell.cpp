/*
 * Checks that six cell numbers describe a real cell, and builds that cell's metric with every
 * length divided by the longest. cell_problem runs its checks in order (lengths, their ratio,
 * angles, volume) and reports only the first failure; scaled_metric divides by the longest length,
 * so it expects a cell that passed.
 */
#include "crystal/cell.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsel::crystal {

namespace {

double cos_deg(double degrees) {
    // Exact zero at 90°, where the cell's angles most often are.
    if (degrees == 90)
        return 0;
    return std::cos(degrees * std::numbers::pi / 180);
}

} // namespace

std::optional<Message> cell_problem(const Cell& cell) {
    for (double length : {cell.a, cell.b, cell.c})
        if (!std::isfinite(length) || length < 1e-100 || length > 1e100)
            return Message{"A cell length is not a number between 1e-100 and 1e100.",
                           "格子の長さが 1e-100 から 1e100 までの数ではありません。"};
    const double longest = std::max({cell.a, cell.b, cell.c});
    const double shortest = std::min({cell.a, cell.b, cell.c});
    // Runs after the length check, so max and min are finite and positive; for example, a = 1 with
    // b = 2e9 fails here.
    if (longest > 1e9 * shortest)
        return Message{"The longest cell length is more than 1e9 times the shortest.",
                       "格子の最も長い辺が最も短い辺の 1e9 倍を超えています。"};
    for (double angle : {cell.alpha, cell.beta, cell.gamma})
        if (!std::isfinite(angle) || angle <= 0 || angle >= 180)
            return Message{"A cell angle is not strictly between 0° and 180°.",
                           "格子の角が 0° と 180° の間にありません。"};
    const double ca = cos_deg(cell.alpha), cb = cos_deg(cell.beta), cg = cos_deg(cell.gamma);
    // This is the squared volume of the cell with unit lengths; three angles of 120° give 1 − 0.75
    // − 0.25 = 0, a flat cell, and are rejected.
    if (1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg <= 1e-12)
        return Message{"The cell's angles admit no cell of positive volume.",
                       "格子の角では体積のある格子になりません。"};
    return std::nullopt;
}

Metric scaled_metric(const Cell& cell) {
    const double longest = std::max({cell.a, cell.b, cell.c});
    // For a = 2, b = 4, c = 4 this gives l = {0.5, 1, 1}.
    const std::array<double, 3> l{cell.a / longest, cell.b / longest, cell.c / longest};
    const std::array<double, 3> cosines{cos_deg(cell.alpha), cos_deg(cell.beta),
                                        cos_deg(cell.gamma)};
    Metric g{};
    for (int i = 0; i < 3; ++i)
        g[i][i] = l[i] * l[i];
    // α lies between b and c (1, 2), β between c and a (2, 0), γ between a and b (0, 1).
    g[1][2] = g[2][1] = l[1] * l[2] * cosines[0];
    g[2][0] = g[0][2] = l[2] * l[0] * cosines[1];
    g[0][1] = g[1][0] = l[0] * l[1] * cosines[2];
    return g;
}

} // namespace tamsel::crystal
