/*
 * Groups every reduced index triple in a cube of half side `reach` into families closed under the
 * Laue rotations of a Symmetry, then builds a lookup table from triple to family. The walk marks
 * each triple it meets in a flat `met` array, sorts the orbits by their representative's size, and
 * asks the gemmi bridge for the first allowed multiple of each family when absences apply. `box`
 * shares the layout of `met`, so `FamilyTable::find` can answer by direct indexing inside the cube
 * and falls back to a linear search outside it.
 */
#include "crystal/families.h"

#include "crystal/gemmi_bridge.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <tuple>

namespace tamsel::crystal {

namespace {

// Counts the negative indices, giving 0 to 3.
int negatives(const Miller& m) {
    return (m[0] < 0) + (m[1] < 0) + (m[2] < 0);
}

/// The representative comes first in this order.
bool named_before(const Miller& a, const Miller& b) {
    // Compares tuples with `>`, so a `std::min_element` that uses this order returns the member
    // with the fewest negatives, then the largest h, k and l. For example, (1 0 -1) and (-1 0 1)
    // both have one negative, and h = 1 beats h = -1.
    return std::make_tuple(-negatives(a), a[0], a[1], a[2]) >
           std::make_tuple(-negatives(b), b[0], b[1], b[2]);
}

int largest_index(const Miller& m) {
    return std::max({std::abs(m[0]), std::abs(m[1]), std::abs(m[2])});
}

int index_sum(const Miller& m) {
    return std::abs(m[0]) + std::abs(m[1]) + std::abs(m[2]);
}

} // namespace

// Within the cube, when `box` has its full size, the answer is decoded from `box`. For example,
// with n = 1, side 3, the triple (1 0 -1) sits at slot ((2·3)+1)·3+0 = 21. A stored value of 517
// decodes to family 517/256 = 2 and member 517%256 = 5.
std::optional<FamilyTable::Place> FamilyTable::find(const Miller& reduced) const {
    const int n = reach, side = 2 * n + 1;
    if (largest_index(reduced) <= n && box.size() == std::size_t(side * side * side)) {
        const int at = box[std::size_t(((reduced[0] + n) * side + (reduced[1] + n)) * side +
                                       (reduced[2] + n))];
        if (at < 0)
            return std::nullopt;
        return Place{std::size_t(at / 256), std::size_t(at % 256)};
    }
    // Members are stored scaled by `multiple`, so the reduced triple is scaled the same way before
    // comparing.
    for (std::size_t f = 0; f < families.size(); ++f) {
        const Family& family = families[f];
        for (std::size_t m = 0; m < family.members.size(); ++m) {
            const Miller& shown = family.members[m];
            if (shown == Miller{reduced[0] * family.multiple, reduced[1] * family.multiple,
                                reduced[2] * family.multiple})
                return Place{f, m};
        }
    }
    return std::nullopt;
}

// Leaves `starts` empty and sets the reach to the clamped bound, so every reduced triple of the
// cube starts a family.
FamilyTable index_families(const Symmetry& symmetry, int bound, IndexKind kind, bool absences) {
    const int n = std::clamp(bound, kSmallestIndexBound, kLargestIndexBound);
    return index_families(symmetry, n, kind, absences, FamilySeeds{n, nullptr});
}

FamilyTable index_families(const Symmetry& symmetry, int bound, IndexKind kind, bool absences,
                           const FamilySeeds& seeds) {
    FamilyTable table;
    table.kind = kind;
    table.bound = std::clamp(bound, kSmallestIndexBound, kLargestIndexBound);
    table.reach = std::clamp(seeds.reach, kSmallestIndexBound, 4 * kLargestIndexBound);
    // Multiples apply only to planes and only when the symmetry carries a space group.
    table.absences = absences && kind == IndexKind::Planes && symmetry.has_space_group();
    const int n = table.reach;
    const int side = 2 * n + 1;
    const std::vector<IntMatrix>& ops = symmetry.laue_rotations(kind);

    // Walk the box; a triple not yet met starts a family: its orbit under the Laue class.
    std::vector<char> met(static_cast<std::size_t>(side * side * side), 0);
    // Returns nullptr outside the cube: such images stay in their orbit but are never marked or
    // walked.
    auto slot = [&](const Miller& m) -> char* {
        if (largest_index(m) > n)
            return nullptr;
        return &met[static_cast<std::size_t>(((m[0] + n) * side + (m[1] + n)) * side + (m[2] + n))];
    };
    std::vector<std::vector<Miller>> orbits;
    // The walk runs from +n downward, so the first triple met in each orbit has large positive
    // indices; the stable sort below keeps this order among equal keys.
    for (int h = n; h >= -n; --h)
        for (int k = n; k >= -n; --k)
            for (int l = n; l >= -n; --l) {
                const Miller start{h, k, l};
                // `std::gcd` gives 0 for (0 0 0) and 2 for (2 0 0), so both are skipped. `start`
                // always lies inside the cube, so `slot` is never null here.
                if (*slot(start) || std::gcd(std::gcd(h, k), l) != 1 ||
                    (seeds.starts && !seeds.starts(start)))
                    continue;
                std::vector<Miller> orbit;
                for (const IntMatrix& op : ops) {
                    const Miller image = apply(op, start);
                    if (std::find(orbit.begin(), orbit.end(), image) != orbit.end())
                        continue;
                    orbit.push_back(image);
                    if (char* s = slot(image))
                        *s = 1;
                }
                // Moves the named representative to the front; the other members keep the order of
                // the operations.
                std::iter_swap(orbit.begin(),
                               std::min_element(orbit.begin(), orbit.end(), named_before));
                orbits.push_back(std::move(orbit));
            }
    // Example: the cube at bound 1 sorts {1 0 0} (1, 1), {1 1 0} (1, 2), {1 1 1} (1, 3).
    std::stable_sort(orbits.begin(), orbits.end(), [](const auto& a, const auto& b) {
        return std::make_pair(largest_index(a.front()), index_sum(a.front())) <
               std::make_pair(largest_index(b.front()), index_sum(b.front()));
    });

    // One multiple per orbit, in the same order as `orbits`.
    std::vector<int> multiples(orbits.size(), 1);
    if (table.absences) {
        std::vector<Miller> representatives;
        for (const auto& orbit : orbits)
            representatives.push_back(orbit.front());
        multiples = bridge::first_allowed_multiples(symmetry.operations(), symmetry.centring(),
                                                    representatives);
    }
    table.box.assign(met.size(), -1);
    for (std::size_t f = 0; f < orbits.size(); ++f) {
        Family family;
        family.multiple = multiples[f];
        for (std::size_t m = 0; m < orbits[f].size(); ++m) {
            const Miller& r = orbits[f][m];
            if (char* s = slot(r))
                table.box[std::size_t(s - met.data())] = int(f * 256 + m);
            // `box` records the reduced position, while the member holds the scaled indices.
            family.members.push_back(
                {r[0] * family.multiple, r[1] * family.multiple, r[2] * family.multiple});
        }
        family.representative = family.members.front();
        table.families.push_back(std::move(family));
    }
    return table;
}

} // namespace tamsel::crystal
