// Families of planes and directions: the textbook forms of cubic, hexagonal, tetragonal,
// monoclinic and triclinic crystals, their closure under the symmetry, and absences.
#include "crystal/families.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

namespace tamsel::crystal {
namespace {

// Cube edge of 3.615 used both with the metric's holohedry and with F m -3 m, so the same cell
// serves the plain and the centred tables.
const Cell kCube{3.615, 3.615, 3.615, 90, 90, 90};
// a = b with γ = 120° gives the hexagonal metric that P 63/m m c needs; c/a is about 1.59.
const Cell kTitanium{2.95, 2.95, 4.68, 90, 90, 120};
// The only angle off 90° is β, so the metric's two-fold lies along b.
const Cell kMonoclinic{5.68, 15.18, 6.29, 90, 113.8, 90};

// std::get throws if symmetry_for_cell returns a Message, so a symbol that does not fit its cell
// ends the test with an exception rather than a failed assertion.
Symmetry group(const char* symbol, const Cell& cell) {
    return std::get<Symmetry>(symmetry_for_cell(symbol, cell));
}

/// Family sizes by representative.
std::map<Miller, std::size_t> forms(const FamilyTable& table) {
    // Keyed by representative, so a later family with the same representative would replace the
    // earlier count.
    std::map<Miller, std::size_t> out;
    for (const Family& f : table.families)
        out[f.representative] = f.members.size();
    return out;
}

/// Squared length of a plane's normal (reciprocal metric) or of a direction (direct metric).
double length2(const Cell& cell, IndexKind kind, const Miller& m) {
    // A common scale factor in the metric cancels here, because lengths are only compared between
    // members of one family with a relative tolerance.
    Metric g = scaled_metric(cell);
    if (kind == IndexKind::Planes) {
        // The inverse of the metric by cofactors.
        const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                           g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                           g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
        Metric inv{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Cyclic index order makes each 2×2 minor carry its own sign, and reading rows
                // from j and columns from i transposes it: inv[i][j] is the cofactor of g[j][i]
                // over det. For i = 0, j = 1 this gives (g21 g02 − g22 g01) / det.
                const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
                inv[i][j] = (g[r0][c0] * g[r1][c1] - g[r0][c1] * g[r1][c0]) / det;
            }
        g = inv;
    }
    // The quadratic form mᵀ g m; with the inverted metric it is 1/d² of the plane, with the direct
    // one the squared length of the direction.
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sum += m[i] * g[i][j] * m[j];
    return sum;
}

/// Every family is closed under the Laue class, its members are equally long (planes equally
/// spaced, directions equally long) and distinct, and every reduced triple of the box is in
/// exactly one family.
void expect_sound(const FamilyTable& table, const Symmetry& s, const Cell& cell) {
    // Gathers members across all families, so a triple listed in two families fails the insert
    // below.
    std::set<Miller> seen;
    for (const Family& f : table.families) {
        SCOPED_TRACE(testing::Message() << "family of " << f.representative[0] << " "
                                        << f.representative[1] << " " << f.representative[2]);
        // A set no smaller than the list proves the members are distinct.
        const std::set<Miller> members(f.members.begin(), f.members.end());
        EXPECT_EQ(members.size(), f.members.size());
        for (const Miller& m : f.members) {
            // Planes and directions turn by different matrices on non-orthogonal cells, so the
            // rotations are taken for the table's kind.
            for (const IntMatrix& op : s.laue_rotations(table.kind))
                EXPECT_TRUE(members.count(apply(op, m)));
            // Tolerance is relative, so cells of any size are held to the same precision.
            EXPECT_NEAR(length2(cell, table.kind, m), length2(cell, table.kind, f.members[0]),
                        1e-9 * length2(cell, table.kind, m));
            EXPECT_TRUE(seen.insert(m).second);
        }
    }
    // Second pass: coverage of the whole box from −bound to bound.
    const int n = table.bound;
    for (int h = -n; h <= n; ++h)
        for (int k = -n; k <= n; ++k)
            for (int l = -n; l <= n; ++l) {
                // std::gcd works on absolute values, so negative triples are reduced too; (0 0 0)
                // gives 0 and (2 0 0) gives 2, both skipped, while (2 1 0) is kept.
                if (std::gcd(std::gcd(h, k), l) != 1)
                    continue;
                const auto place = table.find({h, k, l});
                ASSERT_TRUE(place) << h << " " << k << " " << l;
                const Family& f = table.families[place->family];
                const Miller shown = f.members[place->member];
                // The shown member is the reduced triple times the family's multiple; with
                // absences on, F centring turns (1 0 0) into (2 0 0) by a multiple of 2.
                EXPECT_EQ(shown, (Miller{h * f.multiple, k * f.multiple, l * f.multiple}));
            }
}

TEST(Families, CubeAtBoundOneIsTheTwentySixPoles) {
    const Symmetry cube = metric_symmetry(kCube);
    for (IndexKind kind : {IndexKind::Planes, IndexKind::Directions}) {
        // The last argument leaves absences off, so every reduced triple stands as itself.
        const FamilyTable t = index_families(cube, 1, kind, false);
        EXPECT_EQ(forms(t),
                  (std::map<Miller, std::size_t>{{{1, 0, 0}, 6}, {{1, 1, 0}, 12}, {{1, 1, 1}, 8}}));
        std::set<Miller> all;
        for (const Family& f : t.families)
            all.insert(f.members.begin(), f.members.end());
        EXPECT_EQ(all.size(), 26u); // every triple of −1 … 1 but 0 0 0, nothing else
        expect_sound(t, cube, kCube);
    }
    // Families come lowest first.
    const FamilyTable t = index_families(cube, 1, IndexKind::Planes, false);
    // Families are ordered so that {1 0 0} comes first and {1 1 1} third.
    EXPECT_EQ(t.families[0].representative, (Miller{1, 0, 0}));
    EXPECT_EQ(t.families[2].representative, (Miller{1, 1, 1}));
}

TEST(Families, HexagonalClosePackedTextbookForms) {
    // group takes the cell, so the six-fold is placed on the hexagonal axes.
    const Symmetry hcp = group("P 63/m m c", kTitanium);
    // Three-index (h k l) of the four-index {h k i l}: {0001} = (0 0 1), {10-10} = (1 0 0),
    // {11-20} = (1 1 0), {10-11} = (1 0 1), {11-21} = (1 1 1), {10-12} = (1 0 2),
    // {11-22} = (1 1 2), {20-21} = (2 0 1), {21-30} = (2 1 0), …
    const FamilyTable one = index_families(hcp, 1, IndexKind::Planes, false);
    EXPECT_EQ(
        forms(one),
        (std::map<Miller, std::size_t>{
            {{0, 0, 1}, 2}, {{1, 0, 0}, 6}, {{1, 1, 0}, 6}, {{1, 0, 1}, 12}, {{1, 1, 1}, 12}}));
    expect_sound(one, hcp, kTitanium);

    const FamilyTable two = index_families(hcp, 2, IndexKind::Planes, false);
    const auto f2 = forms(two);
    EXPECT_EQ(f2.at({1, 0, 2}), 12u);
    EXPECT_EQ(f2.at({1, 1, 2}), 12u);
    EXPECT_EQ(f2.at({2, 0, 1}), 12u);
    EXPECT_EQ(f2.at({2, 1, 0}), 12u); // {21-30}: reaches (−1 3 0), beyond the bound
    EXPECT_EQ(f2.at({0, 0, 1}), 2u);
    expect_sound(two, hcp, kTitanium);

    // Directions: the a axes ⟨2-1-10⟩ = [1 0 0] and ⟨1-100⟩ = [1 -1 0], six each (named by
    // the member with the fewest negative indices: [1 1 0] and [2 1 0]).
    const FamilyTable axes = index_families(hcp, 1, IndexKind::Directions, false);
    const auto fa = forms(axes);
    EXPECT_EQ(fa.at({1, 1, 0}), 6u);
    EXPECT_EQ(fa.at({2, 1, 0}), 6u);
    EXPECT_EQ(fa.at({0, 0, 1}), 2u);
    // The six-fold takes a₁ to a₁ + a₂, so [1 0 0] and [1 1 0] share a family while [1 −1 0]
    // belongs to the other six.
    EXPECT_EQ(axes.find({1, 0, 0})->family, axes.find({1, 1, 0})->family);
    EXPECT_NE(axes.find({1, 0, 0})->family, axes.find({1, -1, 0})->family);
    expect_sound(axes, hcp, kTitanium);
}

TEST(Families, LowerSymmetries) {
    const struct {
        const char* what;
        Cell cell;
        std::map<Miller, std::size_t> forms;
    } cases[] = {
        {"tetragonal 4/mmm",
         Cell{3, 3, 5, 90, 90, 90},
         {{{0, 0, 1}, 2}, {{1, 0, 0}, 4}, {{1, 1, 0}, 4}, {{1, 0, 1}, 8}, {{1, 1, 1}, 8}}},
        {"monoclinic 2/m, b unique",
         kMonoclinic,
         {{{1, 0, 0}, 2},
          {{0, 1, 0}, 2},
          {{0, 0, 1}, 2},
          {{1, 1, 0}, 4},
          {{1, 0, 1}, 2},
          {{1, 0, -1}, 2},
          {{0, 1, 1}, 4},
          {{1, 1, 1}, 4},
          {{1, 1, -1}, 4}}},
        {"monoclinic 2/m, c unique",
         Cell{5.68, 6.29, 15.18, 90, 90, 113.8},
         {{{1, 0, 0}, 2},
          {{0, 1, 0}, 2},
          {{0, 0, 1}, 2},
          {{1, 1, 0}, 2},
          {{1, -1, 0}, 2},
          {{1, 0, 1}, 4},
          {{0, 1, 1}, 4},
          {{1, 1, 1}, 4},
          {{1, -1, 1}, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Forms here come from the cell's angles and lengths alone, with no space group.
        const Symmetry s = metric_symmetry(c.cell);
        for (IndexKind kind : {IndexKind::Planes, IndexKind::Directions}) {
            const FamilyTable t = index_families(s, 1, kind, false);
            EXPECT_EQ(forms(t), c.forms);
            expect_sound(t, s, c.cell);
        }
    }
    // Triclinic: a plane and its opposite, 13 pairs at bound 1.
    const Cell triclinic{5.1, 6.2, 7.3, 81, 95, 102};
    // Only the inversion remains: the 26 triples of bound 1 pair up into 13 families of two.
    const FamilyTable t = index_families(metric_symmetry(triclinic), 1, IndexKind::Planes, false);
    EXPECT_EQ(t.families.size(), 13u);
    for (const Family& f : t.families) {
        ASSERT_EQ(f.members.size(), 2u);
        EXPECT_EQ(f.members[1], (Miller{-f.members[0][0], -f.members[0][1], -f.members[0][2]}));
    }
}

TEST(Families, ClosedForEveryBound) {
    for (const auto& [symbol, cell] :
         {std::pair{"F m -3 m", kCube}, std::pair{"P 63/m m c", kTitanium},
          std::pair{"R -3 c", Cell{6.37, 6.37, 6.37, 46.1, 46.1, 46.1}},
          std::pair{"I 41/a m d", Cell{3.78, 3.78, 9.5, 90, 90, 90}},
          std::pair{"P 1 21/c 1", kMonoclinic}}) {
        const Symmetry s = group(symbol, cell);
        // Absences are switched on for even bounds only, so both settings are checked across the
        // list.
        for (int bound : {1, 2, 3, kLargestIndexBound})
            for (IndexKind kind : {IndexKind::Planes, IndexKind::Directions}) {
                SCOPED_TRACE(testing::Message() << symbol << " bound " << bound);
                expect_sound(index_families(s, bound, kind, bound % 2 == 0), s, cell);
            }
    }
}

TEST(Families, AbsencesShowTheFirstAllowedMultiple) {
    // Maps a reduced triple to the member the table displays for it.
    const auto shown = [](const FamilyTable& t, const Miller& reduced) {
        const auto place = t.find(reduced);
        return t.families[place->family].members[place->member];
    };
    const FamilyTable fcc = index_families(group("F m -3 m", kCube), 1, IndexKind::Planes, true);
    EXPECT_TRUE(fcc.absences);
    // F centring needs h, k, l all of one parity, so the first allowed multiple of (1 0 0) is (2 0
    // 0), and the sign is kept for (0 −1 0).
    EXPECT_EQ(shown(fcc, {1, 0, 0}), (Miller{2, 0, 0}));
    EXPECT_EQ(shown(fcc, {0, -1, 0}), (Miller{0, -2, 0}));
    EXPECT_EQ(shown(fcc, {1, 1, 0}), (Miller{2, 2, 0}));
    EXPECT_EQ(shown(fcc, {1, 1, 1}), (Miller{1, 1, 1}));
    EXPECT_EQ(forms(fcc),
              (std::map<Miller, std::size_t>{{{2, 0, 0}, 6}, {{2, 2, 0}, 12}, {{1, 1, 1}, 8}}));

    const FamilyTable diamond = index_families(
        group("F d -3 m", Cell{3.567, 3.567, 3.567, 90, 90, 90}), 1, IndexKind::Planes, true);
    // The d-glide of diamond also removes (2 0 0), so {1 0 0} is first seen at (4 0 0).
    EXPECT_EQ(shown(diamond, {1, 0, 0}), (Miller{4, 0, 0}));
    EXPECT_EQ(shown(diamond, {1, 1, 0}), (Miller{2, 2, 0}));
    EXPECT_EQ(shown(diamond, {1, 1, 1}), (Miller{1, 1, 1}));

    const FamilyTable hcp =
        index_families(group("P 63/m m c", kTitanium), 1, IndexKind::Planes, true);
    EXPECT_EQ(shown(hcp, {0, 0, 1}), (Miller{0, 0, 2})); // (0001) → (0002)
    EXPECT_EQ(shown(hcp, {1, 0, 0}), (Miller{1, 0, 0})); // {10-10} stays
    EXPECT_EQ(shown(hcp, {1, 0, 1}), (Miller{1, 0, 1})); // {10-11} stays
    EXPECT_EQ(shown(hcp, {1, 1, 1}), (Miller{2, 2, 2})); // {11-21}: hh-2hl needs l even

    // Off: the reduced indices. Directions and the metric's holohedry have no absences.
    const FamilyTable off = index_families(group("F m -3 m", kCube), 1, IndexKind::Planes, false);
    EXPECT_EQ(shown(off, {1, 0, 0}), (Miller{1, 0, 0}));
    // Directions carry no absences, so the flag stays false even when they are asked for.
    EXPECT_FALSE(index_families(group("F m -3 m", kCube), 1, IndexKind::Directions, true).absences);
    EXPECT_FALSE(index_families(metric_symmetry(kCube), 1, IndexKind::Planes, true).absences);
}

TEST(Families, BoundIsHeldToOneToSix) {
    const Symmetry cube = metric_symmetry(kCube);
    // The bound is clamped rather than refused: 0 and −5 become 1, 99 becomes 6.
    EXPECT_EQ(index_families(cube, 0, IndexKind::Planes, false).bound, 1);
    EXPECT_EQ(index_families(cube, -5, IndexKind::Planes, false).bound, 1);
    EXPECT_EQ(index_families(cube, 99, IndexKind::Planes, false).bound, 6);
    // At bound 6 a triple with an index of 7 lies outside the box, so find returns nothing.
    EXPECT_FALSE(index_families(cube, 6, IndexKind::Planes, false).find({7, 0, 0}));
}

} // namespace
} // namespace tamsel::crystal
