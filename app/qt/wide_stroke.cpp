#include "app/qt/wide_stroke.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>
#include <QtGui/private/qbezier_p.h>
#include <QtGui/private/qdatabuffer_p.h>
#include <QtGui/private/qstroker_p.h>

#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tamsel {

namespace {

// ---- Coverage -------------------------------------------------------------------------------
//
// Exact area coverage of a polygon, in cells of one pixel: each cell keeps the signed height of
// the edges crossing it (cover) and twice the area they leave to their left within it (area),
// in 1/256 pixel. A row's pixels then read their coverage from the running sum of covers. The
// arithmetic (where an edge's crossing of a row or column is rounded, how coverage is taken
// from the area) is the one Qt's raster engine uses, so that the same outline gives the same
// coverage in every pixel.

constexpr int kSubBits = 8;
constexpr long kOne = 1L << kSubBits;

long whole(long v) {
    return v >> kSubBits;
}
long part(long v) {
    return v & (kOne - 1);
}

// a / b rounded down, with the remainder, which is then never negative (b > 0).
void divide(long a, long b, long& quotient, long& remainder) {
    // Within a picture both fit 32 bits, whose division takes a fraction of the time.
    if (a == static_cast<std::int32_t>(a) && b == static_cast<std::int32_t>(b)) {
        quotient = static_cast<std::int32_t>(a) / static_cast<std::int32_t>(b);
        remainder = static_cast<std::int32_t>(a) % static_cast<std::int32_t>(b);
    } else {
        quotient = a / b;
        remainder = a % b;
    }
    if (remainder < 0) {
        --quotient;
        remainder += b;
    }
}

struct Cell {
    int x; // relative to the outline's box
    int cover;
    long area;
};

class Coverage {
  public:
    /// Accumulates the cells of the closed contours of `points` (26.6 fixed point, each contour
    /// ending at the index in `ends`) within `width` × `height` pixels.
    void render(const std::vector<QPoint>& points, const std::vector<int>& ends, int width,
                int height);

    /// Calls `span(x, y, length, coverage)` for every run of pixels with one coverage
    /// (1 … 255), row by row, by the non-zero winding rule (a stroke's outline is filled so).
    template <class Sink> void sweep(Sink&& span);
    /// At most how many runs sweep() gives for the cells rendered.
    std::size_t most_runs() const { return 2 * count_ + static_cast<std::size_t>(rows_); }

  private:
    void set_cell(long cx, long cy);
    void start_cell(long cx, long cy);
    void record_cell() {
        if (!(area_ | cover_))
            return;
        const long x = cx_ > columns_ ? columns_ : cx_;
        rows_cells_[static_cast<std::size_t>(cy_)].push_back(
            {static_cast<int>(x), static_cast<int>(cover_), area_});
        ++count_;
    }
    void scanline(long row, long x1, long y1, long x2, long y2);
    void line_to(long tx, long ty);
    void sort_cells();

