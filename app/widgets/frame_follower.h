// The outer size of a top-level window kept exact while a window manager frames it.
//
// A window's size is asked for as its outer size (frame included), in pixels. The frame is known
// only once the window manager has framed the window, and it may frame it again later (when the
// window becomes sizable, for instance); each time, the client area is sized again so that the
// outer size stays what was asked for.
#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

class QWidget;

namespace tamsel {

class FrameFollower : public QObject {
    Q_OBJECT
  public:
    /// Follows the frame of `window`, whose child it becomes.
    explicit FrameFollower(QWidget* window);

    /// Resizes the window so that its outer frame is `outer` pixels wide and high; fixed (the
    /// user cannot resize it) or sizable.
    void set_outer_size(QSize outer, bool fixed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// Sizes the window again if its frame is not the one the last size was set for.
    void follow_frame();

    QWidget* window_;
    /// The outer size last set, whether it is fixed, the frame it was set with and the
    /// client size that gave.
    QSize outer_;
    bool outer_fixed_ = true;
    QMargins sized_for_frame_;
    QSize sized_client_;
};

} // namespace tamsel
