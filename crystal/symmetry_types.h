// The plain types of a symmetry: index triples, integer matrices, operations, and the parts a
// Symmetry is made of. Plain C++17 as well (gemmi_bridge.cpp, which includes gemmi, is compiled
// as C++17: gemmi 0.5.7's CIF document does not compile as C++20 with clang).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tamsel::crystal {

/// Three integer indices: (h k l) of a plane or [u v w] of a direction.
using Miller = std::array<int, 3>;
/// A 3 × 3 integer matrix, rows first.
using IntMatrix = std::array<std::array<int, 3>, 3>;

/// The denominator of the operations' matrices and translations (gemmi's Op::DEN).
inline constexpr int kOpDenominator = 24;

/// One operation as gemmi keeps it: x' = (rot x + tran) / 24.
struct SymOp {
    IntMatrix rot{};
    std::array<int, 3> tran{};
    friend bool operator==(const SymOp& a, const SymOp& b) {
        return a.rot == b.rot && a.tran == b.tran;
    }
};

/// What a Symmetry is made of (inside the crystal room).
struct SymmetryParts {
    int number = 0;
    std::string hm, point_group, laue_class, system;
    bool from_metric = false;
    /// One operation per rotation, identity first; centring translations, zero first. They must
    /// form a group (as gemmi's tables and the metric's search give).
    std::vector<SymOp> ops;
    std::vector<std::array<int, 3>> centring;
};

} // namespace tamsel::crystal
