// Space groups by symbol, Hall symbol, number and operations; the holohedry of a metric; whether a
// group fits a cell. Expected numbers and symbols are those of the International Tables (and
// gemmi's spelling of them).
#include "crystal/symmetry.h"

#include <gtest/gtest.h>

#include <string>

namespace tamsel::crystal {
namespace {

const Cell kCube{4, 4, 4, 90, 90, 90};
const Cell kHexagonal{2.95, 2.95, 4.68, 90, 90, 120};
const Cell kRhombohedral{6.37, 6.37, 6.37, 46.1, 46.1, 46.1}; // calcite's primitive cell
const Cell kCalciteHexagonal{4.99, 4.99, 17.06, 90, 90, 120};

struct SymbolCase {
    const char* written;
    Cell cell;
    int number;
    const char* hm;
};

// How symbols are written in files and by hand, old forms included.
const SymbolCase kSymbols[] = {
    {"F m -3 m", kCube, 225, "F m -3 m"},
    {"F m 3 m", kCube, 225, "F m -3 m"},
    {"Fm3m", kCube, 225, "F m -3 m"},
    {"Fm-3m", kCube, 225, "F m -3 m"},
    {"P n 3 m", kCube, 224, "P n -3 m:1"},
    {"F d 3 m", kCube, 227, "F d -3 m:1"},
    {"I m 3 m", kCube, 229, "I m -3 m"},
    {"P m 3", kCube, 200, "P m -3"},
    {"I a 3 d", kCube, 230, "I a -3 d"},
    {"F 4/m -3 2/m", kCube, 225, "F m -3 m"},
    {"F 41/d 3 2/m", kCube, 227, "F d -3 m:1"},
    {"F d -3 m Z", kCube, 227, "F d -3 m:2"},
    {"F d -3 m S", kCube, 227, "F d -3 m:1"},
    {"F d 3 m origin choice 2", kCube, 227, "F d -3 m:2"},
    {"Fm−3m", kCube, 225, "F m -3 m"},
    {"Fm3\u0305m", kCube, 225, "F m -3 m"},
    {"P 63/m m c", kHexagonal, 194, "P 63/m m c"},
    {"P6_3/mmc", kHexagonal, 194, "P 63/m m c"},
    {"P6₃/mmc", kHexagonal, 194, "P 63/m m c"},
    {"P 6(3)/m m c", kHexagonal, 194, "P 63/m m c"},
    {"P 63/m 2/m 2/c", kHexagonal, 194, "P 63/m m c"},
    {"P 6/m c c S", kHexagonal, 192, "P 6/m c c"},
    {"p 63/M M C", kHexagonal, 194, "P 63/m m c"},
    {"P 2/m 2/m 2/m", kCube, 47, "P m m m"},
    {"I 2/b 2/a 2/m", kCube, 72, "I b a m"},
    {"P 4/m 2/m 2/m", kCube, 123, "P 4/m m m"},
    {"P 1 21/c 1", kCube, 14, "P 1 21/c 1"},
    {"P21/c", kCube, 14, "P 1 21/c 1"},
    {"R -3 c", kCalciteHexagonal, 167, "R -3 c:H"},
    {"R -3 c", kRhombohedral, 167, "R -3 c:R"},
    {"R -3 c H", kCalciteHexagonal, 167, "R -3 c:H"},
    {"R -3 c :R", kRhombohedral, 167, "R -3 c:R"},
    {"R 3 c {rhombohedral axes}", kRhombohedral, 161, "R 3 c:R"},
    {"R 3 c (hexagonal axes)", kCalciteHexagonal, 161, "R 3 c:H"},
    {"R -3 m R", kRhombohedral, 166, "R -3 m:R"},
    {"C m c e", kCube, 64, "C m c a"},
};

TEST(Symmetry, SymbolsAsWrittenFindTheirGroup) {
    for (const SymbolCase& c : kSymbols) {
        SCOPED_TRACE(c.written);
        const auto found = symmetry_for_cell(c.written, c.cell);
        ASSERT_TRUE(std::holds_alternative<Symmetry>(found)) << std::get<Message>(found).en;
        const Symmetry& s = std::get<Symmetry>(found);
        EXPECT_EQ(s.number(), c.number);
        EXPECT_EQ(s.hm(), c.hm);
        EXPECT_TRUE(s.has_space_group());
    }
}

TEST(Symmetry, NormalisedOldForms) {
    const std::pair<const char*, const char*> table[] = {
        {"F m 3 m", "F m -3 m"},
        {"Pn3m", "Pn-3m"},
        {"I a 3", "I a -3"},
        {"P 2 3", "P 2 3"},       // no mirror before the 3: unchanged
        {"R 3 m", "R 3 m"},       // the lattice letter is no mirror
        {"P -3 m 1", "P -3 m 1"}, // already barred
        {"P6_3/mmc", "P63/mmc"},
        {"R -3 c {rhombohedral axes}", "R -3 c:R"},
        {"R -3 m H", "R -3 m:H"},
        {"P 1 2/m 1", "P 1 2/m 1"}, // monoclinic full symbol keeps its axis
        {"  F  d 3 m  ", "F d -3 m"},
    };
    for (const auto& [written, normal] : table)
        EXPECT_EQ(normalise_hm(written), normal) << written;
}

TEST(Symmetry, HallSymbolsNumbersAndOperations) {
    const auto hall = symmetry_for_cell("-F 4 2 3", kCube);
    ASSERT_TRUE(std::holds_alternative<Symmetry>(hall));
    EXPECT_EQ(std::get<Symmetry>(hall).number(), 225);
    const auto hcp_hall = symmetry_from_hall("-P 6c 2c");
    ASSERT_TRUE(hcp_hall);
    EXPECT_EQ(hcp_hall->number(), 194);
    // A screw on a diagonal or secondary axis without its direction: refused (gemmi's parser
    // would index out of range).
    EXPECT_FALSE(symmetry_from_hall("-H 3*1n"));
    EXPECT_FALSE(symmetry_from_hall("P 2 21"));
    EXPECT_FALSE(symmetry_from_hall("P 3*1"));
    // gemmi reads the lattice symbol as one character: the rotation may follow it unspaced.
    EXPECT_FALSE(symmetry_from_hall("  -P32n*"));
    EXPECT_FALSE(symmetry_from_hall("P3*1"));
    EXPECT_EQ(symmetry_from_hall("-P6c 2c")->number(), 194);
    EXPECT_EQ(symmetry_from_hall("P 61 2 (0 0 -1)")->number(), 178);

    // A number takes the standard setting; an R group goes on the axes the angles say.
    for (const auto& [number, cell, hm] :
         {std::tuple{194, kHexagonal, "P 63/m m c"}, std::tuple{167, kCalciteHexagonal, "R -3 c:H"},
          std::tuple{167, kRhombohedral, "R -3 c:R"}, std::tuple{227, kCube, "F d -3 m:2"}}) {
        const auto s = symmetry_for_cell(std::to_string(number), cell);
        ASSERT_TRUE(std::holds_alternative<Symmetry>(s)) << number;
        EXPECT_EQ(std::get<Symmetry>(s).hm(), hm);
    }

    // P 21/c from its four operations, and from two generators (the group is completed).
    const auto p21c =
        symmetry_from_operations({"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"});
    ASSERT_TRUE(p21c);
    EXPECT_EQ(p21c->number(), 14);
    const auto generated = symmetry_from_operations({"-x,y+1/2,-z+1/2", "-x,-y,-z"});
    ASSERT_TRUE(generated);
    EXPECT_EQ(generated->number(), 14);
    EXPECT_EQ(generated->operations().size(), 4u);

    // An I-centred cell with a four-fold screw along a: in no table, kept as given with its
    // centring and named by its point group.
    const auto odd = symmetry_from_operations({"x,y,z", "x+1/2,-z,y+1/4", "x+1/2,y+1/2,z+1/2"});
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->number(), 0);
    EXPECT_EQ(odd->hm(), "");
    EXPECT_EQ(odd->point_group(), "4");
    EXPECT_EQ(odd->laue_class(), "4/m");
    EXPECT_EQ(odd->system(), "tetragonal");
    EXPECT_EQ(odd->centring().size(), 2u);
    EXPECT_EQ(odd->operations().size(), 4u);
    EXPECT_EQ(odd->description().en, "point group 4 (tetragonal, from the operations given)");
    // Operations that generate no crystallographic group, or are no operations.
    EXPECT_FALSE(symmetry_from_operations({"x+y,y,z"}));
    EXPECT_FALSE(symmetry_from_operations({"2x,y,z"}));
    EXPECT_FALSE(symmetry_from_operations({"x,y"}));
    EXPECT_FALSE(symmetry_from_operations({"x+123456789012,y,z"}));
    EXPECT_FALSE(symmetry_from_operations({}));
}

TEST(Symmetry, RefusalsSayWhy) {
    const struct {
        const char* text;
        Cell cell;
        const char* en;
        const char* ja;
    } cases[] = {
        {"Q 7 x", kCube, "Unknown space group: Q 7 x.",
         "空間群 Q 7 x は見つかりません。記号（例: P 63/m m "
         "c）、番号（1〜230）またはホール記号で入力してください。"},
        {"231", kCube, "A space group number runs from 1 to 230: 231.",
         "空間群の番号は 1 から 230 までです: 231"},
        {"0", kCube, "A space group number runs from 1 to 230: 0.",
         "空間群の番号は 1 から 230 までです: 0"},
        {"99999999999999999999", kCube,
         "A space group number runs from 1 to 230: 99999999999999999999.",
         "空間群の番号は 1 から 230 までです: 99999999999999999999"},
        // A hexagonal group on γ = 90°; a tetragonal one whose four-fold is not the odd axis.
        {"P 63/m m c", kCube,
         "The space group P 63/m m c (No. 194) is hexagonal and does not fit the cell's lengths "
         "and angles.",
         "空間群 P 63/m m c（194 番） は六方晶系で、格子定数に合いません。"},
        {"P 4/m m m", Cell{5, 3, 3, 90, 90, 90},
         "The space group P 4/m m m (No. 123) is tetragonal and does not fit the cell's lengths "
         "and angles.",
         "空間群 P 4/m m m（123 番） は正方晶系で、格子定数に合いません。"},
        {"R -3 c", Cell{4.99, 4.99, 17.06, 90, 90, 90},
         "The space group R -3 c:R (No. 167) is trigonal and does not fit the cell's lengths and "
         "angles.",
         "空間群 R -3 c:R（167 番） は三方晶系で、格子定数に合いません。"},
        // A setting named is taken as named: on the other setting's cell it is refused.
        {"R -3 c :H", kRhombohedral,
         "The space group R -3 c :H names its hexagonal setting, which does not fit the cell's "
         "lengths and angles; the rhombohedral setting (:R) would need a = b = c and alpha = "
         "beta = gamma.",
         "空間群 R -3 c :H は六方晶の軸の設定で、格子定数に合いません（菱面体の軸の設定 :R には "
         "a = b = c、α = β = γ が要ります）。"},
        {"R 3 c {rhombohedral axes}", kCalciteHexagonal,
         "The space group R 3 c {rhombohedral axes} names its rhombohedral setting, which does "
         "not fit the cell's lengths and angles; the hexagonal setting (:H) would need a = b, "
         "alpha = beta = 90 and gamma = 120.",
         "空間群 R 3 c {rhombohedral axes} は菱面体の軸の設定で、格子定数に合いません（六方晶の"
         "軸の設定 :H には a = b、α = β = 90、γ = 120 が要ります）。"},
        {"F m -3 m", Cell{4, 4, 4.01, 90, 90, 90},
         "The space group F m -3 m (No. 225) is cubic and does not fit the cell's lengths and "
         "angles.",
         "空間群 F m -3 m（225 番） は立方晶系で、格子定数に合いません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = symmetry_for_cell(c.text, c.cell);
        ASSERT_TRUE(std::holds_alternative<Message>(found));
        EXPECT_EQ(std::get<Message>(found).en, c.en);
        EXPECT_EQ(std::get<Message>(found).ja, c.ja);
    }
    // Within the fit's tolerance a measured cell still fits.
    EXPECT_TRUE(std::holds_alternative<Symmetry>(
        symmetry_for_cell("F m -3 m", Cell{4.0781, 4.0782, 4.0780, 90, 90, 90.01})));
}

TEST(Symmetry, HolohedryOfTheMetric) {
    const struct {
        const char* what;
        Cell cell;
        const char* point_group;
        const char* system;
        std::size_t order;
    } cases[] = {
        {"cube", kCube, "m-3m", "cubic", 48},
        {"hexagonal", kHexagonal, "6/mmm", "hexagonal", 24},
        {"rhombohedral", kRhombohedral, "-3m", "rhombohedral", 12},
        {"tetragonal, c unique", Cell{3, 3, 5, 90, 90, 90}, "4/mmm", "tetragonal", 16},
        {"tetragonal, a unique", Cell{5, 3, 3, 90, 90, 90}, "4/mmm", "tetragonal", 16},
        {"tetragonal, c/a = 1.001", Cell{3, 3, 3.003, 90, 90, 90}, "4/mmm", "tetragonal", 16},
        {"orthorhombic (YBCO-like)", Cell{3.82, 3.89, 11.68, 90, 90, 90}, "mmm", "orthorhombic", 8},
        {"monoclinic, b unique", Cell{5.68, 15.18, 6.29, 90, 113.8, 90}, "2/m", "monoclinic", 4},
        {"monoclinic, c unique", Cell{5.68, 15.18, 6.29, 90, 90, 113.8}, "2/m", "monoclinic", 4},
        {"triclinic", Cell{5.1, 6.2, 7.3, 81, 95, 102}, "-1", "triclinic", 2},
        {"hexagonal in micrometres", Cell{2.95e-4, 2.95e-4, 4.68e-4, 90, 90, 120}, "6/mmm",
         "hexagonal", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Symmetry s = metric_symmetry(c.cell);
        EXPECT_FALSE(s.has_space_group());
        EXPECT_EQ(s.number(), 0);
        EXPECT_EQ(s.point_group(), c.point_group);
        EXPECT_EQ(s.system(), c.system);
        EXPECT_EQ(s.rotations(IndexKind::Directions).size(), c.order);
        EXPECT_TRUE(lattice_fits(s, c.cell));
        // The same through the panel's entry: empty text.
        const auto entered = symmetry_for_cell("  ", c.cell);
        ASSERT_TRUE(std::holds_alternative<Symmetry>(entered));
        EXPECT_EQ(std::get<Symmetry>(entered), s);
    }
    // The two-fold of a monoclinic cell lies along its odd axis: [0 1 0] for β, [0 0 1] for γ.
    const Symmetry b_unique = metric_symmetry(Cell{5.68, 15.18, 6.29, 90, 113.8, 90});
    const Symmetry c_unique = metric_symmetry(Cell{5.68, 15.18, 6.29, 90, 90, 113.8});
    const auto two_fold = [](const Symmetry& s) {
        for (const IntMatrix& r : s.rotations(IndexKind::Directions))
            if (r[0][0] + r[1][1] + r[2][2] == -1)
                return r;
        return IntMatrix{};
    };
    EXPECT_EQ(apply(two_fold(b_unique), {0, 1, 0}), (Miller{0, 1, 0}));
    EXPECT_EQ(apply(two_fold(c_unique), {0, 0, 1}), (Miller{0, 0, 1}));
    EXPECT_EQ(metric_symmetry(kHexagonal).description().en,
              "6/mmm (hexagonal, from the cell's metric)");
    EXPECT_EQ(metric_symmetry(kHexagonal).description().ja, "6/mmm（六方晶系、格子定数から）");
}

TEST(Symmetry, PlanesAndDirectionsTurnDifferently) {
    // On the hexagonal cell the six-fold takes the direction [1 0 0] (a₁) to [1 1 0] and the
    // plane (1 0 0) to (0 1 0) or (1 -1 0): the same turn acts on rows and on columns.
    const Symmetry s = *symmetry_from_hm("P 6/m m m", 90, 120);
    const auto has = [](const std::vector<IntMatrix>& ops, const Miller& from, const Miller& to) {
        for (const IntMatrix& m : ops)
            if (apply(m, from) == to)
                return true;
        return false;
    };
    EXPECT_TRUE(has(s.rotations(IndexKind::Directions), {1, 0, 0}, {1, 1, 0}));
    EXPECT_FALSE(has(s.rotations(IndexKind::Planes), {1, 0, 0}, {1, 1, 0}));
    EXPECT_TRUE(has(s.rotations(IndexKind::Planes), {1, 0, 0}, {1, -1, 0}));
    EXPECT_FALSE(has(s.rotations(IndexKind::Directions), {1, 0, 0}, {1, -1, 0}));
    // The point group of 6₃/mmc is 6/mmm and holds the inversion; that of P6₃mc does not, and
    // its Laue class adds it.
    const Symmetry p63mc = *symmetry_from_hm("P 63 m c", 90, 120);
    EXPECT_EQ(p63mc.point_group(), "6mm");
    EXPECT_EQ(p63mc.laue_class(), "6/mmm");
    EXPECT_EQ(p63mc.rotations(IndexKind::Planes).size(), 12u);
    EXPECT_EQ(p63mc.laue_rotations(IndexKind::Planes).size(), 24u);
}

} // namespace
} // namespace tamsel::crystal
