#include "poles/zone_circles.h"

#include "cycle/cycle.h"
#include "cycle/drawing.h"
#include "geometry/projection.h"
#include "state/display_list.h"
#include "state/projection_state.h"
#include "tests/common/display_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tamsel {
namespace {

constexpr double kPi = std::numbers::pi;

struct Pt {
    double x, y;
};

struct Uvw {
    int u, v, w;
};

std::string name(const Uvw& a) {
    return "[" + std::to_string(a.u) + " " + std::to_string(a.v) + " " + std::to_string(a.w) + "]";
}

using testing_ops::ops_of;

// A projection computed by the whole cycle; each test then draws the zone circles itself on a
// fresh picture.
class Zones : public ::testing::Test {
  protected:
    void SetUp() override {
        st.picture = &picture;
        st.window_surface = &window;
    }
    void TearDown() override {
        EXPECT_EQ(picture.refused(), 0);
        EXPECT_EQ(printer.refused(), 0);
    }

    void project(double h, double k, double l) {
        st.centre_h = h;
        st.centre_k = k;
        st.centre_l = l;
        ASSERT_TRUE(calc_stereo(st));
        picture.clear();
    }

    // The zone rows as the cycle computes them from the tables (which a test may have changed),
    // then the zone circles drawn on the picture ("ds") or the page ("pr").
    void redraw(const std::string& mode = "ds") {
        picture.clear();
        printer.clear();
        mode_ = mode;
        fill_zone_rows(st);
        draw_zone_circles(st, mode == "pr" ? printer : picture, map());
    }

    int column_of(const Uvw& a) const {
        for (int i = 0; i < st.n_zone_list; ++i) {
            const int j = st.zone_list[0][i];
            if (st.axis_u[j] == a.u && st.axis_v[j] == a.v && st.axis_w[j] == a.w)
                return i;
        }
        ADD_FAILURE() << name(a) << " is not in zone_list";
        return -1;
    }

    Pt axis_at(int column) const {
        const int j = st.zone_list[0][column];
        return {st.axis_x[j], st.axis_y[j]};
    }
    // The ends of the zone circle on the primitive: the axis direction turned ±90°.
    Pt end_a(int column) const {
        const Pt x = axis_at(column);
        const double r = std::hypot(x.x, x.y);
        return {-100 * x.y / r, 100 * x.x / r};
    }
    Pt end_b(int column) const {
        const Pt a = end_a(column);
        return {-a.x, -a.y};
    }
    // The stored plane poles whose plane contains the column's axis: hu + kv + lw = 0.
    std::vector<int> zone_poles(int column) const {
        const int j = st.zone_list[0][column];
        std::vector<int> out;
        for (int p = 0; p < st.n_poles; ++p)
            if (st.pole_h[p] * st.axis_u[j] + st.pole_k[p] * st.axis_v[j] +
                    st.pole_l[p] * st.axis_w[j] ==
                0)
                out.push_back(p);
        return out;
    }

    Mapping map() const {
        return mode_ == "pr" ? page_mapping(st) : picture_mapping(st.map_diameter);
    }
    double scale() const { return map().twips_per_unit; }
    Pt out(Pt p) const { return {map().x(p.x), map().y(p.y)}; }