    long min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0, columns_ = 0, rows_ = 0;
    long cx_ = 0, cy_ = 0; // the current cell, relative to (min_x_, min_y_)
    long area_ = 0, cover_ = 0;
    bool invalid_ = true;
    long x_ = 0, y_ = 0; // the pen, 1/256 pixel
    // Each row's cells, in the order recorded, then by x (a cell may occur more than once);
    // rows beyond rows_ are left over from larger outlines, their buffers kept.
    std::vector<std::vector<Cell>> rows_cells_;
    std::size_t count_ = 0;
};

[[gnu::always_inline]] inline void Coverage::set_cell(long cx, long cy) {
    cy -= min_y_;
    if (cx > max_x_)
        cx = max_x_;
    cx -= min_x_;
    if (cx < 0)
        cx = -1;
    if (cx != cx_ || cy != cy_) {
        if (!invalid_)
            record_cell();
        area_ = 0;
        cover_ = 0;
        cx_ = cx;
        cy_ = cy;
    }
    invalid_ = cy < 0 || cy >= rows_ || cx >= columns_;
}

void Coverage::start_cell(long cx, long cy) {
    if (cx > max_x_)
        cx = max_x_;
    if (cx < min_x_)
        cx = min_x_ - 1;
    area_ = 0;
    cover_ = 0;
    cx_ = cx - min_x_;
    cy_ = cy - min_y_;
    invalid_ = false;
    set_cell(cx, cy);
}

// The part of an edge within one row, from (x1, y1) to (x2, y2): x in 1/256 pixel, y in 1/256
// pixel above the row's top.
[[gnu::always_inline]] inline void Coverage::scanline(long row, long x1, long y1, long x2,
                                                      long y2) {
    long ex1 = whole(x1);
    const long ex2 = whole(x2);
    if (y1 == y2) {
        set_cell(ex2, row);
        return;
    }
    long fx1 = part(x1);
    const long fx2 = part(x2);
    if (ex1 != ex2) {
        long dx = x2 - x1;
        const long dy = y2 - y1;
        long p, first, step;
        if (dx > 0) {
            p = (kOne - fx1) * dy;
            first = kOne;
            step = 1;
        } else {
            p = fx1 * dy;
            first = 0;
            step = -1;
            dx = -dx;
        }
        long delta, mod;
        divide(p, dx, delta, mod);
        area_ += (fx1 + first) * delta;
        cover_ += delta;
        y1 += delta;
        ex1 += step;
        set_cell(ex1, row);
        if (ex1 != ex2) {
            long lift, rem;
            divide(kOne * dy, dx, lift, rem);
            do {
                delta = lift;
                mod += rem;
                if (mod >= dx) {
                    mod -= dx;
                    ++delta;
                }
                area_ += kOne * delta;
                cover_ += delta;
                y1 += delta;
                ex1 += step;
                set_cell(ex1, row);
            } while (ex1 != ex2);
        }
        fx1 = kOne - first;
    }
    const long dy = y2 - y1;
    area_ += (fx1 + fx2) * dy;
    cover_ += dy;
}

void Coverage::line_to(long tx, long ty) {
    long ey1 = whole(y_);
    const long ey2 = whole(ty);
    if ((ey1 >= max_y_ && ey2 >= max_y_) || (ey1 < min_y_ && ey2 < min_y_)) {
        x_ = tx;
        y_ = ty;
        return;
    }
    const long fy1 = part(y_), fy2 = part(ty);
    if (ey1 == ey2) {
        scanline(ey1, x_, fy1, tx, fy2);
        x_ = tx;
        y_ = ty;
        return;
    }
    long dx = tx - x_, dy = ty - y_;
    if (dx == 0) {
        // Straight up or down: every row between the ends is crossed whole.
        const long ex = whole(x_);
        const long two_fx = part(x_) << 1;
        const long first = dy > 0 ? kOne : 0;
        long delta = first - fy1;
        area_ += two_fx * delta;
        cover_ += delta;
        delta = first + first - kOne;
        const long area = two_fx * delta;
        const long end_row = rows_ + min_y_;
        if (dy < 0) {
            if (ey1 > end_row) {
                ey1 = end_row > ey2 ? end_row : ey2;
            } else {
                --ey1;
            }
            set_cell(ex, ey1);
            while (ey1 > ey2 && ey1 >= min_y_) {
                area_ += area;
                cover_ += delta;
                --ey1;
                set_cell(ex, ey1);
            }
        } else {
            if (ey1 < min_y_) {
                ey1 = min_y_ < ey2 ? min_y_ : ey2;
            } else {
                ++ey1;
            }
            set_cell(ex, ey1);
            while (ey1 < ey2 && ey1 < end_row) {
                area_ += area;
                cover_ += delta;
                ++ey1;
                set_cell(ex, ey1);
            }
        }
        if (ey1 != ey2) {
            ey1 = ey2;
            set_cell(ex, ey1);
        }
        delta = fy2 - kOne + first;
        area_ += two_fx * delta;
        cover_ += delta;
        x_ = tx;
        y_ = ty;
        return;
    }
    long p, first, step;
    if (dy > 0) {
        p = (kOne - fy1) * dx;
        first = kOne;
        step = 1;
    } else {
        p = fy1 * dx;
        first = 0;
        step = -1;
        dy = -dy;
    }
    long delta, mod;
    divide(p, dy, delta, mod);
    long x = x_ + delta;
    scanline(ey1, x_, fy1, x, first);
    ey1 += step;
    set_cell(whole(x), ey1);
    if (ey1 != ey2) {
        long lift, rem;
        divide(kOne * dx, dy, lift, rem);
        do {
            delta = lift;
            mod += rem;
            if (mod >= dy) {
                mod -= dy;
                ++delta;
            }
            const long x2 = x + delta;
            scanline(ey1, x, kOne - first, x2, first);
            x = x2;
            ey1 += step;
            set_cell(whole(x), ey1);
        } while (ey1 != ey2);
    }
    scanline(ey1, x, kOne - first, tx, fy2);
    x_ = tx;
    y_ = ty;
}

void Coverage::sort_cells() {
    const auto by_x = [](const Cell& a, const Cell& b) { return a.x < b.x; };
    for (long r = 0; r < rows_; ++r) {
        std::vector<Cell>& row = rows_cells_[static_cast<std::size_t>(r)];
        Cell* const first = row.data();
        Cell* const last = first + row.size();
        if (last - first > 16) {
            std::sort(first, last, by_x);
            continue;
        }
        for (Cell* i = first + 1; i < last; ++i) {
            const Cell c = *i;
            Cell* j = i;
            for (; j > first && (j - 1)->x > c.x; --j)
                *j = *(j - 1);
            *j = c;
        }
    }
}

template <class Sink> void Coverage::sweep(Sink&& span) {
    const auto coverage_of = [](long area) {
        long coverage = area >> (kSubBits * 2 + 1 - 8);
        if (coverage < 0)
            coverage = -coverage;
        return static_cast<int>(coverage >= 256 ? 255 : coverage);
    };
    const auto run = [&](long x, long y, long area, long count) {
        if (const int coverage = coverage_of(area))
            span(static_cast<int>(x + min_x_), static_cast<int>(y + min_y_),
                 static_cast<int>(count), coverage);
    };
    for (long row = 0; row < rows_; ++row) {
        const std::vector<Cell>& cells = rows_cells_[static_cast<std::size_t>(row)];
        const Cell* c = cells.data();
        const Cell* const end = c + cells.size();
        long cover = 0, x = 0;
        while (c < end) {
            const long cx = c->x;
            long cell_cover = 0, cell_area = 0;
            for (; c < end && c->x == cx; ++c) {
                cell_cover += c->cover;
                cell_area += c->area;
            }
            if (cx > x && cover != 0)
                run(x, row, cover * (kOne * 2), cx - x);
            cover += cell_cover;
            const long area = cover * (kOne * 2) - cell_area;
            if (area != 0 && cx >= 0)
                run(cx, row, area, 1);
            x = cx + 1;
        }
        if (columns_ > x && cover != 0)
            run(x, row, cover * (kOne * 2), columns_ - x);
    }
}

void Coverage::render(const std::vector<QPoint>& points, const std::vector<int>& ends, int width,
                      int height) {
    count_ = 0;
    rows_ = 0;
    if (points.empty())
        return;
    // The box of the outline in whole pixels, cut to the image.
    long x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
    for (const QPoint& p : points) {
        x0 = std::min<long>(x0, p.x());
        x1 = std::max<long>(x1, p.x());
        y0 = std::min<long>(y0, p.y());
        y1 = std::max<long>(y1, p.y());
    }
    min_x_ = x0 >> 6;
    min_y_ = y0 >> 6;
    max_x_ = (x1 + 63) >> 6;
    max_y_ = (y1 + 63) >> 6;
    if (max_x_ <= 0 || min_x_ >= width || max_y_ <= 0 || min_y_ >= height)
        return;
    min_x_ = std::max<long>(min_x_, 0);
    min_y_ = std::max<long>(min_y_, 0);
    max_x_ = std::min<long>(max_x_, width);
    max_y_ = std::min<long>(max_y_, height);
    columns_ = max_x_ - min_x_;
    rows_ = max_y_ - min_y_;
    if (rows_cells_.size() < static_cast<std::size_t>(rows_))
        rows_cells_.resize(static_cast<std::size_t>(rows_));
    for (long r = 0; r < rows_; ++r)
        rows_cells_[static_cast<std::size_t>(r)].clear();
    invalid_ = true;
    area_ = cover_ = 0;
    cx_ = cy_ = 0;

    std::size_t start = 0;
    for (const int end : ends) {
        const std::size_t last = static_cast<std::size_t>(end);
        if (last < start || last >= points.size())
            break;
        if (!invalid_)
            record_cell();
        const long sx = points[start].x() * (kOne >> 6), sy = points[start].y() * (kOne >> 6);
        start_cell(whole(sx), whole(sy));
        x_ = sx;
        y_ = sy;
        for (std::size_t i = start + 1; i <= last; ++i)
            line_to(points[i].x() * (kOne >> 6), points[i].y() * (kOne >> 6));
        line_to(sx, sy); // each contour is closed
        start = last + 1;
    }
    if (!invalid_)
        record_cell();
    sort_cells();
}

// ---- Blending -------------------------------------------------------------------------------

// Each 8-bit channel of `x` times a / 255, rounded as Qt's raster engine rounds it.
inline std::uint32_t byte_mul(std::uint32_t x, std::uint32_t a) {
    std::uint64_t t = ((std::uint64_t(x) | (std::uint64_t(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return std::uint32_t(t) | std::uint32_t(t >> 24);
}

// An opaque colour over a run of pixels with a coverage of 1 … 255, as the engine blends it.
// The colour is taken at each coverage once for the whole stroke.
struct Paint {
    std::array<std::uint32_t, 256> at; // the colour times coverage / 255

    explicit Paint(std::uint32_t colour) {
        for (std::uint32_t c = 0; c < 256; ++c)
            at[c] = byte_mul(colour, c);
    }

    void blend(std::uint32_t* target, int length, int coverage) const {
        const std::uint32_t c = at[static_cast<std::size_t>(coverage)];
        if (coverage == 255) {
            std::fill(target, target + length, c);
            return;
        }
        const std::uint32_t rest = 255 - static_cast<std::uint32_t>(coverage);
        for (int i = 0; i < length; ++i)
            target[i] = c + byte_mul(target[i], rest);
    }
};

// ---- Outline --------------------------------------------------------------------------------

struct Element {
    QPainterPath::ElementType type;
    QPointF point;
};

void outline_move(qfixed x, qfixed y, void* data) {
    static_cast<std::vector<Element>*>(data)->push_back({QPainterPath::MoveToElement, {x, y}});
}
void outline_line(qfixed x, qfixed y, void* data) {
    static_cast<std::vector<Element>*>(data)->push_back({QPainterPath::LineToElement, {x, y}});
}
void outline_cubic(qfixed c1x, qfixed c1y, qfixed c2x, qfixed c2y, qfixed ex, qfixed ey,
                   void* data) {
    auto* e = static_cast<std::vector<Element>*>(data);
    e->push_back({QPainterPath::CurveToElement, {c1x, c1y}});
    e->push_back({QPainterPath::CurveToDataElement, {c2x, c2y}});
    e->push_back({QPainterPath::CurveToDataElement, {ex, ey}});
}

// The engine's rasteriser takes 24.8 fixed point; beyond this it cuts outlines first.
constexpr double kCoordinateLimit = (1 << 23) - 1;
// Threads that compute prepared strokes beside the one replaying.
constexpr int kMostHelpers = 3;

// A run of pixels of one coverage, kept for blending later.
struct Run {
    std::uint16_t x, y, length;
    std::uint8_t coverage;
};

// What one thread needs to outline and rasterise strokes.
struct Workspace {
    QStroker stroker;
    std::vector<Element> outline;      // the stroker's outline, device pixels
    QDataBuffer<QPointF> polygon{256}; // the outline flattened
    std::vector<bool> starts;          // which of its points start a contour
    std::vector<QPoint> fixed;         // 26.6 fixed point
    std::vector<int> ends;
    Coverage coverage;

    Workspace() {
        stroker.setMoveToHook(outline_move);
        stroker.setLineToHook(outline_line);
        stroker.setCubicToHook(outline_cubic);
    }

    // The outline of `path` stroked with `pen` through `matrix`, flattened and rasterised onto
    // `device`; Nothing when the engine would draw nothing, Refused when it would cut the outline
    // first (coordinates beyond its fixed point), else Cells.
    enum class Outcome { Nothing, Refused, Cells };
    Outcome rasterise(const QPainterPath& path, const QPen& pen, const QTransform& matrix,
                      const QRect& device);

  private:
    bool flatten(const QRect& device);
    void close_contour(qsizetype start) {
        if (polygon.size() > 0 && polygon.at(polygon.size() - 1) != polygon.at(start)) {
            const QPointF p = polygon.at(start);
            polygon.add(p);
            starts.push_back(false);
        }
    }
};

bool Workspace::flatten(const QRect& device) {
    polygon.reset();
    starts.clear();
    qsizetype start = 0;
    const QRectF clip(device);
    const std::size_t count = outline.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Element& e = outline[i];
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i == count - 1)
                continue;
            close_contour(start);
            start = polygon.size();
            polygon.add(e.point);
            starts.push_back(true);
            break;
        case QPainterPath::LineToElement:
            polygon.add(e.point);
            starts.push_back(false);
            break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= count || polygon.size() == 0)
                return false;
            const QPointF& end = outline[i + 2].point;
            const QBezier bezier =
                QBezier::fromPoints(polygon.last(), e.point, outline[i + 1].point, end);
            // A curve wholly off the device is a line to its end, as the engine takes it.
            if (!clip.contains(end) && !bezier.bounds().intersects(clip)) {
                polygon.add(end);
            } else {
                bezier.addToPolygon(polygon, 0.25);
            }
            starts.resize(static_cast<std::size_t>(polygon.size()), false);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    close_contour(start);
    if (polygon.size() == 0)
        return true;
    double x0 = polygon.at(0).x(), x1 = x0, y0 = polygon.at(0).y(), y1 = y0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& p = polygon.at(i);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    if (x0 < -kCoordinateLimit || x1 > kCoordinateLimit || y0 < -kCoordinateLimit ||
        y1 > kCoordinateLimit || x1 - x0 > kCoordinateLimit || y1 - y0 > kCoordinateLimit)
        return false;
    fixed.clear();
    ends.clear();
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& p = polygon.at(i);
        if (starts[static_cast<std::size_t>(i)] && i != 0)
            ends.push_back(static_cast<int>(fixed.size()) - 1);
        fixed.emplace_back(qRound(p.x() * 64), qRound(p.y() * 64));
    }
    ends.push_back(static_cast<int>(fixed.size()) - 1);
    return true;
}

Workspace::Outcome Workspace::rasterise(const QPainterPath& path, const QPen& pen,
                                        const QTransform& matrix, const QRect& device) {
    // The engine's stroke of a cosmetic pen: the path's points taken to the device first, then
    // outlined there with the pen's width, caps and joins, curves to a quarter of a pixel.
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setCapStyle(pen.capStyle());
    stroker.setMiterLimit(pen.miterLimit());
    stroker.setStrokeWidth(pen.widthF());
    stroker.setCurveThresholdFromTransform(QTransform());
    outline.clear();
    stroker.begin(&outline);
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPointF p = QPointF(e.x, e.y) * matrix;
        switch (e.type) {
        case QPainterPath::MoveToElement:
            stroker.moveTo(p.x(), p.y());
            break;
        case QPainterPath::LineToElement:
            stroker.lineTo(p.x(), p.y());
            break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= count) {
                stroker.end();
                return Outcome::Refused;
            }
            const QPainterPath::Element& c2 = path.elementAt(i + 1);
            const QPainterPath::Element& end = path.elementAt(i + 2);
            const QPointF q = QPointF(c2.x, c2.y) * matrix;
            const QPointF r = QPointF(end.x, end.y) * matrix;
            stroker.cubicTo(p.x(), p.y(), q.x(), q.y(), r.x(), r.y());
            i += 2;
            break;
        }
        default:
            break;
        }
    }
    stroker.end();
    if (outline.empty())
        return Outcome::Nothing;

    // The engine leaves out an outline whose control points are wholly off the device.
    double x0 = outline[0].point.x(), x1 = x0, y0 = outline[0].point.y(), y1 = y0;
    for (const Element& e : outline) {
        x0 = std::min(x0, e.point.x());
        x1 = std::max(x1, e.point.x());
        y0 = std::min(y0, e.point.y());
        y1 = std::max(y1, e.point.y());
    }
    const QRectF control(QPointF(x0, y0), QPointF(x1, y1));
    if (!control.isValid() || !control.intersects(QRectF(device)))
        return Outcome::Nothing;
    if (!flatten(device))
        return Outcome::Refused;
    coverage.render(fixed, ends, device.width(), device.height());
    return Outcome::Cells;
}

