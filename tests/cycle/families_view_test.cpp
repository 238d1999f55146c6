// The poles and zone axes a projection draws are whole families under the crystal's symmetry,
// up to the index bound: checked on the drawing itself (the labelled poles and their places),
// with the sets a textbook shows for a few real cells.
#include "cycle/cycle.h"
#include "panels/lattice.h"
#include "poles/crystal_labels.h"
#include "poles/zone_circles.h"
#include "state/display_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace tamsel {
namespace {

using Triple = std::array<int, 3>;

struct View {
    std::unique_ptr<ProjectionState> st = std::make_unique<ProjectionState>();
    DisplayList picture;

    View(const crystal::Cell& cell, const char* group, int bound, bool absences,
         std::array<double, 3> hkl) {
        st->picture = &picture;
        CrystalChoice choice;
        choice.space_group = group;
        choice.index_bound = bound;
        choice.absences = absences;
        const LatticeOutcome outcome = apply_crystal(*st, cell, choice);
        EXPECT_TRUE(outcome.accepted) << outcome.reason;
        st->centre_h = hkl[0], st->centre_k = hkl[1], st->centre_l = hkl[2];
        EXPECT_TRUE(calc_stereo(*st));
    }

    /// The poles drawn, by their indices as labelled.
    std::set<Triple> poles() const {
        std::set<Triple> drawn;
        for (int i = 0; i < st->n_poles; ++i)
            if (st->pole_family[i] >= 0)
                drawn.insert({st->pole_h[i], st->pole_k[i], st->pole_l[i]});
        return drawn;
    }
    /// The places of the marks drawn (projection units), poles or axes.
    std::vector<PlanePoint> places(bool axes) const {
        std::vector<PlanePoint> at;
        const int n = axes ? st->n_axes : st->n_poles;
        for (int i = 0; i < n; ++i) {
            if ((axes ? st->axis_family[i] : st->pole_family[i]) < 0)
                continue;
            at.push_back(axes ? PlanePoint{st->axis_x[i], st->axis_y[i]}
                              : PlanePoint{st->pole_x[i], st->pole_y[i]});
        }
        return at;
    }
    /// The poles drawn on the primitive circle.
    int on_primitive() const {
        int n = 0;
        for (const PlanePoint& p : places(false))
            n += std::abs(std::hypot(p.x, p.y) - 100) < 1e-6;
        return n;
    }
};

const crystal::Cell kTitanium{2.95, 2.95, 4.68, 90, 90, 120};
const crystal::Cell kZinc{2.665, 2.665, 4.947, 90, 90, 120};
const crystal::Cell kQuartz{4.913, 4.913, 5.405, 90, 90, 120};
const crystal::Cell kCalciteHexagonal{4.99, 4.99, 17.06, 90, 90, 120};
const crystal::Cell kMonoclinic{5.68, 15.18, 6.29, 90, 113.8, 90};
const crystal::Cell kTriclinic{5, 6, 7, 80, 95, 100};
const crystal::Cell kTetragonal{3.82, 3.82, 11.68, 90, 90, 90};

/// Every mark turned by `degrees` about the centre (and, with `mirror`, reflected first in the
/// vertical line) lands on a mark: the picture has that symmetry.
void expect_invariant(const std::vector<PlanePoint>& at, double degrees, const char* what) {
    SCOPED_TRACE(what);
    const double t = degrees * std::numbers::pi / 180;
    for (const PlanePoint& p : at) {
        const PlanePoint q{p.x * std::cos(t) - p.y * std::sin(t),
                           p.x * std::sin(t) + p.y * std::cos(t)};
        // A mark on the primitive may stand for its opposite: the circle holds both.
        const bool rim = std::abs(std::hypot(p.x, p.y) - 100) < 1e-6;
        const bool found = std::any_of(at.begin(), at.end(), [&](const PlanePoint& r) {
            return std::hypot(r.x - q.x, r.y - q.y) < 1e-7 ||
                   (rim && std::hypot(r.x + q.x, r.y + q.y) < 1e-7);
        });
        EXPECT_TRUE(found) << "(" << p.x << ", " << p.y << ") turned by " << degrees;
    }
}

/// The six members of a hexagonal family {h k i l} with l ≥ 0 as three indices: the six-fold
/// images of (h k l).
std::set<Triple> six_fold(Triple m) {
    std::set<Triple> out;
    for (int n = 0; n < 6; ++n) {
        out.insert(m);
        m = {m[0] + m[1], -m[0], m[2]}; // (h k l) → (h + k, −h, l): 60° about c
    }
    return out;
}

std::set<Triple> joined(std::initializer_list<std::set<Triple>> parts) {
    std::set<Triple> all;
    for (const auto& p : parts)
        all.insert(p.begin(), p.end());
    return all;
}

TEST(FamiliesView, TitaniumBasalProjectionAtBoundOneAndTwo) {
    // On a hexagonal cell the bound holds for the four indices (h k i l). Bound 1: {0001},
    // {10-10} on the primitive, {10-11} inside.
    const View one(kTitanium, "P63/mmc", 1, false, {0, 0, 1});
    EXPECT_EQ(one.poles(), joined({{{0, 0, 1}}, six_fold({1, 0, 0}), six_fold({1, 0, 1})}));
    EXPECT_EQ(one.on_primitive(), 6);
    expect_invariant(one.places(false), 60, "bound 1, six-fold");

    // Bound 2: the textbook basal projection. Twelve poles on the primitive 30° apart
    // ({10-10} and {11-20}: the filter by length kept only six), {10-11}, {10-12}, {11-21},
    // {11-22} and {20-21} inside, six-fold.
    const View two(kTitanium, "P63/mmc", 2, false, {0, 0, 1});
    EXPECT_EQ(two.poles(), joined({{{0, 0, 1}},
                                   six_fold({1, 0, 0}),
                                   six_fold({1, 1, 0}),
                                   six_fold({1, 0, 1}),
                                   six_fold({1, 0, 2}),
                                   six_fold({1, 1, 1}),
                                   six_fold({1, 1, 2}),
                                   six_fold({2, 0, 1})}));
    EXPECT_EQ(two.on_primitive(), 12);
    std::vector<PlanePoint> rim = two.places(false);
    std::erase_if(rim,
                  [](const PlanePoint& p) { return std::abs(std::hypot(p.x, p.y) - 100) > 1e-6; });
    expect_invariant(rim, 30, "bound 2, the primitive's twelve");
    expect_invariant(two.places(false), 60, "bound 2, six-fold");
    expect_invariant(two.places(true), 60, "bound 2, zone axes six-fold");
}

TEST(FamiliesView, PictureHasThePointGroupsRotationsAboutTheCentre) {
    struct Case {
        const char* name;
        crystal::Cell cell;
        const char* group;
        std::array<double, 3> hkl;
        double turn; ///< the rotation about the centre the picture keeps
    };
    const Case cases[] = {
        {"hexagonal metric (0001)", kTitanium, "", {0, 0, 1}, 60},
        {"tetragonal (001)", kTetragonal, "", {0, 0, 1}, 90},
        {"tetragonal P4/mmm (001)", kTetragonal, "P4/mmm", {0, 0, 1}, 90},
        {"monoclinic along b, two-fold", kMonoclinic, "", {0, 1, 0}, 180},
        {"monoclinic P21/c along b", kMonoclinic, "P21/c", {0, 1, 0}, 180},
        {"cube Fm-3m (111), three-fold", cubic_cell(), "Fm-3m", {1, 1, 1}, 120},
    };
    for (const Case& c : cases) {
        for (const int bound : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", bound " + std::to_string(bound));
            // The direction along b of the monoclinic cell is the plane normal (0 1 0) as well.
            const View v(c.cell, c.group, bound, false, c.hkl);
            expect_invariant(v.places(false), c.turn, "poles");
            expect_invariant(v.places(true), c.turn, "zone axes");
        }
    }
}