    std::unique_ptr<ProjectionState> owned = std::make_unique<ProjectionState>();
    ProjectionState& st = *owned;
    DisplayList picture, window, printer;
    std::string mode_ = "ds";
};

TEST_F(Zones, FormNames) {
    EXPECT_STREQ(zone_form_name(ZoneForm::Skipped), "skipped");
    EXPECT_STREQ(zone_form_name(ZoneForm::Centre), "centre");
    EXPECT_STREQ(zone_form_name(ZoneForm::Diameter), "diameter");
    EXPECT_STREQ(zone_form_name(ZoneForm::Arc), "arc");
    EXPECT_STREQ(zone_form_name(ZoneForm::Chain), "chain");
}

TEST_F(Zones, OneZeroZero) {
    project(1, 0, 0);
    ASSERT_EQ(st.n_zone_list, 17);
    for (int row = 1; row < kZoneRows; ++row)
        for (int i = 0; i < st.n_zone_list; ++i)
            st.zone_list[row][i] = 777;
    redraw();

    struct Case {
        Uvw axis;
        ZoneForm form;
    };
    const double r45 = 100 / std::cos(kPi / 4); // 141.42
    const Case cases[] = {
        {{1, 0, 0}, ZoneForm::Centre},     {{0, 1, 0}, ZoneForm::Diameter},
        {{0, -1, 0}, ZoneForm::Diameter},  {{0, 0, 1}, ZoneForm::Diameter},
        {{0, 0, -1}, ZoneForm::Diameter},  {{0, 1, 1}, ZoneForm::Diameter},
        {{0, 1, -1}, ZoneForm::Diameter},  {{0, -1, 1}, ZoneForm::Diameter},
        {{0, -1, -1}, ZoneForm::Diameter}, {{1, 1, 0}, ZoneForm::Arc},
        {{1, -1, 0}, ZoneForm::Arc},       {{1, 0, 1}, ZoneForm::Arc},
        {{1, 0, -1}, ZoneForm::Arc},       {{1, 1, 1}, ZoneForm::Skipped},
        {{1, 1, -1}, ZoneForm::Skipped},   {{1, -1, 1}, ZoneForm::Skipped},
        {{1, -1, -1}, ZoneForm::Skipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c.axis));
        const int i = column_of(c.axis);
        ASSERT_GE(i, 0);
        const ZoneGeometry g = zone_geometry(st, i);
        EXPECT_EQ(g.form, c.form) << zone_form_name(g.form);
        switch (c.form) {
        case ZoneForm::Skipped:
            EXPECT_EQ(st.zone_list[1][i], 777); // rows left as they were
            EXPECT_EQ(st.zone_list[2][i], 777);
            break;
        case ZoneForm::Centre:
        case ZoneForm::Diameter:
            EXPECT_EQ(st.zone_list[1][i], -1);
            break;
        case ZoneForm::Arc: {
            EXPECT_NEAR(g.radius, r45, 1e-9);
            EXPECT_NEAR(2 * st.map_diameter * g.radius, 5656.854, 1e-3);
            // The centre lies 100 units out along the axis direction.
            const Pt x = axis_at(i);
            const double r = std::hypot(x.x, x.y);
            EXPECT_NEAR(r, 100 * std::tan(kPi / 8), 1e-9);
            EXPECT_NEAR(g.centre_x, 100 * x.x / r, 1e-9);
            EXPECT_NEAR(g.centre_y, 100 * x.y / r, 1e-9);
            // Construction pole: the zone's pole nearest the centre.
            const int p = st.zone_list[1][i];
            ASSERT_GE(p, 0);
            EXPECT_EQ(std::abs(st.pole_h[p]) + std::abs(st.pole_k[p]) + std::abs(st.pole_l[p]),
                      2); // (1 −1 0) for [1 1 0], at 41.42 from the centre
            // Rows 2 … hold the zone's poles in table order.
            const auto poles = zone_poles(i);
            for (std::size_t n = 0; n < poles.size(); ++n)
                EXPECT_EQ(st.zone_list[2 + n][i], poles[n]);
            break;
        }
        case ZoneForm::Chain:
        case ZoneForm::Curve:
            ADD_FAILURE();
            break;
        }
    }

