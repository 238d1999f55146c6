/*
 * Reads and writes the view held in a ProjectionState. Each function passes the record's centre
 * indices and turn to the geometry functions. Overloads without a cell build one from st.cell with
 * make_unit_cell. The setters write back only when geometry returns a result, so a refusal leaves
 * the record as it was.
 */
#include "cycle/view.h"

namespace tamsel {

CentreAndTurn centre_and_turn(const ProjectionState& st) {
    return {st.centre_h, st.centre_k, st.centre_l, st.turn_cos, st.turn_sin};
}

bool has_projection_direction(const ProjectionState& st, const UnitCell& cell) {
    return has_projection_direction(st.centre_h, st.centre_k, st.centre_l, cell);
}

bool lattice_has_projection_direction(const ProjectionState& st) {
    return has_projection_direction(st, make_unit_cell(st.cell));
}

bool set_view_matrix(ProjectionState& st, const UnitCell& cell) {
    const auto m = view_matrix(st.centre_h, st.centre_k, st.centre_l, cell);
    if (!m)
        return false;
    st.view_matrix = *m;
    return true;
}

bool set_view_matrix(ProjectionState& st) {
    return set_view_matrix(st, make_unit_cell(st.cell));
}

std::optional<Matrix3> view_orientation(const ProjectionState& st, const UnitCell& cell) {
    return view_orientation(centre_and_turn(st), cell);
}

bool set_view_orientation(ProjectionState& st, const UnitCell& cell, const Matrix3& g) {
    const auto view = view_of_orientation(cell, g);
    // Returning here before any write keeps the centre and the turn consistent: the five fields
    // change together or not at all.
    if (!view)
        return false;
    st.centre_h = view->h;
    st.centre_k = view->k;
    st.centre_l = view->l;
    st.turn_cos = view->turn_cos;
    st.turn_sin = view->turn_sin;
    return true;
}

} // namespace tamsel
