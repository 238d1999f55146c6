// The splash picture and the window icon, drawn in code at start-up (no image files).
#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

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

/// The same drawing at `size` × `size` pixels, antialiased at every size (32 included, as
/// crisp as the others); the menu and desktop icons are made from it.
QImage icon_image(int size);

/// Paints the icon in a frame of kIconSize × kIconSize units with the origin at the top left:
/// scale the painter for another size, or paint on an SVG generator for the scalable icon.
void paint_icon(QPainter& painter);

QIcon window_icon();

} // namespace tamsel