    // Eight diameters through the centre, at right angles to their axes, of half-length 100.
    const auto lines = ops_of<op::Line>(picture);
    ASSERT_EQ(lines.size(), 8u);
    for (const auto& l : lines) {
        EXPECT_NEAR((l.x1 + l.x2) / 2, 4500, 1e-9);
        EXPECT_NEAR((l.y1 + l.y2) / 2, 4050, 1e-9);
        EXPECT_NEAR(std::hypot(l.x1 - 4500, l.y1 - 4050), 4000, 1e-9);
    }
    const auto arcs = ops_of<op::Arc>(picture);
    ASSERT_EQ(arcs.size(), 4u);
    for (const auto& a : arcs)
        EXPECT_NEAR(a.r, 5656.854, 1e-3);
    EXPECT_TRUE(ops_of<op::Circle>(picture).empty()); // nothing for the axis at the centre
}

// Geometry, not formulas: whatever the direction and the in-plane turn, every pole of a zone
// lies on the circle drawn for it, the drawn arc runs from A to B inside the primitive, and
// zone_geometry describes exactly what is drawn.
TEST_F(Zones, EveryPoleOfAZoneLiesOnItsDrawnCircle) {
    struct Case {
        double h, k, l, coss, sins;
        std::string mode;
    };
    const Case cases[] = {
        {1, 0, 0, 1, 0, "ds"},       {1, 1, 1, 1, 0, "ds"},         {1, 2, 3, 1, 0, "ds"},
        {1, 2, 3, 0.6, 0.8, "ds"},   {3, 1, 2, 1, 0, "ds"},         {1, 2, 3, 1, 0, "pr"},
        {2, -1, 1, -0.8, 0.6, "ds"}, {1.35, 0.2, 0.09, 1, 0, "ds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + " " + std::to_string(c.k) + " " + std::to_string(c.l) +
                     " turn " + std::to_string(c.coss) + " " + c.mode);
        st.turn_cos = c.coss;
        st.turn_sin = c.sins;
        project(c.h, c.k, c.l);
        st.limit_r = 1e9; // every curved zone an arc
        redraw(c.mode);
        const DisplayList& target = c.mode == "pr" ? printer : picture;
        EXPECT_TRUE((c.mode == "pr" ? picture : printer).ops().empty());

        const auto arcs = ops_of<op::Arc>(target);
        std::size_t n_arcs = 0, n_lines = 0;
        for (int i = 0; i < st.n_zone_list; ++i) {
            const ZoneGeometry g = zone_geometry(st, i);
            if (g.form == ZoneForm::Diameter)
                ++n_lines;
            if (g.form != ZoneForm::Arc)
                continue;
            ASSERT_LT(n_arcs, arcs.size());
            const op::Arc arc = arcs[n_arcs++];
            const Pt centre = out({g.centre_x, g.centre_y});
            EXPECT_NEAR(arc.x, centre.x, 1e-6);
            EXPECT_NEAR(arc.y, centre.y, 1e-6);
            EXPECT_NEAR(arc.r, scale() * g.radius, 1e-6);

            const auto poles = zone_poles(i);
            EXPECT_GE(poles.size(), 2u);
            for (int p : poles) {
                const double d = std::hypot(st.pole_x[p] - g.centre_x, st.pole_y[p] - g.centre_y);
                EXPECT_NEAR(d, g.radius, 1e-9 * g.radius) << "pole " << p;
            }

            // The arc starts and ends at A and B and sweeps less than half a turn, through the
            // inside of the primitive circle.
            const Pt a = out(end_a(i)), b = out(end_b(i));
            const Pt s{arc.x + arc.r * std::cos(arc.start), arc.y - arc.r * std::sin(arc.start)};
            const Pt e{arc.x + arc.r * std::cos(arc.end), arc.y - arc.r * std::sin(arc.end)};
            const bool a_first = std::hypot(s.x - a.x, s.y - a.y) < 1e-6;
            const Pt other = a_first ? b : a;
            EXPECT_NEAR(std::hypot(s.x - (a_first ? a : b).x, s.y - (a_first ? a : b).y), 0, 1e-6);
            EXPECT_NEAR(std::hypot(e.x - other.x, e.y - other.y), 0, 1e-6);
            const double sweep =
                arc.end > arc.start ? arc.end - arc.start : arc.end - arc.start + 2 * kPi;
            EXPECT_LT(sweep, kPi);
            const double mid = arc.start + sweep / 2;
            const Pt m{arc.x + arc.r * std::cos(mid), arc.y - arc.r * std::sin(mid)};
            const Pt o = out({0, 0});
            EXPECT_LT(std::hypot(m.x - o.x, m.y - o.y), scale() * 100);
        }
        EXPECT_EQ(n_arcs, arcs.size());
        EXPECT_EQ(n_lines, ops_of<op::Line>(target).size());
    }
}

