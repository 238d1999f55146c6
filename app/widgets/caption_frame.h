// A frame of the layout: a border along the edges of its rectangle, the caption set into the
// top border line, and its controls inside at their own positions.
#pragma once

#include <QGroupBox>

namespace tamsel {

/// A QGroupBox drawn as the layout places its frames. Qt's styles put a group box's title
/// above its border and move the border down by the title's height, through controls that
/// stand near the top; here the border runs along the very edge of the rectangle and the
/// caption interrupts the top border line near its left end, hanging just below it. Nothing
/// else is drawn inside, so no line crosses a control.
class CaptionFrame : public QGroupBox {
    Q_OBJECT
  public:
    /// Where the caption starts and the gap around it in the top line (pixels).
    static constexpr int kCaptionLeft = 8, kCaptionGap = 2;

    CaptionFrame(const QString& caption, QWidget* parent);

    /// The caption's rectangle within the frame (pixels).
    QRect caption_rect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tamsel
