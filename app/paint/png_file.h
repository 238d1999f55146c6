// PNG files of pictures, written with zlib directly.
//
// A picture of thin antialiased lines on white is mostly runs of one colour, and when its lines
// are black or grey every pixel is a grey level. Qt's PNG writer (libpng) always writes three
// bytes a pixel and tries five row filters on every row, which took two thirds of
// tamsel-render's instructions for a 617 × 553 picture. Here each row goes unfiltered at
// zlib's fastest level, one byte a pixel when the picture is grey: the file decodes to the same
// pixels and comes out smaller.
#pragma once

#include <QByteArray>

class QImage;

namespace tamsel {

/// The PNG file of `image`: 8-bit grey when every pixel is grey, else 8-bit RGB, or RGBA when
/// the image has an alpha channel; its dots per metre as a pHYs chunk. Empty for a null image.
QByteArray png_bytes(const QImage& image);

} // namespace tamsel
