#include "panels/crystal_drag.h"

#include "cycle/cycle.h"
#include "geometry/projection.h"
#include "panels/orientation.h"
#include "panels/rotation.h"
#include "render/output_mapping.h"

#include <cmath>

namespace tamsel {

std::optional<Vec3> screen_direction_at(const ProjectionState& st, double x_twips, double y_twips) {
    if (!(st.picture_MapD > 0) || !std::isfinite(x_twips) || !std::isfinite(y_twips))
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
    if (st.fincalc != 1)
        return std::nullopt;
    const auto g = current_orientation(st);
    const auto from = screen_direction_at(st, x_twips, y_twips);
    if (!g || !from)
        return std::nullopt;
    return CrystalDrag{*g, *from, st.ht, st.kt, st.lt, st.Coss, st.Sins, st.pick};
}

bool drag_crystal(ProjectionState& st, const CrystalDrag& drag, double x_twips, double y_twips) {
    const auto to = screen_direction_at(st, x_twips, y_twips);
    if (!to)
        return false;
    const auto g = turned_from_to(drag.start, drag.from, *to);
    return g && set_orientation(st, *g);
}

void cancel_crystal_drag(ProjectionState& st, const CrystalDrag& drag) {
    st.ht = drag.ht, st.kt = drag.kt, st.lt = drag.lt;
    st.Coss = drag.Coss, st.Sins = drag.Sins;
    calc_stereo(st);
    st.pick = drag.pick;
    if (st.pick && st.picture)
        draw_pick_mark(st, *st.picture);
}

} // namespace tamsel
