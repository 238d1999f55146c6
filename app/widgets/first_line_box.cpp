/*
 * Keeps the caret and selection of a QPlainTextEdit on its first line, and caps the text at
 * kMaxBoxCharacters. Mouse events are moved onto the first line before the base class handles
 * them. Caret moves from keys are pulled back by keep_caret_on_first_line. Typed and pasted text
 * is cut to the room left.
 */
#include "app/widgets/first_line_box.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace tamsel {

FirstLineBox::FirstLineBox(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            &FirstLineBox::keep_caret_on_first_line);
}

namespace {

/// Characters that a text of `size` may add to the box in place of its selection.
int room_in(const QPlainTextEdit& box) {
    // Typed text replaces the selection, so the selection's length counts as room. For example,
    // with 250 characters held and 3 selected, the room is 9.
    const int held = box.document()->characterCount() - 1; // without the closing paragraph
    return kMaxBoxCharacters - held + int(box.textCursor().selectedText().size());
}

} // namespace

void FirstLineBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Only printable text is limited; Backspace, arrows and other control keys pass, so a full box
    // can still be edited.
    const bool inserts = !text.isEmpty() && text.at(0).isPrint();
    if (inserts && room_in(*this) < text.size()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void FirstLineBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText())
        return;
    const int room = room_in(*this);
    if (source->text().size() <= room) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData kept;
    // The room is below zero if the box already holds more than the cap; then an empty text is
    // inserted.
    kept.setText(source->text().left(std::max(room, 0)));
    QPlainTextEdit::insertFromMimeData(&kept);
}

QMouseEvent FirstLineBox::on_first_line(const QMouseEvent& event) const {
    const QRectF line = blockBoundingGeometry(document()->firstBlock()).translated(contentOffset());
    QPointF at = event.position();
    // One pixel in from each edge keeps the point inside the first line. The max keeps bottom at
    // least top, which std::clamp requires.
    const double top = line.top() + 1;
    const double bottom = std::max(top, line.bottom() - 1);
    at.setY(std::clamp(at.y(), top, bottom));
    // Scene and global positions move by the same offset, so all three stay consistent.
    const QPointF global = event.globalPosition() + (at - event.position());
    return QMouseEvent(event.type(), at, event.scenePosition() + (at - event.position()), global,
                       event.button(), event.buttons(), event.modifiers(), event.pointingDevice());
}

void FirstLineBox::mousePressEvent(QMouseEvent* event) {
    QMouseEvent moved = on_first_line(*event);
    QPlainTextEdit::mousePressEvent(&moved);
    // The base handler's verdict is copied back to the real event.
    event->setAccepted(moved.isAccepted());
}

void FirstLineBox::mouseMoveEvent(QMouseEvent* event) {
    QMouseEvent moved = on_first_line(*event);
    QPlainTextEdit::mouseMoveEvent(&moved);
    event->setAccepted(moved.isAccepted());
}

void FirstLineBox::mouseReleaseEvent(QMouseEvent* event) {
    QMouseEvent moved = on_first_line(*event);
    QPlainTextEdit::mouseReleaseEvent(&moved);
    event->setAccepted(moved.isAccepted());
}

void FirstLineBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QMouseEvent moved = on_first_line(*event);
    QPlainTextEdit::mouseDoubleClickEvent(&moved);
    event->setAccepted(moved.isAccepted());
}

void FirstLineBox::keep_caret_on_first_line() {
    QTextCursor cursor = textCursor();
    const QTextBlock first = document()->firstBlock();
    // For example, with the text "1" and a line break, the first block has position 0 and length
    // 2, so end is 1.
    const int end = first.position() + first.length() - 1; // before the line break
    // Returning here also ends the recursion, since setTextCursor below emits
    // cursorPositionChanged again.
    if (cursor.position() <= end && cursor.anchor() <= end)
        return;
    // A selection that reaches below keeps its part on the first line; select-all, which takes
    // the whole text, is left alone so that typing replaces everything.
    if (cursor.anchor() == 0 && cursor.position() == document()->characterCount() - 1)
        return;
    // Each end of the selection is clamped to the end of the first line.
    const int anchor = std::min(cursor.anchor(), end);
    const int position = std::min(cursor.position(), end);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

} // namespace tamsel
