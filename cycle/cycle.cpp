// The compute-and-draw cycle. Everything is rebuilt from the lattice, centre_h, centre_k, centre_l
// and the in-plane turn on every run; nothing is kept between runs but the tables it leaves in the
// state.
#include "cycle/cycle.h"

#include "cycle/drawing.h"
#include "cycle/kikuchi_figure.h"
#include "cycle/view.h"
#include "geometry/axes.h"
#include "geometry/cell.h"
#include "geometry/primitives.h"
#include "poles/tables.h"
#include "poles/user_figure.h"
#include "state/surface.h"

#include <cmath>

namespace tamsel {

namespace {

// A picture can be drawn: a positive map diameter whose circle has a finite radius in single
// precision, and an in-plane turn made of finite numbers.
bool drawable(const ProjectionState& st) {
    return std::isfinite(st.map_diameter) && st.map_diameter > 0 &&
           std::isfinite(static_cast<float>((st.map_diameter * 100) * 2)) &&
           std::isfinite(st.turn_cos) && std::isfinite(st.turn_sin);
}

// View matrix applied to (px, py, pz), then the in-plane turn about the viewing axis:
// (right, up) = (z, y) turns counterclockwise by ψ, cos ψ = turn_cos, sin ψ = turn_sin.
void to_view_frame(const ProjectionState& st, const Vec3& p, double& x, double& y, double& z) {
    x = rotax(st.view_matrix, p[0], p[1], p[2]);
    y = rotay(st.view_matrix, p[0], p[1], p[2]);
    z = rotaz(st.view_matrix, p[0], p[1], p[2]);
    const double z_turned = st.turn_cos * z - st.turn_sin * y;
    const double y_turned = st.turn_sin * z + st.turn_cos * y;
    z = z_turned;
    y = y_turned;
}

} // namespace

void set_view_axes(ProjectionState& st, const UnitCell& cell) {
    const CellAxes& r = cell.reciprocal;
    const CellAxes& d = cell.direct;
    to_view_frame(st, r[0], st.reciprocal_axes[0][0], st.reciprocal_axes[0][1],
                  st.reciprocal_axes[0][2]);
    to_view_frame(st, r[1], st.reciprocal_axes[1][0], st.reciprocal_axes[1][1],
                  st.reciprocal_axes[1][2]);
    to_view_frame(st, r[2], st.reciprocal_axes[2][0], st.reciprocal_axes[2][1],
                  st.reciprocal_axes[2][2]);
    to_view_frame(st, d[0], st.direct_axes[0][0], st.direct_axes[0][1], st.direct_axes[0][2]);
    to_view_frame(st, d[1], st.direct_axes[1][0], st.direct_axes[1][1], st.direct_axes[1][2]);
    to_view_frame(st, d[2], st.direct_axes[2][0], st.direct_axes[2][1], st.direct_axes[2][2]);
}

bool calc_stereo(ProjectionState& st) {
    // Refuse before anything changes: h = k = l = 0 (or non-finite indices) has no direction,
    // and a map diameter of 0 or a broken turn has no picture.
    const UnitCell cell = make_unit_cell(st.cell);
    if (!has_projection_direction(st, cell) && st.projection_stands) {
        // Indices refused by 計算 (h = k = l = 0) left in force: any later redraw (the net, a
        // crystal, a setting) draws the projection in force along its own centre again, and the
        // indices go back to it, so that the picture, its caption and the state agree.
        const double h = st.centre_h, k = st.centre_k, l = st.centre_l;
        st.centre_h = st.drawn_centre[0];
        st.centre_k = st.drawn_centre[1];
        st.centre_l = st.drawn_centre[2];
        if (!has_projection_direction(st, cell) || !drawable(st)) {
            st.centre_h = h;
            st.centre_k = k;
            st.centre_l = l;
            return false;
        }
    }
    if (!has_projection_direction(st, cell) || !drawable(st))
        return false;
    st.drawn_centre = {st.centre_h, st.centre_k, st.centre_l};

    st.projection_stands = true;
    st.pick.reset(); // the redraw takes the pick's mark away
    st.picture_map_diameter = st.map_diameter;
    set_view_matrix(st, cell); // cannot refuse: the same axes passed the test above
    set_view_axes(st, cell);
    const TablesOutcome outcome = compute_tables(st, cell);
    update_user_figure(st);
    update_kikuchi_reflections(st);

    if (st.picture != nullptr) {
        st.picture->clear();
        draw_projection(st, *st.picture, outcome);
    }
    report_full_tables(st, outcome);
    return true;
}

} // namespace tamsel
