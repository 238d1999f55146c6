#include "poles/tables.h"

#include "geometry/projection.h"
#include "poles/index_walk.h"
#include "poles/zone_circles.h"

#include <algorithm>
#include <cmath>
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

struct Table {
    std::array<double, kTableSlots>& x;
    std::array<double, kTableSlots>& y;
    std::array<int, kTableSlots>& i1;
    std::array<int, kTableSlots>& i2;
    std::array<int, kTableSlots>& i3;
    std::array<double, kTableSlots>& vx;
    std::array<double, kTableSlots>& vy;
    std::array<double, kTableSlots>& vz;
    int& count;
};

/// (f·x)² + (f·y)² + (f·z)²: the squared length limit a lattice direction must keep to.
double length_limit(double f, double x, double y, double z) {
    return (f * x) * (f * x) + (f * y) * (f * y) + (f * z) * (f * z);
}

/// Relative slack of the length filter. A direction exactly as long as the limit ((2 2 1)
/// against 3·|a*|) must pass; after the axes have been turned into the view frame its squared
/// length can come out a few units in the last place above the limit. Squared lattice lengths
/// that differ at all differ by far more than this.
constexpr double kLengthSlack = 1e-9;

bool within(double g2, double limit) {
    return g2 <= limit + kLengthSlack * std::abs(limit);
}

/// What a low-index entry gets once it is stored: nothing more, or a zone column.
enum class LowIndexAction { None, ZoneColumn };

/// Walks the index cube, keeps the directions within the length limit and projects them into
/// the table. False when the table ran full (the walk then stopped).
bool enumerate(ProjectionState& st, const Lattice& lat, Table table, LowIndexAction action) {
    const double f = st.skr1;
    const double la = length_limit(f, lat.ax, lat.ay, lat.az);
    const double lb = length_limit(f, lat.bx, lat.by, lat.bz);
    const double lc = length_limit(f, lat.cx, lat.cy, lat.cz);

    table.count = 0;
    ProjectedPoint prj;
    std::array<int, 4> idx3{};
    const std::int16_t s = st.skr;
    for (int h = -s; h <= s; ++h) {
        for (int k = -s; k <= s; ++k) {
            for (int l = -s; l <= s; ++l) {
                if (!chk_ijk(idx3, h, k, l, s))
                    continue;
                const double gx = h * lat.ax + k * lat.bx + l * lat.cx;
                const double gy = h * lat.ay + k * lat.by + l * lat.cy;
                const double gz = h * lat.az + k * lat.bz + l * lat.cz;
                const double g2 = gx * gx + gy * gy + gz * gz;
                if (!(within(g2, la) && within(g2, lb) && within(g2, lc)))
                    continue;
                // The capacity test comes before the hemisphere test: the next direction
                // that passes the length filter ends the walk once the table is full.
                if (table.count >= kTableCapacity)
                    return false;
                if (!calc_projected_r_point(gx * lat.scale, gy * lat.scale, gz * lat.scale, prj,
                                            st.projection))
                    continue;
                const int slot = table.count;
                table.x[slot] = prj.z;
                table.y[slot] = prj.y;
                table.i1[slot] = h;
                table.i2[slot] = k;
                table.i3[slot] = l;
                table.vx[slot] = gx;
                table.vy[slot] = gy;
                table.vz[slot] = gz;
                if (action == LowIndexAction::ZoneColumn && is_low_index(h, k, l) &&
                    st.n_zone_list < kZoneColumns) {
                    st.zone_list[0][st.n_zone_list] = slot;
                    ++st.n_zone_list;
                }
                ++table.count;
            }
        }
    }
    return true;
}

} // namespace

bool is_low_index(int i, int j, int k) {
    return i >= -1 && i <= 1 && j >= -1 && j <= 1 && k >= -1 && k <= 1;
}

bool enum_plane_poles(ProjectionState& st, const UnitCell& cell) {
    const Lattice reciprocal{st.xatt, st.yatt, st.zatt, st.xbtt, st.ybtt,
                             st.zbtt, st.xctt, st.yctt, st.zctt, unit_scale(cell.reciprocal)};
    return enumerate(st, reciprocal,
                     Table{st.pole_x, st.pole_y, st.pole_h, st.pole_k, st.pole_l, st.pole_vx,
                           st.pole_vy, st.pole_vz, st.n_poles},
                     LowIndexAction::None);
}

bool enum_zone_axes(ProjectionState& st, const UnitCell& cell) {
    st.n_zone_list = 0;
    const Lattice direct{st.z_xatt, st.z_yatt, st.z_zatt, st.z_xbtt, st.z_ybtt,
                         st.z_zbtt, st.z_xctt, st.z_yctt, st.z_zctt, unit_scale(cell.direct)};
    const bool complete = enumerate(st, direct,
                                    Table{st.axis_x, st.axis_y, st.axis_u, st.axis_v, st.axis_w,
                                          st.axis_vx, st.axis_vy, st.axis_vz, st.n_axes},
                                    LowIndexAction::ZoneColumn);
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