// The image under `painter` when the engine strokes wide pens on it the way Workspace follows.
QImage* wide_image(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image ||
        !painter.testRenderHint(QPainter::Antialiasing) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0 || painter.brush().style() != Qt::NoBrush ||
        painter.deviceTransform().type() > QTransform::TxScale)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    return image;
}

// Whether the engine strokes `pen` the way Workspace follows: a pen one device pixel wide or
// less goes through the engine's own line stroker.
bool wide_pen(const QPen& pen) {
    return pen.style() == Qt::SolidLine && pen.isCosmetic() &&
           pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255 &&
           pen.widthF() > 1;
}

std::uint32_t opaque(const QPen& pen) {
    return pen.color().rgba() | 0xff000000u;
}

// Workspaces kept between replays, so that their buffers are grown once.
class WorkspacePool {
  public:
    std::unique_ptr<Workspace> take() {
        const std::lock_guard lock(mutex_);
        if (free_.empty())
            return std::make_unique<Workspace>();
        std::unique_ptr<Workspace> w = std::move(free_.back());
        free_.pop_back();
        return w;
    }
    void give(std::unique_ptr<Workspace> w) {
        const std::lock_guard lock(mutex_);
        free_.push_back(std::move(w));
    }

  private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Workspace>> free_;
};

