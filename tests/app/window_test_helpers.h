// What the window tests share: a control of the window found by its name, its caption as the
// user reads it, and a message handler that keeps the offscreen platform's notes out of the log.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

namespace tamsel::window_test {

/// The control `name` of `window`, as a T; the test program stops when there is none.
template <class T = QWidget> T* control(const QWidget* window, const char* name) {
    T* widget = window->findChild<T*>(QString::fromUtf8(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

/// A control's caption or text as the user reads it: a button's or label's caption, a box's
/// text, a frame's title.
inline QString caption_of(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return {};
}

namespace detail {
inline QtMessageHandler previous_handler = nullptr;
inline QStringList dropped;
inline void quiet_handler(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    for (const QString& note : dropped)
        if (message.contains(note))
            return;
    if (previous_handler)
        previous_handler(type, context, message);
}
} // namespace detail

/// Keeps out of the log what the offscreen platform says each time the window asks for a fixed
/// size (it cannot pass the size on to a window system, which says nothing about the window),
/// and any message containing one of `also`.
inline void quiet_platform_notes(const QStringList& also = {}) {
    detail::dropped = QStringList{QStringLiteral("propagateSizeHints")} + also;
    const QtMessageHandler previous = qInstallMessageHandler(detail::quiet_handler);
    if (previous != detail::quiet_handler)
        detail::previous_handler = previous;
}

} // namespace tamsel::window_test
