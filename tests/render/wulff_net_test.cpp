#include "render/wulff_net.h"

#include "state/display_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace tamsel {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180;

struct Pen {
    int width, colour, style;
    bool operator==(const Pen&) const = default;
};

// The net as drawn: one stretch per pen setting, then the closing pen reset.
struct Phase {
    Pen pen;
    std::vector<DrawOp> draws;
};

struct Page {
    double cx, cy, scale; // projection centre (twips) and twips per projection unit
    double px(double x) const { return cx + scale * x; }
    double py(double y) const { return cy - scale * y; }
};

// One meridian or parallel: an arc, or a chain of segments.
struct NetLine {
    std::optional<op::Arc> arc;
    std::vector<op::Line> chain;
};

enum class Kind { Meridian, Parallel };

// Which line of the net a drawn line is: its angle in degrees and its side (+1 right or upper
// half, −1 left or lower half), read back from the drawing.
struct Identified {
    int angle;
    int side;
    bool is_arc;
    bool operator==(const Identified&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Identified& i) {
    return os << (i.side > 0 ? "+" : "-") << i.angle << (i.is_arc ? " arc" : " chain");
}

class WulffNet : public testing::Test {
  protected:
    WulffNet() { st.picture = &picture; }

    // The net on the picture ("ds") or on the page ("pr"), each through its own mapping.
    void draw(const std::string& mode) {
        mode_ = mode;
        draw_wulff_net(st, surface(), map());
    }

    DisplayList& surface() { return mode_ == "pr" ? printer : picture; }
    Mapping map() const {
        return mode_ == "pr" ? page_mapping(st) : picture_mapping(st.map_diameter);
    }

    Page page() const {
        const Mapping m = map();
        return {m.centre_x, m.centre_y, m.twips_per_unit};
    }

    // Splits the drawing at every pen setting (width, colour, style); the last three calls
    // must be the reset (colour 0, style 0, width 1).
    std::vector<Phase> phases() {
        const auto& ops = surface().ops();
        std::vector<Phase> result;
        EXPECT_GE(ops.size(), 3u);
        const std::size_t body = ops.size() - 3;
        for (std::size_t i = 0; i < body; ++i) {
            if (const auto* w = std::get_if<op::PenWidth>(&ops[i])) {
                const auto* c = std::get_if<op::PenColor>(&ops[i + 1]);
                const auto* s = std::get_if<op::PenStyle>(&ops[i + 2]);
                EXPECT_TRUE(c && s) << "a pen sets width, colour and style together";
                if (!c || !s)
                    return result;
                result.push_back({{w->width, c->index, s->index}, {}});
                i += 2;
            } else {
                EXPECT_FALSE(result.empty()) << "drawing before the first pen setting";
                if (result.empty())
                    return result;
                result.back().draws.push_back(ops[i]);
            }
        }
        return result;
    }

    // Groups a phase into net lines: each arc is one, each run of `segments` lines another.
    static std::vector<NetLine> net_lines(const Phase& phase, std::size_t segments) {
        std::vector<NetLine> result;
        for (const auto& d : phase.draws) {
            if (const auto* a = std::get_if<op::Arc>(&d)) {
                result.push_back({*a, {}});
            } else if (const auto* l = std::get_if<op::Line>(&d)) {
                if (result.empty() || result.back().arc || result.back().chain.size() == segments)
                    result.push_back({});
                result.back().chain.push_back(*l);
            }
        }
        return result;
    }

