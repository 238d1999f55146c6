// How a direction goes onto the plane of the picture.
#pragma once

namespace tamsel {

/// The two azimuthal projections of the picture, both about the projection direction with the
/// primitive circle (directions at 90°) at radius R = 100 projection units:
///  - Stereographic (Wulff): angles are kept; a direction at angle θ from the centre lies at
///    R·tan(θ/2).
///  - EqualArea (Lambert, Schmidt): areas are kept; a direction at angle θ from the centre lies
///    at R·√2·sin(θ/2).
enum class ProjectionKind { Stereographic, EqualArea };

} // namespace tamsel
