// The picture box: shows a DisplayList and reports where it was clicked, in twips.
#pragma once

#include <QWidget>

namespace tamsel {

class DisplayList;

/// A white drawing area that keeps its drawing: it paints the recorded calls of its list at
/// 15 twips per pixel, origin at its top-left corner, and repaints only when the list changed
/// (refresh) or the window system asks. Other controls may live inside it.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    /// The list shown; owned elsewhere and outliving the box.
    void set_list(const DisplayList* list);
    /// Schedules a repaint when the list changed since the last one.
    void refresh();

  signals:
    /// Any mouse button went down at (x, y) twips within the box.
    void mouse_down(double x, double y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    /// The second press of a double click is not a new pick.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    const DisplayList* list_ = nullptr;
    unsigned long painted_revision_ = 0;
};

} // namespace tamsel
