/*
 * Implements the printed-page surface on a QPainter that opens lazily through ensure_open. Each
 * drawing call first checks its twip values, and their products with the dots-per-twip factors set
 * in the constructor, for finiteness, then draws in device dots. Pen settings become a QPen in
 * apply_pen whenever one changes or a document opens. Texts, and closed circles of at most
 * kLargestMarkTwips, are only queued while drawing; end_document paints them through paint_texts
 * before ending the painter and reporting to the callback.
 */
#include "app/paint/printer_surface.h"

#include "app/paint/display_painter.h"
#include "render/pens.h"
#include "state/text_metrics.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsel {

namespace {

// Dots per twip is dpi / 1440: at 600 dpi that is about 0.4167 dots per twip, or 2.4 twips per
// dot.
constexpr double kTwipsPerInch = 1440;
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
/// Dash patterns are drawn at the length they have on the screen: one unit is a pixel of the
/// reference 96-dpi screen, or the pen width when that is wider.
constexpr double kScreenDpi = 96;
constexpr double kPointsPerInch = 72;
/// The halo around a text, as on the screen: this much of the font's size on every side.
constexpr double kHaloEm = 0.12;

// The explicit length means a view that is not null-terminated is read only up to its size.
QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// Dash, gap, … in units; empty for a solid line.
QList<qreal> dash_units(LineKind kind) {
    // apply_pen multiplies these numbers by its unit length. It takes the empty list of the last
    // three kinds as a solid line, after dealing with Invisible itself.
    switch (kind) {
    case LineKind::Dash:
        return {4, 2};
    case LineKind::Dot:
        return {1, 2};
    case LineKind::DashDot:
        return {4, 2, 1, 2};
    case LineKind::DashDotDot:
        return {4, 2, 1, 2, 1, 2};
    case LineKind::Solid:
    case LineKind::Invisible:
    case LineKind::InsideSolid:
        break;
    }
    return {};
}

} // namespace

void install_printer_font_substitutions() {
    // insertSubstitution keeps a name only once, so repeating this changes nothing.
    const QString mincho = QStringLiteral("IPAMincho");
    // The Latin and the Japanese spelling both map to the same substitute, so either name in a
    // drawing prints with IPAMincho.
    for (const QString& name : {QStringLiteral("MS Mincho"), QStringLiteral("ＭＳ 明朝")}) {
        if (!QFont::substitutes(name).contains(mincho))
            QFont::insertSubstitution(name, mincho);
    }
}

PrinterSurface::PrinterSurface(QPaintDevice& device) : device_(device) {
    install_printer_font_substitutions();
    const int dpi_x = device_.logicalDpiX();
    const int dpi_y = device_.logicalDpiY();
    // A device that reports zero or a negative dpi is taken as 72 dpi, which is 0.05 dots per
    // twip, or 20 twips a dot.
    dots_x_ = (dpi_x > 0 ? dpi_x : 72) / kTwipsPerInch;
    dots_y_ = (dpi_y > 0 ? dpi_y : 72) / kTwipsPerInch;
}

PrinterSurface::~PrinterSurface() {
    // Ending here still paints the queued texts and hands the page to the device.
    if (painter_.isActive())
        end_document();
}

void PrinterSurface::set_on_document_end(std::function<void(bool)> callback) {
    on_document_end_ = std::move(callback);
}

bool PrinterSurface::begin() {
    // An open painter is left as it is, so a repeated begin() keeps the pen already set.
    if (painter_.isActive())
        return true;
    if (!painter_.begin(&device_)) {
        // With ok_ false, ensure_open never calls begin() again, and every later drawing call does
        // nothing.
        ok_ = false;
        return false;
    }
    // Each newly begun painter starts with default settings, so these are set again for every
    // document. Pen changes made while closed reach the painter only through the apply_pen below.
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setBrush(Qt::NoBrush);
    apply_pen();
    return true;
}

bool PrinterSurface::ensure_open() {
    return painter_.isActive() || (ok_ && begin());
}

// A call is rejected at its first non-finite value, and it counts as one refusal however many
// values fail. Callers pass the products with dots too, since a finite twip value times a factor
// can still overflow.
bool PrinterSurface::accept(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) {
            ++refused_;
            return false;
        }
    }
    return true;
}

