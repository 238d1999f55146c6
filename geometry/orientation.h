// The orientation of the crystal in the view, as a rotation and as Bunge Euler angles.
//
// Conventions. The screen's frame: X to the right, Y up, Z toward the viewer (out of the
// centre of the projection). The crystal's Cartesian frame is the cell's (a along x, b in the
// xy plane, c completing a right-handed set). The orientation g is the rotation that takes
// screen coordinates to crystal coordinates: crystal = g · screen (passive, as in EBSD and
// texture analysis). Its columns are the screen's axes in crystal coordinates (the third column
// is the direction at the centre), its rows the crystal's axes in screen coordinates.
//
// Bunge Euler angles (φ1, Φ, φ2), in degrees: g = R_z(φ2) · R_x(Φ) · R_z(φ1), that is, with
// c₁ = cos φ1, s₁ = sin φ1, c = cos Φ, s = sin Φ, c₂ = cos φ2, s₂ = sin φ2,
//   g = [[ c₁c₂ − s₁s₂c,   s₁c₂ + c₁s₂c,  s₂s],
//        [−c₁s₂ − s₁c₂c,  −s₁s₂ + c₁c₂c,  c₂s],
//        [ s₁s,           −c₁s,           c  ]]
// (Bunge, Texture Analysis in Materials Science, 1982, eq. 2.3). (0°, 0°, 0°) on the cube puts
// [0 0 1] at the centre and [1 0 0] to the right.
//
// The view holds the orientation as the plane at the centre (h k l) and the in-plane turn
// (cos ψ, sin ψ): screen = R_z(ψ) · M · crystal, where M has the rows (row 2, row 1, −row 0) of
// the view matrix (the view frame's right, up and the plane normal) and R_z(ψ) turns
// counterclockwise by ψ.
#pragma once

#include "geometry/cell.h"

#include <array>
#include <optional>

namespace tamsel {

/// A 3 × 3 matrix, rows first.
using Matrix3 = std::array<Vec3, 3>;

/// a · b.
Matrix3 matrix_product(const Matrix3& a, const Matrix3& b);
/// aᵀ.
Matrix3 transposed(const Matrix3& a);

/// The orientation as the view holds it: the indices of the plane at the centre and the cosine
/// and sine of the in-plane turn.
struct CentreAndTurn {
    double h = 1, k = 0, l = 0;
    double turn_cos = 1, turn_sin = 0;
};

/// Bunge Euler angles in degrees.
struct EulerAngles {
    double phi1 = 0; ///< φ1, first turn about Z
    double Phi = 0;  ///< Φ, about the new X
    double phi2 = 0; ///< φ2, about the new Z
};

/// sin and cos of an angle in degrees, exact at every multiple of 90° (cos 90° is 0, not
/// 6e-17).
void sin_cos_degrees(double degrees, double& s, double& c);

/// g of the Bunge angles.
Matrix3 euler_matrix(const EulerAngles& e);

/// The Bunge angles of a rotation: φ1 and φ2 in [0°, 360°), Φ in [0°, 180°]. At the gimbal
/// lock (Φ = 0° or 180°, within 1e-12 rad) only φ1 + φ2 (Φ = 0°) or φ1 − φ2 (Φ = 180°) is
/// defined: φ2 is 0 and φ1 takes the whole turn.
EulerAngles euler_angles(const Matrix3& g);

/// A typed or pasted matrix as a rotation: every entry finite, m · mᵀ the identity within 1e-6
/// and determinant +1 within 1e-6; then the nearest rotation (re-orthonormalised). Nothing
/// otherwise.
std::optional<Matrix3> checked_rotation(const Matrix3& m);

/// The rotation by `degrees` about the unit vector `axis`, counterclockwise as seen from the
/// axis's tip (right-handed), acting on column vectors.
Matrix3 rotation_about(const Vec3& axis, double degrees);

/// The orientation after the crystal is turned by `degrees` about its direction [u v w]
/// (u·a + v·b + w·c), right-handed as seen from the tip of [u v w]. Nothing when [u v w]
/// gives no direction.
std::optional<Matrix3> turned_about_direction(const Matrix3& g, const UnitCell& cell, double u,
                                              double v, double w, double degrees);

/// The orientation after the crystal is turned by `degrees` about the screen direction `axis`
/// (screen frame, any length), right-handed as seen from the axis's tip. Nothing when the axis
/// gives no direction or the angle is not finite.
std::optional<Matrix3> turned_about_screen_axis(const Matrix3& g, const Vec3& axis, double degrees);

/// The orientation after the crystal is turned about the screen axis normal to `from` and `to`
/// (screen frame, any length) by the angle between them, so that the crystal direction seen at
/// `from` comes to `to`: a trackball. g itself when the two point the same way; nothing when
/// either gives no direction or they point opposite ways (no single such turn).
std::optional<Matrix3> turned_from_to(const Matrix3& g, const Vec3& from, const Vec3& to);

/// The orientation of the view on the cell, or nothing when the indices give no direction or
/// the turn is not a finite pair other than (0, 0).
std::optional<Matrix3> view_orientation(const CentreAndTurn& view, const UnitCell& cell);

/// The view that shows `g`: h k l the indices of the direction at the centre, scaled to a
/// largest magnitude of 1, and the turn that the cycle needs with their view matrix. Nothing
/// when g is not a rotation of finite numbers.
std::optional<CentreAndTurn> view_of_orientation(const UnitCell& cell, const Matrix3& g);

} // namespace tamsel
