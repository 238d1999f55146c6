// The picture box's picture, painted from images kept between paints.
//
// The picture is a white ground, the calls of a display list and a grey border, in box pixels
// (15 twips each). Its ground (the Wulff net, the leading calls the list marks) depends only on
// the net's settings and the map diameter, and most repaints (an arrow step, a pick, ▲) leave
// it as it was; a repaint for the pointer readout leaves the whole picture as it was. So two
// images are kept, both in device pixels at the painter's scale: the ground over white, and the
// whole picture. Each is keyed by exactly the calls it came from and by where and how its
// pixels land on the device (scale, device pixel ratio, dots per inch, pixel format, size), so
// that any change of the list, the net, the ratio or the screen makes it again by itself.
// Replaying the rest of the calls over the ground image gives the pixels of one replay of them
// all, because the image is aligned to the device's pixels and drawn with the same transform;
// the ground itself is painted in horizontal bands at once (paint_display_list_in_bands), within
// a few grey levels of one painter along some edges.
// The picture is composed in its image, not on the window: there every call is replayed under
// the rectangular clip it has on an image of its own, whatever region of the box the window lets
// it paint (under a window's clip Qt's raster engine was seen to blend thin lines at ratio 2 a
// shade differently), and the window only receives a copy.
#pragma once

#include "state/display_list.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <vector>

class QPainter;

namespace tamsel {

/// The picture replayed in one go: white over the box (`size` box pixels, origin at the
/// painter's origin), every call of `list` (none when null), the grey border. The painter's
/// state is restored afterwards.
void paint_picture(QPainter& painter, const DisplayList* list, QSize size);

/// Paints what paint_picture paints (within a few grey levels along some edges of the net, which
/// is painted in bands), from the two images it keeps.
class PictureLayers {
  public:
    /// Paints the picture of `list` (none when null) in a box of `size` pixels, within `dirty`
    /// (box pixels; the painter's clip may cut it further), copied from the picture image. That
    /// image is made again only when its calls or the device changed: from a copy of the ground
    /// image and the rest of the calls replayed over it while the ground's calls stand, else by
    /// painting the ground in bands and replaying the rest over it (the ground's own image is
    /// then pending: make_ground). A painter that
    /// turns or shears, or an enormous box, gets paint_picture and nothing is kept.
    void paint(QPainter& painter, const DisplayList* list, QSize size, const QRect& dirty);

    /// The picture image was made with a ground that has no image yet.
    bool ground_pending() const;
    /// Makes the ground image of `list` for the device of the last paint, unless it holds those
    /// calls already or the list has no ground: the box calls it when idle after a paint, so
    /// that a change of the net costs its repaint no more than one replay of the whole list.
    void make_ground(const DisplayList* list);

    /// How many images are kept (0, 1 or 2): the ground's while the list has a ground, and the
    /// picture's.
    int image_count() const;
    /// Bytes of image kept.
    qsizetype image_bytes() const;
    /// How many times the ground image and the picture image were made since construction.
    long ground_made() const { return ground_made_; }
    long picture_made() const { return picture_made_; }

    /// Where and how the box's pixels land on the device.
    struct Device {
        double scale = 0; ///< device pixels per box pixel
        double fx = 0;    ///< how far past a whole device pixel the box's origin lies (0 … 1)
        double fy = 0;    ///< the same, downward
        double ratio = 0; ///< the device's pixel ratio (the width of a cosmetic pen)
        int dpi_x = 0;    ///< the device's logical dots per inch (the size of text)
        int dpi_y = 0;    ///< the same, vertically
        QSize box;        ///< box pixels
        QImage::Format format = QImage::Format_Invalid;
        bool operator==(const Device&) const = default;
    };

  private:
    /// The ground image holds the first `ground` of `ops`.
    bool holds_ground(const std::vector<DrawOp>& ops, std::size_t ground) const;
    void build_picture(const DisplayList* list);
    void forget_images();

    Device device_; // of both images
    bool has_device_ = false;
    std::vector<DrawOp> ground_calls_;  // the calls the ground image came from (none: no image)
    std::vector<DrawOp> picture_calls_; // the calls the picture image came from
    std::size_t picture_ground_ = 0;    // how many of them are its ground
    bool picture_ready_ = false;        // the picture image is of picture_calls_ on device_
    QImage ground_, picture_;
    long ground_made_ = 0, picture_made_ = 0;
};

} // namespace tamsel