TEST(FamiliesView, MonoclinicAndTriclinicCellsDrawEveryLowIndexPole) {
    // The filter by length left 6 poles of the monoclinic cell along (001).
    const View mono(kMonoclinic, "", 1, false, {0, 0, 1});
    for (const Triple& m : std::vector<Triple>{{1, 1, 0},
                                               {1, -1, 0},
                                               {1, 0, 1},
                                               {-1, 0, 1},
                                               {1, 1, 1},
                                               {1, -1, 1},
                                               {-1, 1, 1},
                                               {-1, -1, 1},
                                               {0, 0, 1},
                                               {0, 1, 1}})
        EXPECT_TRUE(mono.poles().count(m)) << m[0] << " " << m[1] << " " << m[2];

    // -1: every one of the 13 pairs ±(h k l) of −1 … 1 is drawn where it lies in front.
    const View tri(kTriclinic, "", 1, false, {1, 1, 1});
    int pairs = 0;
    for (int h = -1; h <= 1; ++h)
        for (int k = -1; k <= 1; ++k)
            for (int l = -1; l <= 1; ++l) {
                const std::set<Triple> drawn = tri.poles();
                if (drawn.count({h, k, l}) || drawn.count({-h, -k, -l}))
                    ++pairs;
            }
    EXPECT_EQ(pairs, 26); // each of the 26 triples counted with its opposite
    EXPECT_EQ(tri.poles().size(), 13u);
}

