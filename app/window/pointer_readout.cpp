#include "app/window/pointer_readout.h"

#include "app/paint/fonts.h"
#include "app/widgets/picture_box.h"
#include "render/output_mapping.h"

#include <QChildEvent>
#include <QClipboard>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextCursor>

#include <cmath>
#include <utility>

namespace tamsel {

namespace {

/// A pointer this close to a pole's mark (twips; 2 pixels) reads the pole itself.
constexpr double kSnapTwips = 30;
/// The readout's font size (points): two lines of numbers in the strip's 450 twips.
constexpr double kReadoutPoints = 7.5;
/// The ring around the picked direction: radius and pen width (pixels).
constexpr double kRingRadius = 7;
constexpr double kRingWidth = 1.5;
/// The zone's pen width (pixels).
constexpr double kZoneWidth = 1.25;
/// A light blue that reads over black lines on white without hiding them.
const QColor kOverlayColour(40, 120, 230, 170);

} // namespace

PointerReadout::PointerReadout(QLabel* label, PictureBox* picture, const ProjectionState& st,
                               const DisplayList& list)
    : QObject(label->window()), label_(label), picture_(picture), st_(st), list_(list) {
    setObjectName(QStringLiteral("PointerReadout"));
    QWidget* window = label->window();
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(false);
    QFont font = window_default_font();
    font.setPointSizeF(kReadoutPoints);
    label_->setFont(font);
    label_->setTextInteractionFlags(Qt::NoTextInteraction);

    picture_->setMouseTracking(true);
    picture_->installEventFilter(this);
    // A panel inside the picture box hides the picture under it: entering it is leaving the
    // picture, although the box itself hears no Leave.
    for (QWidget* child : picture_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
    picture_->set_overlay([this](QPainter& painter) { paint_overlay(painter); });

    // A text box with a selection keeps its own Ctrl+C; without one, Ctrl+C copies the readout
    // there too.
    auto* copy = new QShortcut(QKeySequence::Copy, window);
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this, &PointerReadout::copy_line);
    for (QWidget* box : window->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(box) || qobject_cast<QPlainTextEdit*>(box))
            box->installEventFilter(this);
    }
}

bool PointerReadout::box_has_selection(const QObject* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->hasSelectedText();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(box))
        return text->textCursor().hasSelection();
    return false;
}

bool PointerReadout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && watched != picture_ &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
        !box_has_selection(watched)) {
        // The box lets Ctrl+C pass: the window's shortcut copies the readout.
        event->ignore();
        return true;
    }
    if (watched != picture_) {
        if (event->type() == QEvent::Enter) {
            pointer_.reset();
            clear();
        }
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        pointer_ = static_cast<QMouseEvent*>(event)->position();
        read_at(*pointer_);
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        pointer_.reset();
        clear();
        break;
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PointerReadout::picture_changed() {
    if (list_.revision() == read_revision_)
        return;
    if (pointer_)
        read_at(*pointer_);
    else
        clear();
}

std::optional<PointReading> PointerReadout::reading_at(QPointF at) const {
    const auto point =
        hover_point(st_, at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel, kSnapTwips);
    if (!point)
        return std::nullopt;
    return read_point(st_, point->first, point->second);
}

void PointerReadout::read_at(QPointF at) {
    read_revision_ = list_.revision();
    const auto reading = reading_at(at);
    if (!reading) {
        clear();
        return;
    }
    const PointReading& r = *reading;
    line_ = QString::fromStdString(readout_line(r));
    // Both lines whole in the strip: the fields move between the lines, or a line ends after
    // its last whole field that fits and the tooltip holds all of it.
    const QFontMetricsF metrics(label_->font(), label_);
    const FittedReadout fitted = fit_readout(
        r,
        [&metrics](const std::string& text) {
            return metrics.horizontalAdvance(QString::fromStdString(text));
        },
        label_->contentsRect().width() - 1);
    const auto& lines = fitted.lines;
    const QString shown = lines[1].empty() ? QString::fromStdString(lines[0])
                                           : QString::fromStdString(lines[0] + "\n" + lines[1]);
    if (label_->text() != shown)
        label_->setText(shown);
    const QString tip = fitted.cut ? line_ : QString();
    if (label_->toolTip() != tip)
        label_->setToolTip(tip);

    QPolygonF trace;
    std::optional<QPointF> ring;
    if (r.inside && r.pick && st_.pick) {
        // The ring stands round the pick's mark.
        const auto [x, y] = picture_twips(st_, st_.pick->x, st_.pick->y);
        if (std::isfinite(x) && std::isfinite(y))
            ring = QPointF(x / kTwipsPerPixel, y / kTwipsPerPixel);
        // A pointer inside the ring stands a few pixels from the pick: a zone through two
        // points that close would run in no direction the eye could follow.
        const bool in_ring = ring && QLineF(*ring, at).length() <= kRingRadius;
        if (r.zone_normal && !in_ring) {
            for (const auto& [tx, ty] : zone_trace_twips(st_, *r.zone_normal)) {
                if (std::isfinite(tx) && std::isfinite(ty))
                    trace << QPointF(tx / kTwipsPerPixel, ty / kTwipsPerPixel);
            }
        }
    }
    set_overlay(std::move(trace), ring);
}

void PointerReadout::clear() {
    line_.clear();
    if (!label_->text().isEmpty())
        label_->clear();
    label_->setToolTip(QString());
    set_overlay({}, std::nullopt);
}

void PointerReadout::copy_line() const {
    if (pointer_ && !line_.isEmpty())
        QGuiApplication::clipboard()->setText(line_);
}

void PointerReadout::set_overlay(QPolygonF trace, std::optional<QPointF> ring) {
    QRectF bounds;
    if (trace.size() > 1)
        bounds = trace.boundingRect();
    if (ring) {
        const QRectF ring_rect(ring->x() - kRingRadius, ring->y() - kRingRadius, 2 * kRingRadius,
                               2 * kRingRadius);
        bounds = bounds.isNull() ? ring_rect : bounds.united(ring_rect);
    }
    // Room for the pens' width and their antialiased edge.
    const QRect now = bounds.isNull() ? QRect() : bounds.adjusted(-3, -3, 3, 3).toAlignedRect();
    if (trace == trace_ && ring == ring_ && now == overlay_rect_)
        return;
    const QRect dirty = overlay_rect_.united(now);
    trace_ = std::move(trace);
    ring_ = ring;
    overlay_rect_ = now;
    picture_->overlay_changed(dirty);
}

void PointerReadout::paint_overlay(QPainter& painter) const {
    // An overlay read from an older picture is never shown over a newer one.
    if (list_.revision() != read_revision_ || (trace_.size() < 2 && !ring_))
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    if (trace_.size() > 1) {
        painter.setPen(QPen(kOverlayColour, kZoneWidth));
        painter.drawPolyline(trace_);
    }
    if (ring_) {
        painter.setPen(QPen(kOverlayColour, kRingWidth));
        painter.drawEllipse(*ring_, kRingRadius, kRingRadius);
    }
}

} // namespace tamsel
