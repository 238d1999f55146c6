#include "poles/tables.h"

#include "geometry/projection.h"
#include "poles/families.h"
#include "poles/index_walk.h"
#include "poles/zone_circles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace tamsel {

namespace {

/// One lattice (three axes in the view frame) and the table its directions go into.
struct Lattice {
    double ax, ay, az; ///< first axis (a* or a)
    double bx, by, bz; ///< second axis
    double cx, cy, cz; ///< third axis
    /// Factor that brings the shortest axis to length 1 before a direction is projected, so
    /// that no lattice direction counts as too short to have one in a cell measured in any
    /// unit. Exactly 1 on the unit cube.
    double scale = 1;
};

/// 1 / the shortest of three axes given by their components (unturned, so that the unit cube
/// gives exactly 1); 1 when an axis is 0 or not finite (axes not yet built).
double unit_scale(const CellAxes& axes) {
    const auto squared = [](const Vec3& v) { return (v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]; };
    const double shortest =
        std::sqrt(std::min({squared(axes[0]), squared(axes[1]), squared(axes[2])}));
    const double s = 1 / shortest;
    return shortest > 0 && std::isfinite(s) ? s : 1;
}

/// Zone columns kept free for the axes with zone circles once many axes are drawn.
constexpr int kZoneReserve = 100;

struct Table {
    std::array<double, kTableSlots>& x;
    std::array<double, kTableSlots>& y;
    std::array<int, kTableSlots>& i1;
    std::array<int, kTableSlots>& i2;
    std::array<int, kTableSlots>& i3;
    std::array<double, kTableSlots>& vx;
    std::array<double, kTableSlots>& vy;
    std::array<double, kTableSlots>& vz;
    std::array<int, kTableSlots>& family;
    int& count;
};

/// What an entry gets once it is stored: nothing more, or (an axis) a zone column.
enum class Kind { Poles, Axes };

/// Stores the reduced triple (h k l) of the lattice when its direction lies in the visible
/// hemisphere. `place` is its family in the table of families, if any: it is then drawn, under
/// the indices of its member (the reduced triple times the family's multiple). False when the
/// table is full.
bool store(ProjectionState& st, const Lattice& lat, Table& table, Kind kind,
           const ShownFamilies& shown, const crystal::Miller& reduced,
           std::optional<crystal::FamilyTable::Place> place) {
    const int h = reduced[0], k = reduced[1], l = reduced[2];
    const double gx = h * lat.ax + k * lat.bx + l * lat.cx;
    const double gy = h * lat.ay + k * lat.by + l * lat.cy;
    const double gz = h * lat.az + k * lat.bz + l * lat.cz;
    if (table.count >= kTableCapacity)
        return false;
    // The near hemisphere only: a direction just behind the primitive circle would stand
    // outside it, beside its opposite.
    ProjectedPoint prj;
    if (!on_near_hemisphere(gx * lat.scale, gy * lat.scale, gz * lat.scale) ||
        !calc_projected_r_point(gx * lat.scale, gy * lat.scale, gz * lat.scale, prj, st.projection))
        return true;
    const int slot = table.count;
    const crystal::FamilyTable& families = kind == Kind::Poles ? shown.planes : shown.directions;
    const std::vector<bool>& drawn =
        kind == Kind::Poles ? shown.planes_shown : shown.directions_shown;
    if (place && !drawn[place->family])
        place.reset();
    const int multiple = place ? families.families[place->family].multiple : 1;
    table.x[slot] = prj.z;
    table.y[slot] = prj.y;
    table.i1[slot] = h * multiple;
    table.i2[slot] = k * multiple;
    table.i3[slot] = l * multiple;
    table.vx[slot] = gx;
    table.vy[slot] = gy;
    table.vz[slot] = gz;
    table.family[slot] = place ? static_cast<int>(place->family) : -1;
    if (kind == Kind::Axes) {
        const bool zone = place && shown.zone_family[place->family];
        st.axis_zone[slot] = zone;
        // Every axis drawn gets a zone column while there is room; an axis with a zone circle
        // always does.
        const bool room = st.n_zone_list < kZoneColumns - kZoneReserve;
        if (place && (zone || room) && st.n_zone_list < kZoneColumns) {
            st.zone_list[0][st.n_zone_list] = slot;
            ++st.n_zone_list;
        }
    }
    ++table.count;
    return true;
}

/// Walks the index triples of length at most walk_bound, then adds the members of the families
/// shown that the walk did not reach, each projected into the table when it lies in the visible
/// hemisphere. False when the table ran full (the walk then stopped).
bool enumerate(ProjectionState& st, const Lattice& lat, Table table, Kind kind,
               const ShownFamilies& shown) {
    const crystal::FamilyTable& families = kind == Kind::Poles ? shown.planes : shown.directions;
    const std::vector<bool>& drawn =
        kind == Kind::Poles ? shown.planes_shown : shown.directions_shown;
    table.count = 0;
    std::array<int, 4> idx3{};
    const std::int16_t s = st.walk_bound;
    for (int h = -s; h <= s; ++h) {
        for (int k = -s; k <= s; ++k) {
            for (int l = -s; l <= s; ++l) {
                if (!chk_ijk(idx3, h, k, l, s))
                    continue;
                if (!store(st, lat, table, kind, shown, {h, k, l}, families.find({h, k, l})))
                    return false;
            }
        }
    }
    for (std::size_t f = 0; f < families.families.size(); ++f) {
        const crystal::Family& family = families.families[f];
        if (!drawn[f])
            continue;
        for (std::size_t m = 0; m < family.members.size(); ++m) {
            const crystal::Miller& shown_as = family.members[m];
            const crystal::Miller reduced{shown_as[0] / family.multiple,
                                          shown_as[1] / family.multiple,
                                          shown_as[2] / family.multiple};
            if (chk_ijk(idx3, reduced[0], reduced[1], reduced[2], s))
                continue; // the walk has it
            if (!store(st, lat, table, kind, shown, reduced, crystal::FamilyTable::Place{f, m}))
                return false;
        }
    }
    return true;
}

} // namespace