TEST_F(Zones, OneTwoThreeChainsAndArcsFollowLimitR) {
    project(1, 2, 3);
    const Uvw a1{-1, 1, 0}, a2{0, -1, 1}, a3{1, 0, 0};
    EXPECT_NEAR(zone_geometry(st, column_of(a1)).radius, 100 * std::sqrt(28.0), 1e-9);
    EXPECT_NEAR(zone_geometry(st, column_of(a2)).radius, 100 * std::sqrt(28.0), 1e-9);
    EXPECT_NEAR(zone_geometry(st, column_of(a3)).radius, 100 * std::sqrt(14.0), 1e-9);

    struct Case {
        double limit_r;
        ZoneForm f1, f2, f3;
        int chains; // among all nine drawn zones
    };
    // 2·map_diameter·ρ: 21166 for the two, 14967 for [1 0 0], 10583 for the next largest.
    const Case cases[] = {
        {15000, ZoneForm::Chain, ZoneForm::Chain, ZoneForm::Arc, 2},
        {21100, ZoneForm::Chain, ZoneForm::Chain, ZoneForm::Arc, 2},
        {21200, ZoneForm::Arc, ZoneForm::Arc, ZoneForm::Arc, 0},
        {14960, ZoneForm::Chain, ZoneForm::Chain, ZoneForm::Chain, 3},
        {0, ZoneForm::Chain, ZoneForm::Chain, ZoneForm::Chain, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit_r);
        st.limit_r = c.limit_r;
        EXPECT_EQ(zone_geometry(st, column_of(a1)).form, c.f1);
        EXPECT_EQ(zone_geometry(st, column_of(a2)).form, c.f2);
        EXPECT_EQ(zone_geometry(st, column_of(a3)).form, c.f3);
        int drawn = 0, chains = 0;
        for (int i = 0; i < st.n_zone_list; ++i) {
            const ZoneForm f = zone_geometry(st, i).form;
            EXPECT_NE(f, ZoneForm::Diameter);
            drawn += f == ZoneForm::Arc || f == ZoneForm::Chain;
            chains += f == ZoneForm::Chain;
        }
        EXPECT_EQ(drawn, 9);
        EXPECT_EQ(chains, c.chains);
        redraw();
        EXPECT_EQ(ops_of<op::Arc>(picture).size(), static_cast<std::size_t>(9 - c.chains));
    }
}

TEST_F(Zones, OnPaperTheOneZeroZeroZoneOfOneTwoThreeIsAChain) {
    project(1, 2, 3);
    const int i = column_of({1, 0, 0});
    EXPECT_EQ(zone_geometry(st, i).form, ZoneForm::Arc);
    const ZoneGeometry g = zone_geometry(st, i, page_mapping(st));
    EXPECT_EQ(g.form, ZoneForm::Chain);
    EXPECT_NEAR(2.81 * st.map_diameter * g.radius, 21028, 1);

    redraw("pr");
    EXPECT_TRUE(picture.ops().empty());
    EXPECT_EQ(ops_of<op::Arc>(printer).size(), 6u); // nine zones, three chains on paper
    // The chains are laid out about the page centre.
    for (const auto& l : ops_of<op::Line>(printer))
        EXPECT_LE(std::hypot(l.x1 - st.page_centre_x, l.y1 - st.page_centre_y),
                  281 * st.map_diameter + 1e-6);
}

