// Replaying a recorded drawing onto a QPainter: the picture box, the window's own surface,
// the splash picture and PNG output all show a DisplayList this way.
#pragma once

#include "state/display_list.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <vector>

class QImage;
class QPainter;
class QTransform;

namespace tamsel {

/// Replays every call recorded in `list` onto `painter`, twips scaled by `pixels_per_twip`
/// (1/15 on screen: 15 twips per pixel at the reference 96 dpi), y downward, antialiased.
///
/// Pens start black, solid, width 1; a width is in device-independent pixels whatever the
/// scale. Line types: dashed, dotted, dash-dot, dash-dot-dot; "透明" draws no lines, circles or
/// arcs (text still shows); "塗りつぶし" keeps a wide pen inside a circle's outline. Texts take
/// the pen colour and stand with their top-left corner at their recorded position, over every
/// line of the replay, each on a box of the painter's background colour (white unless the
/// caller sets another) with a thin halo, so that lines crossing a label stop at its box; the
/// marks (circles of at most 30 twips) stay over the boxes (`paint_texts_on_grounds`).
/// Arcs run counterclockwise as seen, through angle 0 when start > end. On pixels (Qt's raster
/// engine, a painter that only scales) a call that lies wholly off the device is passed over. An op
/// with a number that is not finite is skipped. The painter's state is restored afterwards.
void paint_display_list(QPainter& painter, const DisplayList& list, double pixels_per_twip);

/// A text a surface holds back until the rest of its drawing is painted.
struct HeldText {
    QPointF baseline; ///< painter units
    QString text;
    QFont font;
    QColor colour;
    double halo; ///< how far the halo reaches out from the glyphs, painter units
};

/// A mark (a circle of at most kLargestMarkTwips radius) as it was painted, to be laid again
/// over the grounds of the texts.
struct HeldMark {
    QRectF box; ///< the ellipse's box, painter units
    QPen pen;
    QBrush brush;
};

/// The largest circle that counts as a mark: the centre mark (30 twips).
inline constexpr double kLargestMarkTwips = 30;

/// Paints the held texts over everything painted so far: each text first covers its whole box
/// (its advance by the font's ascent and descent, from its top-left corner) with `ground`, so
/// that no line shows between its characters; the marks that touch a box are then painted
/// again, so that a label never hides a mark; last each text is painted with its halo.
void paint_texts_on_grounds(QPainter& painter, const std::vector<HeldText>& texts,
                            const std::vector<HeldMark>& marks, const QColor& ground);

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
