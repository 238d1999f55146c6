// The holohedry of a cell's metric: every integer matrix with entries −1, 0, 1 and determinant ±1
// that keeps the metric tensor (Rᵀ G R = G within the tolerance). Each column of such a matrix is
// the image of one axis: a lattice vector as long as that axis, so the search runs over the 26
// short lattice vectors of each length, then over their angles.
#include "crystal/gemmi_bridge.h"
#include "crystal/symmetry.h"
#include "crystal/symmetry_access.h"

#include <algorithm>
#include <cmath>

namespace tamsel::crystal {

namespace {

using Vector = std::array<int, 3>;

double product(const Metric& g, const Vector& u, const Vector& v) {
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sum += u[i] * g[i][j] * v[j];
    return sum;
}

IntMatrix multiplied(const IntMatrix& a, const IntMatrix& b) {
    IntMatrix c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                c[i][j] += a[i][k] * b[k][j];
    return c;
}

int determinant(const IntMatrix& r) {
    return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
           r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
}

std::vector<IntMatrix> metric_rotations(const Metric& g, double tolerance) {
    std::vector<Vector> short_vectors;
    for (int u = -1; u <= 1; ++u)
        for (int v = -1; v <= 1; ++v)
            for (int w = -1; w <= 1; ++w)
                if (u != 0 || v != 0 || w != 0)
                    short_vectors.push_back({u, v, w});
    // The identity first: (1 0 0), (0 1 0), (0 0 1) are tried first for their own axes.
    std::array<std::vector<Vector>, 3> images;
    for (int j = 0; j < 3; ++j) {
        Vector axis{};
        axis[j] = 1;
        images[j].push_back(axis);
        for (const Vector& v : short_vectors)
            if (v != axis && std::fabs(product(g, v, v) - g[j][j]) <= tolerance * g[j][j])
                images[j].push_back(v);
    }
    auto keeps = [&](const Vector& u, const Vector& v, int i, int j) {
        return std::fabs(product(g, u, v) - g[i][j]) <= tolerance * std::sqrt(g[i][i] * g[j][j]);
    };
    std::vector<IntMatrix> found;
    for (const Vector& c0 : images[0])
        for (const Vector& c1 : images[1]) {
            if (!keeps(c0, c1, 0, 1))
                continue;
            for (const Vector& c2 : images[2]) {
                if (!keeps(c0, c2, 0, 2) || !keeps(c1, c2, 1, 2))
                    continue;
                IntMatrix r{};
                for (int i = 0; i < 3; ++i) {
                    r[i][0] = c0[i];
                    r[i][1] = c1[i];
                    r[i][2] = c2[i];
                }
                const int det = determinant(r);
                if (det == 1 || det == -1)
                    found.push_back(r);
            }
        }
    return found;
}

/// A matrix of entries −1, 0, 1 as a number below 3⁹; −1 for any other.
int key_of(const IntMatrix& m) {
    int key = 0;
    for (const auto& row : m)
        for (int x : row) {
            if (x < -1 || x > 1)
                return -1;
            key = 3 * key + (x + 1);
        }
    return key;
}

bool is_group(const std::vector<IntMatrix>& set) {
    std::vector<int> keys;
    for (const IntMatrix& m : set)
        keys.push_back(key_of(m));
    std::sort(keys.begin(), keys.end());
    for (const IntMatrix& a : set)
        for (const IntMatrix& b : set) {
            const int key = key_of(multiplied(a, b));
            if (key < 0 || !std::binary_search(keys.begin(), keys.end(), key))
                return false;
        }
    return true;
}

/// The lattice system of a holohedry.
std::string lattice_system(const std::string& point_group, const std::string& crystal_system) {
    if (point_group == "-3m")
        return "rhombohedral";
    return crystal_system;
}

} // namespace

Symmetry metric_symmetry(const Cell& cell) {
    const Metric g = scaled_metric(cell);
    std::vector<IntMatrix> rotations;
    // Lengths and angles equal only within a loose tolerance may give a set that is no group
    // (one near-equality accepted, the one it implies refused): then the tolerance tightens.
    for (double tolerance = kHolohedryTolerance; tolerance > 1e-14; tolerance /= 10) {
        rotations = metric_rotations(g, tolerance);
        if (is_group(rotations))
            break;
        rotations.clear();
    }
    if (rotations.empty())
        rotations = {IntMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
                     IntMatrix{{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}};
    SymmetryParts parts;
    parts.number = 0;
    parts.from_metric = true;
    parts.point_group = bridge::point_group_of(rotations);
    parts.laue_class = bridge::laue_of_point_group(parts.point_group);
    parts.system =
        lattice_system(parts.point_group, bridge::system_of_point_group(parts.point_group));
    for (const IntMatrix& r : rotations) {
        SymOp op;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                op.rot[i][j] = r[i][j] * kOpDenominator;
        parts.ops.push_back(op);
    }
    parts.centring.push_back({0, 0, 0});
    return SymmetryAccess::make(std::move(parts));
}

} // namespace tamsel::crystal
