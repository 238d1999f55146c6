#include "app/paint/picture_layers.h"

#include "app/paint/display_painter.h"
#include "render/output_mapping.h"

#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace tamsel {

namespace {

constexpr double kPixelsPerTwip = 1.0 / kTwipsPerPixel;
// Larger than any screen; a box beyond it is painted without images.
constexpr double kLargestImageSide = 16384;

// The format of the pixels the painter finally writes (a widget's are its backing store's):
// the images are made in it, so that every blend and every glyph comes out as on the device.
QImage::Format target_format(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage*>(device)->format();
        if (format != QImage::Format_Invalid && format != QImage::Format_Mono &&
            format != QImage::Format_MonoLSB && format != QImage::Format_Indexed8)
            return format;
    }
    if (device && device->devType() == QInternal::Pixmap &&
        static_cast<const QPixmap*>(device)->hasAlphaChannel())
        return QImage::Format_ARGB32_Premultiplied;
    return QImage::Format_RGB32;
}

// The device under `painter` for a box of `size` pixels, or nothing when the painter turns,
// shears or mirrors, or the box is too large for an image.
std::optional<PictureLayers::Device> device_of(QPainter& painter, QSize size) {
    const QPaintDevice* device = painter.device();
    const QTransform t = painter.deviceTransform();
    if (!device || t.type() > QTransform::TxScale || size.isEmpty())
        return std::nullopt;
    const double scale = t.m11();
    if (!(scale > 0) || t.m22() != scale || !std::isfinite(t.dx()) || !std::isfinite(t.dy()))
        return std::nullopt;
    PictureLayers::Device d;
    d.scale = scale;
    d.fx = t.dx() - std::floor(t.dx());
    d.fy = t.dy() - std::floor(t.dy());
    d.ratio = device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1;
    d.dpi_x = device->logicalDpiX();
    d.dpi_y = device->logicalDpiY();
    d.box = size;
    d.format = target_format(painter);
    if (!(size.width() * scale + d.fx < kLargestImageSide) ||
        !(size.height() * scale + d.fy < kLargestImageSide) || d.dpi_x <= 0 || d.dpi_y <= 0)
        return std::nullopt;
    return d;
}

QSize image_size(const PictureLayers::Device& d) {
    return {static_cast<int>(std::ceil(d.box.width() * d.scale + d.fx)),
            static_cast<int>(std::ceil(d.box.height() * d.scale + d.fy))};
}

// An image for the device (the one given when it already is one), with the device's ratio and
// dots per inch, so that pens and fonts come out the same. A new image starts white: the white
// ground painted on it may leave a part of its last row and column, which the box's clip
// leaves out again.
void make_image_for(QImage& image, const PictureLayers::Device& d) {
    const QSize size = image_size(d);
    if (image.size() != size || image.format() != d.format || !image.isDetached()) {
        image = QImage(size, d.format);
        image.fill(Qt::white);
    }
    image.setDevicePixelRatio(d.ratio);
    image.setDotsPerMeterX(static_cast<int>(std::lround(d.dpi_x / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(d.dpi_y / 0.0254)));
}

void paint_white(QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
}

// The world transform that puts the box's origin and scale on an image made for the device:
// the image scales by its ratio, this makes up the rest.
QTransform box_transform(const PictureLayers::Device& d) {
    const double r = d.ratio;
    return QTransform(d.scale / r, 0, 0, d.scale / r, d.fx / r, d.fy / r);
}

// Opens `painter` on `image` with the box's origin and scale as on the device.
void begin_box(QPainter& painter, QImage& image, const PictureLayers::Device& d) {
    painter.begin(&image);
    painter.setWorldTransform(box_transform(d));
}

// The white ground and the first `ground` calls of `list` (the net) on `image`, painted in
// bands at once.
void paint_ground(QImage& image, const PictureLayers::Device& d, const DisplayList* list,
                  std::size_t ground) {
    {
        QPainter painter;
        begin_box(painter, image, d);
        paint_white(painter, d.box);
    }
    if (list && ground > 0)
        paint_display_list_in_bands(image, box_transform(d), *list, kPixelsPerTwip, 0, ground);
}

void paint_border(QPainter& painter, QSize size) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
}

const std::vector<DrawOp> kNoCalls;

