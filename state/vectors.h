// The plain vector values every floor above shares: three Cartesian components, three axes, a
// view matrix. geometry/ works with them; the record holds them.
#pragma once

#include <array>

namespace tamsel {

/// Three Cartesian components.
using Vec3 = std::array<double, 3>;
/// Three axes, each as its three Cartesian components: axes[0] is a (or a*), [1] b, [2] c.
using CellAxes = std::array<Vec3, 3>;
/// A view matrix, rows first: row 0 is the unit vector opposite to the normal of the plane at
/// the centre; rows 1 and 2 complete a right-handed orthonormal basis (row 1 in the xy plane).
/// It takes the crystal's Cartesian frame to the view frame.
using ViewMatrix = std::array<Vec3, 3>;

} // namespace tamsel
