#include "app/qt/mirrored_ground.h"

#include "app/qt/display_painter.h"
#include "render/pens.h"

#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace tamsel {

namespace {

// Extra rows and columns painted past the centre lines: no call is cut short next to the pixels
// kept, so a line crossing a centre line is stepped and covered there as in the whole replay.
constexpr int kMarginPx = 8;

// Calls count as each other's mirror images when they agree to 1/256 twip (well under a
// hundredth of a device pixel) and their arcs' angles to 1e-7 radian.
constexpr double kTwipSteps = 256;
constexpr double kAngleSteps = 1e7;
constexpr double kLargest = 1e12; // beyond it a value is not held in steps

enum class Shape : std::int64_t { Line, Circle, Arc };

// A drawing call with its pen, its numbers in steps: what two mirror images share.
using Key = std::array<std::int64_t, 9>;

std::optional<std::int64_t> steps(double v, double per_unit) {
    const double s = v * per_unit;
    if (!(std::abs(s) < kLargest))
        return std::nullopt;
    return std::llround(s);
}

// An angle in steps within one turn.
std::optional<std::int64_t> angle_steps(double a) {
    constexpr double kTurn = 2 * std::numbers::pi;
    if (!(std::abs(a) < kLargest))
        return std::nullopt;
    a = std::fmod(a, kTurn);
    if (a < 0)
        a += kTurn;
    const std::int64_t turn = std::llround(kTurn * kAngleSteps);
    std::int64_t s = std::llround(a * kAngleSteps);
    return s >= turn ? s - turn : s;
}

struct Pen {
    int width = 1, colour = 0, style = 0;
};

// The drawing calls of the ground with their pens, all in the same frame.
struct Drawn {
    Pen pen;
    DrawOp op;
};

// The key of the call mirrored about the vertical line x = cx (when `vertical`) or else the
// horizontal line y = cy (when `horizontal`), or as it is.
std::optional<Key> key_of(const Drawn& d, double cx, double cy, bool vertical, bool horizontal) {
    const auto mx = [&](double x) { return vertical ? 2 * cx - x : x; };
    const auto my = [&](double y) { return horizontal ? 2 * cy - y : y; };
    Key key{};
    key[1] = d.pen.width;
    key[2] = d.pen.colour;
    key[3] = d.pen.style;
    const auto put = [&](std::size_t at, std::optional<std::int64_t> v) {
        if (!v)
            return false;
        key[at] = *v;
        return true;
    };
    if (const auto* l = std::get_if<op::Line>(&d.op)) {
        // A line is the same line from either end.
        std::array<std::optional<std::int64_t>, 4> ends{
            steps(mx(l->x1), kTwipSteps), steps(my(l->y1), kTwipSteps),
            steps(mx(l->x2), kTwipSteps), steps(my(l->y2), kTwipSteps)};
        for (const auto& e : ends)
            if (!e)
                return std::nullopt;
        if (std::pair(*ends[2], *ends[3]) < std::pair(*ends[0], *ends[1])) {
            std::swap(ends[0], ends[2]);
            std::swap(ends[1], ends[3]);
        }
        key[0] = static_cast<std::int64_t>(Shape::Line);
        for (std::size_t i = 0; i < 4; ++i)
            key[4 + i] = *ends[i];
        return key;
    }
    if (const auto* c = std::get_if<op::Circle>(&d.op)) {
        key[0] = static_cast<std::int64_t>(Shape::Circle);
        if (!put(4, steps(mx(c->x), kTwipSteps)) || !put(5, steps(my(c->y), kTwipSteps)) ||
            !put(6, steps(c->r, kTwipSteps)))
            return std::nullopt;
        return key;
    }
    const auto& a = std::get<op::Arc>(d.op);
    // Mirrored, an arc runs the other way: about a vertical line angle θ goes to π − θ, about a
    // horizontal one to −θ, and its start and end change places.
    double start = a.start, end = a.end;
    if (vertical || horizontal) {
        const double turn_point = vertical ? std::numbers::pi : 0;
        start = turn_point - a.end;
        end = turn_point - a.start;
    }
    key[0] = static_cast<std::int64_t>(Shape::Arc);
    if (!put(4, steps(mx(a.x), kTwipSteps)) || !put(5, steps(my(a.y), kTwipSteps)) ||
        !put(6, steps(a.r, kTwipSteps)) || !put(7, angle_steps(start)) || !put(8, angle_steps(end)))
        return std::nullopt;
    return key;
}

// The drawing calls of the ground that draw something, with their pens; nothing when a call
// writes text or draws with a pen that is not solid.
std::optional<std::vector<Drawn>> drawn_calls(const std::vector<DrawOp>& ops, std::size_t ground) {
    std::vector<Drawn> drawn;
    Pen pen;
    for (std::size_t i = 0; i < ground; ++i) {
        const DrawOp& op = ops[i];
        if (const auto* w = std::get_if<op::PenWidth>(&op))
            pen.width = w->width;
        else if (const auto* c = std::get_if<op::PenColor>(&op))
            pen.colour = c->index;
        else if (const auto* s = std::get_if<op::PenStyle>(&op))
            pen.style = s->index;
        else if (std::holds_alternative<op::Text>(op))
            return std::nullopt;
        else if (std::holds_alternative<op::Line>(op) || std::holds_alternative<op::Circle>(op) ||
                 std::holds_alternative<op::Arc>(op)) {
            const LineKind kind = line_type(pen.style).kind;
            if (kind == LineKind::Invisible)
                continue;
            if (kind != LineKind::Solid && kind != LineKind::InsideSolid)
                return std::nullopt;
            drawn.push_back({pen, op});
        }
    }
    return drawn;
}

// The middle of the box of everything drawn (circles and arcs by their whole circles), in twips.
std::optional<QPointF> middle(const std::vector<Drawn>& drawn) {
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    const auto take = [&](double x0, double y0, double x1, double y1) {
        left = std::min({left, x0, x1});
        right = std::max({right, x0, x1});
        top = std::min({top, y0, y1});
        bottom = std::max({bottom, y0, y1});
    };
    for (const Drawn& d : drawn) {
        if (const auto* l = std::get_if<op::Line>(&d.op))
            take(l->x1, l->y1, l->x2, l->y2);
        else if (const auto* c = std::get_if<op::Circle>(&d.op))
            take(c->x - c->r, c->y - c->r, c->x + c->r, c->y + c->r);
        else if (const auto* a = std::get_if<op::Arc>(&d.op))
            take(a->x - a->r, a->y - a->r, a->x + a->r, a->y + a->r);
    }
    const QPointF m((left + right) / 2, (top + bottom) / 2);
    if (!std::isfinite(m.x()) || !std::isfinite(m.y()))
        return std::nullopt;
    return m;
}

// Whether every call has its mirror images about both lines through `m` among the calls.
bool symmetric(const std::vector<Drawn>& drawn, QPointF m) {
    std::vector<Key> keys;
    keys.reserve(drawn.size());
    for (const Drawn& d : drawn) {
        const std::optional<Key> k = key_of(d, m.x(), m.y(), false, false);
        if (!k)
            return false;
        keys.push_back(*k);
    }
    std::sort(keys.begin(), keys.end());
    for (const Drawn& d : drawn)
        for (const auto& [vertical, horizontal] :
             {std::pair(true, false), std::pair(false, true)}) {
            const std::optional<Key> k = key_of(d, m.x(), m.y(), vertical, horizontal);
            if (!k || !std::binary_search(keys.begin(), keys.end(), *k))
                return false;
        }
    return true;
}

// Along one axis: the centre line lies at `twice` / 2 device pixels; pixels [0, kept) are the
// quarter's own, a pixel i past them shows pixel twice − 1 − i. The quarter's image starts
// `before` pixels before pixel 0 (the pixels the far side's mirror images need).
struct Fold {
    int twice = 0, kept = 0, before = 0;
};

std::optional<Fold> fold(double centre, int size) {
    const double twice = 2 * centre;
    if (!(std::abs(twice - std::round(twice)) < 1e-6) || !(twice >= 1) || !(twice <= 2 * size))
        return std::nullopt;
    Fold f;
    f.twice = static_cast<int>(std::lround(twice));
    f.kept = (f.twice + 1) / 2;
    f.before = std::max(0, size - f.twice);
    return f;
}

} // namespace

