// The microscope's specimen holder as values: its kind, its limits, the sense of its readings
// and the direction of its α axis on the screen, and a pair of tilts.
//
// Every angle is in degrees. The frames and the turns the holder makes are stated once, in
// geometry/holder.h.
#pragma once

namespace tamsel {

enum class HolderKind {
    DoubleTilt,   ///< α about the holder's x axis, then β about its y axis
    TiltRotation, ///< α about the holder's x axis, then θ about the specimen's normal
};

struct HolderSettings {
    HolderKind kind = HolderKind::DoubleTilt;
    double alpha_limit = 30; ///< the holder reaches |α| ≤ alpha_limit
    double beta_limit = 25;  ///< and |β| ≤ beta_limit (double tilt; the rotation turns freely)
    /// A reversed reading is the negative of the right-handed turn about its axis.
    bool alpha_reversed = false;
    bool beta_reversed = false;
    double alpha_axis_degrees = 0; ///< from the screen's x to the α axis, counterclockwise
    bool operator==(const HolderSettings&) const = default;
};

/// The readings of the holder: α, and β (double tilt) or θ (tilt-rotation), in degrees.
struct HolderTilts {
    double alpha = 0;
    double beta = 0;
    bool operator==(const HolderTilts&) const = default;
};

} // namespace tamsel
