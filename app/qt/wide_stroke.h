// Wide antialiased strokes onto an image, pixel for pixel as QPainter::drawPath strokes them.
//
// A pen wider than one device pixel (every cosmetic pen at a device pixel ratio above 1) is not
// drawn by Qt's raster engine with its line stroker: the path is outlined (QStroker), the outline
// flattened and rasterised with exact area coverage in 1/256 pixel, and every span blended over
// the image. The rasteriser works in horizontal bands of a small fixed pool and walks the whole
// outline again for each band, dozens of times for one arc of the net across the picture.
//
// This takes the same steps with the same arithmetic: the same outline (Qt's own stroker, fed the
// same device points), flattened by Qt's own Bézier subdivision at the same tolerance, rounded to
// 26.6 fixed point the same way, then cells of coverage accumulated by the same integer
// arithmetic, in one pass, and spans blended by the same formula. So the pixels are the engine's;
// the picture tests compare the two at ratios 1, 1.5 and 2.
#pragma once

#include <QPainterPath>
#include <QPen>

#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace tamsel {

/// Strokes paths for one painter, keeping its buffers between strokes.
class WideStroker {
  public:
    WideStroker();
    /// Waits for the other cores to finish any stroke prepared and not drawn.
    ~WideStroker();
    WideStroker(const WideStroker&) = delete;
    WideStroker& operator=(const WideStroker&) = delete;

    /// Strokes `path` (the painter's logical coordinates) with the painter's pen, as
    /// `painter.drawPath(path)` would with no brush, and returns true; or draws nothing and
    /// returns false when this is not the painter's own way of drawing it: a pen one device pixel
    /// wide or less, a dashed, translucent or patterned pen, a painter that is not antialiased,
    /// has a brush, blends otherwise than source over, turns or shears, or paints on anything
    /// but a 32-bit RGB image. The painter's clip, if it has one, must hold the whole image.
    bool stroke(QPainter& painter, const QPainterPath& path);

    /// Whether stroke() would draw a path with `pen` on `painter` itself.
    static bool takes(QPainter& painter, const QPen& pen);

    /// The strokes (path and pen) that stroke() will be asked for next, in order: their
    /// coverage is worked out on the machine's other cores meanwhile, and stroke() then only
    /// blends it (waiting for it, or helping with it, when it is not done yet). Strokes asked for
    /// otherwise are drawn as usual. The strokes left undrawn are dropped by the next prepare()
    /// and by the destructor, which waits for the other cores to let go of them.
    void prepare(QPainter& painter, std::vector<std::pair<QPainterPath, QPen>> strokes);

  private:
    struct Job;
    struct Buffers;
    std::unique_ptr<Buffers> b_;
};

} // namespace tamsel