bool is_low_index(int i, int j, int k) {
    return i >= -1 && i <= 1 && j >= -1 && j <= 1 && k >= -1 && k <= 1;
}

bool enum_plane_poles(ProjectionState& st, const UnitCell& cell) {
    const ShownFamilies& shown = families_in_force(st, cell.constants);
    const Lattice reciprocal{st.reciprocal_axes[0][0], st.reciprocal_axes[0][1],
                             st.reciprocal_axes[0][2], st.reciprocal_axes[1][0],
                             st.reciprocal_axes[1][1], st.reciprocal_axes[1][2],
                             st.reciprocal_axes[2][0], st.reciprocal_axes[2][1],
                             st.reciprocal_axes[2][2], unit_scale(cell.reciprocal)};
    return enumerate(st, reciprocal,
                     Table{st.pole_x, st.pole_y, st.pole_h, st.pole_k, st.pole_l, st.pole_vx,
                           st.pole_vy, st.pole_vz, st.pole_family, st.n_poles},
                     Kind::Poles, shown);
}

bool enum_zone_axes(ProjectionState& st, const UnitCell& cell) {
    st.n_zone_list = 0;
    const ShownFamilies& shown = families_in_force(st, cell.constants);
    const Lattice direct{st.direct_axes[0][0],   st.direct_axes[0][1], st.direct_axes[0][2],
                         st.direct_axes[1][0],   st.direct_axes[1][1], st.direct_axes[1][2],
                         st.direct_axes[2][0],   st.direct_axes[2][1], st.direct_axes[2][2],
                         unit_scale(cell.direct)};
    const bool complete =
        enumerate(st, direct,
                  Table{st.axis_x, st.axis_y, st.axis_u, st.axis_v, st.axis_w, st.axis_vx,
                        st.axis_vy, st.axis_vz, st.axis_family, st.n_axes},
                  Kind::Axes, shown);
    if (complete)
        fill_zone_rows(st);
    return complete;
}

TablesOutcome compute_tables(ProjectionState& st, const UnitCell& cell) {
    TablesOutcome outcome;
    outcome.poles_complete = enum_plane_poles(st, cell);
    outcome.axes_complete = enum_zone_axes(st, cell);
    return outcome;
}

} // namespace tamsel