WorkspacePool& workspaces() {
    static WorkspacePool pool;
    return pool;
}

} // namespace

// One prepared stroke and, once done, its runs.
struct WideStroker::Job {
    QPainterPath path;
    QPen pen;
    Workspace::Outcome outcome = Workspace::Outcome::Nothing;
    std::unique_ptr<Run[]> runs; // `count` of them, room for `room`
    std::size_t count = 0, room = 0;
    std::atomic<int> done{0};
};

struct WideStroker::Buffers {
    std::unique_ptr<Workspace> own = workspaces().take(); // this thread's
    // Prepared strokes, in the order the replay makes them; `next` is the next one it makes.
    std::vector<std::unique_ptr<Job>> jobs;
    std::size_t prepared = 0;
    std::size_t next = 0;
    QTransform matrix;
    QRect device;
    std::atomic<std::size_t> claim{0}; // the next job not yet taken by a thread
    std::atomic<int> helpers{0};       // threads still working on the jobs

    ~Buffers() { workspaces().give(std::move(own)); }

    // Takes and computes jobs until none is left to take (the other cores' loop).
    void work(Workspace& w);
    void compute(Workspace& w, Job& job);
    void finish();
};

void WideStroker::Buffers::compute(Workspace& w, Job& job) {
    job.count = 0;
    job.outcome = w.rasterise(job.path, job.pen, matrix, device);
    if (job.outcome == Workspace::Outcome::Cells) {
        const std::size_t most = w.coverage.most_runs();
        if (job.room < most) {
            job.room = most + most / 4;
            job.runs = std::make_unique<Run[]>(job.room);
        }
        Run* out = job.runs.get();
        w.coverage.sweep([&out](int x, int y, int length, int coverage) {
            *out++ = {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                      static_cast<std::uint16_t>(length), static_cast<std::uint8_t>(coverage)};
        });
        job.count = static_cast<std::size_t>(out - job.runs.get());
    }
    job.done.store(1, std::memory_order_release);
    job.done.notify_all();
}