TEST(FamiliesView, AbsencesShowTheFirstAllowedMultiple) {
    const View fcc(cubic_cell(), "Fm-3m", 1, true, {1, 0, 0});
    const std::set<Triple> drawn = fcc.poles();
    EXPECT_TRUE(drawn.count({2, 0, 0}));
    EXPECT_TRUE(drawn.count({2, 2, 0}));
    EXPECT_TRUE(drawn.count({1, 1, 1}));
    EXPECT_FALSE(drawn.count({1, 0, 0}));
    EXPECT_FALSE(drawn.count({1, 1, 0}));
    const bool labelled =
        std::any_of(fcc.picture.ops().begin(), fcc.picture.ops().end(), [](const DrawOp& o) {
            const auto* t = std::get_if<op::Text>(&o);
            return t && t->text == " 2  0  0 ";
        });
    EXPECT_TRUE(labelled);

    const View hcp(kTitanium, "P63/mmc", 1, true, {0, 0, 1});
    EXPECT_TRUE(hcp.poles().count({0, 0, 2}));
    EXPECT_FALSE(hcp.poles().count({0, 0, 1}));
    EXPECT_TRUE(hcp.poles().count({1, 0, 0})); // (10-10) is allowed
    // Off by default: the same group draws (0001).
    EXPECT_TRUE(View(kTitanium, "P63/mmc", 1, false, {0, 0, 1}).poles().count({0, 0, 1}));
}

TEST(FamiliesView, CentrePoleIsDrawnWhenWithinTheBound) {
    // --hkl 1 1 0 on titanium plotted nothing at the centre: (1 1 -2 0), drawn from bound 2 on.
    const View ti(kTitanium, "", 2, false, {1, 1, 0});
    bool centre = false;
    for (int i = 0; i < ti.st->n_poles; ++i)
        if (ti.st->pole_family[i] >= 0 && std::hypot(ti.st->pole_x[i], ti.st->pole_y[i]) < 1e-9)
            centre = ti.st->pole_h[i] == 1 && ti.st->pole_k[i] == 1 && ti.st->pole_l[i] == 0;
    EXPECT_TRUE(centre);
    // (1 2 3) at the centre of a triclinic cell: drawn from bound 3 on.
    for (const int bound : {2, 3}) {
        const View v(kTriclinic, "", bound, false, {1, 2, 3});
        EXPECT_EQ(v.poles().count({1, 2, 3}), bound >= 3 ? 1u : 0u) << bound;
    }
}