// Copies the part of `image` (made for the painter's device, its pixel (0, 0) on the device pixel
// that holds the box's origin) that lies under `dirty` (box pixels) one to one onto the device's
// pixels, within the box.
void copy_region(QPainter& painter, const QImage& image, const QRect& box, const QRect& dirty) {
    const QTransform to_device = painter.deviceTransform();
    const QPointF origin = to_device.map(QPointF(0, 0));
    const QPoint whole(static_cast<int>(std::floor(origin.x())),
                       static_cast<int>(std::floor(origin.y())));
    const QRectF on_device = to_device.mapRect(QRectF(dirty & box));
    QRect part(QPoint(static_cast<int>(std::floor(on_device.left())),
                      static_cast<int>(std::floor(on_device.top()))),
               QPoint(static_cast<int>(std::ceil(on_device.right())) - 1,
                      static_cast<int>(std::ceil(on_device.bottom())) - 1));
    part = part.translated(-whole) & image.rect();
    bool invertible = false;
    const QTransform back = to_device.inverted(&invertible);
    if (part.isEmpty() || !invertible)
        return;
    painter.save();
    // Only the box's own pixels, as the white ground and the border cover them.
    painter.setClipRect(box, Qt::IntersectClip);
    // A world transform that, with the device's own, puts image pixels on device pixels.
    painter.setWorldTransform(QTransform::fromTranslate(whole.x(), whole.y()) * back *
                              painter.worldTransform());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(part), image, QRectF(part));
    painter.restore();
}

} // namespace

void paint_picture(QPainter& painter, const DisplayList* list, QSize size) {
    painter.save();
    paint_white(painter, size);
    if (list)
        paint_display_list(painter, *list, kPixelsPerTwip);
    paint_border(painter, size);
    painter.restore();
}

int PictureLayers::image_count() const {
    return (ground_.isNull() ? 0 : 1) + (picture_.isNull() ? 0 : 1);
}

qsizetype PictureLayers::image_bytes() const {
    return ground_.sizeInBytes() + picture_.sizeInBytes();
}

void PictureLayers::forget_images() {
    ground_ = picture_ = QImage();
    ground_calls_.clear();
    picture_calls_.clear();
    picture_ground_ = 0;
    picture_ready_ = false;
}

void PictureLayers::paint(QPainter& painter, const DisplayList* list, QSize size,
                          const QRect& dirty) {
    const std::optional<Device> device = device_of(painter, size);
    if (!device) {
        // Nothing kept is right for this painter; keep nothing.
        forget_images();
        has_device_ = false;
        paint_picture(painter, list, size);
        return;
    }
    if (!has_device_ || *device != device_) {
        forget_images();
        device_ = *device;
        has_device_ = true;
    }
    const std::vector<DrawOp>& ops = list ? list->ops() : kNoCalls;
    if (!picture_ready_ || ops != picture_calls_)
        build_picture(list);
    copy_region(painter, picture_, QRect(QPoint(0, 0), size), dirty);
}

bool PictureLayers::ground_pending() const {
    return has_device_ && picture_ready_ && picture_ground_ > 0 && ground_calls_.empty();
}

void PictureLayers::make_ground(const DisplayList* list) {
    if (!has_device_ || list == nullptr)
        return;
    const std::vector<DrawOp>& ops = list->ops();
    const std::size_t ground = std::min(list->ground_size(), ops.size());
    if (ground == 0 || holds_ground(ops, ground))
        return;
    make_image_for(ground_, device_);
    paint_ground(ground_, device_, list, ground);
    ground_calls_.assign(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(ground));
    ++ground_made_;
}

bool PictureLayers::holds_ground(const std::vector<DrawOp>& ops, std::size_t ground) const {
    return !ground_.isNull() && !ground_calls_.empty() && ground_calls_.size() == ground &&
           ground <= ops.size() &&
           std::equal(ground_calls_.begin(), ground_calls_.end(), ops.begin());
}

void PictureLayers::build_picture(const DisplayList* list) {
    const std::vector<DrawOp>& ops = list ? list->ops() : kNoCalls;
    const std::size_t ground = list ? std::min(list->ground_size(), ops.size()) : 0;
    make_image_for(picture_, device_);
    QPainter painter;
    std::size_t first = 0; // the first call replayed here
    if (ground > 0 && holds_ground(ops, ground)) {
        std::memcpy(picture_.bits(), ground_.constBits(),
                    static_cast<std::size_t>(ground_.sizeInBytes()));
        begin_box(painter, picture_, device_);
        first = ground;
    } else {
        // A new ground (or none) is painted here, then the rest over it; its own image is made
        // when the box is idle (make_ground), for the repaints that keep it.
        if (ground == 0)
            ground_ = QImage();
        ground_calls_.clear();
        paint_ground(picture_, device_, list, ground);
        begin_box(painter, picture_, device_);
        first = ground;
    }
    if (list)
        paint_display_list(painter, *list, kPixelsPerTwip, first, ops.size());
    paint_border(painter, device_.box);
    painter.end();
    picture_calls_ = ops;
    picture_ground_ = ground;
    picture_ready_ = true;
    ++picture_made_;
}

} // namespace tamsel