void WideStroker::Buffers::work(Workspace& w) {
    for (std::size_t j; (j = claim.fetch_add(1, std::memory_order_relaxed)) < prepared;)
        compute(w, *jobs[j]);
}

void WideStroker::Buffers::finish() {
    claim.store(std::numeric_limits<std::size_t>::max() / 2, std::memory_order_relaxed);
    for (int h = helpers.load(std::memory_order_acquire); h != 0;
         h = helpers.load(std::memory_order_acquire))
        helpers.wait(h);
    prepared = next = 0;
}

WideStroker::WideStroker() : b_(std::make_unique<Buffers>()) {}

WideStroker::~WideStroker() {
    b_->finish();
}

bool WideStroker::takes(QPainter& painter, const QPen& pen) {
    return wide_pen(pen) && wide_image(painter);
}

void WideStroker::prepare(QPainter& painter, std::vector<std::pair<QPainterPath, QPen>> strokes) {
    Buffers& b = *b_;
    b.finish();
    QImage* const image = wide_image(painter);
    // Runs keep their place in 16 bits.
    if (!image || image->width() > 0xffff || image->height() > 0xffff)
        return;
    b.matrix = painter.deviceTransform();
    b.device = image->rect();
    while (b.jobs.size() < strokes.size())
        b.jobs.push_back(std::make_unique<Job>());
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        Job& job = *b.jobs[i];
        job.path = std::move(strokes[i].first);
        job.pen = std::move(strokes[i].second);
        job.done.store(0, std::memory_order_relaxed);
    }
    b.prepared = strokes.size();
    b.next = 0;
    b.claim.store(0, std::memory_order_relaxed);
    // The other cores take jobs from the front while the replay goes on; the replay takes any
    // left when it needs one that is not done.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int helpers = std::min(cores - 1, kMostHelpers);
    if (b.prepared < 2 || helpers <= 0)
        return;
    b.helpers.store(helpers, std::memory_order_release);
    for (int i = 0; i < helpers; ++i)
        QThreadPool::globalInstance()->start([&b] {
            std::unique_ptr<Workspace> w = workspaces().take();
            b.work(*w);
            workspaces().give(std::move(w));
            b.helpers.fetch_sub(1, std::memory_order_release);
            b.helpers.notify_all();
        });
}

