#include "panels/readout.h"

#include "geometry/projection.h"
#include "panel_fixture.h"
#include "panels/inputs.h"
#include "panels/rotation.h"
#include "render/output_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace tamsel {
namespace {

constexpr double kPi = std::numbers::pi;

struct Lattice {
    const char* name;
    double a, b, c, alpha, beta, gamma;
};
const Lattice kCubic{"cubic", 1, 1, 1, 90, 90, 90};
const Lattice kHexagonal{"hexagonal", 1, 1, 1.6, 90, 90, 120};
const Lattice kTriclinic{"triclinic", 1, 1.3, 0.8, 80, 95, 105};

class ReadoutTest : public testing::PanelTest {
  protected:
    void project(const Lattice& lat, Vec3 hkl, double turn_degrees = 0) {
        st.cell = {lat.a, lat.b, lat.c, lat.alpha, lat.beta, lat.gamma};
        st.centre_h = hkl[0];
        st.centre_k = hkl[1];
        st.centre_l = hkl[2];
        st.turn_cos = std::cos(turn_degrees * kPi / 180);
        st.turn_sin = std::sin(turn_degrees * kPi / 180);
        ASSERT_TRUE(calculate(st));
    }

    /// The view-frame vector of the plane normal (h k l) or of the direction [u v w].
    Vec3 plane_vector(const Vec3& i) const {
        return {i[0] * st.reciprocal_axes[0][0] + i[1] * st.reciprocal_axes[1][0] +
                    i[2] * st.reciprocal_axes[2][0],
                i[0] * st.reciprocal_axes[0][1] + i[1] * st.reciprocal_axes[1][1] +
                    i[2] * st.reciprocal_axes[2][1],
                i[0] * st.reciprocal_axes[0][2] + i[1] * st.reciprocal_axes[1][2] +
                    i[2] * st.reciprocal_axes[2][2]};
    }
    Vec3 direction_vector(const Vec3& i) const {
        return {
            i[0] * st.direct_axes[0][0] + i[1] * st.direct_axes[1][0] + i[2] * st.direct_axes[2][0],
            i[0] * st.direct_axes[0][1] + i[1] * st.direct_axes[1][1] + i[2] * st.direct_axes[2][1],
            i[0] * st.direct_axes[0][2] + i[1] * st.direct_axes[1][2] +
                i[2] * st.direct_axes[2][2]};
    }

    /// Where a vector of the view frame is drawn (projection units), as the cycle projects it.
    std::pair<double, double> projected(const Vec3& v) {
        ProjectedPoint prj;
        EXPECT_TRUE(calc_projected_r_point(v[0], v[1], v[2], prj));
        return {prj.z, prj.y};
    }

    /// The stored point of the plane pole (h k l).
    std::pair<double, double> pole_point(int h, int k, int l) const {
        for (int i = 0; i < st.n_poles; ++i)
            if (st.pole_h[i] == h && st.pole_k[i] == k && st.pole_l[i] == l)
                return {st.pole_x[i], st.pole_y[i]};
        ADD_FAILURE() << "no pole " << h << ' ' << k << ' ' << l;
        return {0, 0};
    }

    /// A free pick at a point in projection units, through the picture's twips.
    void pick_at(std::pair<double, double> p) {
        const auto [x, y] = picture_twips(st, p.first, p.second);
        ASSERT_TRUE(pick(st, PickMode::Free, x, y));
    }

    static void expect_near(const Vec3& got, const Vec3& want, double tolerance) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
    }
    /// The same direction up to its sense.
    static void expect_parallel(const Vec3& got, const Vec3& want) {
        const Vec3 g = scaled_to_largest(got), w = scaled_to_largest(want);
        const bool same =
            std::fabs(g[0] - w[0]) + std::fabs(g[1] - w[1]) + std::fabs(g[2] - w[2]) < 1e-9;
        const bool opposite =
            std::fabs(g[0] + w[0]) + std::fabs(g[1] + w[1]) + std::fabs(g[2] + w[2]) < 1e-9;
        EXPECT_TRUE(same || opposite) << g[0] << ' ' << g[1] << ' ' << g[2];
    }
};

