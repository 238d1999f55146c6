// The compute-and-draw cycle. Everything is rebuilt from the lattice, ht kt lt and the in-plane
// turn on every run; nothing is kept between runs but the tables it leaves in the state.
#include "cycle/cycle.h"

#include "cycle/drawing.h"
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
    return std::isfinite(st.MapD) && st.MapD > 0 &&
           std::isfinite(static_cast<float>((st.MapD * 100) * 2)) && std::isfinite(st.Coss) &&
           std::isfinite(st.Sins);
}

// View matrix applied to (px, py, pz), then the in-plane turn about the viewing axis:
// (right, up) = (z, y) turns counterclockwise by ψ, cos ψ = Coss, sin ψ = Sins.
void to_view_frame(const ProjectionState& st, const Vec3& p, double& x, double& y, double& z) {
    x = rotax(st, p[0], p[1], p[2]);
    y = rotay(st, p[0], p[1], p[2]);
    z = rotaz(st, p[0], p[1], p[2]);
    const double z_turned = st.Coss * z - st.Sins * y;
    const double y_turned = st.Sins * z + st.Coss * y;
    z = z_turned;
    y = y_turned;
}

} // namespace

void set_view_axes(ProjectionState& st, const UnitCell& cell) {
    const CellAxes& r = cell.reciprocal;
    const CellAxes& d = cell.direct;
    to_view_frame(st, r[0], st.xatt, st.yatt, st.zatt);
    to_view_frame(st, r[1], st.xbtt, st.ybtt, st.zbtt);
    to_view_frame(st, r[2], st.xctt, st.yctt, st.zctt);
    to_view_frame(st, d[0], st.z_xatt, st.z_yatt, st.z_zatt);
    to_view_frame(st, d[1], st.z_xbtt, st.z_ybtt, st.z_zbtt);
    to_view_frame(st, d[2], st.z_xctt, st.z_yctt, st.z_zctt);
}

bool calc_stereo(ProjectionState& st) {
    // Refuse before anything changes: h = k = l = 0 (or non-finite indices) has no direction,
    // and a map diameter of 0 or a broken turn has no picture.
    const UnitCell cell = make_unit_cell(lattice_in_force(st));
    if (!has_projection_direction(st, cell) || !drawable(st))
        return false;

    st.fincalc = 1;
    st.pick.reset(); // the redraw takes the pick's mark away
    st.picture_MapD = st.MapD;
    set_view_matrix(st, cell); // cannot refuse: the same axes passed the test above
    set_view_axes(st, cell);
    const TablesOutcome outcome = compute_tables(st, cell);
    update_user_figure(st);

    if (st.picture != nullptr) {
        st.picture->clear();
        draw_projection(st, *st.picture, outcome);
    }
    report_full_tables(st, outcome);
    return true;
}

} // namespace tamsel
