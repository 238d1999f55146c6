/*
 * Paints a group box by hand: two etched border rectangles, with the title drawn inside a gap in
 * the top line. caption_rect gives both the gap's place and the text's place, so they always
 * match.
 */
#include "app/widgets/caption_frame.h"

#include <QPainter>

#include <algorithm>

namespace tamsel {

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setAutoFillBackground(true); // a frame hides what lies under it
}

QRect CaptionFrame::caption_rect() const {
    const QFontMetrics metrics(font());
    return {kCaptionLeft, 0, metrics.horizontalAdvance(title()), metrics.height()};
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect caption = caption_rect();
    // Two pixels in from the edges, so the light line drawn one pixel further out is still inside
    // the widget.
    const int right = width() - 2, bottom = height() - 2;
    const int gap_left = caption.left() - kCaptionGap;
    const int gap_right = caption.right() + kCaptionGap;

    // An etched border: a shadow line with a light line one pixel inside and below it.
    auto border = [&](int offset, const QColor& colour) {
        painter.setPen(colour);
        const int l = offset, t = offset, r = right + offset, b = bottom + offset;
        // For example, a caption 40 pixels wide gives gap_left 6 and gap_right 49. A caption wider
        // than the frame leaves out the right-hand part of the top line.
        painter.drawLine(l, t, std::min(gap_left, r), t);
        if (gap_right < r)
            painter.drawLine(gap_right, t, r, t);
        painter.drawLine(r, t, r, b);
        painter.drawLine(l, b, r, b);
        painter.drawLine(l, t, l, b);
    };
    border(0, colours.color(QPalette::Dark));
    border(1, colours.color(QPalette::Light));

    painter.setFont(font());
    painter.setPen(
        colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

} // namespace tamsel
