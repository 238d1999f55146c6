// The user's own entries: where they are drawn against the cell, traces and cones read back as
// directions, refusals that change nothing, and entries that follow the crystal's turns onto
// the printed page.
#include "panel_fixture.h"

#include "cycle/cycle.h"
#include "cycle/user_drawing.h"
#include "cycle/view.h"
#include "geometry/cell.h"
#include "geometry/orientation.h"
#include "geometry/projection.h"
#include "panels/lattice.h"
#include "panels/printing.h"
#include "panels/readout.h"
#include "panels/rotation.h"
#include "panels/user_entries.h"
#include "render/output_mapping.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tamsel {
namespace {

using testing::PanelTest;

constexpr double kDegree = std::numbers::pi / 180;

struct Cell {
    const char* name;
    crystal::Cell constants;
    double h, k, l; ///< the view
};
const Cell kCells[] = {
    {"cubic", {3.615, 3.615, 3.615, 90, 90, 90}, 0, 0, 1},
    {"hexagonal", {2.95, 2.95, 4.68, 90, 90, 120}, 1, 0, 2},
    {"triclinic", {5.1, 6.3, 7.7, 81, 97, 103}, 1, 2, 3},
};

/// Where the cell puts a direction of the crystal's frame: through the orientation g
/// (crystal = g · screen, screen X right, Y up, Z to the viewer), stereographically.
std::optional<PlaneXY> cell_position(const ProjectionState& st, const Vec3& crystal) {
    const UnitCell cell = make_unit_cell(st.cell);
    const auto g = view_orientation(st, cell);
    if (!g)
        return std::nullopt;
    Vec3 s{};
    for (int i = 0; i < 3; ++i)
        s[i] = (*g)[0][i] * crystal[0] + (*g)[1][i] * crystal[1] + (*g)[2][i] * crystal[2];
    const double len = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    if (s[2] / len < 0)
        return std::nullopt;
    return PlaneXY{100 * s[0] / len / (1 + s[2] / len), 100 * s[1] / len / (1 + s[2] / len)};
}

Vec3 combine(const CellAxes& axes, const UserIndices& v) {
    Vec3 r{};
    for (int i = 0; i < 3; ++i)
        r[i] = v[0] * axes[0][i] + v[1] * axes[1][i] + v[2] * axes[2][i];
    return r;
}

class UserEntries : public PanelTest {
  protected:
    void set_crystal(const Cell& c) {
        ASSERT_TRUE(apply_lattice(st, c.constants).accepted);
        st.centre_h = c.h;
        st.centre_k = c.k;
        st.centre_l = c.l;
        ASSERT_TRUE(calc_stereo(st));
    }

    UserEntry entry(UserKind kind, UserAxis axis, UserIndices v, bool family = false) {
        UserEntry e;
        e.kind = kind;
        e.axis = axis;
        e.indices = v;
        e.family = family;
        return e;
    }

    /// The arcs and circles of the picture (twips), drawn in the pen colour `colour`.
    std::vector<op::Arc> arcs_in(int colour) const {
        std::vector<op::Arc> found;
        int pen = 0;
        for (const DrawOp& o : picture.ops()) {
            if (const auto* c = std::get_if<op::PenColor>(&o))
                pen = c->index;
            if (const auto* a = std::get_if<op::Arc>(&o); a && pen == colour)
                found.push_back(*a);
        }
        return found;
    }

