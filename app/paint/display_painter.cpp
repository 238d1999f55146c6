#include "app/paint/display_painter.h"

#include "app/paint/fonts.h"
#include "render/pens.h"

#include <QColor>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTextLayout>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tamsel {

namespace {

/// The halo around a text: this much of the font's size on every side, and at least a pixel.
constexpr double kHaloEm = 0.12;
constexpr double kSmallestHalo = 1;
constexpr double kTwipsPerPoint = 20;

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
    Replay(QPainter& painter, double scale, PenState pens)
        : p_(painter), s_(scale), width_(pens.width), colour_(pens.colour), style_(pens.style),
          font_name_(std::move(pens.font_name)), font_points_(pens.font_points) {
        const QPaintDevice* device = p_.device();
        dpr_ = device && device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1;
        const QPaintEngine* engine = p_.paintEngine();
        const QTransform& t = p_.deviceTransform();
        // On pixels the calls that lie wholly off the device are passed over, and a run of lines
        // of a wide pen is one call.
        on_pixels_ = engine && engine->type() == QPaintEngine::Raster &&
                     t.type() <= QTransform::TxScale && t.m11() > 0 && t.m11() == t.m22();
        device_scale_ = on_pixels_ ? t.m11() : 1;
        if (on_pixels_ && device) {
            // The device's pixels in the painter's units: an image counts pixels, a widget
            // device-independent ones (scaled by at most its ratio).
            const double ratio = std::max(device->devicePixelRatioF(), 1.0);
            bool invertible = false;
            const QTransform back = t.inverted(&invertible);
            if (invertible)
                seen_ =
                    back.mapRect(QRectF(0, 0, device->width() * ratio, device->height() * ratio));
        }
        apply_pen();
        apply_font();
    }

    void operator()(const op::Clear&) {}
    void operator()(const op::EndDocument&) {}

    void operator()(const op::Line& l) {
        if (!finite({l.x1, l.y1, l.x2, l.y2}))
            return;
        const QPointF from(l.x1 * s_, l.y1 * s_), to(l.x2 * s_, l.y2 * s_);
        if (dashed_)
            continue_dashes(from, to);
        if (!reaches(QRectF(from, to).normalized()))
            return;
        if (wide_pen_) {
            // The raster engine draws each of the lines of one call as it draws a line alone
            // (a solid pen wider than a pixel): one call for a run of them spares the call's
            // own work, and the pixels are the same.
            lines_.emplace_back(from, to);
            return;
        }
        p_.drawLine(from, to);
    }

    /// Any call but a line ends a chain of lines: the next line's dashes start afresh, and the
    /// lines held back are drawn.
    void end_chain() {
        chained_ = false;
        draw_lines();
    }