// The points of one chain drawn alone, in drawing order: A, the poles, B. Also checks that
// every line joins on to the one before.
std::vector<Pt> chain_points(const std::vector<op::Line>& lines) {
    std::vector<Pt> pts;
    if (lines.empty())
        return pts;
    // A → first pole, then each new pole → the one before it, and finally B → the last pole.
    pts.push_back({lines[0].x1, lines[0].y1});
    pts.push_back({lines[0].x2, lines[0].y2});
    for (std::size_t n = 1; n < lines.size(); ++n) {
        EXPECT_NEAR(lines[n].x2, pts.back().x, 1e-9) << "line " << n << " does not join on";
        EXPECT_NEAR(lines[n].y2, pts.back().y, 1e-9) << "line " << n << " does not join on";
        pts.push_back({lines[n].x1, lines[n].y1});
    }
    return pts;
}

class Chains : public Zones {
  protected:
    // Keeps only column `i` so that the picture holds its chain alone.
    void keep_only(int i) {
        st.zone_list[0][0] = st.zone_list[0][i];
        st.n_zone_list = 1;
    }
};

TEST_F(Chains, RunFromAThroughTheZonePolesNearestFirstToB) {
    for (const Uvw axis : {Uvw{-1, 1, 0}, Uvw{0, -1, 1}}) {
        SCOPED_TRACE(name(axis));
        project(1, 2, 3);
        keep_only(column_of(axis));
        const ZoneGeometry g = zone_geometry(st, 0);
        ASSERT_EQ(g.form, ZoneForm::Chain);
        const auto poles = zone_poles(0);
        redraw();

        const auto pts = chain_points(ops_of<op::Line>(picture));
        ASSERT_EQ(pts.size(), poles.size() + 2);
        const Pt a = out(end_a(0)), b = out(end_b(0));
        EXPECT_DOUBLE_EQ(pts.front().x, a.x);
        EXPECT_DOUBLE_EQ(pts.front().y, a.y);
        EXPECT_DOUBLE_EQ(pts.back().x, b.x);
        EXPECT_DOUBLE_EQ(pts.back().y, b.y);

        // The inner points are the zone's poles, each once, on the circle, ever farther from A.
        std::vector<bool> seen(poles.size(), false);
        double last = -1;
        for (std::size_t n = 1; n + 1 < pts.size(); ++n) {
            bool matched = false;
            for (std::size_t q = 0; q < poles.size(); ++q) {
                const Pt p = out({st.pole_x[poles[q]], st.pole_y[poles[q]]});
                if (!seen[q] && std::hypot(p.x - pts[n].x, p.y - pts[n].y) < 1e-9) {
                    seen[q] = matched = true;
                    break;
                }
            }
            EXPECT_TRUE(matched) << "point " << n;
            const Pt c = out({g.centre_x, g.centre_y});
            EXPECT_NEAR(std::hypot(pts[n].x - c.x, pts[n].y - c.y), scale() * g.radius, 1e-6);
            const double from_a = std::hypot(pts[n].x - a.x, pts[n].y - a.y);
            EXPECT_GE(from_a, last);
            last = from_a;
        }
        // Drawing reads the tables only: the pole rows still hold the zone's poles and row 1
        // the construction pole.
        for (std::size_t n = 0; n < poles.size(); ++n)
            EXPECT_EQ(st.zone_list[2 + n][0], poles[n]);
        EXPECT_GE(st.zone_list[1][0], 0);
    }
}

// Removes from the plane-pole table every pole for which `drop` answers true.
template <class F> void drop_poles(ProjectionState& st, F drop) {
    int kept = 0;
    for (int p = 0; p < st.n_poles; ++p) {
        if (drop(p))
            continue;
        st.pole_x[kept] = st.pole_x[p];
        st.pole_y[kept] = st.pole_y[p];
        st.pole_h[kept] = st.pole_h[p];
        st.pole_k[kept] = st.pole_k[p];
        st.pole_l[kept] = st.pole_l[p];
        st.pole_vx[kept] = st.pole_vx[p];
        st.pole_vy[kept] = st.pole_vy[p];
        st.pole_vz[kept] = st.pole_vz[p];
        ++kept;
    }
    st.n_poles = kept;
}

