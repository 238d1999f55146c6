// What the window tests share: the window started as a user finds it, a control of the window
// found by its name, its caption as the user reads it, a pole's place on the picture box, and a
// message handler that keeps the offscreen platform's notes out of the log.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QtGlobal>

#include "render/output_mapping.h"
#include "state/projection_state.h"

#include <cmath>

namespace tamsel::window_test {

/// Shows the window, lets its splash give way and makes it the active window, as a user finds it
/// after start-up; false when it does not become active.
template <class Window> [[nodiscard]] bool start_past_splash(Window& window) {
    window.show();
    window.on_splash_timer();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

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

/// The row of the plane pole (h k l) in the state's table; the test program stops when there is
/// none.
inline int pole_row(const ProjectionState& st, int h, int k, int l) {
    for (int i = 0; i < st.n_poles; ++i)
        if (st.pole_h[i] == h && st.pole_k[i] == k && st.pole_l[i] == l)
            return i;
    qFatal("no pole %d %d %d", h, k, l);
}

/// A point of the projection (projection units) as the pixel of the picture box a mouse gives.
inline QPoint picture_pixel(const ProjectionState& st, double x, double y) {
    const auto [tx, ty] = picture_twips(st, x, y);
    return QPoint(int(std::lround(tx / kTwipsPerPixel)), int(std::lround(ty / kTwipsPerPixel)));
}

/// The pixel of the picture box at the plane pole (h k l).
inline QPoint pole_pixel(const ProjectionState& st, int h, int k, int l) {
    const int i = pole_row(st, h, k, l);
    return picture_pixel(st, st.pole_x[i], st.pole_y[i]);
}

/// The first fault of a panel's own layout: a control outside the panel, or an input control over
/// another (captions may touch what they name); empty when there is none.
inline QString panel_layout_fault(const QWidget* panel) {
    const auto controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* a : controls) {
        if (!panel->rect().contains(a->geometry()))
            return a->objectName() + " lies outside the panel";
        for (QWidget* b : controls)
            if (a != b && !qobject_cast<QLabel*>(a) && !qobject_cast<QLabel*>(b) &&
                a->geometry().intersects(b->geometry()))
                return a->objectName() + " over " + b->objectName();
    }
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
