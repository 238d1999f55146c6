// The picture's ground (the Wulff net) painted a quarter at a time.
//
// The net is the same about its vertical and its horizontal diameter, and most of the time of a
// new net goes into rasterising its arcs. When the ground's calls are symmetric about two such
// lines, every pen draws solid lines, and both lines fall on a line of symmetry of the device's
// pixel grid (a pixel edge or a pixel's middle), the quarter above and left of the centre is
// painted with the calls that reach it, and the other three quarters are its mirror images. A
// dashed pen is not symmetric (its pattern starts at one end of each line), and a centre between
// those lines would mirror pixels onto half-pixels: the caller then replays the calls.
#pragma once

#include "state/display_list.h"

#include <QImage>

#include <cstddef>

namespace tamsel {

/// How a box's pixels land on an image's pixels: image pixel = origin + box pixel · scale (in
/// device pixels, the image's own ratio aside).
struct BoxOnImage {
    double scale = 1;
    double origin_x = 0;
    double origin_y = 0;
};

/// Paints, over the whole of `image` (white where no call draws), the calls [0, ground) of
/// `list` as paint_display_list replays them with `pixels_per_twip` through `box`, by painting
/// one quarter and mirroring it; the pixels are those of the replay, or at most a grey level
/// away along edges. Returns false, and leaves `image` as it was, when the calls or the device
/// do not allow it.
bool paint_mirrored_ground(QImage& image, const BoxOnImage& box, const DisplayList& list,
                           std::size_t ground, double pixels_per_twip);

} // namespace tamsel
