// Dragging the crystal with the right mouse button on the picture box, as a trackball.
//
// The press itself stays the picture's MouseDown (any button picks); once the pointer has moved
// by the drag distance, every move turns the crystal so that the direction under the pointer at
// the press stays under it. Esc during the drag puts the view back where it began. A right click
// that does not drag opens the picture's context menu on release, since a menu that opened on
// the press would take the drag away.
#pragma once

#include "panels/crystal_drag.h"

#include <QObject>
#include <QPointF>

#include <optional>

namespace tamsel {

class PictureBox;

class PictureDrag : public QObject {
    Q_OBJECT
  public:
    /// Watches `picture`, which shows what `st` draws; both outlive it (a child of the box).
    PictureDrag(PictureBox* picture, ProjectionState& st);

    bool dragging() const { return drag_.has_value(); }

  signals:
    /// A move of the drag turned the crystal and redrew the picture.
    void moved();
    /// The button was released after a drag: the view in force is the new one.
    void ended();
    /// Esc: the view is back where the drag began.
    void cancelled();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void press(QPointF at);
    void move(QPointF at);
    void release(QPointF at, QPointF global, Qt::KeyboardModifiers modifiers);
    void cancel();
    void watch_keys(bool on);

    PictureBox* picture_ = nullptr;
    ProjectionState& st_;
    std::optional<QPointF> pressed_at_; ///< the right button is down (box pixels)
    bool moved_away_ = false;           ///< the pointer left the press by the drag distance
    bool cancelled_ = false;            ///< Esc ended the drag before the release
    bool sending_menu_ = false;         ///< the context menu event is ours
    std::optional<CrystalDrag> drag_;
    /// Sees the application's keys during a drag (Esc, wherever the focus is).
    QObject* keys_ = nullptr;
};

} // namespace tamsel
