#include "panels/orientation.h"

#include "cycle/cycle.h"
#include "panels/number_text.h"

#include <cmath>

namespace tamsel {

namespace {

UnitCell cell_in_force(const ProjectionState& st) {
    return make_unit_cell(lattice_in_force(st));
}

} // namespace

std::optional<Matrix3> current_orientation(const ProjectionState& st) {
    return view_orientation(st, cell_in_force(st));
}

bool set_orientation(ProjectionState& st, const Matrix3& g) {
    const double ht = st.ht, kt = st.kt, lt = st.lt, coss = st.Coss, sins = st.Sins;
    if (!set_view_orientation(st, cell_in_force(st), g))
        return false;
    if (calc_stereo(st))
        return true;
    st.ht = ht, st.kt = kt, st.lt = lt, st.Coss = coss, st.Sins = sins;
    return false;
}

bool set_euler_angles(ProjectionState& st, const EulerAngles& angles) {
    if (!std::isfinite(angles.phi1) || !std::isfinite(angles.Phi) || !std::isfinite(angles.phi2))
        return false;
    return set_orientation(st, euler_matrix(angles));
}

bool set_orientation_matrix(ProjectionState& st, const Matrix3& m) {
    const auto g = checked_rotation(m);
    return g && set_orientation(st, *g);
}

bool turn_about_direction(ProjectionState& st, double u, double v, double w, double degrees) {
    const UnitCell cell = cell_in_force(st);
    const auto g = view_orientation(st, cell);
    if (!g)
        return false;
    const auto turned = turned_about_direction(*g, cell, u, v, w, degrees);
    return turned && set_orientation(st, *turned);
}

std::string orientation_text(const ProjectionState& st) {
    const auto g = current_orientation(st);
    if (!g)
        return {};
    const EulerAngles e = euler_angles(*g);
    std::string text =
        "φ1 Φ φ2 = " + box_text(e.phi1) + " " + box_text(e.Phi) + " " + box_text(e.phi2) + "\n";
    for (const Vec3& row : *g)
        text += box_text(row[0]) + " " + box_text(row[1]) + " " + box_text(row[2]) + "\n";
    return text;
}

} // namespace tamsel
