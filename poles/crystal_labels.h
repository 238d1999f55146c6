// How a crystal's planes, directions and cell are written: three Miller indices (h k l) and
// [u v w] for most cells, four Miller–Bravais indices (h k i l) and [u v t w] for a hexagonal
// cell (a = b, α = β = 90°, γ = 120°, the c axis at right angles to the basal plane).
//
// Conversions (e.g. Nye, "Physical Properties of Crystals", app. B; De Graef & McHenry,
// "Structure of Materials", 3.4):
//   plane (h k l)  → (h k i l) with i = −(h + k);
//   direction [U V W] → [u v t w] with u = (2U − V)/3, v = (2V − U)/3, t = −(u + v), w = W,
//   written as the smallest whole numbers (multiplied by 3, then divided by the common divisor).
#pragma once

#include "geometry/cell.h"
#include "state/projection_state.h"

#include <array>
#include <string>

namespace tamsel {

/// The lattice in force is the start-up one: a = b = c = 1, α = β = γ = 90°.
bool is_start_up_lattice(const ProjectionState& st);
/// The lattice in force is hexagonal: a = b (to 1e-9 of a), α = β = 90° and γ = 120° (to 1e-9°).
bool is_hexagonal(const ProjectionState& st);
bool is_hexagonal(const crystal::Cell& cell);

/// (h k i l) of the plane (h k l).
std::array<long long, 4> plane_hkil(int h, int k, int l);
/// [u v t w] of the direction [U V W], as the smallest whole numbers.
std::array<long long, 4> zone_uvtw(int u, int v, int w);

/// The label of a plane pole on the picture and the page: each index in the print form
/// (" 1  0 -1 "), four of them for a hexagonal lattice; with st.overbar a negative index has a
/// bar over its digits instead of the minus (" 1  0  1̄ ").
std::string plane_label(const ProjectionState& st, int h, int k, int l);
/// The indices of a plane as plain text, one space between them: "1 0 -1" or "1 0 -1 0".
std::string plane_indices_text(const ProjectionState& st, int h, int k, int l);
/// The indices of a zone axis as plain text: "1 0 1", or "2 -1 -1 3" for a hexagonal lattice.
std::string zone_indices_text(const ProjectionState& st, int u, int v, int w);

/// One line naming the lattice in force, each constant to at most 6 significant digits, e.g.
/// "a 2.95  b 2.95  c 4.68  α 90°  β 90°  γ 120°".
std::string lattice_caption(const ProjectionState& st);
/// The caption in the top-left corner of the picture, written when the lattice is not the
/// start-up one, from the corner where a cleared picture leaves the current position, which it
/// leaves at the start of the next line. It stays clear of the primitive circle (radius
/// 200·map_diameter twips about the screen centre, measured with the surface's text metrics): one
/// line in 7-point type where that fits, else the lengths over the angles, in smaller type if need
/// be (down to 4 points).
void write_lattice_caption(const ProjectionState& st, Surface& surface);

} // namespace tamsel
