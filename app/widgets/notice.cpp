/*
 * A self-hiding message strip built on QLabel but painted by itself. show_near() sets the text,
 * fits it to the current size and starts a single-shot timer whose timeout hides the strip, while
 * withdraw() stops the timer and hides it at once. fit_text() fills shown_, which is what
 * paintEvent draws, and it runs again on every resize. event() pauses the timer while the pointer
 * is over the strip and shows the whole text as a tooltip when shown_ is cut.
 */
#include "app/widgets/notice.h"

#include "app/paint/fonts.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace tamsel {

namespace {
constexpr int kMargin = 3; // pixels between the frame and the text
constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
const QColor kBackground(0xff, 0xf8, 0xd0), kInk(0x60, 0x00, 0x00), kBorder(0xa0, 0x80, 0x00);
} // namespace

// The timer is parented to the notice, so it goes with it.
Notice::Notice(QWidget* parent) : QLabel(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("notice"));
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(layout_font(kWindowFontFamily, kFontPoints));
    timer_->setSingleShot(true);
    timer_->setInterval(kShownMilliseconds);
    connect(timer_, &QTimer::timeout, this, &QWidget::hide);
    // Hidden until the first show_near().
    hide();
}

void Notice::show_near(const QWidget*, const QString& text) {
    setText(text);
    // Fitted before showing, so the first paint already has shown_ for the current width.
    fit_text();
    raise();
    show();
    update();
    // start() on a running single-shot timer restarts it, so each new text gets the full time
    // again.
    timer_->start();
}

void Notice::withdraw() {
    timer_->stop();
    hide();
}

bool Notice::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        // A cut text shows whole beside the pointer.
        const auto* help = static_cast<QHelpEvent*>(event);
        // A cut text gives the tooltip, and a whole one hides any that is showing; returning true
        // keeps QLabel from handling the event itself.
        if (shown_ != text())
            QToolTip::showText(help->globalPos(), text(), this, rect());
        else
            QToolTip::hideText();
        return true;
    }
    case QEvent::Enter:
        // The text stays while the pointer rests on it, for as long as it takes to read.
        timer_->stop();
        break;
    case QEvent::Leave:
        // Only a visible notice restarts its timer, so a withdrawn notice stays hidden.
        if (isVisible())
            timer_->start();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

QRect Notice::text_area() const {
    // One pixel at the top and bottom keeps the text off the border.
    return rect().adjusted(kMargin, 1, -kMargin, -1);
}

void Notice::fit_text() {
    const QString whole = text();
    const QFontMetrics metrics(font());
    const QRect area = text_area();
    auto fits = [&](const QString& t) {
        // Word wrap at the area's width decides the line count, so only the height is compared.
        return metrics.boundingRect(area, kFlags, t).height() <= area.height();
    };
    shown_ = whole;
    if (!fits(whole)) {
        // The longest start of the text that fits with "…" after it.
        qsizetype low = 0, high = whole.size();
        // A binary search where low is always a length known to fit; mid rounds up so the loop
        // ends. If even "…" alone does not fit, low stays 0 and shown_ is just "…".
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (fits(whole.left(mid) + QChar(0x2026)))
                low = mid;
            else
                high = mid - 1;
        }
        shown_ = whole.left(low) + QChar(0x2026);
    }
    setToolTip(shown_ == whole ? QString() : whole);
}

void Notice::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit_text();
}

void Notice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(kBorder);
    // Shrinking by one pixel keeps the 1-pixel border inside rect().
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    painter.setPen(kInk);
    painter.drawText(text_area(), kFlags, shown_);
}

} // namespace tamsel
