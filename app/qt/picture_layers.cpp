#include "app/qt/picture_layers.h"

#include "app/qt/display_painter.h"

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

constexpr double kPixelsPerTwip = 1.0 / 15;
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

// An image for the device (the one given when it already is one; its pixels are left as they
// are), with the device's ratio and dots per inch, so that pens and fonts come out the same.
void make_image_for(QImage& image, const PictureLayers::Device& d) {
    const QSize size = image_size(d);
    if (image.size() != size || image.format() != d.format || !image.isDetached())
        image = QImage(size, d.format);
    image.setDevicePixelRatio(d.ratio);
    image.setDotsPerMeterX(static_cast<int>(std::lround(d.dpi_x / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(d.dpi_y / 0.0254)));
}

// Opens `painter` on `image` with the box's origin and scale as on the device.
void begin_box(QPainter& painter, QImage& image, const PictureLayers::Device& d) {
    painter.begin(&image);
    // The image scales by its ratio; the world transform makes up the rest.
    const double r = d.ratio;
    painter.setWorldTransform(QTransform(d.scale / r, 0, 0, d.scale / r, d.fx / r, d.fy / r));
}

void paint_white(QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
}

void paint_border(QPainter& painter, QSize size) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
}

bool same_calls(const std::vector<DrawOp>& a, std::size_t a_count, const std::vector<DrawOp>& b,
                std::size_t b_count) {
    return a_count == b_count && a_count <= a.size() && b_count <= b.size() &&
           std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(a_count), b.begin());
}

const std::vector<DrawOp> kNoCalls;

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

void PictureLayers::paint(QPainter& painter, const DisplayList* list, QSize size,
                          const QRect& dirty) {
    const std::optional<Device> device = device_of(painter, size);
    if (!device) {
        // Nothing kept is right for this painter; keep nothing.
        ground_ = picture_ = QImage();
        ground_ops_ = 0;
        picture_ready_ = false;
        paint_picture(painter, list, size);
        return;
    }
    const std::vector<DrawOp>& ops = list ? list->ops() : kNoCalls;
    const std::size_t ground = list ? std::min(list->ground_size(), ops.size()) : 0;

    if (*device != device_) {
        device_ = *device;
        ground_ops_ = 0;
        picture_ready_ = false;
    }
    if (!picture_ready_ || !same_calls(ops, ops.size(), ops_, ops_.size())) {
        if (ground == 0) {
            ground_ = QImage(); // no ground: the picture starts from white
            ground_ops_ = 0;
        } else if (ground_ops_ == 0 || !same_calls(ops, ground, ops_, ground_ops_)) {
            make_ground(*list, ground);
        }
        make_picture(list, ground);
        ops_ = ops;
    }

    // Copy the dirty part of the picture image one to one onto the device's pixels.
    const QTransform to_device = painter.deviceTransform();
    const QPointF origin = to_device.map(QPointF(0, 0));
    const QPoint whole(static_cast<int>(std::floor(origin.x())),
                       static_cast<int>(std::floor(origin.y())));
    const QRectF on_device = to_device.mapRect(QRectF(dirty & QRect(QPoint(0, 0), size)));
    QRect part(QPoint(static_cast<int>(std::floor(on_device.left())),
                      static_cast<int>(std::floor(on_device.top()))),
               QPoint(static_cast<int>(std::ceil(on_device.right())) - 1,
                      static_cast<int>(std::ceil(on_device.bottom())) - 1));
    part = part.translated(-whole) & picture_.rect();
    if (part.isEmpty())
        return;
    painter.save();
    // Only the box's own pixels, as white fill and border cover them.
    painter.setClipRect(QRect(QPoint(0, 0), size), Qt::IntersectClip);
    bool invertible = false;
    const QTransform back = to_device.inverted(&invertible);
    if (invertible) {
        // World transform that, with the device's own, moves image pixels onto device pixels.
        painter.setWorldTransform(QTransform::fromTranslate(whole.x(), whole.y()) * back *
                                  painter.worldTransform());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(part), picture_, QRectF(part));
    }
    painter.restore();
}

void PictureLayers::make_ground(const DisplayList& list, std::size_t ground) {
    make_image_for(ground_, device_);
    QPainter painter;
    begin_box(painter, ground_, device_);
    ground_.fill(Qt::white);
    paint_white(painter, device_.box);
    paint_display_list(painter, list, kPixelsPerTwip, 0, ground);
    painter.end();
    ground_ops_ = ground;
    ++ground_made_;
}

void PictureLayers::make_picture(const DisplayList* list, std::size_t ground) {
    make_image_for(picture_, device_);
    QPainter painter;
    if (ground > 0) {
        std::memcpy(picture_.bits(), ground_.constBits(),
                    static_cast<std::size_t>(ground_.sizeInBytes()));
        begin_box(painter, picture_, device_);
    } else {
        picture_.fill(Qt::white);
        begin_box(painter, picture_, device_);
        paint_white(painter, device_.box);
    }
    if (list)
        paint_display_list(painter, *list, kPixelsPerTwip, ground, list->ops().size());
    paint_border(painter, device_.box);
    painter.end();
    picture_ready_ = true;
    ++picture_made_;
}

} // namespace tamsel
