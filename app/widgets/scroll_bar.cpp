/*
 * Maps the layout's range, possibly reversed, onto QScrollBar's ascending range by negating
 * values. position() and set_position() convert, and the changed signal reports every value change
 * in layout terms.
 */
#include "app/widgets/scroll_bar.h"

#include <QPainter>

namespace tamsel {

RangeScrollBar::RangeScrollBar(Qt::Orientation orientation, int min_end, int max_end,
                               QWidget* parent)
    : QScrollBar(orientation, parent), reversed_(min_end > max_end) {
    // For example, min_end 10 and max_end −10 give the range −10 to 10, and value −10 at the top
    // reads as position 10.
    if (reversed_)
        setRange(-min_end, -max_end);
    else
        setRange(min_end, max_end);
    setSingleStep(1);
    setPageStep(1);
    // With tracking off, valueChanged comes only when the thumb is released.
    setTracking(false);
    setValue(0); // the start position, kept inside the range
    connect(this, &QScrollBar::valueChanged, this, [this] { emit changed(position()); });
}

int RangeScrollBar::position() const {
    return reversed_ ? -value() : value();
}

void RangeScrollBar::set_position(int position) {
    setValue(reversed_ ? -position : position);
}

void RangeScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Drawn after the base paint so it lies on top; a 2-pixel pen on a rectangle inset by 1 stays
    // inside the edge.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace tamsel