    void operator()(const op::Circle& c) {
        if (!finite({c.x, c.y, c.r}))
            return;
        double r = c.r * s_;
        if (line_type(style_).kind == LineKind::InsideSolid)
            r -= width_px() / 2;
        if (r <= 0)
            return;
        const QPointF centre(c.x * s_, c.y * s_);
        if (!reaches(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r)))
            return;
        p_.drawEllipse(centre, r, r);
        if (c.r <= kLargestMarkTwips)
            marks_.push_back(
                {QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), p_.pen(), p_.brush()});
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
        constexpr double kDegrees = 180 / std::numbers::pi;
        const QPointF centre(a.x * s_, a.y * s_);
        if (!reaches(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r)))
            return;
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        QPainterPath path;
        path.arcMoveTo(box, a.start * kDegrees);
        path.arcTo(box, a.start * kDegrees, span * kDegrees);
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

    // Texts stand over every line of the replay, each on a box of the ground's colour, so that
    // a line through a label stops at it: they are painted once the rest is drawn.
    void operator()(const op::Text& t) {
        if (!finite({t.x, t.y}) || t.text.empty())
            return;
        const double em = font_points_ * kTwipsPerPoint * s_;
        texts_.push_back({QPointF(t.x * s_, t.y * s_ + ascent_),
                          QString::fromUtf8(t.text.data(), qsizetype(t.text.size())), p_.font(),
                          colour(), std::max(kHaloEm * em, kSmallestHalo)});
    }

    void paint_texts() {
        paint_texts_on_grounds(p_, texts_, marks_, p_.background().color());
        texts_.clear();
        marks_.clear();
    }

  private:
    QColor colour() const {
        const PaletteColour& c = palette_colour(colour_);
        return QColor(c.red, c.green, c.blue);
    }

    double width_px() const { return width_ > 0 ? width_ : 1; }

    // A curve is drawn as lines end to end (the Schmidt net's lines, the equal-area zones): a
    // line that starts where the last one ended carries the dash pattern on from it, as one
    // polyline would, instead of starting it again with every piece.
    void continue_dashes(QPointF from, QPointF to) {
        const double offset = chained_ && from == chain_end_ ? chain_length_ : 0;
        if (offset != pen_offset_) {
            QPen pen = p_.pen();
            pen.setDashOffset(offset);
            p_.setPen(pen);
            pen_offset_ = offset;
        }
        // The pattern is laid out on the device, in units of the pen's width there.
        const double width = p_.pen().widthF() > 0 ? p_.pen().widthF() : 1;
        const QTransform& device = p_.deviceTransform();
        const double length = QLineF(device.map(from), device.map(to)).length() / width;
        chain_length_ = std::isfinite(length) ? offset + length : 0;
        chain_end_ = to;
        chained_ = true;
    }

    void apply_pen() {
        QPen pen(colour());
        const Qt::PenStyle style = qt_style(line_type(style_).kind);
        dashed_ = style != Qt::SolidLine && style != Qt::NoPen;
        pen_offset_ = 0;
        chained_ = false;
        pen.setStyle(style);
        // Cosmetic widths are device pixels; scale them so the width is device-independent.
        pen.setCosmetic(true);
        pen.setWidthF(width_px() * dpr_);
        // The engine draws a solid pen wider than a device pixel the same way for a run of lines
        // in one call as for each line alone.
        wide_pen_ = on_pixels_ && style == Qt::SolidLine && pen.widthF() > 1;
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

    // Whether a stroke within `box` (painter units) may touch a pixel of the device: one that
    // lies wholly off it draws nothing, and is passed over (a band of a picture sees a part).
    bool reaches(const QRectF& box) const {
        if (seen_.isEmpty())
            return true;
        const double margin = (p_.pen().widthF() + 2) / device_scale_;
        return box.adjusted(-margin, -margin, margin, margin).intersects(seen_);
    }

    QPainter& p_;
    double s_;
    QRectF seen_;             // the device in painter units (empty: not known)
    bool on_pixels_ = false;  // a raster engine that only scales
    double device_scale_ = 1; // device pixels per painter unit there
    bool wide_pen_ = false;   // a solid pen wider than a device pixel on such a painter

    std::vector<QLineF> lines_; // lines of the wide pen held back, to be drawn in one call

    void draw_lines() {
        if (lines_.empty())
            return;
        p_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
        lines_.clear();
    }

    std::vector<HeldText> texts_;
    std::vector<HeldMark> marks_;
    double dpr_ = 1;
    int width_;
    int colour_;
    int style_;
    bool dashed_ = false;     ///< the pen has a dash pattern
    bool chained_ = false;    ///< the last call was a line drawn with this pen
    QPointF chain_end_;       ///< where that line ended
    double chain_length_ = 0; ///< the pattern's position there, in pen widths
    double pen_offset_ = 0;   ///< the dash offset of the pen set on the painter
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

// Whether a pen of the calls [first, last) of `list` is dashed or dotted.
bool dashed(const DisplayList& list, std::size_t first, std::size_t last) {
    const std::vector<DrawOp>& ops = list.ops();
    last = std::min(last, ops.size());
    PenState pens;
    for (std::size_t i = 0; i < last; ++i) {
        std::visit(pens, ops[i]);
        const Qt::PenStyle style = qt_style(line_type(pens.style).kind);
        if (i + 1 >= first && style != Qt::SolidLine && style != Qt::NoPen)
            return true;
    }
    return false;
}

} // namespace