// A zone whose poles all lie on the primitive circle has no construction pole: its circle
// follows from the axis alone and is the same circle.
TEST_F(Zones, WithoutAPoleInsideTheCircleComesFromTheAxis) {
    struct Case {
        double h, k, l;
        Uvw axis;
    };
    for (const Case& c : {Case{1, 0, 0, {1, 1, 0}}, Case{1, 2, 3, {1, 0, 0}}}) {
        const Uvw axis = c.axis;
        SCOPED_TRACE(name(axis));
        project(c.h, c.k, c.l);
        const int i = column_of(axis);
        const ZoneGeometry before = zone_geometry(st, i);
        ASSERT_EQ(before.form, ZoneForm::Arc);
        drop_poles(st, [&](int p) { return std::hypot(st.pole_x[p], st.pole_y[p]) < 99.999; });
        const ZoneGeometry after = zone_geometry(st, i);
        EXPECT_EQ(after.form, ZoneForm::Arc);
        EXPECT_NEAR(after.centre_x, before.centre_x, 1e-9);
        EXPECT_NEAR(after.centre_y, before.centre_y, 1e-9);
        EXPECT_NEAR(after.radius, before.radius, 1e-9);
        redraw();
        EXPECT_EQ(st.zone_list[1][i], -1);
        // The poles left on the zone (those at A and B, if any) are still on the drawn circle.
        for (int p : zone_poles(i))
            EXPECT_NEAR(std::hypot(st.pole_x[p] - after.centre_x, st.pole_y[p] - after.centre_y),
                        after.radius, 1e-6);

        // And with no pole at all.
        st.n_poles = 0;
        const ZoneGeometry bare = zone_geometry(st, i);
        EXPECT_NEAR(bare.radius, before.radius, 1e-9);
        EXPECT_NEAR(bare.centre_x, before.centre_x, 1e-9);
        EXPECT_NEAR(bare.centre_y, before.centre_y, 1e-9);
    }
}