bool WideStroker::stroke(QPainter& painter, const QPainterPath& path) {
    const QPen pen = painter.pen();
    QImage* const image = wide_pen(pen) ? wide_image(painter) : nullptr;
    if (!image)
        return false;
    if (path.isEmpty())
        return true;
    Buffers& b = *b_;
    const QRect rect = image->rect();
    uchar* const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    const Paint paint(opaque(pen));

    const auto blend_cells = [&](Workspace& w) {
        w.coverage.sweep([&](int x, int y, int length, int coverage) {
            paint.blend(reinterpret_cast<std::uint32_t*>(bits + stride * y) + x, length, coverage);
        });
    };
    if (b.next < b.prepared && b.jobs[b.next]->path == path && b.jobs[b.next]->pen == pen &&
        b.matrix == painter.deviceTransform() && b.device == rect) {
        // Prepared: help with the jobs still waiting until this one is done, or take it
        // and blend it as it is swept.
        const std::size_t k = b.next++;
        Job& job = *b.jobs[k];
        while (job.done.load(std::memory_order_acquire) == 0) {
            const std::size_t j = b.claim.fetch_add(1, std::memory_order_relaxed);
            if (j == k) {
                const Workspace::Outcome outcome =
                    b.own->rasterise(path, pen, painter.deviceTransform(), rect);
                if (outcome == Workspace::Outcome::Refused)
                    return false;
                if (outcome == Workspace::Outcome::Cells)
                    blend_cells(*b.own);
                return true;
            }
            if (j < b.prepared)
                b.compute(*b.own, *b.jobs[j]);
            else
                job.done.wait(0, std::memory_order_acquire);
        }
        if (job.outcome == Workspace::Outcome::Refused)
            return false;
        // The runs go down the image a row or two at a time, a page apart: the row some runs on
        // is fetched while these are blended.
        constexpr std::size_t kAhead = 12;
        const Run* const runs = job.runs.get();
        for (std::size_t i = 0; i < job.count; ++i) {
            if (i + kAhead < job.count) {
                const Run& a = runs[i + kAhead];
                __builtin_prefetch(bits + stride * a.y + 4 * qsizetype(a.x), 1);
            }
            const Run& r = runs[i];
            paint.blend(reinterpret_cast<std::uint32_t*>(bits + stride * r.y) + r.x, r.length,
                        r.coverage);
        }
        return true;
    }

    const Workspace::Outcome outcome = b.own->rasterise(path, pen, painter.deviceTransform(), rect);
    if (outcome == Workspace::Outcome::Refused)
        return false;
    if (outcome == Workspace::Outcome::Cells)
        blend_cells(*b.own);
    return true;
}

} // namespace tamsel
