// Families of planes or directions: the index triples up to a bound, grouped into the sets that
// the crystal's symmetry makes equivalent.
#pragma once

#include "crystal/symmetry.h"

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace tamsel::crystal {

/// The index bound runs from 1 to 6.
inline constexpr int kSmallestIndexBound = 1;
inline constexpr int kLargestIndexBound = 6;

/// One family: {h k l} of planes or ⟨u v w⟩ of directions.
struct Family {
    /// The member a crystallographer names the family by: the fewest negative indices, then the
    /// largest first index, then the largest second ({1 0 0}, {1 1 0}, {1 0 -1}).
    Miller representative{};
    /// Every member, the representative first, each as shown: its reduced indices times
    /// `multiple`. Members may exceed the bound: a family is closed.
    std::vector<Miller> members;
    /// 1, or, with absences, the least n for which n·(h k l) is not systematically absent in the
    /// space group (the same for every member).
    int multiple = 1;
};

struct FamilyTable {
    IndexKind kind = IndexKind::Planes;
    int bound = 1;
    /// The half side of the box of triples walked (and of `box`): `bound`, or more when the
    /// bound counts other indices than the three (FamilySeeds).
    int reach = 1;
    bool absences = false; ///< multiples applied (planes of a space group only)
    std::vector<Family> families;

    /// The family and the member that a reduced index triple (gcd 1) belongs to, when the table
    /// holds it (quick within the bound, a search beyond it).
    struct Place {
        std::size_t family;
        std::size_t member;
    };
    std::optional<Place> find(const Miller& reduced) const;

    /// For each triple of the box −reach … reach (h, then k, then l): family × 256 + member,
    /// or −1.
    std::vector<int> box;
};

/// Every reduced triple with each index within −bound … bound (bound clamped to 1 … 6), grouped
/// into families closed under the Laue class of the symmetry (the point group with the
/// inversion: a plane and its opposite, a direction and its opposite, are one family), acting on
/// planes or on directions as `kind` says. With `absences` and a space group, each family of
/// planes is shown at its first allowed multiple. Families come in order of their
/// representative's largest index, then its sum of indices, then as met.
///
/// On the cube (m-3m) with bound 1: {1 0 0}, {1 1 0}, {1 1 1}: the 26 triples of −1 … 1.
FamilyTable index_families(const Symmetry& symmetry, int bound, IndexKind kind, bool absences);

/// Which reduced triples start a family when the bound is not each of the three indices within
/// −bound … bound: the walk covers the box −reach … reach (clamped to 1 … 4·kLargestIndexBound)
/// and a triple starts a family when `starts` accepts it (its family is then closed as ever).
/// The symmetry's rotations must keep what `starts` tests, or members it refuses join a family.
struct FamilySeeds {
    int reach = 1;
    std::function<bool(const Miller&)> starts;
};

/// As above, with the families started by `seeds` (every family whose members `seeds.starts`
/// accepts, and nothing else). `bound` is kept in the table as given (clamped to 1 … 6).
///
/// Example: the directions [u v t w] of a hexagonal cell with every index within ±N are the
/// three-index [U V W] = [u − t, v − t, w] within ±2N whose four indices stay within ±N
/// ([2 -1 -1 3] is [1 0 1], [1 1 -2 0] is [1 1 0], [3 -2 -1 0] is [4 -1 0]).
FamilyTable index_families(const Symmetry& symmetry, int bound, IndexKind kind, bool absences,
                           const FamilySeeds& seeds);

} // namespace tamsel::crystal
