// The families a projection shows: the crystal's symmetry in force (the space group given for
// the cell, or the holohedry of its metric) and the families of planes and of directions up to
// the index bound, closed under it.
#pragma once

#include "crystal/families.h"
#include "crystal/symmetry.h"
#include "geometry/cell.h"
#include "state/projection_state.h"

#include <memory>
#include <optional>
#include <vector>

namespace tamsel {

struct ShownFamilies {
    // What they were made from.
    crystal::Cell cell;
    std::optional<crystal::Symmetry> space_group;
    int index_bound = 1;
    bool absences = false;

    crystal::Symmetry symmetry; ///< the symmetry in force
    crystal::FamilyTable planes, directions;
    /// For each family of planes, of directions: it is drawn. All of them, except on a
    /// hexagonal cell, where the bound holds for the four Miller–Bravais indices (h k i l),
    /// [u v t w] of the family (every member has the same ones, in another order and sign); the
    /// families of directions with zone circles are always drawn.
    std::vector<bool> planes_shown, directions_shown;
    /// For each family of directions: its axes get zone circles (the family holds one of the
    /// forms ⟨1 0 0⟩ or ⟨1 1 0⟩ of the cell's own indices, |u| + |v| + |w| ≤ 2).
    std::vector<bool> zone_family;
};

/// The symmetry in force for a cell: the space group when one is given, otherwise the holohedry
/// of the cell's metric (the identity alone when the six numbers are no cell).
crystal::Symmetry symmetry_in_force(const std::optional<crystal::Symmetry>& space_group,
                                    const crystal::Cell& cell);

/// The largest magnitude among the indices a family is written with: (h k l), or (h k i l) and
/// [u v t w] (smallest whole) on a hexagonal cell.
int written_index_bound(const crystal::Miller& m, crystal::IndexKind kind, bool hexagonal);

/// The families of the state's crystal for the cell: those of the last cycle when nothing they
/// depend on changed, made anew (and kept in st.families) otherwise.
const ShownFamilies& families_in_force(ProjectionState& st, const crystal::Cell& cell);

} // namespace tamsel
