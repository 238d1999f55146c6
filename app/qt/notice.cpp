/*
 * Shows a framed, word-wrapped message just below a given widget inside the notice's parent, and
 * hides it when a single-shot timer runs out or at a click on it. Each show_near call restarts the
 * timer, so a new message gets the full time.
 */
#include "app/qt/notice.h"

#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace tamsel {

Notice::Notice(QWidget* parent) : QLabel(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("notice"));
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "background: #fff8d0; color: #600000; border: 1px solid #a08000; padding: 4px;"));
    timer_->setSingleShot(true);
    timer_->setInterval(kShownMilliseconds);
    connect(timer_, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void Notice::show_near(const QWidget* anchor, const QString& text) {
    setText(text);
    QWidget* host = parentWidget();
    // Width is at most 420, or the host's width less 8, and never below 120: a host 300 wide gives
    // 292.
    const int width = std::min(420, host ? host->width() - 8 : 420);
    setFixedWidth(std::max(width, 120));
    adjustSize();
    QPoint at(4, 4);
    if (anchor && host) {
        at = anchor->mapTo(host, QPoint(0, anchor->height() + 2));
        // The max keeps the clamp's range valid when the notice is wider than the host, pinning it
        // at x = 4.
        at.setX(std::clamp(at.x(), 4, std::max(4, host->width() - this->width() - 4)));
    }
    move(at);
    raise();
    show();
    timer_->start();
}

void Notice::mousePressEvent(QMouseEvent* event) {
    hide();
    event->accept();
}

} // namespace tamsel
