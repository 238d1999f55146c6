// Replaying a recorded drawing onto a QPainter: the picture box, the window's own surface,
// the splash picture and PNG output all show a DisplayList this way.
#pragma once

#include "state/display_list.h"

#include <QPointF>

#include <cstddef>

class QColor;
class QFont;
class QPainter;
class QString;

namespace tamsel {

/// Replays every call recorded in `list` onto `painter`, twips scaled by `pixels_per_twip`
/// (1/15 on screen: 15 twips per pixel at the reference 96 dpi), y downward, antialiased.
///
/// Pens start black, solid, width 1; a width is in device-independent pixels whatever the
/// scale. Line types: dashed, dotted, dash-dot, dash-dot-dot; "透明" draws no lines, circles or
/// arcs (text still shows); "塗りつぶし" keeps a wide pen inside a circle's outline. Texts take
/// the pen colour and stand with their top-left corner at their recorded position, over every
/// line of the replay, each in a thin halo of the painter's background colour (white unless
/// the caller sets another), so that lines crossing a label pass under it. Arcs run
/// counterclockwise as seen, through angle 0 when start > end. An op with a number that is
/// not finite is skipped. The painter's state is restored afterwards.
void paint_display_list(QPainter& painter, const DisplayList& list, double pixels_per_twip);

/// Paints `text` from `baseline` in `font` and `colour` over a halo of `ground` reaching `halo`
/// device units out from the glyphs: how every surface paints a label.
void paint_text_with_halo(QPainter& painter, QPointF baseline, const QString& text,
                          const QFont& font, const QColor& colour, const QColor& ground,
                          double halo);

/// Replays the calls [first, last) of `list` alone (`last` past the end is the end), with the
/// pen, line type and font that the calls before `first` leave: painting [0, n) and then
/// [n, end) over it gives the pixels of one replay of the whole list.
void paint_display_list(QPainter& painter, const DisplayList& list, double pixels_per_twip,
                        std::size_t first, std::size_t last);

/// How arcs drawn with a pen wider than one device pixel reach an image: through the raster
/// engine's own stroke, or through WideStroker, which gives the same pixels in a fraction of
/// the time (what every replay uses). The choice is for the tests that compare the two.
enum class WideArcs { Fast, Engine };

/// paint_display_list with wide arcs drawn as `arcs` says.
void paint_display_list(QPainter& painter, const DisplayList& list, double pixels_per_twip,
                        std::size_t first, std::size_t last, WideArcs arcs);

} // namespace tamsel
