#include "app/qt/display_painter.h"

#include "app/qt/fonts.h"
#include "render/pens.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tamsel {

namespace {

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

Qt::PenStyle qt_style(LineKind kind) {
    switch (kind) {
    case LineKind::Dash:
        return Qt::DashLine;
    case LineKind::Dot:
        return Qt::DotLine;
    case LineKind::DashDot:
        return Qt::DashDotLine;
    case LineKind::DashDotDot:
        return Qt::DashDotDotLine;
    case LineKind::Invisible:
        return Qt::NoPen;
    case LineKind::Solid:
    case LineKind::InsideSolid:
        break;
    }
    return Qt::SolidLine;
}

// The pen and font in force at some point of a list: the start-up ones, moved on by the pen and
// font calls passed over.
struct PenState {
    int width = 1;
    int colour = 0;
    int style = 0;
    std::string font_name;
    double font_points = 9;

    void operator()(const op::PenWidth& w) { width = w.width; }
    void operator()(const op::PenColor& c) { colour = c.index; }
    void operator()(const op::PenStyle& s) { style = s.index; }
    void operator()(const op::FontName& f) { font_name = f.name; }
    void operator()(const op::FontSize& f) {
        // A size the replay refuses leaves the font as it was, here too.
        if (std::isfinite(f.points) && f.points > 0)
            font_points = f.points;
    }
    template <class Drawing> void operator()(const Drawing&) {}
};

// The pen and font in force while a list is replayed.
class Replay {
  public:
    Replay(QPainter& painter, double scale, PenState pens, const QRectF& near)
        : p_(painter), near_(near), s_(scale), width_(pens.width), colour_(pens.colour),
          style_(pens.style), font_name_(std::move(pens.font_name)),
          font_points_(pens.font_points) {
        const QPaintDevice* device = p_.device();
        dpr_ = device && device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1;
        apply_pen();
        apply_font();
    }

    void operator()(const op::Clear&) {}
    void operator()(const op::EndDocument&) {}

    void operator()(const op::Line& l) {
        if (!finite({l.x1, l.y1, l.x2, l.y2}) ||
            !reaches(QRectF(QPointF(l.x1 * s_, l.y1 * s_), QPointF(l.x2 * s_, l.y2 * s_))))
            return;
        p_.drawLine(QPointF(l.x1 * s_, l.y1 * s_), QPointF(l.x2 * s_, l.y2 * s_));
    }

    void operator()(const op::Circle& c) {
        if (!finite({c.x, c.y, c.r}))
            return;
        double r = c.r * s_;
        if (line_type(style_).kind == LineKind::InsideSolid)
            r -= width_px() / 2;
        if (r <= 0 || !reaches(QRectF(c.x * s_ - r, c.y * s_ - r, 2 * r, 2 * r)))
            return;
        p_.drawEllipse(QPointF(c.x * s_, c.y * s_), r, r);
    }

    void operator()(const op::Arc& a) {
        if (!finite({a.x, a.y, a.r, a.start, a.end}))
            return;
        const double r = a.r * s_;
        if (r <= 0)
            return;
        constexpr double kFullTurn = 2 * std::numbers::pi;
        double span = a.end - a.start;
        if (a.start > a.end)
            span += kFullTurn;
        if (span > kFullTurn)
            span = kFullTurn;
        if (!(span > 0))
            return;
        // Qt's angles are degrees, counterclockwise as seen, 0 at three o'clock: the same
        // sense as the surface's, although device y runs downward.
        const QRectF box(a.x * s_ - r, a.y * s_ - r, 2 * r, 2 * r);
        if (!reaches(arc_bounds(box.center(), r, a.start, span)))
            return;
        double start = a.start * kDegrees;
        double sweep = span * kDegrees;
        trim_to_near(box.center(), r, start, sweep);
        if (!(sweep > 0))
            return;
        QPainterPath path;
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        p_.drawPath(path);
    }