// Project a direction as the cycle does, read the point back: the same direction, as (h k l)
// for plane normals and as [u v w] for lattice directions, on lattices where the two differ.
TEST_F(ReadoutTest, ReadingAProjectedDirectionGivesItBack) {
    struct View {
        const Lattice* lattice;
        Vec3 hkl;
        double turn;
    };
    const View views[] = {
        {&kCubic, {1, 0, 0}, 0},
        {&kCubic, {1, 1, 1}, 30},
        {&kCubic, {1.5, -0.3, 2.2}, -70},
        {&kHexagonal, {0, 0, 1}, 0},
        {&kHexagonal, {1, -1, 2}, 45},
        {&kTriclinic, {1, 0, 0}, 0},
        {&kTriclinic, {0.4, 1.7, -2}, 200},
    };
    const Vec3 indices[] = {{1, 0, 0},      {0, 0, 1},        {1, 1, 1},     {1, -1, 1},
                            {0.3, -0.7, 1}, {2, -1, 0.5},     {1, 2, 3},     {-0.25, 1, 0.6},
                            {0.01, 0, 1},   {1.5, -0.3, 2.2}, {0.4, 1.7, -2}};
    for (const View& view : views) {
        project(*view.lattice, view.hkl, view.turn);
        for (const Vec3& i : indices) {
            for (const bool plane : {true, false}) {
                SCOPED_TRACE(std::string(view.lattice->name) + " view " +
                             index_text(view.hkl, IndexForm::Plane) + " turn " +
                             std::to_string(view.turn) + (plane ? " plane " : " direction ") +
                             index_text(i, IndexForm::Plane));
                Vec3 v = plane ? plane_vector(i) : direction_vector(i);
                Vec3 want = scaled_to_largest(i);
                // The far half of the sphere is seen through its opposite.
                ProjectedPoint prj;
                if (!calc_projected_r_point(v[0], v[1], v[2], prj) ||
                    std::hypot(prj.y, prj.z) > 100) {
                    v = {-v[0], -v[1], -v[2]};
                    want = {-want[0], -want[1], -want[2]};
                }
                const auto [x, y] = projected(v);
                if (std::hypot(x, y) >= 100 - 1e-9)
                    continue; // on the rim: read through either side
                const PointReading r = read_point(st, x, y);
                ASSERT_TRUE(r.inside);
                expect_near(plane ? r.plane : r.axis, want, 1e-12);
                const double len = std::hypot(v[0], v[1], v[2]);
                expect_near(r.direction, {v[0] / len, v[1] / len, v[2] / len}, 1e-12);
            }
        }
    }
}

TEST_F(ReadoutTest, EveryDrawnPoleReadsItselfAtAngleZero) {
    for (const Lattice* lat : {&kCubic, &kTriclinic}) {
        SCOPED_TRACE(lat->name);
        project(*lat, {1, 1, 0}, 17);
        ASSERT_GT(st.n_poles, 10);
        for (int i = 0; i < st.n_poles; ++i) {
            if (std::hypot(st.pole_x[i], st.pole_y[i]) > 100 || st.pole_family[i] < 0)
                continue; // stored a hair beyond the rim, or not drawn
            const PointReading r = read_point(st, st.pole_x[i], st.pole_y[i]);
            ASSERT_TRUE(r.inside);
            ASSERT_TRUE(r.nearest);
            EXPECT_EQ(r.nearest->h, st.pole_h[i]);
            EXPECT_EQ(r.nearest->k, st.pole_k[i]);
            EXPECT_EQ(r.nearest->l, st.pole_l[i]);
            EXPECT_LT(r.nearest->angle, 1e-9);
            expect_parallel(r.plane,
                            {double(st.pole_h[i]), double(st.pole_k[i]), double(st.pole_l[i])});
        }
    }
}

