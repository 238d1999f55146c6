/*
 * Shows a DisplayList through PictureLayers and turns mouse presses into positions in twips.
 * painted_revision_ records the list revision last painted, so refresh() repaints only after a
 * change. After each paint, a ground image the layers still need is made from a zero-delay timer,
 * and at most one such timer is queued at a time.
 */
#include "app/widgets/picture_box.h"

#include "render/output_mapping.h"
#include "state/display_list.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <utility>

namespace tamsel {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::set_list(const DisplayList* list) {
    list_ = list;
    // Counted as painted, so a refresh() before the next paint does not schedule a second update.
    painted_revision_ = list ? list->revision() : 0;
    update();
}

void PictureBox::refresh() {
    if (list_ && list_->revision() != painted_revision_) {
        painted_revision_ = list_->revision();
        update();
    }
}

void PictureBox::set_overlay(OverlayPainter paint) {
    overlay_ = std::move(paint);
    update();
}

void PictureBox::overlay_changed(const QRect& dirty) {
    if (!dirty.isEmpty())
        update(dirty);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Updated here too, because repaints asked for by the window system also bring the picture up
    // to date.
    if (list_)
        painted_revision_ = list_->revision();
    layers_.paint(painter, list_, size(), event->rect());
    if (overlay_) {
        // save/restore keeps the overlay's painter settings from outliving its call.
        painter.save();
        overlay_(painter);
        painter.restore();
    }
    if (layers_.ground_pending())
        schedule_ground();
}

void PictureBox::schedule_ground() {
    // Repeated paints before the timer fires queue no second timer.
    if (ground_scheduled_)
        return;
    ground_scheduled_ = true;
    // With `this` as context, the timer call is dropped if the box is destroyed before it fires.
    QTimer::singleShot(0, this, [this] {
        ground_scheduled_ = false;
        layers_.make_ground(list_);
    });
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (event->button() == Qt::RightButton)
        emit right_press(at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel);
    emit mouse_down(at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel);
    event->accept();
}

void PictureBox::contextMenuEvent(QContextMenuEvent* event) {
    const QPointF at = event->pos();
    emit context_menu(at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel);
    event->accept();
}

} // namespace tamsel

namespace tamsel {

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace tamsel