    /// The user's calls of the picture: from the first call in a user's colour onwards.
    std::vector<DrawOp> user_calls() const {
        std::vector<DrawOp> calls;
        bool in = false;
        for (const DrawOp& o : picture.ops()) {
            if (const auto* c = std::get_if<op::PenColor>(&o); c && c->index != 0)
                in = true;
            if (in && !std::holds_alternative<op::PenColor>(o))
                calls.push_back(o);
        }
        return calls;
    }
};

TEST_F(UserEntries, MarksLieWhereTheCellPutsThem) {
    for (const Cell& c : kCells) {
        SCOPED_TRACE(c.name);
        set_crystal(c);
        st.user_entries.clear();
        ASSERT_TRUE(
            add_user_entry(st, entry(UserKind::Plane, UserAxis::Plane, {1, 1, 1}, true)).accepted);
        ASSERT_TRUE(
            add_user_entry(st, entry(UserKind::Direction, UserAxis::Direction, {1, -1, 2}, true))
                .accepted);
        const UnitCell cell = make_unit_cell(st.cell);
        ASSERT_TRUE(st.user_figure);
        ASSERT_FALSE(st.user_figure->marks.empty());
        const Mapping map = picture_mapping(st.map_diameter);
        for (const UserMark& m : st.user_figure->marks) {
            const bool plane = st.user_entries[m.entry].axis == UserAxis::Plane;
            const Vec3 crystal = combine(plane ? cell.reciprocal : cell.direct, m.indices);
            const auto expected = cell_position(st, crystal);
            if (!expected) // just beyond the primitive, which the projection accepts
                continue;
            EXPECT_NEAR(m.x, expected->x, 1e-9);
            EXPECT_NEAR(m.y, expected->y, 1e-9);
            // And drawn there, with its label.
            EXPECT_FALSE(circles(picture, plane ? kUserMarkRadius / 2 : kUserMarkRadius).empty());
            bool drawn = false;
            for (const op::Circle& o :
                 circles(picture, plane ? kUserMarkRadius / 2 : kUserMarkRadius))
                drawn = drawn ||
                        (std::abs(o.x - map.x(m.x)) < 1e-6 && std::abs(o.y - map.y(m.y)) < 1e-6);
            EXPECT_TRUE(drawn) << m.indices[0] << " " << m.indices[1] << " " << m.indices[2];
        }
    }
}

TEST_F(UserEntries, FamiliesAreClosedUnderTheCrystalsSymmetry) {
    const struct {
        const Cell& cell;
        UserAxis axis;
        UserIndices v;
        std::size_t members;
    } cases[] = {
        {kCells[0], UserAxis::Plane, {1, 1, 1}, 8},      // {111}: octahedron
        {kCells[0], UserAxis::Direction, {1, 1, 0}, 12}, // ⟨110⟩
        {kCells[0], UserAxis::Plane, {1, 2, 3}, 48},
        {kCells[1], UserAxis::Plane, {1, 0, 1}, 12},    // {1 0 -1 1}
        {kCells[1], UserAxis::Direction, {1, 0, 0}, 6}, // ⟨2 -1 -1 0⟩
        {kCells[2], UserAxis::Plane, {1, 2, 3}, 2},     // -1: a plane and its opposite
    };
    for (const auto& c : cases) {
        set_crystal(c.cell);
        const UserEntry e = entry(c.axis == UserAxis::Plane ? UserKind::Plane : UserKind::Direction,
                                  c.axis, c.v, true);
        EXPECT_EQ(user_members(e, user_symmetry(st)).size(), c.members) << c.cell.name;
    }
}

// A trace is the great circle of its zone: every direction of the zone lies on its arc, and
// every point of the arc is at 90° from the plane's normal.
TEST_F(UserEntries, TracePassesThroughThePolesOfItsZone) {
    for (const Cell& c : kCells) {
        SCOPED_TRACE(c.name);
        set_crystal(c);
        st.user_entries.clear();
        UserEntry trace = entry(UserKind::Trace, UserAxis::Plane, {1, 1, 1});
        trace.colour = 9;
        ASSERT_TRUE(add_user_entry(st, trace).accepted);
        const auto arcs = arcs_in(9);
        ASSERT_EQ(arcs.size(), 1u);
        const op::Arc& a = arcs[0];
        const Mapping map = picture_mapping(st.map_diameter);
        // The directions [u v w] with u + v + w = 0.
        for (const UserIndices& d :
             {UserIndices{1, -1, 0}, UserIndices{1, 0, -1}, UserIndices{0, 1, -1},
              UserIndices{1, 1, -2}, UserIndices{2, -1, -1}}) {
            for (const double sign : {1.0, -1.0}) {
                const UserIndices v{sign * d[0], sign * d[1], sign * d[2]};
                ProjectedPoint p;
                const Direction3 u = user_direction(st, UserAxis::Direction, v);
                if (!calc_projected_r_point(u[0], u[1], u[2], p))
                    continue;
                EXPECT_NEAR(std::hypot(map.x(p.z) - a.x, map.y(p.y) - a.y), a.r, 1e-9 * a.r);
            }
        }
        // Points along the arc, read back as directions.
        const Direction3 normal = user_direction(st, UserAxis::Plane, {1, 1, 1});
        double span = a.end - a.start;
        if (span < 0)
            span += 2 * std::numbers::pi;
        for (int i = 0; i <= 10; ++i) {
            const double t = a.start + span * i / 10;
            const double x = map.unit_x(a.x + a.r * std::cos(t));
            const double y = map.unit_y(a.y - a.r * std::sin(t));
            EXPECT_LE(std::hypot(x, y), 100 + 1e-9);
            const auto u = direction_at(x, y);
            ASSERT_TRUE(u);
            EXPECT_NEAR(angle_between(*u, normal), 90, 1e-9);
        }
    }
}

TEST_F(UserEntries, ConeOfNinetyDegreesIsTheZoneOfItsAxis) {
    for (const Cell& c : kCells) {
        for (const ProjectionKind kind :
             {ProjectionKind::Stereographic, ProjectionKind::EqualArea}) {
            SCOPED_TRACE(c.name);
            st.projection = kind;
            set_crystal(c);
            st.user_entries.clear();
            UserEntry cone = entry(UserKind::Cone, UserAxis::Direction, {1, 2, 0});
            cone.cone_angle = 90;
            ASSERT_TRUE(add_user_entry(st, cone).accepted);
            const std::vector<DrawOp> as_cone = user_calls();
            st.user_entries.clear();
            ASSERT_TRUE(add_user_entry(st, entry(UserKind::Trace, UserAxis::Direction, {1, 2, 0}))
                            .accepted);
            EXPECT_FALSE(as_cone.empty());
            EXPECT_EQ(user_calls(), as_cone);
        }
    }
}

// Every point of a cone's drawn curve is at its angle from the axis, on both projections, the
// arc's ends on the primitive circle.
TEST_F(UserEntries, ConePointsLieAtTheirAngle) {
    for (const ProjectionKind kind : {ProjectionKind::Stereographic, ProjectionKind::EqualArea}) {
        st.projection = kind;
        set_crystal(kCells[2]);
        for (const double angle : {10.0, 45.0, 80.0, 135.0}) {
            st.user_entries.clear();
            UserEntry cone = entry(UserKind::Cone, UserAxis::Plane, {1, 0, 1});
            cone.cone_angle = angle;
            ASSERT_TRUE(add_user_entry(st, cone).accepted);
            ASSERT_EQ(st.user_figure->curves.size(), 1u);
            const Direction3 axis = user_direction(st, UserAxis::Plane, {1, 0, 1});
            const auto points = user_curve_points(st.user_figure->curves[0], kind, 36);
            for (const PlaneXY& p : points) {
                const auto u = direction_at(p.x, p.y, kind);
                ASSERT_TRUE(u);
                EXPECT_NEAR(angle_between(*u, axis), angle, 1e-9);
                EXPECT_LE(std::hypot(p.x, p.y), 100 + 1e-9);
            }
        }
    }
}

TEST_F(UserEntries, BadInputChangesNothing) {
    set_crystal(kCells[1]); // hexagonal: four indices
    ASSERT_TRUE(add_user_entry(st, entry(UserKind::Plane, UserAxis::Plane, {1, 0, 0})).accepted);
    const std::vector<UserEntry> before = st.user_entries;
    const std::vector<DrawOp> drawn = picture.ops();
    const auto typed = [](UserKind kind, std::array<std::string, 4> v, std::string angle = "") {
        TypedEntry t;
        t.kind = kind;
        t.axis = UserAxis::Direction;
        t.indices = v;
        t.four_indices = true;
        t.cone_angle = angle;
        return t;
    };
    const struct {
        TypedEntry typed;
        const char* reason;
    } cases[] = {
        {typed(UserKind::Plane, {"0", "0", "0", "0"}), "すべて 0"},
        {typed(UserKind::Plane, {"1", "0", "0", "1e400"}), "有限"},
        {typed(UserKind::Plane, {"1", "1", "-1", "0"}), "i = −(h + k)"},
        {typed(UserKind::Direction, {"2", "-1", "0", "0"}), "t = −(u + v)"},
        {typed(UserKind::Cone, {"2", "-1", "-1", "0"}, "0"), "円錐の角度"},
        {typed(UserKind::Cone, {"2", "-1", "-1", "0"}, "180"), "円錐の角度"},
        {typed(UserKind::Cone, {"2", "-1", "-1", "0"}, "-5"), "円錐の角度"},
        {typed(UserKind::Cone, {"2", "-1", "-1", "0"}, "1e999"), "有限"},
    };
    for (const auto& c : cases) {
        const UserOutcome out = add_typed_entry(st, c.typed);
        EXPECT_FALSE(out.accepted);
        EXPECT_NE(out.reason.find(c.reason), std::string::npos) << out.reason;
        EXPECT_EQ(st.user_entries, before);
        EXPECT_EQ(picture.ops(), drawn);
    }
    UserEntry nan_entry = entry(UserKind::Direction, UserAxis::Direction, {NAN, 1, 0});
    EXPECT_FALSE(add_user_entry(st, nan_entry).accepted);
    EXPECT_FALSE(remove_user_entry(st, 5));
    EXPECT_FALSE(colour_user_entry(st, 0, 16));
    EXPECT_EQ(st.user_entries, before);
    // A sound four-index entry: [2 -1 -1 0] is [1 0 0] of the cell's axes.
    TypedEntry good = typed(UserKind::Direction, {"2", "-1", "-1", "0"});
    ASSERT_TRUE(add_typed_entry(st, good).accepted);
    EXPECT_EQ(st.user_entries.back().indices, (UserIndices{3, 0, 0}));
    EXPECT_EQ(user_entry_text(st, st.user_entries.back()), "方向 [2 -1 -1 0]");
}

// A hexagonal direction is named by its smallest whole four indices wherever its three have a
// whole multiple: "[0.33 -0.17 -0.17 1]" was the label of [0.5 0 1]. Only a direction no
// multiple makes whole keeps decimals.
TEST_F(UserEntries, HexagonalDirectionsAreLabelledInSmallestWholeFourIndices) {
    const struct {
        UserIndices v;
        const char* label;
    } cases[] = {
        {{0.5, 0, 1}, "[2 -1 -1 6]"},
        {{1, 0, 1}, "[2 -1 -1 3]"},
        {{3, 0, 0}, "[2 -1 -1 0]"},
        {{1.0 / 3, 0, 1}, "[2 -1 -1 9]"},
        {{0.25, -0.5, 0.75}, "[4 -5 1 9]"},
        {{-0.1, 0.2, 0}, "[-4 5 -1 0]"},
        {{1, std::numbers::sqrt2, 0}, "[0.2 0.61 -0.8 0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(user_indices_text(true, UserAxis::Direction, c.v), c.label);
    }
    // Planes and other cells keep their own indices.
    EXPECT_EQ(user_indices_text(true, UserAxis::Plane, {0.5, 0, 1}), "(0.5 0 -0.5 1)");
    EXPECT_EQ(user_indices_text(false, UserAxis::Direction, {0.5, 0, 1}), "[0.5 0 1]");

    // On the picture: the mark of [0.5 0 1] on titanium.
    set_crystal(kCells[1]);
    ASSERT_TRUE(
        add_user_entry(st, entry(UserKind::Direction, UserAxis::Direction, {0.5, 0, 1})).accepted);
    const auto written = [&](const std::string& text) {
        return std::any_of(picture.ops().begin(), picture.ops().end(), [&](const DrawOp& o) {
            const auto* t = std::get_if<op::Text>(&o);
            return t && t->text == text;
        });
    };
    EXPECT_TRUE(written("[2 -1 -1 6]"));
    EXPECT_EQ(user_entry_text(st, st.user_entries.back()), "方向 [2 -1 -1 6]");
}

// The bound shared with tamsel-render: at most 100 entries, and 1 000 marks and curves in all
// (each member of a family one); the entry beyond is refused with the reason, and nothing
// changes.
TEST_F(UserEntries, EntriesStopAtTheBound) {
    set_crystal(kCells[0]); // the cube: {1 2 3} has 24 traces
    for (int i = 0; i < 41; ++i)
        ASSERT_TRUE(
            add_user_entry(st, entry(UserKind::Trace, UserAxis::Plane, {1, 2, double(3 + i)}, true))
                .accepted)
            << i;
    // 41 × 24 = 984 curves: 16 single entries more reach 1 000.
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(add_user_entry(st, entry(UserKind::Plane, UserAxis::Plane, {1, 0, double(i)}))
                        .accepted);
    const std::vector<UserEntry> before = st.user_entries;
    const std::vector<DrawOp> drawn = picture.ops();
    UserOutcome out =
        add_user_entry(st, entry(UserKind::Direction, UserAxis::Direction, {1, 1, 0}));
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.reason, "極とトレースは族の一つ一つを数えて合わせて 1000 までです。");
    EXPECT_EQ(st.user_entries, before);
    EXPECT_EQ(picture.ops(), drawn);

    // 100 entries at most, however few members they make.
    clear_user_entries(st);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(add_user_entry(st, entry(UserKind::Plane, UserAxis::Plane, {1, 1, double(i)}))
                        .accepted);
    out = add_user_entry(st, entry(UserKind::Plane, UserAxis::Plane, {2, 1, 1}));
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.reason, "追加できるのは 100 件までです。");
    EXPECT_EQ(st.user_entries.size(), 100u);
}