// Angles between cubic poles, picked and probed in the 1 0 0 projection.
TEST_F(ReadoutTest, TextbookAnglesThroughAPickAndAProbe) {
    struct Case {
        const char* name;
        int picked[3];
        int probed[3];
        double angle;
        Vec3 zone; // up to its sense; zero where the two lie on one line
    };
    const Case table[] = {
        {"100-110", {1, 0, 0}, {1, 1, 0}, 45, {0, 0, 1}},
        {"100-111", {1, 0, 0}, {1, 1, 1}, std::atan(std::sqrt(2.0)) * 180 / kPi, {0, 1, -1}},
        {"110-111", {1, 1, 0}, {1, 1, 1}, std::acos(std::sqrt(2.0 / 3)) * 180 / kPi, {1, -1, 0}},
        {"111-1-11", {1, 1, 1}, {1, -1, 1}, std::acos(1.0 / 3) * 180 / kPi, {1, 0, -1}},
        {"same pole", {1, 1, 1}, {1, 1, 1}, 0, {0, 0, 0}},
    };
    project(kCubic, {1, 0, 0});
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        pick_at(pole_point(c.picked[0], c.picked[1], c.picked[2]));
        const auto [x, y] = pole_point(c.probed[0], c.probed[1], c.probed[2]);
        const PointReading r = read_point(st, x, y);
        ASSERT_TRUE(r.inside);
        ASSERT_TRUE(r.angle_from_pick);
        EXPECT_NEAR(*r.angle_from_pick, c.angle, 1e-9);
        if (c.zone == Vec3{0, 0, 0}) {
            EXPECT_FALSE(r.zone_axis);
        } else {
            ASSERT_TRUE(r.zone_axis);
            expect_parallel(*r.zone_axis, c.zone);
        }
    }
    EXPECT_NEAR(
        read_point(st, pole_point(1, 1, 1).first, pole_point(1, 1, 1).second).angle_from_centre,
        54.7356103172, 1e-9);
}

// The window's first pick mode takes the nearest zone axis: [1 1 0], then (1 1 1) reads
// 35.26° from it and their zone [1 -1 0].
TEST_F(ReadoutTest, OrientationPickOfAZoneAxisAndTheTextOverAPole) {
    project(kCubic, {1, 0, 0});
    const auto p111 = pole_point(1, 1, 1);
    PointReading r = read_point(st, p111.first, p111.second);
    EXPECT_EQ(readout_lines(r)[0], "面 (1 1 1)  中心から 54.74°");
    EXPECT_EQ(readout_lines(r)[1], "最近接 (1 1 1) 0.00°");

    const auto [x, y] = picture_twips(st, p111.first * 1.3, p111.second * 1.3);
    ASSERT_TRUE(pick(st, PickMode::Orientation, x, y)); // the nearest listed zone axis
    r = read_point(st, st.picked_x, st.picked_y);
    // Whichever axis was taken, the pick is where the readout says it is.
    ASSERT_TRUE(r.angle_from_pick);
    EXPECT_LT(*r.angle_from_pick, 1e-9);

    // Pick [1 1 0] itself, at its own point.
    const auto [ax, ay] = [&] {
        for (int i = 0; i < st.n_axes; ++i)
            if (st.axis_u[i] == 1 && st.axis_v[i] == 1 && st.axis_w[i] == 0)
                return picture_twips(st, st.axis_x[i], st.axis_y[i]);
        ADD_FAILURE() << "no axis [1 1 0]";
        return std::pair<double, double>{0, 0};
    }();
    ASSERT_TRUE(pick(st, PickMode::Orientation, ax, ay));
    r = read_point(st, p111.first, p111.second);
    EXPECT_EQ(readout_lines(r)[1], "最近接 (1 1 1) 0.00°  指定点から 35.26°  晶帯軸 [1 -1 0]");
    EXPECT_EQ(readout_line(r), "面 (1 1 1)  中心から 54.74°  最近接 (1 1 1) 0.00°  "
                               "指定点から 35.26°  晶帯軸 [1 -1 0]");
}