TEST_F(Zones, MoreThanFortyNinePolesKeepTheFirstFortyNine) {
    project(1, 0, 0);
    const int i = column_of({1, 1, 0});
    const int j = st.zone_list[0][i];
    const ZoneGeometry g = zone_geometry(st, i);
    // Sixty more directions at right angles to the axis, spread over the shown half of the
    // zone: cos φ·e1 + sin φ·e2 with e1, e2 the unit vectors of (1 −1 0) and (0 0 1).
    const double ax = st.axis_vx[j], ay = st.axis_vy[j], az = st.axis_vz[j];
    auto unit_of = [&](int h, int k, int l) {
        for (int p = 0; p < st.n_poles; ++p)
            if (st.pole_h[p] == h && st.pole_k[p] == k && st.pole_l[p] == l) {
                const double m =
                    std::sqrt(st.pole_vx[p] * st.pole_vx[p] + st.pole_vy[p] * st.pole_vy[p] +
                              st.pole_vz[p] * st.pole_vz[p]);
                return std::array<double, 3>{st.pole_vx[p] / m, st.pole_vy[p] / m,
                                             st.pole_vz[p] / m};
            }
        ADD_FAILURE() << "pole missing";
        return std::array<double, 3>{0, 0, 0};
    };
    const auto e1 = unit_of(1, -1, 0);
    const auto e2 = unit_of(0, 0, 1);
    for (int t = 0; t < 60; ++t) {
        const double phi = -1.5 + 3.0 * t / 59;
        const double vx = std::cos(phi) * e1[0] + std::sin(phi) * e2[0];
        const double vy = std::cos(phi) * e1[1] + std::sin(phi) * e2[1];
        const double vz = std::cos(phi) * e1[2] + std::sin(phi) * e2[2];
        ProjectedPoint prj;
        ASSERT_TRUE(calc_projected_r_point(vx, vy, vz, prj));
        const int p = st.n_poles++;
        st.pole_x[p] = prj.z;
        st.pole_y[p] = prj.y;
        st.pole_h[p] = st.pole_k[p] = st.pole_l[p] = 9;
        st.pole_vx[p] = vx;
        st.pole_vy[p] = vy;
        st.pole_vz[p] = vz;
    }
    std::vector<int> on_zone;
    for (int p = 0; p < st.n_poles; ++p)
        if (std::abs(st.pole_vx[p] * ax + st.pole_vy[p] * ay + st.pole_vz[p] * az) < 1e-4)
            on_zone.push_back(p);
    ASSERT_GT(on_zone.size(), 49u);

    const int columns = st.n_zone_list;
    redraw();
    EXPECT_EQ(st.n_zone_list, columns);
    for (int row = 2; row < kZoneRows; ++row)
        EXPECT_EQ(st.zone_list[row][i], on_zone[row - 2]) << "row " << row;
    const ZoneGeometry now = zone_geometry(st, i);
    EXPECT_NEAR(now.radius, g.radius, 1e-9);

    // As a chain: 49 poles, 50 segments, every point on the circle.
    st.limit_r = 0;
    st.zone_list[0][0] = j;
    st.n_zone_list = 1;
    redraw();
    const auto pts = chain_points(ops_of<op::Line>(picture));
    EXPECT_EQ(pts.size(), 49u + 2);
    for (const Pt& p : pts)
        EXPECT_NEAR(std::hypot(p.x - out({g.centre_x, g.centre_y}).x,
                               p.y - out({g.centre_x, g.centre_y}).y),
                    scale() * g.radius, 1e-6);
    EXPECT_EQ(st.n_zone_list, 1);
}

TEST_F(Chains, WithNoPoleNearAStartFromAItself) {
    project(1, 2, 3);
    const int i = column_of({1, 0, 0});
    const Pt a = end_a(i);
    const int j = st.zone_list[0][i];
    // Take away every pole of the zone within 100 units of A.
    drop_poles(st, [&](int p) {
        const bool on_zone = st.pole_h[p] * st.axis_u[j] + st.pole_k[p] * st.axis_v[j] +
                                 st.pole_l[p] * st.axis_w[j] ==
                             0;
        return on_zone && std::hypot(st.pole_x[p] - a.x, st.pole_y[p] - a.y) < 100;
    });
    keep_only(i);
    st.limit_r = 0;
    ASSERT_EQ(zone_geometry(st, 0).form, ZoneForm::Chain);
    redraw();
    const auto lines = ops_of<op::Line>(picture);
    for (const auto& l : lines)
        EXPECT_GT(std::hypot(l.x2 - l.x1, l.y2 - l.y1), 1) << "a zero-length line";
    // Nothing to take from A: the chain goes straight on to B.
    ASSERT_EQ(lines.size(), 1u);
    const Pt oa = out(a), ob = out(end_b(0));
    EXPECT_DOUBLE_EQ(lines[0].x1, ob.x);
    EXPECT_DOUBLE_EQ(lines[0].y1, ob.y);
    EXPECT_DOUBLE_EQ(lines[0].x2, oa.x);
    EXPECT_DOUBLE_EQ(lines[0].y2, oa.y);
}

TEST_F(Zones, ColumnsOutsideTheListAreSkipped) {
    project(1, 0, 0);
    for (int i : {-1, st.n_zone_list, kZoneColumns, 100000})
        EXPECT_EQ(zone_geometry(st, i).form, ZoneForm::Skipped) << i;
}

} // namespace
} // namespace tamsel