void PrinterSurface::apply_pen() {
    if (!painter_.isActive())
        return;
    const LineKind kind = line_type(pen_style_).kind;
    const PaletteColour& c = palette_colour(pen_color_);
    if (kind == LineKind::Invisible) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    // Widths below one dot, zero and negatives included, are drawn one dot wide.
    const double width = std::max(pen_width_, 1);
    QPen pen(QColor(c.red, c.green, c.blue));
    pen.setWidthF(width);
    pen.setJoinStyle(Qt::RoundJoin);
    const QList<qreal> units = dash_units(kind);
    if (units.isEmpty()) {
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(Qt::RoundCap);
    } else {
        // Qt measures a dash pattern in pen widths.
        const double unit = std::max(width, painter_.device()->logicalDpiX() / kScreenDpi);
        QList<qreal> pattern;
        for (qreal u : units)
            pattern.append(u * unit / width);
        pen.setDashPattern(pattern);
        // Flat caps keep each dash at its pattern length; round caps would add half a width to
        // each end.
        pen.setCapStyle(Qt::FlatCap);
    }
    painter_.setPen(pen);
}

QFont PrinterSurface::current_font() const {
    QFont font(from_utf8(font_name_));
    font.setPointSizeF(font_points_);
    return font;
}

void PrinterSurface::clear() {
    // What is on a page stays there; clearing only brings the position home.
    cur_x_ = cur_y_ = 0;
}

void PrinterSurface::line(double x1, double y1, double x2, double y2) {
    // The check comes before the position moves, so a refused line leaves the current position
    // where it was.
    if (!accept({x1, y1, x2, y2, x1 * dots_x_, y1 * dots_y_, x2 * dots_x_, y2 * dots_y_}))
        return;
    // The position moves even when the device cannot open, so later text still lands where the
    // line ended.
    cur_x_ = x2;
    cur_y_ = y2;
    if (!ensure_open())
        return;
    painter_.drawLine(QPointF(x1 * dots_x_, y1 * dots_y_), QPointF(x2 * dots_x_, y2 * dots_y_));
}

void PrinterSurface::stroke_circle(double x, double y, double r, double start_degrees,
                                   double span_degrees, bool closed) {
    if (!ensure_open() || line_type(pen_style_).kind == LineKind::Invisible)
        return;
    const QPointF centre(x * dots_x_, y * dots_y_);
    // The radius is scaled on each axis separately, so on a device with unequal dpi a circle is an
    // ellipse in dots but round on the paper.
    double rx = std::abs(r) * dots_x_;
    double ry = std::abs(r) * dots_y_;
    if (closed && line_type(pen_style_).kind == LineKind::InsideSolid) {
        // The wide pen stays inside the outline: the stroke runs half a width further in, and
        // a circle narrower than the pen becomes a disc.
        const double half = std::max(pen_width_, 1) / 2.0;
        if (rx <= half || ry <= half) {
            const PaletteColour& c = palette_colour(pen_color_);
            painter_.save();
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(QColor(c.red, c.green, c.blue));
            painter_.drawEllipse(centre, rx, ry);
            // The mark keeps the disc's fill brush and empty pen, so paint_texts can lay it again
            // over text boxes.
            if (std::abs(r) <= kLargestMarkTwips)
                marks_.push_back({QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry),
                                  painter_.pen(), painter_.brush()});
            painter_.restore();
            return;
        }
        rx -= half;
        ry -= half;
    }
    const QRectF box(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    if (closed) {
        painter_.drawEllipse(box);
        if (std::abs(r) <= kLargestMarkTwips)
            marks_.push_back({box, painter_.pen(), painter_.brush()});
        return;
    }
    QPainterPath path;
    // arcMoveTo starts the path at the arc's first point; without it the path would begin with a
    // line from the origin.
    path.arcMoveTo(box, start_degrees);
    path.arcTo(box, start_degrees, span_degrees);
    painter_.drawPath(path);
}

void PrinterSurface::circle(double x, double y, double r) {
    if (!accept({x, y, r, x * dots_x_, y * dots_y_, r * dots_x_, r * dots_y_}))
        return;
    // The position moves to the centre before drawing, even when the device cannot open.
    cur_x_ = x;
    cur_y_ = y;
    stroke_circle(x, y, r, 0, 360, true);
}