    void operator()(const op::PenWidth& w) {
        width_ = w.width;
        apply_pen();
    }
    void operator()(const op::PenColor& c) {
        colour_ = c.index;
        apply_pen();
    }
    void operator()(const op::PenStyle& s) {
        style_ = s.index;
        apply_pen();
    }

    void operator()(const op::FontName& f) {
        font_name_ = f.name;
        apply_font();
    }
    void operator()(const op::FontSize& f) {
        if (!finite({f.points}) || f.points <= 0)
            return;
        font_points_ = f.points;
        apply_font();
    }

    void operator()(const op::Text& t) {
        if (!finite({t.x, t.y}) || t.text.empty())
            return;
        const QString text = QString::fromUtf8(t.text.data(), qsizetype(t.text.size()));
        p_.save();
        p_.setPen(QPen(colour()));
        p_.drawText(QPointF(t.x * s_, t.y * s_ + ascent_), text);
        p_.restore();
    }

  private:
    static constexpr double kDegrees = 180 / std::numbers::pi;

    // Whether a drawing within `bounds` (painter coordinates, the pen's width aside) may touch
    // the area the replay is asked for.
    bool reaches(const QRectF& bounds) const {
        if (!near_.isValid())
            return true;
        // The pen's width in painter units, and a pixel for antialiasing and caps.
        const QTransform t = p_.combinedTransform();
        const double device_scale =
            std::max(std::abs(t.m11()) + std::abs(t.m21()), std::abs(t.m12()) + std::abs(t.m22()));
        const double reach = device_scale > 0 ? (width_px() * dpr_ + 2) / device_scale : 0;
        return bounds.normalized()
            .adjusted(-reach, -reach, reach, reach)
            .intersects(near_.normalized());
    }

    // Leaves out, at either end of an arc (degrees), a quarter of its circle that lies beyond an
    // edge of `near` and meets the rest of the arc where the circle runs square to that edge (a
    // top or bottom edge at its leftmost or rightmost point, a side at its top or bottom). Qt
    // draws every quarter of a circle as a curve of its own, the stroke of such a quarter lies
    // wholly beyond that point, and the square cap that now ends the arc there lies beyond it
    // too: the pixels within `near` stay as they were.
    void trim_to_near(QPointF centre, double r, double& start, double& sweep) const {
        if (!near_.isValid() || p_.combinedTransform().type() > QTransform::TxScale ||
            !(std::abs(start) < 1e6))
            return;
        // Where the circle is at a multiple of 90°, and whether the quarter between two angles
        // lies beyond an edge it meets square at `joint` (a multiple of 90°).
        const auto at = [&](double degrees) {
            const double rad = degrees / kDegrees;
            return QPointF(centre.x() + r * std::cos(rad), centre.y() - r * std::sin(rad));
        };
        const auto beyond = [&](double from, double to, double joint) {
            constexpr double kTouch = 1e-7;
            const QPointF p = at(from), q = at(to);
            const QRectF n = near_.normalized();
            const bool level = std::fmod(std::abs(joint), 180.0) == 0; // leftmost or rightmost
            if (level)
                return std::min(p.y(), q.y()) >= n.bottom() - kTouch ||
                       std::max(p.y(), q.y()) <= n.top() + kTouch;
            return std::min(p.x(), q.x()) >= n.right() - kTouch ||
                   std::max(p.x(), q.x()) <= n.left() + kTouch;
        };
        for (int i = 0; i < 4; ++i) { // from the start
            const double joint = (std::floor(start / 90) + 1) * 90;
            if (!(joint < start + sweep) || !beyond(start, joint, joint))
                break;
            sweep -= joint - start;
            start = joint;
        }
        for (int i = 0; i < 4; ++i) { // from the end
            const double end = start + sweep;
            const double joint = (std::ceil(end / 90) - 1) * 90;
            if (!(joint > start) || !beyond(joint, end, joint))
                break;
            sweep = joint - start;
        }
    }

