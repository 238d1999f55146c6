#include "poles/plotting.h"

#include "poles/crystal_labels.h"
#include "poles/index_walk.h"
#include "poles/projection.h"
#include "poles/zone_circles.h"
#include "render/output_mapping.h"
#include "render/print_form.h"
#include "state/surface.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tamsel {

namespace {

/// Radius of a pole mark on the picture (twips).
constexpr double kPoleMarkRadius = 10;
/// Font size of the pole labels on the picture (points).
constexpr double kLabelFontSize = 7;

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
double unit_scale(double xa, double ya, double za, double xb, double yb, double zb, double xc,
                  double yc, double zc) {
    const double shortest =
        std::sqrt(std::min({(xa * xa + ya * ya) + za * za, (xb * xb + yb * yb) + zb * zb,
                            (xc * xc + yc * yc) + zc * zc}));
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

bool low_index(int i, int j, int k) {
    return i >= -1 && i <= 1 && j >= -1 && j <= 1 && k >= -1 && k <= 1;
}

void report_table_full(ProjectionState& st) {
    if (st.window_surface)
        st.window_surface->write_text(kTableFullMessage, TextAdvance::NewLine);
}

/// What a low-index entry gets once it is stored: a labelled mark, or a mark and a zone column.
enum class LowIndexAction { LabelledPole, ZoneAxis };

/// Walks the index cube, keeps the directions within the length limit, projects them into the
/// table and marks the low-index ones. False when the table ran full (the walk then stopped).
bool enumerate(ProjectionState& st, const Lattice& lat, Table table, LowIndexAction action) {
    const double f = st.skr1;
    const double la = length_limit(f, lat.ax, lat.ay, lat.az);
    const double lb = length_limit(f, lat.bx, lat.by, lat.bz);
    const double lc = length_limit(f, lat.cx, lat.cy, lat.cz);

    table.count = 0;
    const std::int16_t s = st.skr;
    for (int h = -s; h <= s; ++h) {
        for (int k = -s; k <= s; ++k) {
            for (int l = -s; l <= s; ++l) {
                if (!chk_ijk(st, h, k, l, s))
                    continue;
                const double gx = h * lat.ax + k * lat.bx + l * lat.cx;
                const double gy = h * lat.ay + k * lat.by + l * lat.cy;
                const double gz = h * lat.az + k * lat.bz + l * lat.cz;
                const double g2 = gx * gx + gy * gy + gz * gz;
                if (!(within(g2, la) && within(g2, lb) && within(g2, lc)))
                    continue;
                // The capacity test comes before the hemisphere test: the next direction
                // that passes the length filter ends the walk once the table is full.
                if (table.count >= kTableCapacity) {
                    report_table_full(st);
                    return false;
                }
                if (!calc_projected_r_point(st, gx * lat.scale, gy * lat.scale, gz * lat.scale))
                    continue;
                const int slot = table.count;
                table.x[slot] = st.prj_z;
                table.y[slot] = st.prj_y;
                table.i1[slot] = h;
                table.i2[slot] = k;
                table.i3[slot] = l;
                table.vx[slot] = gx;
                table.vy[slot] = gy;
                table.vz[slot] = gz;
                if (low_index(h, k, l)) {
                    if (action == LowIndexAction::LabelledPole) {
                        plot_point(st, st.prj_z, st.prj_y);
                        if (st.picture)
                            st.picture->write_text(plane_label(st, h, k, l), TextAdvance::NewLine);
                    } else if (st.n_zone_list < kZoneColumns) {
                        st.zone_list[0][st.n_zone_list] = slot;
                        plot_point(st, st.prj_z, st.prj_y);
                        ++st.n_zone_list;
                    }
                }
                ++table.count;
            }
        }
    }
    return true;
}

} // namespace

void enum_plane_poles(ProjectionState& st) {
    if (st.picture)
        st.picture->set_font_size(kLabelFontSize);
    const Lattice reciprocal{st.xatt,
                             st.yatt,
                             st.zatt,
                             st.xbtt,
                             st.ybtt,
                             st.zbtt,
                             st.xctt,
                             st.yctt,
                             st.zctt,
                             unit_scale(st.s_reci_xa, st.s_reci_ya, st.s_reci_za, st.s_reci_xb,
                                        st.s_reci_yb, st.s_reci_zb, st.s_reci_xc, st.s_reci_yc,
                                        st.s_reci_zc)};
    enumerate(st, reciprocal,
              Table{st.pole_x, st.pole_y, st.pole_h, st.pole_k, st.pole_l, st.pole_vx, st.pole_vy,
                    st.pole_vz, st.n_poles},
              LowIndexAction::LabelledPole);
}

void enum_zone_axes(ProjectionState& st) {
    if (st.picture)
        st.picture->set_font_size(kLabelFontSize);
    st.n_zone_list = 0;
    const Lattice direct{st.z_xatt,
                         st.z_yatt,
                         st.z_zatt,
                         st.z_xbtt,
                         st.z_ybtt,
                         st.z_zbtt,
                         st.z_xctt,
                         st.z_yctt,
                         st.z_zctt,
                         unit_scale(st.s_dire_xa, st.s_dire_ya, st.s_dire_za, st.s_dire_xb,
                                    st.s_dire_yb, st.s_dire_zb, st.s_dire_xc, st.s_dire_yc,
                                    st.s_dire_zc)};
    const bool complete = enumerate(st, direct,
                                    Table{st.axis_x, st.axis_y, st.axis_u, st.axis_v, st.axis_w,
                                          st.axis_vx, st.axis_vy, st.axis_vz, st.n_axes},
                                    LowIndexAction::ZoneAxis);
    if (!complete)
        return;
    st.draw_target = st.picture;
    st.out_mode = "ds";
    draw_zone_circles(st);
}

void plot_point(ProjectionState& st, double& x, double& y) {
    // Always the picture's mapping, whatever out_mode holds.
    const double scale = 2 * st.MapD;
    x = kScreenCentreX + scale * x;
    y = kScreenCentreY - scale * y;
    if (st.picture && std::isfinite(x) && std::isfinite(y))
        st.picture->circle(x, y, kPoleMarkRadius);
}

} // namespace tamsel
