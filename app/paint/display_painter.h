// Replaying a recorded drawing onto a QPainter: the picture box, the window's own surface,
// the splash picture and PNG output all show a DisplayList this way.
#pragma once

#include "state/display_list.h"

#include <QPointF>

#include <cstddef>

class QColor;
class QImage;
class QFont;
class QPainter;
class QString;
class QTransform;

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
/// counterclockwise as seen, through angle 0 when start > end. On pixels (Qt's raster engine,
/// a painter that only scales) a call that lies wholly off the device is passed over. An op
/// with a number that is not finite is skipped. The painter's state is restored afterwards.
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

/// Replays the calls [first, last) of `list` onto `image` as one painter with the world
/// transform `world` would, the image cut into horizontal bands that this thread and Qt's
/// global thread pool paint at once: each band is painted by a painter of its own on a copy of
/// its rows (and a margin above and below), with the same transform moved by whole device
/// pixels, replaying only the calls that reach it, and its rows are copied back. Qt's
/// rasterisers round some antialiased edges a little differently on a band than on the whole
/// image (a few grey levels at most). An image of device pixel ratio 1 or less is painted by
/// one painter: pens a device pixel wide go through the engine's line stroker, whose lines cut
/// by a band's edge would show the seam.
void paint_display_list_in_bands(QImage& image, const QTransform& world, const DisplayList& list,
                                 double pixels_per_twip, std::size_t first, std::size_t last);

} // namespace tamsel
