// The orientation panel's procedures: the view read as a rotation and Bunge angles, and set from
// typed angles, a pasted matrix or a turn about a crystal direction.
#pragma once

#include "geometry/orientation.h"
#include "state/projection_state.h"

#include <optional>
#include <string>

namespace tamsel {

/// The orientation of the view in force on the lattice in force; nothing when the indices give
/// no direction.
std::optional<Matrix3> current_orientation(const ProjectionState& st);

/// Sets the view to show g and runs the cycle. False, and the state unchanged, when g is not a
/// rotation or the view cannot be drawn.
bool set_orientation(ProjectionState& st, const Matrix3& g);

/// The same from Bunge angles in degrees; angles that are not finite are refused.
bool set_euler_angles(ProjectionState& st, const EulerAngles& angles);

/// The same from a typed or pasted matrix: a rotation within 1e-6, re-orthonormalised.
bool set_orientation_matrix(ProjectionState& st, const Matrix3& m);

/// Turns the crystal by `degrees` about its direction [u v w] (right-handed, as seen from the
/// tip of [u v w]) and redraws. False, nothing changed, when [u v w] or the angle gives no turn.
bool turn_about_direction(ProjectionState& st, double u, double v, double w, double degrees);

/// The angles and the matrix as text, for the clipboard: one line "φ1 Φ φ2" with the three
/// angles, then the three rows of g, numbers separated by spaces, each read back to the same
/// double. Empty when the view has no orientation.
std::string orientation_text(const ProjectionState& st);

} // namespace tamsel
