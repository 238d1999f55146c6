#include "app/widgets/frame_follower.h"

#include "app/widgets/window_property_watch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tamsel {

FrameFollower::FrameFollower(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("FrameFollower"));
    window_->installEventFilter(this);
    // A window manager announces the frame it gives the window in a property of the window.
    new WindowPropertyWatch(window_, [this] { follow_frame(); });
}

void FrameFollower::set_outer_size(QSize outer, bool fixed) {
    outer_ = outer;
    outer_fixed_ = fixed;
    const QMargins frame =
        window_->windowHandle() ? window_->windowHandle()->frameMargins() : QMargins();
    sized_for_frame_ = frame;
    const QSize client(std::max(1, outer.width() - frame.left() - frame.right()),
                       std::max(1, outer.height() - frame.top() - frame.bottom()));
    sized_client_ = client;
    if (fixed) {
        window_->setFixedSize(client);
    } else {
        window_->setMinimumSize(1, 1);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_->resize(client);
    }
}

void FrameFollower::follow_frame() {
    if (!outer_.isValid() || !window_->windowHandle() || !window_->isVisible())
        return;
    // A window the user has resized, maximized or minimized keeps the size they gave it.
    if (window_->size() != sized_client_ ||
        (window_->windowState() &
         (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    if (window_->windowHandle()->frameMargins() != sized_for_frame_)
        set_outer_size(outer_, outer_fixed_);
}

bool FrameFollower::eventFilter(QObject* watched, QEvent* event) {
    // The frame's size is known once the window exists (Show). A window manager frames the
    // window after it is shown, and may frame it anew when it becomes sizable; it then moves or
    // resizes the window, or activates it. The frame it reports is known by then.
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::Expose:
        case QEvent::UpdateRequest:
        case QEvent::PlatformSurface:
            follow_frame();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tamsel