TEST(FamiliesView, ZoneCirclesAreTheFormsHundredAndHundredTenClosed) {
    // Titanium (0001), at any bound: the three ⟨2-1-10⟩ and the three ⟨1-100⟩ diameters (today
    // 1 of 3 ⟨1-100⟩), each axis on the rim stored at both ends.
    for (const int bound : {1, 2}) {
        const View ti(kTitanium, "", bound, false, {0, 0, 1});
        int diameters = 0, centre = 0;
        for (int i = 0; i < ti.st->n_zone_list; ++i) {
            const ZoneCircle z = zone_circle(*ti.st, i);
            diameters += z.form == ZoneForm::Diameter;
            centre += z.form == ZoneForm::Centre;
        }
        EXPECT_EQ(centre, 1) << bound; // [0001]: the primitive
        EXPECT_EQ(diameters, 12) << bound;
    }
}

/// The directions of a hexagonal cell whose four indices [u v t w] (u + v + t = 0, no common
/// divisor) all lie within ±n, as reduced three-index triples [U V W] = [u − t, v − t, w]: the
/// enumeration in four indices itself, independent of any walk in three.
std::set<Triple> four_index_directions(int n) {
    std::set<Triple> out;
    for (int u = -n; u <= n; ++u)
        for (int v = -n; v <= n; ++v) {
            const int t = -(u + v);
            if (std::abs(t) > n)
                continue;
            for (int w = -n; w <= n; ++w) {
                if (std::gcd(std::gcd(u, v), std::gcd(t, w)) != 1)
                    continue;
                const Triple m{u - t, v - t, w};
                const int g = std::gcd(std::gcd(m[0], m[1]), m[2]);
                out.insert({m[0] / g, m[1] / g, m[2] / g});
            }
        }
    return out;
}

/// The direction [u v w] of the view lies on the near hemisphere (the primitive circle
/// included): its vector in the view frame points away from the viewing axis's far end.
bool in_front(const ProjectionState& st, const Triple& m) {
    const double x =
        m[0] * st.direct_axes[0][0] + m[1] * st.direct_axes[1][0] + m[2] * st.direct_axes[2][0];
    const double y =
        m[0] * st.direct_axes[0][1] + m[1] * st.direct_axes[1][1] + m[2] * st.direct_axes[2][1];
    const double z =
        m[0] * st.direct_axes[0][2] + m[1] * st.direct_axes[1][2] + m[2] * st.direct_axes[2][2];
    return x <= 1e-9 * std::sqrt(x * x + y * y + z * z);
}

