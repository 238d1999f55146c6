/*
 * Turns right-button use on the picture box into either a trackball drag of the crystal or a
 * context menu. A right press records its point without consuming the event; once a move passes
 * the drag distance, a crystal drag begins and an application-wide Esc filter is installed.
 * Release ends the drag, or, if the pointer never moved away, sends a context menu event to the
 * picture. Platform menu events are swallowed unless that event is this object's own. Esc cancels
 * the drag, and no drag restarts until the next press.
 */
#include "app/window/picture_drag.h"

#include "app/widgets/picture_box.h"
#include "render/output_mapping.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>
#include <utility>

namespace tamsel {

namespace {

/// An application event filter that hands Esc to `on_escape` and keeps it from everything else.
class EscapeFilter : public QObject {
  public:
    EscapeFilter(QObject* parent, std::function<void()> on_escape)
        : QObject(parent), on_escape_(std::move(on_escape)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShortcutOverride is taken too, so no shortcut claims Esc first; only the KeyPress calls
        // on_escape_, so one press cancels once.
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                on_escape_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> on_escape_;
};

} // namespace

PictureDrag::PictureDrag(PictureBox* picture, ProjectionState& st)
    : QObject(picture), picture_(picture), st_(st),
      keys_(new EscapeFilter(this, [this] { cancel(); })) {
    picture_->installEventFilter(this);
}

bool PictureDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != picture_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton)
            press(mouse->position());
        // The event is not consumed, so the picture still sees the press.
        break; // the box's own MouseDown follows
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressed_at_ && (mouse->buttons() & Qt::RightButton))
            move(mouse->position());
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && pressed_at_)
            release(mouse->position(), mouse->globalPosition(), mouse->modifiers());
        break;
    }
    case QEvent::ContextMenu:
        // The menu the platform asks for on the press (or the release) of the right button
        // waits for the release and opens only when the button did not drag.
        if (!sending_menu_ &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PictureDrag::press(QPointF at) {
    pressed_at_ = at;
    moved_away_ = false;
    cancelled_ = false;
}

void PictureDrag::move(QPointF at) {
    if (cancelled_)
        return;
    if (!moved_away_) {
        // With a drag distance of 10, a move by (4, 5) gives 9 and still counts as a click.
        if ((at - *pressed_at_).manhattanLength() < QApplication::startDragDistance())
            return;
        moved_away_ = true;
        drag_ = begin_crystal_drag(st_, pressed_at_->x() * kTwipsPerPixel,
                                   pressed_at_->y() * kTwipsPerPixel);
        // If no drag begins, moved_away_ stays true: later moves do nothing and the release opens
        // no menu.
        if (!drag_)
            return;
        watch_keys(true);
    }
    if (drag_ && drag_crystal(st_, *drag_, at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel))
        emit moved();
}

void PictureDrag::release(QPointF at, QPointF global, Qt::KeyboardModifiers modifiers) {
    // Reset first, so moves without a new press are ignored.
    pressed_at_.reset();
    if (drag_) {
        drag_.reset();
        watch_keys(false);
        emit ended();
        return;
    }
    // A cancelled drag also left moved_away_ true, so its release opens no menu.
    if (moved_away_)
        return;
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at.toPoint(), global.toPoint(), modifiers);
    // sendEvent is synchronous, so the flag covers exactly this event.
    sending_menu_ = true;
    QCoreApplication::sendEvent(picture_, &menu);
    sending_menu_ = false;
}

void PictureDrag::cancel() {
    if (!drag_)
        return;
    cancel_crystal_drag(st_, *drag_);
    drag_.reset();
    // Keeps move() from starting a second drag before the next press resets it.
    cancelled_ = true;
    watch_keys(false);
    emit cancelled();
}

void PictureDrag::watch_keys(bool on) {
    // Installed only during a drag, so Esc behaves as usual at other times.
    if (on)
        qApp->installEventFilter(keys_);
    else
        qApp->removeEventFilter(keys_);
}

} // namespace tamsel
