// The picture box: shows a DisplayList and reports where it was clicked, in twips.
#pragma once

#include "app/paint/picture_layers.h"

#include <QWidget>

#include <functional>

namespace tamsel {

class DisplayList;

/// A white drawing area that keeps its drawing: it paints the recorded calls of its list at
/// 15 twips per pixel, origin at its top-left corner, and repaints only when the list changed
/// (refresh) or the window system asks. The picture is painted from the images PictureLayers
/// keeps: an arrow step paints over the kept image of the unchanged net (made when the box is
/// idle after the net changed), and a change of the overlay alone copies the kept picture under
/// it. Other controls may live inside it.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    /// The list shown; owned elsewhere and outliving the box.
    void set_list(const DisplayList* list);
    /// Schedules a repaint when the list changed since the last one.
    void refresh();

    /// Paints what lies over the picture without being part of it (the pointer readout's
    /// marks): called at the end of every paint, with the painter in the box's own pixels
    /// (device-independent, origin at the top-left corner, 15 twips per pixel). Never recorded,
    /// never printed. An empty function paints nothing.
    using OverlayPainter = std::function<void(QPainter& painter)>;
    void set_overlay(OverlayPainter paint);
    /// The overlay changed within `dirty` (box pixels; the union of where it was and where it
    /// is now): repaints that region only.
    void overlay_changed(const QRect& dirty);

  signals:
    /// Any mouse button went down at (x, y) twips within the box.
    void mouse_down(double x, double y);
    /// The right button is about to go down at (x, y) twips: sent just before its mouse_down,
    /// while the picture is as the press found it.
    void right_press(double x, double y);
    /// The box's context menu is asked for at (x, y) twips.
    void context_menu(double x, double y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// The second press of a double click is not a new pick.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    /// Makes the ground image that the last paint left pending, once the events queued now
    /// are handled.
    void schedule_ground();

    const DisplayList* list_ = nullptr;
    bool ground_scheduled_ = false;
    unsigned long painted_revision_ = 0;
    OverlayPainter overlay_;
    PictureLayers layers_;
};

} // namespace tamsel
