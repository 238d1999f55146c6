// Word from the window system that a property of a top-level window changed; on X11 the frame
// extents a window manager announces for the window are such a property.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QWidget;

namespace tamsel {

/// Calls `changed` (from the event loop, after Qt itself has taken the news in) each time the
/// X server reports a change of a property of `window`'s native window. On other platforms it
/// never calls. Lives as long as its parent, `window`.
class WindowPropertyWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    WindowPropertyWatch(QWidget* window, std::function<void()> changed);
    ~WindowPropertyWatch() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    QWidget* window_;
    std::function<void()> changed_;
};

} // namespace tamsel
