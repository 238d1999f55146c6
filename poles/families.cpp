#include "poles/families.h"

#include "poles/crystal_labels.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace tamsel {

crystal::Symmetry symmetry_in_force(const std::optional<crystal::Symmetry>& space_group,
                                    const crystal::Cell& cell) {
    if (space_group)
        return *space_group;
    if (crystal::cell_problem(cell))
        return {};
    return crystal::metric_symmetry(cell);
}

int written_index_bound(const crystal::Miller& m, crystal::IndexKind kind, bool hexagonal) {
    long long largest = 0;
    const auto take = [&largest](auto indices) {
        for (const long long x : indices)
            largest = std::max(largest, std::llabs(x));
    };
    if (!hexagonal)
        take(m);
    else if (kind == crystal::IndexKind::Planes)
        take(plane_hkil(m[0], m[1], m[2]));
    else
        take(zone_uvtw(m[0], m[1], m[2]));
    return static_cast<int>(std::min<long long>(largest, 1 << 20));
}

namespace {

/// A direction of the forms whose zones are drawn: [1 0 0], [1 1 0], [1 -1 0] and their like in
/// the cell's own three indices, |u| + |v| + |w| ≤ 2.
bool has_zone_circle(const crystal::Miller& m) {
    return std::abs(m[0]) + std::abs(m[1]) + std::abs(m[2]) <= 2;
}

/// The directions of a hexagonal cell: every [u v t w] (smallest whole) with each of the four
/// indices within ±bound, and the directions with zone circles, whatever their four indices.
/// [U V W] = [u − t, v − t, w], so each of U, V lies within ±2·bound.
crystal::FamilySeeds four_index_directions(int bound) {
    return {2 * bound, [bound](const crystal::Miller& m) {
                return has_zone_circle(m) ||
                       written_index_bound(m, crystal::IndexKind::Directions, true) <= bound;
            }};
}

/// Which families are drawn (see ShownFamilies::planes_shown).
std::vector<bool> shown(const crystal::FamilyTable& table, const std::vector<bool>* zone,
                        bool hexagonal) {
    std::vector<bool> out;
    for (std::size_t f = 0; f < table.families.size(); ++f) {
        const crystal::Family& family = table.families[f];
        const crystal::Miller& r = family.representative;
        const int g = std::gcd(std::gcd(r[0], r[1]), r[2]);
        const crystal::Miller reduced{r[0] / g, r[1] / g, r[2] / g};
        out.push_back((zone && (*zone)[f]) ||
                      written_index_bound(reduced, table.kind, hexagonal) <= table.bound);
    }
    return out;
}

} // namespace

const ShownFamilies& families_in_force(ProjectionState& st, const crystal::Cell& cell) {
    const ShownFamilies* last = st.families.get();
    if (last && last->cell == cell && last->index_bound == st.index_bound &&
        last->absences == st.absences && last->space_group == st.space_group)
        return *last;
    auto made = std::make_shared<ShownFamilies>();
    made->cell = cell;
    made->space_group = st.space_group;
    made->index_bound = st.index_bound;
    made->absences = st.absences;
    made->symmetry = symmetry_in_force(st.space_group, cell);
    made->planes = crystal::index_families(made->symmetry, st.index_bound,
                                           crystal::IndexKind::Planes, st.absences);
    const bool hexagonal = is_hexagonal(cell);
    made->directions = hexagonal ? crystal::index_families(made->symmetry, st.index_bound,
                                                           crystal::IndexKind::Directions, false,
                                                           four_index_directions(st.index_bound))
                                 : crystal::index_families(made->symmetry, st.index_bound,
                                                           crystal::IndexKind::Directions, false);
    for (const crystal::Family& f : made->directions.families) {
        bool zone = false;
        for (const crystal::Miller& m : f.members)
            zone = zone || has_zone_circle(m);
        made->zone_family.push_back(zone);
    }
    made->planes_shown = shown(made->planes, nullptr, hexagonal);
    made->directions_shown = shown(made->directions, &made->zone_family, hexagonal);
    st.families = std::move(made);
    return *st.families;
}

} // namespace tamsel