    Identified identify(const NetLine& line, Kind kind) const {
        const Page p = page();
        if (line.arc) {
            // Meridian λ: radius 100/sin λ, centre on the far side; parallel φ: 100·cot φ.
            const double units = line.arc->r / p.scale;
            if (kind == Kind::Meridian)
                return {int(std::lround(std::asin(100 / units) / deg)), line.arc->x < p.cx ? 1 : -1,
                        true};
            return {int(std::lround(std::atan(100 / units) / deg)), line.arc->y < p.cy ? 1 : -1,
                    true};
        }
        // A chain: where it crosses the horizontal (meridian) or vertical (parallel) diameter,
        // at 100·tan(angle/2) from the centre.
        for (const auto& seg : line.chain) {
            if (kind == Kind::Meridian && std::fabs(seg.y1 - p.cy) < 1e-6) {
                const double x = (seg.x1 - p.cx) / p.scale;
                return {int(std::lround(2 * std::atan(std::fabs(x) / 100) / deg)), x > 0 ? 1 : -1,
                        false};
            }
            if (kind == Kind::Parallel && std::fabs(seg.x1 - p.cx) < 1e-6) {
                const double y = (p.cy - seg.y1) / p.scale;
                return {int(std::lround(2 * std::atan(std::fabs(y) / 100) / deg)), y > 0 ? 1 : -1,
                        false};
            }
        }
        ADD_FAILURE() << "a chain that does not cross its diameter";
        return {};
    }

    std::vector<Identified> identify_all(const Phase& phase, Kind kind, std::size_t segments) {
        std::vector<Identified> result;
        for (const auto& line : net_lines(phase, segments))
            result.push_back(identify(line, kind));
        return result;
    }