TEST_F(ReadoutTest, OnOtherLatticesTheDirectionsOwnIndicesFollow) {
    // A triclinic cell: the normal of (1 0 0) is no lattice row [1 0 0].
    project(kTriclinic, {1, 0, 0});
    const std::string centre = readout_lines(read_point(st, 0, 0))[0];
    EXPECT_EQ(centre.rfind("面 (1 0 0)  方向 [", 0), 0u) << centre;
    EXPECT_NE(centre.find("中心から 0.00°"), std::string::npos) << centre;

    // A hexagonal cell is written in four indices. The centre of the 0 0 1 projection is the
    // normal of (0 0 0 1), which is also [0 0 0 1]: one form only.
    project(kHexagonal, {0, 0, 1});
    PointReading r = read_point(st, 0, 0);
    EXPECT_TRUE(r.four_indices);
    EXPECT_EQ(readout_lines(r)[0], "面 (0 0 0 1)  中心から 0.00°");
    // (1 0 0) is [2 1 0] in three indices, (1 0 -1 0) and [1 0 -1 0] in four: again one form.
    const auto [x, y] = pole_point(1, 0, 0);
    r = read_point(st, x * 0.999, y * 0.999);
    ASSERT_TRUE(r.inside);
    expect_near(r.axis, {1, 0.5, 0}, 1e-3); // a hair inside the rim: nearly [2 1 0]
    const auto lines = readout_lines(r);
    EXPECT_EQ(lines[0].rfind("面 (1 0 -1 0)  中心から", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("最近接 (1 0 -1 0) 0.", 0), 0u) << lines[1];
}

// The two lines fit the strip: the usual break where it fits, another break where that fits,
// else each line cut after a whole field with the whole text kept for the tooltip. A width of
// one unit per character (code point) stands for the font.
TEST_F(ReadoutTest, TheLinesFitTheirRoomAndCutOnlyBetweenFields) {
    project(kHexagonal, {0, 0, 1});
    const auto [px, py] = pole_point(1, 0, 0);
    pick_at({px * 0.5, py * 0.3});
    const PointReading r = read_point(st, -35, 52);
    const ReadoutFields f = readout_fields(r);
    ASSERT_EQ(f.fields.size(), 6u);
    ASSERT_EQ(f.first_line, 3u);
    const auto chars = [](const std::string& text) {
        double n = 0;
        for (const unsigned char c : text)
            n += (c & 0xC0) != 0x80 ? 1 : 0;
        return n;
    };
    const auto lines = readout_lines(r);
    const double first = chars(lines[0]), second = chars(lines[1]);
    const double longest = std::max(first, second);
    struct Case {
        const char* name;
        double room;
        bool cut;
    };
    const Case table[] = {
        {"the usual break fits", longest, false},
        {"wide room", 1000, false},
        {"a field too long for any line", chars(f.fields[0]) - 1, true},
        {"too narrow for both lines", std::min(first, second) - 1, true},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const FittedReadout fitted = fit_readout(r, chars, c.room);
        EXPECT_EQ(fitted.cut, c.cut);
        std::string shown = fitted.lines[0] + "  " + fitted.lines[1];
        if (!c.cut) {
            EXPECT_EQ(shown, readout_line(r)); // every field, in order
            EXPECT_LE(chars(fitted.lines[0]), c.room);
            EXPECT_LE(chars(fitted.lines[1]), c.room);
        }
        // Whole fields only: every piece between the gaps is one of the fields or the cut mark.
        for (const std::string& line : fitted.lines) {
            for (std::size_t at = 0; at < line.size();) {
                const std::size_t gap = std::min(line.find("  ", at), line.size());
                std::string piece = line.substr(at, gap - at);
                if (piece.size() >= 4 && piece.substr(piece.size() - 4) == " …")
                    piece.resize(piece.size() - 4);
                EXPECT_NE(std::find(f.fields.begin(), f.fields.end(), piece), f.fields.end())
                    << piece;
                at = gap + 2;
            }
        }
    }
}

// A point within 0.05° of a lattice plane's normal or a lattice direction reads in its smallest
// whole indices, as a crystallographer writes them; other points keep the scaled form.
TEST_F(ReadoutTest, LatticeDirectionsReadInSmallestWholeIndices) {
    project(kHexagonal, {0, 0, 1});
    // The normal of (1 1 0) = (1 1 -2 0), on the rim (a hair inside it).
    const auto [x, y] = pole_point(1, 1, 0);
    std::string line = readout_lines(read_point(st, x * 0.99999, y * 0.99999))[0];
    EXPECT_EQ(line.rfind("面 (1 1 -2 0)  中心から 90.00°", 0), 0u) << line; // [1 1 -2 0] too
    // [1 1 1] = [1 1 -2 3]; its plane is no low-index one.
    const auto [u, v] = projected(direction_vector({1, 1, 1}));
    line = readout_lines(read_point(st, u, v))[0];
    EXPECT_NE(line.find("方向 [1 1 -2 3]  中心から"), std::string::npos) << line;
    // (1 2 3) of the triclinic cell, and a point between poles.
    project(kTriclinic, {1, 2, 3});
    line = readout_lines(read_point(st, 0, 0))[0];
    EXPECT_EQ(line.rfind("面 (1 2 3)  方向 [", 0), 0u) << line;
    line = readout_lines(read_point(st, 31.4159, -27.1828))[0];
    EXPECT_LT(line.find('.'), line.find("中心から")) << line; // scaled, with decimals
}

TEST_F(ReadoutTest, TheZoneTraceRunsThroughBothPolesFromRimToRim) {
    project(kCubic, {1, 0, 0}, 20);
    pick_at(pole_point(1, 1, 0));
    const auto p = pole_point(1, 0, 1);
    const PointReading r = read_point(st, p.first, p.second);
    ASSERT_TRUE(r.zone_normal);
    expect_parallel(*r.zone_axis, {1, -1, -1});
    const auto trace = zone_trace_twips(st, *r.zone_normal);
    ASSERT_EQ(trace.size(), 91u);
    // Its ends lie on the primitive circle (radius 4000 twips at map_diameter 20), opposite each
    // other.
    const auto [cx, cy] = picture_twips(st, 0, 0);
    for (const auto& end : {trace.front(), trace.back()})
        EXPECT_NEAR(std::hypot(end.first - cx, end.second - cy), 4000, 1e-6);
    EXPECT_NEAR(trace.front().first + trace.back().first, 2 * cx, 1e-6);
    // Both poles lie on it, within the sag of one 2° chord.
    auto distance_to_trace = [&trace](std::pair<double, double> q) {
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 1; i < trace.size(); ++i) {
            const double ax = trace[i - 1].first, ay = trace[i - 1].second;
            const double dx = trace[i].first - ax, dy = trace[i].second - ay;
            const double t = std::clamp(
                ((q.first - ax) * dx + (q.second - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(q.first - ax - t * dx, q.second - ay - t * dy));
        }
        return best;
    };
    for (const auto& pole : {pole_point(1, 1, 0), pole_point(1, 0, 1), pole_point(2, 1, 1)}) {
        const auto [tx, ty] = picture_twips(st, pole.first, pole.second);
        EXPECT_LT(distance_to_trace({tx, ty}), 2);
    }
    // The zone of the viewing axis is the primitive circle itself.
    const auto rim = zone_trace_twips(st, {1, 0, 0}, 36);
    ASSERT_EQ(rim.size(), 37u);
    for (const auto& q : rim)
        EXPECT_NEAR(std::hypot(q.first - cx, q.second - cy), 4000, 1e-6);
    EXPECT_TRUE(zone_trace_twips(st, {0, 0, 0}).empty());
}

TEST_F(ReadoutTest, EdgesOfThePictureAndOfThePick) {
    // Before the first projection nothing is read.
    EXPECT_FALSE(read_point(st, 0, 0).inside);
    EXPECT_EQ(readout_line(read_point(st, 0, 0)), "");

    project(kCubic, {1, 0, 0});
    const double hair = 100 * (1 - 1e-15);
    struct Case {
        const char* name;
        double x, y;
        bool inside;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case table[] = {
        {"centre", 0, 0, true},
        {"a hair inside", hair, 0, true},
        {"a hair inside, diagonal", hair / std::sqrt(2.0), -hair / std::sqrt(2.0), true},
        {"a hair outside", 100 * (1 + 1e-15), 0, false},
        {"far outside", 1e300, -1e300, false},
        {"not a number", std::nan(""), 0, false},
        {"infinite", 0, inf, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const PointReading r = read_point(st, c.x, c.y);
        EXPECT_EQ(r.inside, c.inside);
        EXPECT_EQ(readout_line(r).empty(), !c.inside);
        EXPECT_EQ(readout_line(r).find("nan"), std::string::npos);
        EXPECT_EQ(readout_line(r).find("inf"), std::string::npos);
    }
    // The centre reads the projection direction.
    PointReading centre = read_point(st, 0, 0);
    expect_near(centre.plane, {1, 0, 0}, 0);
    EXPECT_EQ(centre.angle_from_centre, 0);
    EXPECT_NEAR(read_point(st, hair, 0).angle_from_centre, 90, 1e-9);

    // A pick at the very centre, then the pointer there too: one line, no zone.
    pick_at({0, 0});
    centre = read_point(st, 0, 0);
    ASSERT_TRUE(centre.angle_from_pick);
    EXPECT_EQ(*centre.angle_from_pick, 0);
    EXPECT_FALSE(centre.zone_axis);
    // A pick at the direction opposite the pointer's (the point inverted through the circle).
    pick_at({-200, 0});
    const PointReading r = read_point(st, 50, 0);
    ASSERT_TRUE(r.angle_from_pick);
    EXPECT_NEAR(*r.angle_from_pick, 180, 1e-6);
    EXPECT_FALSE(r.zone_axis);
    // A pick far outside, a hair from the centre, and subnormal: finite numbers.
    for (const std::pair<double, double>& p :
         {std::pair{1e6, -3e5}, std::pair{1e-300, 0.0}, std::pair{4.9e-324, 4.9e-324}}) {
        st.picked_x = p.first;
        st.picked_y = p.second;
        st.pick_waits_for_top = true;
        st.pick = Pick{p.first, p.second, false};
        const PointReading q = read_point(st, 30, 40);
        ASSERT_TRUE(q.angle_from_pick);
        EXPECT_TRUE(std::isfinite(*q.angle_from_pick));
        if (q.zone_normal) {
            for (const auto& [tx, ty] : zone_trace_twips(st, *q.zone_normal))
                EXPECT_TRUE(std::isfinite(tx) && std::isfinite(ty));
        }
    }
}

// Within two pixels of a labelled pole's mark the pointer reads the pole itself; elsewhere, and
// near poles without a mark, it reads its own point.
TEST_F(ReadoutTest, HoveringOverAMarkReadsThePole) {
    project(kCubic, {1, 0, 0});
    const auto p111 = pole_point(1, 1, 1);
    const auto [tx, ty] = picture_twips(st, p111.first, p111.second);
    struct Case {
        const char* name;
        double dx, dy; // twips from the mark
        bool snapped;
    };
    const Case table[] = {
        {"on the mark", 0, 0, true},  {"a pixel off", 15, -7, true},
        {"at the edge", 30, 0, true}, {"just beyond", 30.5, 0, false},
        {"far off", 300, 100, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const auto at = hover_point(st, tx + c.dx, ty + c.dy, 30);
        ASSERT_TRUE(at);
        if (c.snapped) {
            EXPECT_EQ(*at, p111);
        } else {
            EXPECT_NEAR(at->first, 逆座標変換x(st, tx + c.dx), 1e-12);
            EXPECT_NEAR(at->second, 逆座標変換y(st, ty + c.dy), 1e-12);
        }
    }
    // (2 1 1) is stored but carries no mark.
    const auto p211 = pole_point(2, 1, 1);
    const auto [ux, uy] = picture_twips(st, p211.first, p211.second);
    const auto at = hover_point(st, ux + 10, uy, 30);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->first, 逆座標変換x(st, ux + 10), 1e-12);
    // A picture without a scale has no point under the pointer.
    st.picture_map_diameter = 0;
    EXPECT_FALSE(hover_point(st, tx, ty, 30));
}

// A map diameter taken over without a redraw changes nothing on the picture: the pointer and
// a pick read the picture as it stands until the next cycle draws it at the new diameter.
TEST_F(ReadoutTest, PointerAndPickReadThePictureAsItStands) {
    project(kCubic, {1, 0, 0});
    const auto p111 = pole_point(1, 1, 1);
    const auto [tx, ty] = picture_twips(st, p111.first, p111.second);
    ASSERT_EQ(enter_map_diameter(st, "10"), InputOutcome::Accepted);
    ASSERT_EQ(st.map_diameter, 10);

    EXPECT_EQ(picture_twips(st, p111.first, p111.second), std::make_pair(tx, ty));
    EXPECT_EQ(hover_point(st, tx + 10, ty, 30), p111);
    const PointReading r = read_point(st, p111.first, p111.second);
    EXPECT_NEAR(r.angle_from_centre, 54.7356, 1e-4);
    for (const PickMode mode : {PickMode::Free, PickMode::Orientation}) {
        SCOPED_TRACE(mode == PickMode::Free ? "free" : "orientation");
        // The zone axis [1 0 1] is where the picture shows it.
        const auto [ax, ay] = picture_twips(st, 41.421356, 0);
        ASSERT_TRUE(pick(st, mode, ax, ay));
        EXPECT_NEAR(st.picked_x, 41.421356, 1e-5);
        EXPECT_NEAR(st.picked_y, 0, 1e-9);
    }
    // The pick's redraw drew the picture at the new diameter: its mark and the pointer follow.
    EXPECT_EQ(st.picture_map_diameter, 10);
    EXPECT_NEAR(circles(picture, 30).back().x, 4500 + 20 * 41.421356, 1e-3);
    EXPECT_EQ(picture_twips(st, 100, 0).first, 4500 + 20 * 100);
}

TEST(IndexText, TriplesInTheFormOfTheBoxes) {
    struct Case {
        Vec3 v;
        IndexForm form;
        const char* text;
    };
    const Case table[] = {
        {{1, 1, 1}, IndexForm::Plane, "(1 1 1)"},
        {{1, -1, 0}, IndexForm::Direction, "[1 -1 0]"},
        {{0.70710678, -0.5, 1}, IndexForm::Plane, "(0.71 -0.5 1)"},
        {{-0.001, 0.125, 1}, IndexForm::Direction, "[0 0.12 1]"}, // no "-0"
        {{0.996, 0.3333, -1}, IndexForm::Plane, "(1 0.33 -1)"},
    };
    for (const Case& c : table)
        EXPECT_EQ(index_text(c.v, c.form), c.text);
    // Four indices: whole numbers stay whole, others are scaled to a largest magnitude of 1.
    const Case four[] = {
        {{1, 1, 0}, IndexForm::Plane, "(1 1 -2 0)"},
        {{0, 0, 1}, IndexForm::Plane, "(0 0 0 1)"},
        {{0.5, 0.5, 0.25}, IndexForm::Plane, "(0.5 0.5 -1 0.25)"},
        {{2, 1, 0}, IndexForm::Direction, "[1 0 -1 0]"},
        {{1, 0, 0}, IndexForm::Direction, "[1 -0.5 -0.5 0]"},
        {{0, 0, -1}, IndexForm::Direction, "[0 0 0 -1]"},
    };
    for (const Case& c : four)
        EXPECT_EQ(index_text(c.v, c.form, true), c.text);
}

TEST(DirectionAt, TheInverseOfTheProjection) {
    // A pole at angle θ from the centre lies at 100·tan(θ/2).
    for (const double theta : {0.0, 10.0, 45.0, 54.7356103172, 89.999, 90.0, 135.0}) {
        SCOPED_TRACE(theta);
        const double r = 100 * std::tan(theta * kPi / 360);
        for (const double phi : {0.0, 1.0, 2.5, 4.0}) {
            const auto d = direction_at(r * std::cos(phi), r * std::sin(phi));
            ASSERT_TRUE(d);
            EXPECT_NEAR(angle_between(*d, {-1, 0, 0}), theta, 1e-9);
            EXPECT_NEAR(std::hypot((*d)[0], (*d)[1], (*d)[2]), 1, 1e-15);
        }
    }
    EXPECT_FALSE(direction_at(std::nan(""), 0));
    const auto far = direction_at(1e308, 1e308);
    ASSERT_TRUE(far);
    EXPECT_NEAR((*far)[0], 1, 1e-12);
}

} // namespace
} // namespace tamsel
