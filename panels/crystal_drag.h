// Turning the crystal by dragging on the picture: a trackball. The crystal direction under the
// pointer when the drag began stays under the pointer; the net belongs to the screen and stays.
#pragma once

#include "geometry/orientation.h"
#include "state/projection_state.h"

#include <optional>

namespace tamsel {

/// Where a drag began: the orientation, the screen direction under the pointer, and the view and
/// the pick exactly as they stood, for the way back.
struct CrystalDrag {
    Matrix3 start{};
    Vec3 from{}; ///< screen frame: X right, Y up, Z toward the viewer
    double centre_h = 0, centre_k = 0, centre_l = 0, turn_cos = 1, turn_sin = 0;
    std::optional<Pick> pick;
};

/// The screen direction (X right, Y up, Z toward the viewer) under (x, y) twips of the picture
/// as it stands; nothing where the projection has no point (beyond the whole sphere of the
/// equal-area projection) or the picture no scale.
std::optional<Vec3> screen_direction_at(const ProjectionState& st, double x_twips, double y_twips);

/// A drag that begins at (x, y) twips of the picture; nothing before the first projection or
/// where the picture shows no direction.
std::optional<CrystalDrag> begin_crystal_drag(const ProjectionState& st, double x_twips,
                                              double y_twips);

/// The pointer at (x, y) twips: the crystal turned from where the drag began so that the
/// direction then under the pointer lies under it now, and redrawn. False, nothing changed,
/// where the point shows no direction or the turn is not one (the opposite direction).
bool drag_crystal(ProjectionState& st, const CrystalDrag& drag, double x_twips, double y_twips);

/// Back to where the drag began: the same view, bit for bit, redrawn, with its pick standing
/// again if one stood.
void cancel_crystal_drag(ProjectionState& st, const CrystalDrag& drag);

} // namespace tamsel