    ProjectionState st;
    DisplayList picture, printer;
    std::string mode_ = "ds";
};

// Phases in drawing order.
enum {
    kDiameters,
    kThinMeridians,
    kThickMeridians,
    kThinUpper,
    kThickUpper,
    kThinLower,
    kThickLower,
    kPhaseCount
};

constexpr std::size_t kThinMeridianSegments = 80;  // latitude −80° … 80° in 2° steps
constexpr std::size_t kThickMeridianSegments = 90; // pole to pole
constexpr std::size_t kParallelSegments = 92;      // longitude 0 … 92° on each side

// The lines one loop draws: multiples of `interval` up to `last`, right (upper) side first
// for meridians, then the other side; chains up to `chain_up_to` degrees, arcs above.
std::vector<Identified> expected_lines(int interval, int last, int chain_up_to,
                                       std::initializer_list<int> sides) {
    std::vector<Identified> result;
    for (int side : sides)
        for (int a = interval; a <= last; a += interval)
            result.push_back({a, side, a > chain_up_to});
    return result;
}

struct SplitCase {
    const char* name;
    std::string mode;
    double limit_r;
    int meridian_chains_up_to; // largest longitude drawn as a chain
    int parallel_chains_up_to; // largest latitude drawn as a chain
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class WulffNetSplit : public WulffNet, public testing::WithParamInterface<SplitCase> {};

TEST_P(WulffNetSplit, EveryLineOnceInOrderAsArcOrChain) {
    const SplitCase& c = GetParam();
    st.limit_r = c.limit_r;
    draw(c.mode);
    const auto ph = phases();
    ASSERT_EQ(ph.size(), std::size_t(kPhaseCount));

    const int m = c.meridian_chains_up_to;
    const int p = c.parallel_chains_up_to;
    // 44 thin meridians on each side (2° … 88°), 8 thick (10° … 80°).
    EXPECT_EQ(identify_all(ph[kThinMeridians], Kind::Meridian, kThinMeridianSegments),
              expected_lines(2, 89, m, {1, -1}));
    EXPECT_EQ(identify_all(ph[kThickMeridians], Kind::Meridian, kThickMeridianSegments),
              expected_lines(10, 89, m, {1, -1}));
    // 40 thin (2° … 80°) and 8 thick (10° … 80°) parallels in each half.
    EXPECT_EQ(identify_all(ph[kThinUpper], Kind::Parallel, kParallelSegments),
              expected_lines(2, 80, p, {1}));
    EXPECT_EQ(identify_all(ph[kThickUpper], Kind::Parallel, kParallelSegments),
              expected_lines(10, 89, p, {1}));
    EXPECT_EQ(identify_all(ph[kThinLower], Kind::Parallel, kParallelSegments),
              expected_lines(2, 80, p, {-1}));
    EXPECT_EQ(identify_all(ph[kThickLower], Kind::Parallel, kParallelSegments),
              expected_lines(10, 89, p, {-1}));

    // Chains are whole: 80 segments for a thin meridian, 90 thick, 2·46 for a parallel.
    for (int i : {kThinMeridians, kThickMeridians, kThinUpper, kThickUpper, kThinLower}) {
        const std::size_t n = i == kThinMeridians    ? kThinMeridianSegments
                              : i == kThickMeridians ? kThickMeridianSegments
                                                     : kParallelSegments;
        for (const auto& line : net_lines(ph[i], n)) {
            if (!line.arc) {
                EXPECT_EQ(line.chain.size(), n) << "phase " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Defaults, WulffNetSplit,
                         testing::Values(SplitCase{"screen", "ds", 15000, 14, 14},
                                         SplitCase{"printer", "pr", 15000, 22, 20},
                                         SplitCase{"screen_limit_0_chains_only", "ds", 0, 89, 89},
                                         SplitCase{"printer_limit_0_chains_only", "pr", 0, 89, 89},
                                         SplitCase{"screen_huge_limit_arcs_only", "ds", 1e12, 0,
                                                   0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Does the arc, counterclockwise as seen from start to end, pass through the twip point?
testing::AssertionResult passes_through(const op::Arc& arc, double x, double y) {
    const double dist = std::hypot(x - arc.x, y - arc.y);
    if (std::fabs(dist - arc.r) > 1e-6 * arc.r + 1e-6)
        return testing::AssertionFailure() << "(" << x << ", " << y << ") lies " << dist
                                           << " from the centre, radius " << arc.r;
    const double a = std::atan2(arc.y - y, x - arc.x); // y down on the page
    auto ccw = [](double from, double to) {
        double d = std::fmod(to - from, 2 * pi);
        return d < 0 ? d + 2 * pi : d;
    };
    const double tol = 1e-9;
    const double span = ccw(arc.start, arc.end);
    const double at = ccw(arc.start, a);
    if (at <= span + tol || at >= 2 * pi - tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << x << ", " << y << ") is on the circle but "
                                       << "outside the arc " << arc.start << " … " << arc.end;
}

testing::AssertionResult is_end_of(const op::Arc& arc, double x, double y) {
    const double a = std::atan2(arc.y - y, x - arc.x);
    auto same = [&](double b) { return std::fabs(std::remainder(a - b, 2 * pi)) < 1e-9; };
    if (same(arc.start) || same(arc.end))
        return passes_through(arc, x, y);
    return testing::AssertionFailure() << "(" << x << ", " << y << ") is not an end of the arc";
}

// A net point in projection units, by the textbook stereographic projection of the
// direction at latitude φ and longitude λ: 100·(cos φ·sin λ, sin φ)/(1 + cos φ·cos λ).
std::pair<double, double> net_point(double phi, double lambda) {
    const double k = 100 / (1 + std::cos(phi * deg) * std::cos(lambda * deg));
    return {k * std::cos(phi * deg) * std::sin(lambda * deg), k * std::sin(phi * deg)};
}

struct GeometryCase {
    const char* name;
    std::string mode;
    double map_d;
    double limit_r;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class WulffNetGeometry : public WulffNet, public testing::WithParamInterface<GeometryCase> {};

// Every line passes through the points it should: checked against the points of the sphere,
// not against the constructions that drew it.
TEST_P(WulffNetGeometry, LinesPassThroughTheirNetPoints) {
    const GeometryCase& c = GetParam();
    st.map_diameter = c.map_d;
    st.limit_r = c.limit_r;
    draw(c.mode);
    EXPECT_EQ(surface().refused(), 0);
    const Page p = page();
    const auto ph = phases();
    ASSERT_EQ(ph.size(), std::size_t(kPhaseCount));

    // Diameters: vertical top to bottom, then horizontal left to right.
    ASSERT_EQ(ph[kDiameters].draws.size(), 2u);
    const auto& v = std::get<op::Line>(ph[kDiameters].draws[0]);
    const auto& h = std::get<op::Line>(ph[kDiameters].draws[1]);
    EXPECT_NEAR(v.x1, p.cx, 1e-9);
    EXPECT_NEAR(v.y1, p.py(100), 1e-9);
    EXPECT_NEAR(v.x2, p.cx, 1e-9);
    EXPECT_NEAR(v.y2, p.py(-100), 1e-9);
    EXPECT_NEAR(h.x1, p.px(-100), 1e-9);
    EXPECT_NEAR(h.y1, p.cy, 1e-9);
    EXPECT_NEAR(h.x2, p.px(100), 1e-9);
    EXPECT_NEAR(h.y2, p.cy, 1e-9);

    // The primitive circle, last.
    const auto* primitive = std::get_if<op::Circle>(&ph[kThickLower].draws.back());
    ASSERT_NE(primitive, nullptr);
    EXPECT_NEAR(primitive->x, p.cx, 1e-9);
    EXPECT_NEAR(primitive->y, p.cy, 1e-9);
    EXPECT_NEAR(primitive->r, 100 * p.scale, 1e-9);

    auto on_circle = [&](double x, double y, double ux, double uy, double ur) {
        const double d = std::hypot((x - p.cx) / p.scale - ux, (p.cy - y) / p.scale - uy);
        return std::fabs(d - ur) < 1e-6 * ur;
    };

    for (int i : {kThinMeridians, kThickMeridians}) {
        const bool thin = i == kThinMeridians;
        const auto lines = net_lines(ph[i], thin ? kThinMeridianSegments : kThickMeridianSegments);
        for (const auto& line : lines) {
            const Identified id = identify(line, Kind::Meridian);
            SCOPED_TRACE(testing::Message() << (thin ? "thin" : "thick") << " meridian " << id);
            const double lambda = id.side * id.angle;
            const double end_lat = thin ? 80 : 90;
            const auto [tx, ty] = net_point(end_lat, lambda);
            const auto [bx, by] = net_point(-end_lat, lambda);
            const auto [mx, my] = net_point(0, lambda);
            if (line.arc) {
                EXPECT_TRUE(is_end_of(*line.arc, p.px(tx), p.py(ty)));
                EXPECT_TRUE(is_end_of(*line.arc, p.px(bx), p.py(by)));
                EXPECT_TRUE(passes_through(*line.arc, p.px(mx), p.py(my)));
            } else {
                // From the lower end to the upper end, every point on the meridian's circle:
                // centre (−100·cot λ, 0), radius 100/|sin λ|.
                EXPECT_NEAR(line.chain.front().x1, p.px(bx), 1e-6);
                EXPECT_NEAR(line.chain.front().y1, p.py(by), 1e-6);
                EXPECT_NEAR(line.chain.back().x2, p.px(tx), 1e-6);
                EXPECT_NEAR(line.chain.back().y2, p.py(ty), 1e-6);
                const double ux = -100 / std::tan(lambda * deg);
                const double ur = 100 / std::fabs(std::sin(lambda * deg));
                for (const auto& s : line.chain) {
                    EXPECT_TRUE(on_circle(s.x1, s.y1, ux, 0, ur));
                    EXPECT_TRUE(on_circle(s.x2, s.y2, ux, 0, ur));
                }
            }
        }
    }

    for (int i : {kThinUpper, kThickUpper, kThinLower, kThickLower}) {
        for (const auto& line : net_lines(ph[i], kParallelSegments)) {
            const Identified id = identify(line, Kind::Parallel);
            SCOPED_TRACE(testing::Message() << "parallel " << id << " in phase " << i);
            const double phi = id.side * id.angle;
            const double ax = 100 * std::cos(phi * deg), ay = 100 * std::sin(phi * deg);
            const auto [mx, my] = net_point(phi, 0);
            if (line.arc) {
                EXPECT_TRUE(is_end_of(*line.arc, p.px(ax), p.py(ay)));
                EXPECT_TRUE(is_end_of(*line.arc, p.px(-ax), p.py(ay)));
                EXPECT_TRUE(passes_through(*line.arc, p.px(mx), p.py(my)));
            } else {
                // Centre (0, 100/sin φ), radius 100·|cot φ|; the chain starts on the vertical
                // diameter and never strays beyond the primitive circle by more than 1 %.
                EXPECT_NEAR(line.chain.front().x1, p.px(mx), 1e-6);
                EXPECT_NEAR(line.chain.front().y1, p.py(my), 1e-6);
                const double uy = 100 / std::sin(phi * deg);
                const double ur = 100 / std::fabs(std::tan(phi * deg));
                for (const auto& s : line.chain) {
                    EXPECT_TRUE(on_circle(s.x2, s.y2, 0, uy, ur));
                    EXPECT_LT(std::hypot(s.x2 - p.cx, s.y2 - p.cy), 101.01 * p.scale);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Configurations, WulffNetGeometry,
                         testing::Values(GeometryCase{"screen", "ds", 20, 15000},
                                         GeometryCase{"printer", "pr", 20, 15000},
                                         GeometryCase{"screen_chains", "ds", 20, 0},
                                         GeometryCase{"printer_chains", "pr", 12.5, 0},
                                         GeometryCase{"screen_small_map_arcs", "ds", 3, 1e12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WulffNet, ParallelChainsEndInAStubOnlyNearThePole) {
    st.limit_r = 0;
    draw("ds");
    const Page p = page();
    const auto ph = phases();
    ASSERT_EQ(ph.size(), std::size_t(kPhaseCount));
    for (const auto& line : net_lines(ph[kThinUpper], kParallelSegments)) {
        const Identified id = identify(line, Kind::Parallel);
        SCOPED_TRACE(id.angle);
        // The last segment on each side ends at longitude 92°, behind the primitive circle.
        for (std::size_t last : {kParallelSegments / 2 - 1, kParallelSegments - 1}) {
            const op::Line& s = line.chain[last];
            const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
            if (id.angle <= 72) {
                EXPECT_EQ(length, 0); // refused: the segment stays at its start
            } else {
                EXPECT_GT(length, 0);
                const double r = std::hypot(s.x2 - p.cx, s.y2 - p.cy) / p.scale;
                EXPECT_GT(r, 100);
                EXPECT_LT(r, 101.01);
            }
        }
    }
}

struct IntervalCase {
    double thin, thick;
    std::size_t thin_meridians, thick_meridians, thin_parallels, thick_parallels; // per side
};

TEST_F(WulffNet, IntervalsDecideHowManyLines) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const IntervalCase cases[] = {
        {2, 10, 44, 8, 40, 8},
        {1, 1, 89, 89, 80, 89},
        {45, 30, 1, 2, 1, 2},
        {85, 95, 1, 0, 0, 0},
        {81, 89, 1, 1, 0, 1},
        {90, 90, 0, 0, 0, 0},
        // Intervals below one degree would never end: they draw no lines of their kind.
        {0, 10, 0, 8, 0, 8},
        {-2, 0.5, 0, 0, 0, 0},
        {nan, 10, 0, 8, 0, 8},
    };
    st.limit_r = 1e12; // all arcs: one drawing call per line
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "thin " << c.thin << ", thick " << c.thick);
        picture.clear();
        st.thin_interval = c.thin;
        st.thick_interval = c.thick;
        draw("ds");
        const auto ph = phases();
        ASSERT_EQ(ph.size(), std::size_t(kPhaseCount));
        EXPECT_EQ(ph[kDiameters].draws.size(), 2u);
        EXPECT_EQ(ph[kThinMeridians].draws.size(), 2 * c.thin_meridians);
        EXPECT_EQ(ph[kThickMeridians].draws.size(), 2 * c.thick_meridians);
        EXPECT_EQ(ph[kThinUpper].draws.size(), c.thin_parallels);
        EXPECT_EQ(ph[kThickUpper].draws.size(), c.thick_parallels);
        EXPECT_EQ(ph[kThinLower].draws.size(), c.thin_parallels);
        EXPECT_EQ(ph[kThickLower].draws.size(), c.thick_parallels + 1); // + primitive circle
        EXPECT_TRUE(std::holds_alternative<op::Circle>(ph[kThickLower].draws.back()));
    }
}

TEST_F(WulffNet, FortyFiveDegreeMeridianAndParallel) {
    st.thin_interval = 90;
    st.thick_interval = 45;
    draw("ds");
    const auto ph = phases();
    ASSERT_EQ(ph.size(), std::size_t(kPhaseCount));
    const double r45 = 100 * std::sqrt(2.0) * 40; // 141.42 units at 40 twips per unit
    const struct {
        int phase;
        std::size_t index;
        double x, y, r;
    } cases[] = {
        {kThickMeridians, 0, 4500 - 4000, 4050, r45}, // right: centre (−100, 0)
        {kThickMeridians, 1, 4500 + 4000, 4050, r45}, // left: centre (100, 0)
        {kThickUpper, 0, 4500, 4050 - r45, 4000},     // centre (0, 141.42), radius 100
        {kThickLower, 0, 4500, 4050 + r45, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " line " << c.index);
        ASSERT_GT(ph[c.phase].draws.size(), c.index);
        const auto* arc = std::get_if<op::Arc>(&ph[c.phase].draws[c.index]);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->x, c.x, 1e-6);
        EXPECT_NEAR(arc->y, c.y, 1e-6);
        EXPECT_NEAR(arc->r, c.r, 1e-6);
    }
}

struct PenCase {
    const char* mode;
    Pen thick, thin;
};

TEST_F(WulffNet, ScreenPensDifferInColourAndStylePrinterPensInWidthAndColour) {
    st.thin_width = 5;
    st.thick_width = 7;
    st.thin_color = 2;
    st.thick_color = 12;
    st.thin_style = 3;
    st.thick_style = 1;
    const PenCase cases[] = {
        {"ds", {1, 12, 1}, {1, 2, 3}},
        {"pr", {7, 12, 0}, {5, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        surface().clear();
        draw(c.mode);
        const auto ph = phases();
        ASSERT_EQ(ph.size(), std::size_t(kPhaseCount));
        for (int i : {kDiameters, kThickMeridians, kThickUpper, kThickLower})
            EXPECT_EQ(ph[i].pen, c.thick) << "phase " << i;
        for (int i : {kThinMeridians, kThinUpper, kThinLower})
            EXPECT_EQ(ph[i].pen, c.thin) << "phase " << i;
    }
}

TEST_F(WulffNet, EndsWithTheBlackSolidOnePixelPen) {
    st.thick_color = 4;
    st.thick_style = 2;
    st.thick_width = 3;
    for (const char* mode : {"ds", "pr"}) {
        SCOPED_TRACE(mode);
        draw(mode);
        const auto& ops = surface().ops();
        ASSERT_GE(ops.size(), 4u);
        EXPECT_TRUE(std::holds_alternative<op::Circle>(ops[ops.size() - 4]));
        const auto* colour = std::get_if<op::PenColor>(&ops[ops.size() - 3]);
        const auto* style = std::get_if<op::PenStyle>(&ops[ops.size() - 2]);
        const auto* width = std::get_if<op::PenWidth>(&ops[ops.size() - 1]);
        ASSERT_TRUE(colour && style && width);
        EXPECT_EQ(colour->index, 0);
        EXPECT_EQ(style->index, 0);
        EXPECT_EQ(width->width, 1);
    }
}

TEST_F(WulffNet, DrawsOnTheSurfaceItIsGiven) {
    draw("pr");
    EXPECT_TRUE(picture.ops().empty());
    EXPECT_FALSE(printer.ops().empty());

    printer.clear();
    draw("ds");
    EXPECT_FALSE(picture.ops().empty());
    EXPECT_TRUE(printer.ops().empty());

    // Over what is there already: the net does not clear.
    const std::size_t once = picture.ops().size();
    draw("ds");
    EXPECT_EQ(picture.ops().size(), 2 * once);
}

} // namespace
} // namespace tamsel