// Entries are crystal directions: after an arrow, a pick turned to the top (▲) they are drawn
// where the new view puts them, and the printed page carries them.
TEST_F(UserEntries, EntriesFollowTheCrystalOntoThePage) {
    set_crystal(kCells[0]);
    ASSERT_TRUE(add_user_entry(st, entry(UserKind::Plane, UserAxis::Plane, {1, 1, 2})).accepted);
    UserEntry trace = entry(UserKind::Trace, UserAxis::Plane, {1, 1, 1});
    ASSERT_TRUE(add_user_entry(st, trace).accepted);
    const auto mark_at = [&]() {
        const UserMark& m = st.user_figure->marks.at(0);
        return std::pair{m.x, m.y};
    };
    const auto first = mark_at();
    ASSERT_TRUE(arrow_step(st, Arrow::Left));
    ASSERT_TRUE(pick(st, PickMode::Free, 4500 + 800, 4050 - 600));
    turn_to_top(st);
    ASSERT_EQ(st.user_entries.size(), 2u);
    const auto turned = mark_at();
    EXPECT_GT(std::hypot(turned.first - first.first, turned.second - first.second), 1);
    const UnitCell cell = make_unit_cell(st.cell);
    const auto expected = cell_position(st, combine(cell.reciprocal, {1, 1, 2}));
    ASSERT_TRUE(expected);
    EXPECT_NEAR(turned.first, expected->x, 1e-9);
    EXPECT_NEAR(turned.second, expected->y, 1e-9);

    DisplayList page;
    print_page(st, page);
    const Mapping on_page = page_mapping(st);
    bool mark = false;
    for (const op::Circle& c : circles(page, kUserMarkRadius / 2))
        mark = mark || (std::abs(c.x - on_page.x(turned.first)) < 1e-6 &&
                        std::abs(c.y - on_page.y(turned.second)) < 1e-6);
    EXPECT_TRUE(mark);
    EXPECT_TRUE(find_text(page, "(1 1 2)"));
    EXPECT_EQ(page.refused(), 0);

    // Another cell keeps them: their indices name the same planes of the new one, drawn again.
    ASSERT_TRUE(apply_lattice(st, {4, 4, 4, 90, 90, 90}).accepted);
    EXPECT_EQ(st.user_entries.size(), 2u);
    EXPECT_FALSE(user_calls().empty());
}

