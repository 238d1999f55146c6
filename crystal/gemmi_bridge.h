// Inside the crystal room: what it asks of gemmi. gemmi_bridge.cpp is the one source file that
// includes gemmi (as C++17, see symmetry_types.h); nothing here throws.
#pragma once

#include "crystal/atom_site.h"
#include "crystal/symmetry_types.h"

#include <array>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::crystal::bridge {

std::optional<SymmetryParts> group_by_hm(const std::string& symbol, double alpha, double gamma);
std::optional<SymmetryParts> group_by_hall(const std::string& hall);
std::optional<SymmetryParts> group_by_number(int number, double alpha, double gamma);
std::optional<SymmetryParts> group_by_operations(const std::vector<std::string>& operations);

/// For each plane, the least n ≥ 1 for which n·(h k l) is not systematically absent in the
/// space group of these operations and centring translations.
std::vector<int> first_allowed_multiples(const std::vector<SymOp>& operations,
                                         const std::vector<std::array<int, 3>>& centring,
                                         const std::vector<Miller>& planes);

/// The Hermann–Mauguin symbol of the point group whose rotations (direct basis) these are, found
/// by their kinds (how many two-fold axes, mirrors, …), with gemmi's table of the 32 classes;
/// empty when they form none of them.
std::string point_group_of(const std::vector<IntMatrix>& rotations);
/// gemmi's crystal system and Laue class of a point group symbol ("6/mmm" → "hexagonal",
/// "6/mmm"); empty when unknown.
std::string system_of_point_group(const std::string& point_group);
std::string laue_of_point_group(const std::string& point_group);

/// The items of a CIF data block that make a crystal, as text (quotes taken off); an absent or
/// null ('?', '.') item is empty.
struct CifBlock {
    std::string name;
    std::array<std::string, 6> cell; ///< a, b, c, α, β, γ
    std::string mineral, common, formula;
    std::string hm, hall, number;
    std::vector<std::string> operations;
    std::vector<AtomSite> atoms; ///< the block's _atom_site loop, as gemmi reads it
};

struct CifDocument {
    std::vector<CifBlock> blocks;
    bool parsed = false;
    std::string error; ///< the parser's own words when not parsed
    int line = 0;      ///< the line it names, 0 when none
};

CifDocument parse_cif(std::string_view text);

/// |F(h k l)| of each plane: the kinematic structure factor of the atoms (fractional
/// coordinates on the cell a, b, c, α, β, γ in Å and degrees, repeated by the operations and
/// centring translations) with gemmi's electron scattering factors (International Tables C,
/// 4.3.2.2) and each atom's isotropic displacement, in Å. Nothing when an atom's type names no
/// element of the table or a number is not finite.
std::optional<std::vector<double>>
electron_amplitudes(const std::array<double, 6>& cell, const std::vector<SymOp>& operations,
                    const std::vector<std::array<int, 3>>& centring,
                    const std::vector<AtomSite>& atoms, const std::vector<Miller>& planes);

/// The same by gemmi's own StructureFactorCalculator (a sum of sines and cosines for every
/// atom's every image): slower, kept to check the other against.
std::optional<std::vector<double>>
electron_amplitudes_direct(const std::array<double, 6>& cell, const std::vector<SymOp>& operations,
                           const std::vector<std::array<int, 3>>& centring,
                           const std::vector<AtomSite>& atoms, const std::vector<Miller>& planes);

/// A CIF number ("5.4309(3)", "90", "-1.5e2"): nothing for any other text.
std::optional<double> cif_number(const std::string& text);

} // namespace tamsel::crystal::bridge