bool paint_mirrored_ground(QImage& image, const BoxOnImage& box, const DisplayList& list,
                           std::size_t ground, double pixels_per_twip) {
    const std::vector<DrawOp>& ops = list.ops();
    ground = std::min(ground, ops.size());
    const int bytes_per_pixel = image.depth() / 8;
    if (image.isNull() || image.depth() % 8 != 0 || bytes_per_pixel < 1 || !(pixels_per_twip > 0) ||
        !(box.scale > 0))
        return false;
    const std::optional<std::vector<Drawn>> drawn = drawn_calls(ops, ground);
    if (!drawn || drawn->empty())
        return false;
    const std::optional<QPointF> m = middle(*drawn);
    if (!m || !symmetric(*drawn, *m))
        return false;
    const double device_per_twip = pixels_per_twip * box.scale;
    const std::optional<Fold> fx = fold(box.origin_x + m->x() * device_per_twip, image.width());
    const std::optional<Fold> fy = fold(box.origin_y + m->y() * device_per_twip, image.height());
    if (!fx || !fy)
        return false;

    // The quarter above and left of the centre, with the pixels its mirror images need and a
    // margin past the centre lines.
    QImage quarter(fx->before + fx->kept + kMarginPx, fy->before + fy->kept + kMarginPx,
                   image.format());
    quarter.fill(Qt::white);
    const double ratio = image.devicePixelRatio();
    quarter.setDevicePixelRatio(ratio);
    quarter.setDotsPerMeterX(image.dotsPerMeterX());
    quarter.setDotsPerMeterY(image.dotsPerMeterY());
    {
        const double x0 = box.origin_x + fx->before, y0 = box.origin_y + fy->before;
        QPainter painter(&quarter);
        painter.setWorldTransform(
            QTransform(box.scale / ratio, 0, 0, box.scale / ratio, x0 / ratio, y0 / ratio));
        // The pixels kept, in box pixels: calls beyond them are left out.
        const QRectF near(QPointF(-x0 / box.scale, -y0 / box.scale),
                          QPointF((fx->before + fx->kept - x0) / box.scale,
                                  (fy->before + fy->kept - y0) / box.scale));
        paint_display_list(painter, list, pixels_per_twip, 0, ground, near);
    }

    // Rows and columns past the centre lines are those before them, in reverse.
    const auto bpp = static_cast<std::size_t>(bytes_per_pixel);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const int from = y < fy->kept ? y : fy->twice - 1 - y;
        const uchar* src = quarter.constScanLine(from + fy->before) + fx->before * bpp;
        uchar* dst = image.scanLine(y);
        const int own = std::min(fx->kept, width);
        std::memcpy(dst, src, static_cast<std::size_t>(own) * bpp);
        if (bpp == 4) {
            auto* d = reinterpret_cast<std::uint32_t*>(dst);
            const auto* s = reinterpret_cast<const std::uint32_t*>(src);
            for (int x = own; x < width; ++x)
                d[x] = s[fx->twice - 1 - x];
        } else {
            for (int x = own; x < width; ++x)
                std::memcpy(dst + static_cast<std::size_t>(x) * bpp,
                            src + static_cast<std::ptrdiff_t>(fx->twice - 1 - x) *
                                      static_cast<std::ptrdiff_t>(bpp),
                            bpp);
        }
    }
    return true;
}

} // namespace tamsel
