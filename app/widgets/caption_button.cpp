/*
 * Paints a push button's caption itself so it can wrap onto several lines, and lets Return or
 * Enter click the button. setAutoDefault(false) keeps it from becoming a dialog's default button
 * when it takes focus.
 */
#include "app/widgets/caption_button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>

namespace tamsel {

CaptionButton::CaptionButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setAutoDefault(false);
}

void CaptionButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is masked out so keypad Enter counts. Shift+Return and other modified keys
    // go to QPushButton.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // One press, one click: a held key does not repeat it (nor does a held Space).
        if (!event->isAutoRepeat())
            click();
        // Accepted even when it auto-repeats, so a held key goes no further.
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the button with no text; the caption is then drawn over it in a layout that
    // wraps.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRectF area = QRectF(rect()).adjusted(2, 1, -2, -1);
    // A pressed button's caption moves by the style's own press offset.
    if (isDown())
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    QTextOption layout(Qt::AlignCenter);
    layout.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(area, caption, layout);
}

} // namespace tamsel
