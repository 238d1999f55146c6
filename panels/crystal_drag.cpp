/*
 * Turns the crystal by dragging, like a trackball. begin_crystal_drag records the orientation, the
 * screen direction under the pointer, and the view and pick fields. Each drag_crystal call
 * recomputes the turn from that recorded start, not from the previous move. cancel_crystal_drag
 * writes the recorded fields back and redraws. Both later calls read the CrystalDrag that
 * begin_crystal_drag returned, so a drag must begin before it can move or be cancelled.
 */
#include "panels/crystal_drag.h"

#include "cycle/cycle.h"
#include "geometry/projection.h"
#include "panels/orientation.h"
#include "panels/rotation.h"
#include "render/output_mapping.h"

#include <cmath>

namespace tamsel {

std::optional<Vec3> screen_direction_at(const ProjectionState& st, double x_twips, double y_twips) {
    // The !(… > 0) form refuses a diameter that is zero, negative or NaN, meaning a picture with
    // no scale.
    if (!(st.picture_map_diameter > 0) || !std::isfinite(x_twips) || !std::isfinite(y_twips))
        return std::nullopt;
    const auto [x, y] = picture_point(st, x_twips, y_twips);
    const auto u = direction_at(x, y, st.projection);
    if (!u)
        return std::nullopt;
    // The view frame's components are (along the viewing axis away from the viewer, up, right).
    return Vec3{(*u)[2], (*u)[1], -(*u)[0]};
}

std::optional<CrystalDrag> begin_crystal_drag(const ProjectionState& st, double x_twips,
                                              double y_twips) {
    if (!st.projection_stands)
        return std::nullopt;
    const auto g = current_orientation(st);
    const auto from = screen_direction_at(st, x_twips, y_twips);
    if (!g || !from)
        return std::nullopt;
    return CrystalDrag{*g,          *from,       st.centre_h, st.centre_k,
                       st.centre_l, st.turn_cos, st.turn_sin, st.pick};
}

bool drag_crystal(ProjectionState& st, const CrystalDrag& drag, double x_twips, double y_twips) {
    const auto to = screen_direction_at(st, x_twips, y_twips);
    if (!to)
        return false;
    // The turn is always computed from drag.start and drag.from, so errors do not build up across
    // many moves.
    const auto g = turned_from_to(drag.start, drag.from, *to);
    return g && set_orientation(st, *g);
}

void cancel_crystal_drag(ProjectionState& st, const CrystalDrag& drag) {
    // The saved fields are restored before calc_stereo runs. The pick is restored afterwards, and
    // its mark is drawn when a picture exists.
    st.centre_h = drag.centre_h, st.centre_k = drag.centre_k, st.centre_l = drag.centre_l;
    st.turn_cos = drag.turn_cos, st.turn_sin = drag.turn_sin;
    calc_stereo(st);
    st.pick = drag.pick;
    if (st.pick && st.picture)
        draw_pick_mark(st, *st.picture);
}

} // namespace tamsel