void paint_texts_on_grounds(QPainter& painter, const std::vector<HeldText>& texts,
                            const std::vector<HeldMark>& marks, const QColor& ground) {
    if (texts.empty())
        return;
    painter.save();
    // The boxes, and a coarse grid of them that finds the marks they touch.
    constexpr double kCell = 64;
    const auto cell_of = [](double v) {
        return static_cast<long long>(std::floor(std::clamp(v / kCell, -1e6, 1e6)));
    };
    const auto key = [](long long x, long long y) { return x * 4000037 + y; };
    std::vector<QRectF> boxes;
    boxes.reserve(texts.size());
    std::unordered_map<long long, std::vector<std::size_t>> grid;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    // The texts of a drawing share a few fonts: each is measured once.
    std::optional<QFont> measured;
    std::optional<QFontMetricsF> metrics_of_measured;
    for (const HeldText& t : texts) {
        if (!measured || !(*measured == t.font)) {
            measured = t.font;
            metrics_of_measured.emplace(t.font, painter.device());
        }
        const QFontMetricsF& metrics = *metrics_of_measured;
        const QRectF box(t.baseline.x(), t.baseline.y() - metrics.ascent(),
                         metrics.horizontalAdvance(t.text), metrics.ascent() + metrics.descent());
        painter.drawRect(box);
        for (long long x = cell_of(box.left()); x <= cell_of(box.right()); ++x)
            for (long long y = cell_of(box.top()); y <= cell_of(box.bottom()); ++y)
                grid[key(x, y)].push_back(boxes.size());
        boxes.push_back(box);
    }
    for (const HeldMark& m : marks) {
        const double reach = m.pen.style() == Qt::NoPen ? 0 : m.pen.widthF() + 1;
        const QRectF area = m.box.adjusted(-reach, -reach, reach, reach);
        // A circle much larger than the grid (the primitive circle) is laid again whole.
        bool touched = area.width() > 64 * kCell || area.height() > 64 * kCell;
        for (long long x = cell_of(area.left()); x <= cell_of(area.right()) && !touched; ++x)
            for (long long y = cell_of(area.top()); y <= cell_of(area.bottom()) && !touched; ++y) {
                const auto found = grid.find(key(x, y));
                if (found == grid.end())
                    continue;
                for (const std::size_t b : found->second)
                    touched = touched || boxes[b].intersects(area);
            }
        if (!touched)
            continue;
        painter.setPen(m.pen);
        painter.setBrush(m.brush);
        painter.drawEllipse(m.box);
    }
    for (const HeldText& t : texts)
        paint_text_with_halo(painter, t.baseline, t.text, t.font, t.colour, ground, t.halo);
    painter.restore();
}

