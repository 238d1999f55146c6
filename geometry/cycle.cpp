// The compute-and-draw cycle. Everything is rebuilt from the lattice, ht kt lt and the in-plane
// turn on every run; nothing is kept between runs.
#include "geometry/cycle.h"

#include "geometry/axes.h"
#include "geometry/primitives.h"
#include "poles/crystal_labels.h"
#include "poles/plotting.h"
#include "render/wulff_net.h"
#include "state/surface.h"

#include <cmath>

namespace tamsel {

namespace {

constexpr double kCentreX = 4500; // centre of the primitive circle on the picture (twips)
constexpr double kCentreY = 4050;
constexpr double kCentreMarkRadius = 30; // twips
constexpr double kCaptionFontSize = 7;   // points

// The primitive circle's radius on the picture: 100 projection units at 2·MapD twips per
// unit, held in single precision.
float primitive_radius(double map_d) {
    return static_cast<float>((map_d * 100) * 2);
}

// A picture can be drawn: a positive map diameter whose circle has a finite radius, and an
// in-plane turn made of finite numbers.
bool drawable(const ProjectionState& st) {
    return std::isfinite(st.MapD) && st.MapD > 0 && std::isfinite(primitive_radius(st.MapD)) &&
           std::isfinite(st.Coss) && std::isfinite(st.Sins);
}

// View matrix applied to (px, py, pz), then the in-plane turn about the viewing axis:
// (right, up) = (z, y) turns counterclockwise by ψ, cos ψ = Coss, sin ψ = Sins.
void to_view_frame(const ProjectionState& st, double px, double py, double pz, double& x, double& y,
                   double& z) {
    x = rotax(st, px, py, pz);
    y = rotay(st, px, py, pz);
    z = rotaz(st, px, py, pz);
    const double z_turned = st.Coss * z - st.Sins * y;
    const double y_turned = st.Sins * z + st.Coss * y;
    z = z_turned;
    y = y_turned;
}

} // namespace

bool calc_stereo(ProjectionState& st) {
    // Refuse before anything changes: h = k = l = 0 (or non-finite indices) has no direction,
    // and a map diameter of 0 or a broken turn has no picture.
    if (!lattice_has_projection_direction(st) || !drawable(st)) {
        return false;
    }

    st.fincalc = 1;
    st.pick.reset(); // the redraw takes the pick's mark away
    if (st.picture != nullptr) {
        st.picture->clear();
        // A crystal other than the unit cube is named in the top-left corner, where the
        // cleared picture leaves the current position.
        if (!is_start_up_lattice(st)) {
            st.picture->set_font_size(kCaptionFontSize);
            write_lattice_caption(st, *st.picture);
        }
    }
    if (st.wulff_shown == 1) {
        draw_wulff_net(st);
    }

    set_direct_axes(st);
    set_reciprocal_axes(st);

    st.xat = st.reci_xa;
    st.yat = st.reci_ya;
    st.zat = st.reci_za;
    st.xbt = st.reci_xb;
    st.ybt = st.reci_yb;
    st.zbt = st.reci_zb;
    st.xct = st.reci_xc;
    st.yct = st.reci_yc;
    st.zct = st.reci_zc;
    set_view_matrix(st); // cannot refuse: the same axes passed the test above

    st.reci_xa = st.s_reci_xa;
    st.reci_ya = st.s_reci_ya;
    st.reci_za = st.s_reci_za;
    st.reci_xb = st.s_reci_xb;
    st.reci_yb = st.s_reci_yb;
    st.reci_zb = st.s_reci_zb;
    st.reci_xc = st.s_reci_xc;
    st.reci_yc = st.s_reci_yc;
    st.reci_zc = st.s_reci_zc;
    to_view_frame(st, st.reci_xa, st.reci_ya, st.reci_za, st.xatt, st.yatt, st.zatt);
    to_view_frame(st, st.reci_xb, st.reci_yb, st.reci_zb, st.xbtt, st.ybtt, st.zbtt);
    to_view_frame(st, st.reci_xc, st.reci_yc, st.reci_zc, st.xctt, st.yctt, st.zctt);

    st.dire_xa = st.s_dire_xa;
    st.dire_ya = st.s_dire_ya;
    st.dire_za = st.s_dire_za;
    st.dire_xb = st.s_dire_xb;
    st.dire_yb = st.s_dire_yb;
    st.dire_zb = st.s_dire_zb;
    st.dire_xc = st.s_dire_xc;
    st.dire_yc = st.s_dire_yc;
    st.dire_zc = st.s_dire_zc;
    to_view_frame(st, st.dire_xa, st.dire_ya, st.dire_za, st.z_xatt, st.z_yatt, st.z_zatt);
    to_view_frame(st, st.dire_xb, st.dire_yb, st.dire_zb, st.z_xbtt, st.z_ybtt, st.z_zbtt);
    to_view_frame(st, st.dire_xc, st.dire_yc, st.dire_zc, st.z_xctt, st.z_yctt, st.z_zctt);

    enum_plane_poles(st);
    enum_zone_axes(st);

    // The primitive circle and the centre mark go on the picture in its current pen, over
    // everything else, whatever the output mode.
    if (st.picture != nullptr) {
        st.picture->circle(kCentreX, kCentreY, primitive_radius(st.MapD));
        st.picture->circle(kCentreX, kCentreY, kCentreMarkRadius);
    }
    return true;
}

} // namespace tamsel