// The readout names a user's mark when it is the nearest; the context menu's entries come
// from the readout.
TEST_F(UserEntries, ReadoutNamesTheUsersPoleAndTheZoneIsKept) {
    set_crystal(kCells[0]);
    ASSERT_TRUE(
        add_user_entry(st, entry(UserKind::Direction, UserAxis::Direction, {1, 2, 5})).accepted);
    const UserMark m = st.user_figure->marks.at(0);
    const PointReading r = read_point(st, m.x, m.y);
    ASSERT_TRUE(r.nearest && r.nearest->user);
    EXPECT_TRUE(r.nearest->user_direction);
    EXPECT_NE(readout_line(r).find("最近接 [1 2 5]"), std::string::npos) << readout_line(r);
    const auto pole = nearest_pole_entry(r);
    ASSERT_TRUE(pole);
    EXPECT_EQ(pole->kind, UserKind::Direction);

    // The zone through a pick at the centre (0 0 1) and the point of (1 0 1): [0 1 0].
    st.pick = Pick{0, 0, false};
    const PointReading z = read_point(st, 100 * std::tan(22.5 * kDegree), 0);
    const auto zone = zone_entry(z);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->kind, UserKind::Trace);
    EXPECT_EQ(zone->axis, UserAxis::Direction);
    EXPECT_EQ(zone->indices, (UserIndices{0, 1, 0}));
}

} // namespace
} // namespace tamsel