void PrinterSurface::move_to(double x, double y) {
    if (!accept({x, y, x * dots_x_, y * dots_y_}))
        return;
    cur_x_ = x;
    cur_y_ = y;
}

void PrinterSurface::arc(double x, double y, double r, double start, double end) {
    if (!accept({x, y, r, start, end, x * dots_x_, y * dots_y_, r * dots_x_, r * dots_y_}))
        return;
    constexpr double turn = 2 * std::numbers::pi;
    // Counterclockwise from start to end; through angle 0 when start > end. A span of more
    // than a turn is a full circle.
    double span = end - start;
    // For start 5.5 and end 0.5, span = −5 + 2π ≈ 1.283, the short way through 0. For start 20 and
    // end 0, span = −13.717 stays negative, so fmod gives −1.151 and adding a turn gives 5.132.
    if (start > end)
        span += turn;
    if (span < 0)
        span = std::fmod(span, turn) + turn;
    span = std::min(span, turn);
    // Equal start and end give a span of 0 and draw nothing, not a full circle. arc() never moves
    // the current position.
    if (span <= 0)
        return;
    stroke_circle(x, y, r, std::fmod(start, turn) * kDegreesPerRadian, span * kDegreesPerRadian,
                  false);
}

// The setters store the value even while closed, where apply_pen does nothing; begin() applies it
// later.
void PrinterSurface::set_pen_width(int width) {
    pen_width_ = width;
    apply_pen();
}

void PrinterSurface::set_pen_color(int index) {
    pen_color_ = index;
    apply_pen();
}

void PrinterSurface::set_pen_style(int index) {
    pen_style_ = index;
    apply_pen();
}

void PrinterSurface::set_font_name(std::string_view name) {
    // The name takes effect at the next write_text, through current_font.
    font_name_ = name;
}

void PrinterSurface::set_font_size(double points) {
    // Zero, a negative or a non-finite size is refused, and the previous size is kept.
    if (!std::isfinite(points) || points <= 0) {
        ++refused_;
        return;
    }
    font_points_ = points;
}

void PrinterSurface::write_text(std::string_view text, TextAdvance advance) {
    const QString s = from_utf8(text);
    const QFont font = current_font();
    // Metrics are taken on the device itself, so the advances are in dots and are divided back
    // into twips. They are taken even when nothing opens, so the position still advances.
    const QFontMetricsF metrics(font, &device_);
    if (ensure_open()) {
        // Texts go over every line of the page, on a box of the paper's white: they are
        // painted when the page ends.
        const PaletteColour& c = palette_colour(pen_color_);
        // Adding the ascent puts the top of the text at the current position. The halo for 9 pt at
        // 600 dpi is 0.12·9·600/72 = 9 dots.
        texts_.push_back({QPointF(cur_x_ * dots_x_, cur_y_ * dots_y_ + metrics.ascent()), s, font,
                          QColor(c.red, c.green, c.blue),
                          kHaloEm * font_points_ * device_.logicalDpiY() / kPointsPerInch});
    }
    switch (advance) {
    case TextAdvance::NewLine:
        cur_x_ = 0;
        cur_y_ += metrics.lineSpacing() / dots_y_;
        break;
    case TextAdvance::NextZone:
        // The x after the text and the font's average character width, both in twips, go to
        // next_print_zone, which chooses the new x.
        cur_x_ = next_print_zone(cur_x_ + metrics.horizontalAdvance(s) / dots_x_,
                                 metrics.averageCharWidth() / dots_x_);
        break;
    case TextAdvance::Stay:
        cur_x_ += metrics.horizontalAdvance(s) / dots_x_;
        break;
    }
}

void PrinterSurface::paint_texts() {
    paint_texts_on_grounds(painter_, texts_, marks_, Qt::white);
    // Both queues are emptied, so the next document starts with none of this page's texts or
    // marks.
    texts_.clear();
    marks_.clear();
}

void PrinterSurface::end_document() {
    cur_x_ = cur_y_ = 0;
    if (!painter_.isActive())
        return;
    // The texts must be painted before painter_.end(), because the painter draws nothing once it
    // has ended.
    paint_texts();
    const bool finished = painter_.end();
    if (!finished)
        ok_ = false;
    // The count goes up even when the device failed to finish; the callback receives which of the
    // two happened.
    ++documents_ended_;
    if (on_document_end_)
        on_document_end_(finished);
}

} // namespace tamsel