TEST(FamiliesView, HexagonalZoneAxesAreTheFourIndexDirectionsWithinTheBound) {
    // The bound counts the four indices [u v t w]: every such direction in front is drawn
    // (Ti (0001) at N = 2 lacked the twelve <2-1-11> and <2-1-12>, at N = 3 the 48 of
    // <3-2-10> ... <3-2-13>), and nothing else but the axes of the zone circles, which keep
    // their own rule (<2-1-10> and <2-1-13> at N = 1, <2-1-13> at N = 2).
    struct Case {
        const char* name;
        crystal::Cell cell;
        const char* group;
        std::array<double, 3> hkl;
    };
    const Case cases[] = {
        {"titanium P63/mmc (0001)", kTitanium, "P63/mmc", {0, 0, 1}},
        {"titanium P63/mmc (1 2 3)", kTitanium, "P63/mmc", {1, 2, 3}},
        {"zinc, the metric's 6/mmm, (1 0 0)", kZinc, "", {1, 0, 0}},
        {"quartz P3221 (1 0 1)", kQuartz, "P3221", {1, 0, 1}},
        {"calcite R-3c on hexagonal axes (1 0 4)", kCalciteHexagonal, "R-3c", {1, 0, 4}},
        {"P6/m (1 1 2)", kTitanium, "P6/m", {1, 1, 2}},
    };
    for (const Case& c : cases) {
        for (const int bound : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", bound " + std::to_string(bound));
            const View v(c.cell, c.group, bound, false, c.hkl);
            const ProjectionState& st = *v.st;
            std::set<Triple> drawn, with_zone;
            for (int i = 0; i < st.n_axes; ++i) {
                if (st.axis_family[i] < 0)
                    continue;
                const Triple m{st.axis_u[i], st.axis_v[i], st.axis_w[i]};
                drawn.insert(m);
                if (st.axis_zone[i])
                    with_zone.insert(m);
            }
            const std::set<Triple> within = four_index_directions(bound);
            for (const Triple& m : within) {
                if (in_front(st, m)) {
                    EXPECT_TRUE(drawn.count(m))
                        << "missing [" << m[0] << " " << m[1] << " " << m[2] << "]";
                }
            }
            for (const Triple& m : drawn)
                EXPECT_TRUE(within.count(m) || with_zone.count(m))
                    << "beyond the bound [" << m[0] << " " << m[1] << " " << m[2] << "]";
            if (c.hkl == std::array<double, 3>{0, 0, 1})
                expect_invariant(v.places(true), 60, "zone axes six-fold");
        }
    }
}

TEST(FamiliesView, TitaniumsZoneCirclesAreTheCellsHundredAndHundredTenForms) {
    // The zones of [1 0 0], [1 1 0], [1 -1 0], [1 0 1] … of the cell's own three indices,
    // closed under 6/mmm, whatever the bound: on the (1 2 3) view [0001], the three <2-1-10>,
    // the three <10-10> and the six <2-1-13>, thirteen zones. One of them, [-1 -1 2 3] with
    // -1·1 - 1·2 + 1·3 = 0, lies on the primitive: its diameter stands for both its ends.
    for (const int bound : {1, 2, 3}) {
        SCOPED_TRACE(bound);
        const View ti(kTitanium, "P63/mmc", bound, false, {1, 2, 3});
        std::map<std::string, int> forms;
        std::set<Triple> zones; // each axis up to its sign
        int diameters = 0;
        for (int i = 0; i < ti.st->n_zone_list; ++i) {
            const int j = ti.st->zone_list[0][i];
            if (!ti.st->axis_zone[j])
                continue;
            const Triple axis{ti.st->axis_u[j], ti.st->axis_v[j], ti.st->axis_w[j]};
            diameters += zone_circle(*ti.st, i).form == ZoneForm::Diameter;
            if (!zones.insert(std::max(axis, Triple{-axis[0], -axis[1], -axis[2]})).second)
                continue;
            const auto a = zone_uvtw(axis[0], axis[1], axis[2]);
            std::array<long long, 3> basal{std::llabs(a[0]), std::llabs(a[1]), std::llabs(a[2])};
            std::sort(basal.begin(), basal.end());
            const std::string form =
                basal == std::array<long long, 3>{0, 0, 0}                            ? "0001"
                : basal == std::array<long long, 3>{0, 1, 1}                          ? "10-10"
                : basal == std::array<long long, 3>{1, 1, 2} && a[3] == 0             ? "2-1-10"
                : basal == std::array<long long, 3>{1, 1, 2} && std::llabs(a[3]) == 3 ? "2-1-13"
                                                                                      : "other";
            ++forms[form];
        }
        EXPECT_EQ(forms, (std::map<std::string, int>{
                             {"0001", 1}, {"10-10", 3}, {"2-1-10", 3}, {"2-1-13", 6}}));
        EXPECT_EQ(diameters, 2); // [-1 -1 1] and [1 1 -1] of the cell's three indices
    }
}

} // namespace
} // namespace tamsel