void paint_text_with_halo(QPainter& painter, QPointF baseline, const QString& text,
                          const QFont& font, const QColor& colour, const QColor& ground,
                          double halo) {
    const QPaintEngine* engine = painter.paintEngine();
    if (halo > 0 && engine && engine->type() == QPaintEngine::Raster) {
        // On pixels the halo is the text itself in the ground's colour, laid around the label
        // at the halo's reach: glyphs come from the glyph cache, so every replay of a picture
        // gives the same pixels (a wide stroke goes through a rasteriser whose rounding
        // depends on the memory it has grown to, and two replays then differ by a grey level).
        // The label is shaped once; its glyphs are then laid at every offset.
        QTextLayout layout(text, font, painter.device());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        const QPointF origin = baseline - QPointF(0, line.ascent());
        painter.setPen(QPen(ground));
        const auto lay = [&](QPointF offset) {
            for (const QGlyphRun& run : runs)
                painter.drawGlyphRun(origin + offset, run);
        };
        constexpr int kSteps = 16;
        for (int i = 0; i < kSteps; ++i) {
            const double a = 2 * std::numbers::pi * i / kSteps;
            lay(QPointF(halo * std::cos(a), halo * std::sin(a)));
        }
        if (halo > 1.5)
            for (int i = 0; i < kSteps / 2; ++i) {
                const double a = 2 * std::numbers::pi * (i + 0.5) / (kSteps / 2);
                lay(QPointF(halo / 2 * std::cos(a), halo / 2 * std::sin(a)));
            }
    } else if (halo > 0) {
        // A path takes the font's size at the default resolution; the text is drawn at the
        // device's: the outline is scaled by the ratio of the two.
        QPainterPath outline;
        outline.addText(QPointF(0, 0), font, text);
        const double default_ascent = QFontMetricsF(font).ascent();
        const double device_ascent =
            painter.device() ? QFontMetricsF(font, painter.device()).ascent() : default_ascent;
        const double ratio = default_ascent > 0 ? device_ascent / default_ascent : 1;
        const QTransform place =
            QTransform::fromTranslate(baseline.x(), baseline.y()).scale(ratio, ratio);
        painter.strokePath(place.map(outline),
                           QPen(ground, 2 * halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.setFont(font);
    painter.setPen(QPen(colour));
    painter.drawText(baseline, text);
}

void paint_display_list(QPainter& painter, const DisplayList& list, double pixels_per_twip) {
    paint_display_list(painter, list, pixels_per_twip, 0, list.ops().size());
}

void paint_display_list(QPainter& painter, const DisplayList& list, double pixels_per_twip,
                        std::size_t first, std::size_t last) {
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
    Replay replay(painter, pixels_per_twip, std::move(pens));
    for (std::size_t i = first; i < last; ++i) {
        if (!std::holds_alternative<op::Line>(ops[i]))
            replay.end_chain();
        std::visit(replay, ops[i]);
    }
    replay.end_chain();
    replay.paint_texts();
    painter.restore();
}

void paint_display_list_in_bands(QImage& image, const QTransform& world, const DisplayList& list,
                                 double pixels_per_twip, std::size_t first, std::size_t last) {
    if (image.isNull())
        return;
    const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1;
    if (ratio <= 1 || dashed(list, first, last)) {
        // Pens one device pixel wide go through the engine's line stroker, which starts a line
        // cut by the device's edge from where it was cut, a pixel aside over the next few
        // rows: bands would show their seams (at this ratio the whole replay is fast anyway).
        // The engine's dashes are laid out from what the device's edge leaves of a stroke, so
        // a band would move them too.
        QPainter painter(&image);
        painter.setWorldTransform(world);
        paint_display_list(painter, list, pixels_per_twip, first, last);
        return;
    }
    const int height = image.height();
    const int helpers = std::max(0, QThreadPool::globalInstance()->maxThreadCount() - 1);
    // A few bands for each thread, so that one slowed by another process leaves the rest to the
    // others; none thinner than kLeastRows, since a call that crosses several bands is cut up
    // for each.
    constexpr int kBandsPerThread = 4;
    constexpr int kLeastRows = 48;
    constexpr int kMarginRows = 8;
    const int bands = std::clamp(height / kLeastRows, 1, (helpers + 1) * kBandsPerThread);
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();

    struct Bands {
        std::atomic<int> next{0};
        std::atomic<int> done{0};
        int count = 0;
        std::function<void(int)> paint; // only called for a band taken, while the caller waits
        void work() {
            for (int b = next.fetch_add(1); b < count; b = next.fetch_add(1)) {
                paint(b);
                if (done.fetch_add(1) + 1 == count)
                    done.notify_all();
            }
        }
    };
    const auto job = std::make_shared<Bands>();
    job->count = bands;
    job->paint = [&](int b) {
        const int top = static_cast<int>(static_cast<long>(height) * b / bands);
        const int bottom = static_cast<int>(static_cast<long>(height) * (b + 1) / bands);
        // The band is painted on a copy of its rows and a margin on either side, and only its
        // own rows are copied back: a thin line that the device's edge cuts is drawn from where
        // it was cut, a pixel aside here and there, and the margin keeps that edge away from
        // the band's rows.
        const int from = std::max(0, top - kMarginRows);
        const int to = std::min(height, bottom + kMarginRows);
        thread_local QImage scratch;
        if (scratch.width() != image.width() || scratch.height() < to - from ||
            scratch.format() != image.format() || scratch.bytesPerLine() != stride)
            scratch = QImage(image.width(), std::max(to - from, kLeastRows + 2 * kMarginRows),
                             image.format());
        QImage rows(scratch.bits(), image.width(), to - from, stride, image.format());
        std::memcpy(rows.bits(), bits + from * stride,
                    static_cast<std::size_t>((to - from) * stride));
        rows.setDevicePixelRatio(ratio);
        rows.setDotsPerMeterX(image.dotsPerMeterX());
        rows.setDotsPerMeterY(image.dotsPerMeterY());
        {
            QPainter painter(&rows);
            painter.setWorldTransform(world * QTransform::fromTranslate(0, -from / ratio));
            paint_display_list(painter, list, pixels_per_twip, first, last);
        }
        std::memcpy(bits + top * stride, rows.constBits() + (top - from) * stride,
                    static_cast<std::size_t>((bottom - top) * stride));
    };
    for (int i = 0; i < std::min(helpers, bands - 1); ++i)
        QThreadPool::globalInstance()->start([job] { job->work(); });
    job->work();
    for (int done = job->done.load(); done < bands; done = job->done.load())
        job->done.wait(done);
}

} // namespace tamsel
