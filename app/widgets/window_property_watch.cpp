/*
 * An application-wide native event filter that looks at raw X events. It picks PropertyNotify,
 * reads the window it names and queues the callback when that window is the watched widget's
 * native window. It never consumes an event.
 */
#include "app/widgets/window_property_watch.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstdint>
#include <cstring>

namespace tamsel {

namespace {
// The X protocol's PropertyNotify event: its code, and where it names the window.
constexpr std::uint8_t kPropertyNotify = 28;
constexpr std::size_t kWindowOffset = 4;
} // namespace

WindowPropertyWatch::WindowPropertyWatch(QWidget* window, std::function<void()> changed)
    : QObject(window), window_(window), changed_(std::move(changed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowPropertyWatch::~WindowPropertyWatch() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool WindowPropertyWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const std::uint8_t*>(message);
    // Masking the high bit lets sent events count as well.
    if ((event[0] & 0x7f) != kPropertyNotify) // the high bit marks a sent event
        return false;
    std::uint32_t window = 0;
    // memcpy reads the 32-bit window field without assuming it is aligned.
    std::memcpy(&window, event + kWindowOffset, sizeof window);
    const WId own = window_->internalWinId();
    // internalWinId() is 0 before a native window exists, so nothing matches then.
    if (own != 0 && window == own)
        QMetaObject::invokeMethod(this, changed_, Qt::QueuedConnection);
    return false;
}

} // namespace tamsel
