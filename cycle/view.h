// The view of the record: the view matrix and the orientation of its crystal, worked out by
// geometry/ from the values the record holds.
#pragma once

#include "geometry/axes.h"
#include "geometry/orientation.h"
#include "state/projection_state.h"

#include <optional>

namespace tamsel {

/// The plane at the centre and the in-plane turn of the record.
CentreAndTurn centre_and_turn(const ProjectionState& st);

/// True when centre_h, centre_k, centre_l on the cell's reciprocal axes give a direction:
/// finite and not zero. set_view_matrix refuses exactly what this refuses.
bool has_projection_direction(const ProjectionState& st, const UnitCell& cell);
/// The same test on the record's own cell; a cell that gives no axes gives false.
bool lattice_has_projection_direction(const ProjectionState& st);

/// Sets view_matrix to the view matrix of the plane at the centre on the cell. Refuses (returns
/// false and leaves every field as it was) when there is no direction.
bool set_view_matrix(ProjectionState& st, const UnitCell& cell);
/// The same on the record's own cell.
bool set_view_matrix(ProjectionState& st);

/// The orientation g of the record's view on the cell (geometry/orientation.h), or nothing.
std::optional<Matrix3> view_orientation(const ProjectionState& st, const UnitCell& cell);
/// Sets the plane at the centre and the turn to the view that shows g; writes nothing and
/// answers false when g is not a rotation of finite numbers.
bool set_view_orientation(ProjectionState& st, const UnitCell& cell, const Matrix3& g);

} // namespace tamsel
