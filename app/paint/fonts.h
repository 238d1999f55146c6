// Fonts of the window and of its drawing surfaces.
//
// The layout names Windows fonts ("ＭＳ Ｐ明朝", "MS Mincho"); they are mapped once, at start-up,
// onto the IPA fonts that the setup installs, so that every QFont asking for those names gets
// a real Japanese typeface.
#pragma once

#include <QFont>

#include <string_view>

class QPaintDevice;

namespace tamsel {

/// The proportional Mincho face the buttons and labels of the top row ask for.
inline constexpr const char* kProportionalMincho = "ＭＳ Ｐ明朝";
/// The default font of the window: every control without a font of its own uses it.
inline constexpr const char* kWindowFontFamily = "IPAPGothic";
inline constexpr double kWindowFontPoints = 9;

/// Maps the Windows font names onto IPAPMincho and IPAMincho. Safe to call more than once.
void install_font_substitutions();

/// The window's default font (IPAPGothic 9 pt).
QFont window_default_font();

/// A named font at `points`, 9 pt unless told: the font of a control in the layout.
QFont layout_font(const char* family, double points = 9);

/// The font a surface draws text with: `name` (UTF-8; the window's default family when empty)
/// at `points` on a page scaled by `pixels_per_twip`, sized for `device`'s resolution so that
/// one point is always 20 twips.
QFont surface_font(std::string_view name, double points, double pixels_per_twip,
                   const QPaintDevice& device);

} // namespace tamsel
