// A scroll bar with the layout's own range: its Min may exceed its Max.
#pragma once

#include <QScrollBar>

namespace tamsel {

/// A scroll bar whose position runs from `min_end` at its top (or left) end to `max_end` at its
/// bottom (or right) end, whichever of the two is larger. With min_end > max_end the upper
/// arrow raises the position. Arrows and trough clicks move it by 1; a thumb drag is taken
/// once, when the thumb is released. Every change of the position, by the user or by
/// set_position, is reported once through changed().
///
/// QScrollBar needs minimum ≤ maximum, so a reversed bar holds the negated position: its top
/// end is then −min_end, the smallest value, and the upper arrow (one step down in value)
/// raises the position by one.
///
/// With the focus the bar shows a focus mark (a frame in the highlight colour just inside its
/// edge), which Qt's own scroll bars do not draw.
class RangeScrollBar : public QScrollBar {
    Q_OBJECT
  public:
    RangeScrollBar(Qt::Orientation orientation, int min_end, int max_end,
                   QWidget* parent = nullptr);

    int position() const;
    void set_position(int position);
    bool reversed() const { return reversed_; }

  signals:
    void changed(int position);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool reversed_;
};

} // namespace tamsel
