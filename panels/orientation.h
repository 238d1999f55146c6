// The orientation panel's procedures: the view read as a rotation and Bunge angles, and set from
// typed angles, a pasted matrix or a turn about a crystal direction.
#pragma once

#include "geometry/orientation.h"
#include "panels/rotation.h"
#include "state/projection_state.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

/// Turns the crystal by `degrees` about the screen direction `axis` (screen frame: X right, Y up,
/// Z toward the viewer), right-handed as seen from its tip, and redraws. False, nothing changed,
/// when the axis or the angle gives no turn.
bool turn_about_screen_axis(ProjectionState& st, const Vec3& axis, double degrees);

/// The same about the picked direction (the pick whose mark stands): that direction keeps its
/// place, and so its mark stands on after the redraw. False, nothing changed, when no pick
/// stands or the picked point gives no direction.
bool turn_about_pick(ProjectionState& st, double degrees);

/// An arrow press at a step other than the start-up one: the crystal turns by exactly `degrees`
/// about the picture's vertical axis (← →) or its horizontal axis (↑ ↓), the figure moving in
/// the arrow's direction; what was up (← →) or right (↑ ↓) stays so. False, nothing changed,
/// before the first projection.
bool arrow_turn(ProjectionState& st, Arrow arrow, double degrees);

/// The limits of the arrows' step (degrees).
inline constexpr double kArrowStepLow = 0.1, kArrowStepHigh = 90;

/// What became of a text typed into the orientation panel.
struct OrientationEntry {
    bool accepted = false;
    std::string reason; ///< why it was refused (Japanese); empty when accepted
};

/// A whole box's text as one number: blanks around it and a trailing "°" allowed, the full-width
/// forms of an input method read as ASCII (ascii_number_form); nothing for anything else (a word,
/// a number followed by other text, an empty box, a number too large for a double).
std::optional<double> read_whole_number(std::string_view text);

/// Up to nine numbers pasted as a matrix, rows first: separated by blanks, line breaks, commas,
/// semicolons, brackets or parentheses. Nothing unless there are exactly nine, each a number.
std::optional<std::array<double, 9>> read_matrix_text(std::string_view text);

/// The step of the arrows from its box: a number from kArrowStepLow to kArrowStepHigh; else
/// refused with the reason, the step unchanged.
OrientationEntry enter_arrow_step(ProjectionState& st, std::string_view text);

/// The three angle boxes (φ1, Φ, φ2) taken over: sets the view and redraws, or refuses with the
/// reason and changes nothing.
OrientationEntry enter_euler_texts(ProjectionState& st, const std::array<std::string, 3>& texts);

/// The nine matrix boxes (rows first) taken over: a rotation within 1e-6 sets the view
/// (re-orthonormalised) and redraws; anything else is refused with the reason, nothing changed.
OrientationEntry enter_matrix_texts(ProjectionState& st, const std::array<std::string, 9>& texts);

/// What a turn about an axis is about.
enum class TurnAxis { Direction, Pick, Centre };

/// The turn of the panel: `angle` degrees about the crystal direction [u v w] (its three
/// texts), the picked direction or the centre. Refused with the reason, nothing changed, when a
/// text is no number, the axis gives no direction or no pick stands.
OrientationEntry enter_turn(ProjectionState& st, TurnAxis axis, std::string_view angle,
                            const std::array<std::string, 3>& uvw);

/// The same on a hexagonal cell, the direction typed as four Miller–Bravais indices [u v t w]
/// (t = −(u + v)) and turned about [u − t, v − t, w] of the cell's own axes: [0 0 0 1] is the c
/// axis, [2 −1 −1 0] the a axis. Four indices that break t = −(u + v) are refused with the
/// reason; the pick and the centre take no indices.
OrientationEntry enter_turn_four_indices(ProjectionState& st, TurnAxis axis, std::string_view angle,
                                         const std::array<std::string, 4>& uvtw);

/// What the panel's boxes show of the view in force: the three angles held to 1e-9° and the nine
/// entries of g to 1e-12, each in the boxes' number form. Nothing when the view has no
/// orientation.
struct OrientationTexts {
    std::array<std::string, 3> angles;
    std::array<std::string, 9> matrix; ///< rows first
};
std::optional<OrientationTexts> orientation_box_texts(const ProjectionState& st);

/// The angles and the matrix as text, for the clipboard: one line "φ1 Φ φ2" with the three
/// angles, then the three rows of g, numbers separated by spaces, each read back to the same
/// double. Empty when the view has no orientation.
std::string orientation_text(const ProjectionState& st);

} // namespace tamsel
