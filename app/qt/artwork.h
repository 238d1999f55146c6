// The splash picture and the window icon, drawn in code at start-up (no image files).
#pragma once

#include <QIcon>
#include <QImage>

namespace tamsel {

inline constexpr int kSplashWidth = 573;
inline constexpr int kSplashHeight = 300;
inline constexpr int kIconSize = 32;

/// 573 × 300 pixels, 24-bit colour: the title "Tamsel", "Ver. 2.0" and a real standard
/// projection of the cubic lattice along [1 1 1] on a green ground. The important parts keep
/// to the top-left 540 × 260 pixels, which the small splash window shows.
QImage splash_image();

/// 32 × 32 pixels in the 16 colours of the pen palette: a stereogram on a green ground.
QImage icon_image();

QIcon window_icon();

} // namespace tamsel
