// Rotation controls: the four arrow steps, the pick on the picture and the turn to the top.
#pragma once

#include "state/projection_state.h"
#include "state/surface.h"

namespace tamsel {

enum class Arrow { Left, Right, Up, Down };
enum class PickMode { Orientation, Free };

/// x rounded to hundredths, a half-way hundredth going to the even one.
double round_hundredths(double x);

/// One step. At the start-up step of 5°: new centre_h, centre_k, centre_l (hundredths), a turn that
/// keeps up (or right) in place, and the cycle. At any other step (st.arrow_degrees) the crystal
/// turns by exactly that angle about the picture's vertical (← →) or horizontal (↑ ↓) axis
/// (arrow_turn). False and nothing changed before the first projection.
bool arrow_step(ProjectionState& st, Arrow arrow);

/// MouseDown on the picture at (x, y) twips: redraws first if a pick was made since the last ▲,
/// then records the picked point (picked_x, picked_y and the standing pick) and draws its mark
/// on the picture. The click reads the picture as it stands (drawn at picture_map_diameter,
/// whatever map_diameter has become since). False when nothing was picked (before the first
/// projection).
bool pick(ProjectionState& st, PickMode mode, double x, double y);

/// Draws the mark of the standing pick, if any, on `target` (the picture's twips): a ring of
/// 30 twips round a picked zone axis, or a dotted line from the primitive circle through a
/// picked point to the centre (nothing for the centre itself).
void draw_pick_mark(const ProjectionState& st, Surface& target);

/// "▲": turns the recorded point to the top of the circle and redraws. False and nothing
/// changed before the first projection or when the recorded point is the centre.
bool turn_to_top(ProjectionState& st);

} // namespace tamsel
