// The view matrix: the rotation that brings the normal of a plane (h k l) to the centre.
#pragma once

#include "geometry/cell.h"

#include <array>
#include <optional>

namespace tamsel {

/// True when h, k, l on the cell's reciprocal axes give a direction: finite and not zero.
/// view_matrix refuses exactly what this refuses.
bool has_projection_direction(double h, double k, double l, const UnitCell& cell);
/// cell_gives_sound_axes of the cell of these constants.
bool lattice_gives_sound_axes(const crystal::Cell& constants);
/// The view matrix (geometry/primitives.h) that sends the normal of (h k l) on the cell's
/// reciprocal axes to the negative first axis, or nothing when they give no direction.
std::optional<ViewMatrix> view_matrix(double h, double k, double l, const UnitCell& cell);

} // namespace tamsel