    // The box of the arc of the circle about `centre` from `start` through `span` radians
    // (counterclockwise as seen, y downward): its ends and the extreme points it passes.
    static QRectF arc_bounds(QPointF centre, double r, double start, double span) {
        constexpr double kQuarter = std::numbers::pi / 2;
        const auto at = [&](double angle) {
            return QPointF(centre.x() + r * std::cos(angle), centre.y() - r * std::sin(angle));
        };
        if (!(std::abs(start) < 1e6)) // too far round to step through its quarters
            return {centre.x() - r, centre.y() - r, 2 * r, 2 * r};
        const QPointF a = at(start), b = at(start + span);
        double left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
        double top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
        const double first_quarter = std::ceil(start / kQuarter);
        for (int k = 0; k < 5 && (first_quarter + k) * kQuarter < start + span; ++k) {
            const QPointF p = at((first_quarter + k) * kQuarter);
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        return {QPointF(left, top), QPointF(right, bottom)};
    }

    QColor colour() const {
        const PaletteColour& c = palette_colour(colour_);
        return QColor(c.red, c.green, c.blue);
    }

    double width_px() const { return width_ > 0 ? width_ : 1; }

    void apply_pen() {
        QPen pen(colour());
        pen.setStyle(qt_style(line_type(style_).kind));
        // Cosmetic widths are device pixels; scale them so the width is device-independent.
        pen.setCosmetic(true);
        pen.setWidthF(width_px() * dpr_);
        p_.setPen(pen);
    }

    void apply_font() {
        const QPaintDevice* device = p_.device();
        if (!device)
            return;
        const QFont font = surface_font(font_name_, font_points_, s_, *device);
        p_.setFont(font);
        ascent_ = QFontMetricsF(font, device).ascent();
    }

    QPainter& p_;
    QRectF near_;
    double s_;
    double dpr_ = 1;
    int width_;
    int colour_;
    int style_;
    std::string font_name_;
    double font_points_;
    double ascent_ = 0;
};

// Qt's raster engine draws thin antialiased lines and arcs by its fast path only under an
// explicit rectangular clip; without one it blends them span by span, about twice as slowly, to
// the same pixels. This clip covers the whole device, so it cuts nothing off.
void clip_to_device(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const QTransform transform = painter.combinedTransform();
    if (!device || transform.type() > QTransform::TxScale)
        return; // a turned painter would get a clip path, which is slower, not faster
    bool invertible = false;
    const QTransform to_painter = transform.inverted(&invertible);
    // width() and height() count pixels on images and device-independent pixels on widgets;
    // divided by a ratio below 1 (never by one above), they cover the device either way.
    const double ratio = std::min(device->devicePixelRatioF(), 1.0);
    if (!invertible || !(ratio > 0))
        return;
    const QRectF area(0, 0, device->width() / ratio, device->height() / ratio);
    painter.setClipRect(to_painter.mapRect(area), Qt::IntersectClip);
}

} // namespace

void paint_display_list(QPainter& painter, const DisplayList& list, double pixels_per_twip) {
    paint_display_list(painter, list, pixels_per_twip, 0, list.ops().size());
}

void paint_display_list(QPainter& painter, const DisplayList& list, double pixels_per_twip,
                        std::size_t first, std::size_t last, const QRectF& near) {
    if (!std::isfinite(pixels_per_twip) || pixels_per_twip <= 0)
        return;
    const std::vector<DrawOp>& ops = list.ops();
    last = std::min(last, ops.size());
    first = std::min(first, last);
    PenState pens;
    for (std::size_t i = 0; i < first; ++i)
        std::visit(pens, ops[i]);
    painter.save();
    clip_to_device(painter);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    Replay replay(painter, pixels_per_twip, std::move(pens), near);
    for (std::size_t i = first; i < last; ++i)
        std::visit(replay, ops[i]);
    painter.restore();
}

} // namespace tamsel
