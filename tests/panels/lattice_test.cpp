#include "crystal/crystal_file.h"
#include "panels/lattice.h"
#include "panels/number_text.h"
#include "panels/user_entries.h"
#include "poles/crystal_labels.h"

#include "cycle/cycle.h"
#include "geometry/primitives.h"
#include "panel_fixture.h"
#include "panels/inputs.h"
#include "panels/printing.h"
#include "panels/rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tamsel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ValidationCase {
    const char* name;
    crystal::Cell cell;
    const char* reason_contains; ///< nullptr: the cell is accepted
};

void PrintTo(const ValidationCase& c, std::ostream* os) {
    *os << c.name;
}

const ValidationCase kValidation[] = {
    // Sound cells, the ordinary and the extreme.
    {"cube", {1, 1, 1, 90, 90, 90}, nullptr},
    {"titanium", {2.95, 2.95, 4.68, 90, 90, 120}, nullptr},
    {"triclinic", {1, 2, 3, 80, 70, 100}, nullptr},
    {"lengths_in_metres", {2.95e-10, 2.95e-10, 4.68e-10, 90, 90, 120}, nullptr},
    {"c_over_a_1e6", {1, 1, 1e6, 90, 90, 120}, nullptr},
    {"c_over_a_1e_minus_6", {1, 1, 1e-6, 90, 90, 120}, nullptr},
    {"ratio_at_the_limit_1e9", {1, 1, 1e9, 90, 90, 90}, nullptr},
    {"lengths_at_the_smallest", {1e-100, 1e-100, 1e-100, 90, 90, 90}, nullptr},
    {"lengths_at_the_largest", {1e100, 1e100, 1e100, 90, 90, 90}, nullptr},
    {"angles_1e_minus_6_inside_the_triangle_rule", {1, 1, 1, 60, 60, 120 - 1e-6}, nullptr},
    {"sharp_rhombohedron", {1, 1, 1, 1, 1, 1}, nullptr},
    {"flat_rhombohedron", {1, 1, 1, 119.9, 119.9, 119.9}, nullptr},
    // Lengths.
    {"a_zero", {0, 1, 1, 90, 90, 90}, "a は 0 より大きい値"},
    {"b_negative", {1, -1, 1, 90, 90, 90}, "b は 0 より大きい値"},
    {"c_negative_zero", {1, 1, -0.0, 90, 90, 90}, "c は 0 より大きい値"},
    {"a_infinite", {kInf, 1, 1, 90, 90, 90}, "a は有限の数"},
    {"c_nan", {1, 1, kNaN, 90, 90, 90}, "c は有限の数"},
    {"a_below_the_smallest", {1e-101, 1e-101, 1e-101, 90, 90, 90}, "a は 1e-100 から 1e100"},
    {"b_above_the_largest", {1, 1e101, 1, 90, 90, 90}, "b は 1e-100 から 1e100"},
    {"ratio_beyond_1e9", {1, 1, 1.000001e9, 90, 90, 90}, "1e9 倍まで"},
    // Angles.
    {"alpha_zero", {1, 1, 1, 0, 90, 90}, "α は 0° より大きく 180° より小さい"},
    {"beta_180", {1, 1, 1, 90, 180, 90}, "β は 0° より大きく"},
    {"gamma_negative", {1, 1, 1, 90, 90, -120}, "γ は 0° より大きく"},
    {"gamma_nan", {1, 1, 1, 90, 90, kNaN}, "γ は有限の数"},
    {"beta_infinite", {1, 1, 1, 90, kInf, 90}, "β は有限の数"},
    // Angles that form no cell.
    {"one_angle_the_sum_of_the_others", {1, 1, 1, 60, 60, 120}, "単位胞ができません"},
    {"one_angle_beyond_the_sum", {1, 1, 1, 30, 40, 80}, "単位胞ができません"},
    {"sum_360", {1, 1, 1, 120, 120, 120}, "単位胞ができません"},
    {"sum_beyond_360", {1, 1, 1, 150, 150, 150}, "単位胞ができません"},
    // Sound in exact arithmetic, too flat for the axes: refused rather than drawn crooked.
    {"gamma_1e_minus_6_degrees", {1, 1, 1, 90, 90, 1e-6}, "平たすぎて"},
    {"alpha_1e_minus_6_below_180", {1, 1, 1, 180 - 1e-6, 90, 90}, "平たすぎて"},
};

class LatticeValidation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(LatticeValidation, NamesTheFirstProblemOrAcceptsTheCell) {
    const ValidationCase& c = GetParam();
    const auto problem = lattice_problem(c.cell);
    if (!c.reason_contains) {
        EXPECT_FALSE(problem) << *problem;
        return;
    }
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(c.reason_contains), std::string::npos) << *problem;
    EXPECT_EQ(problem->find('\n'), std::string::npos) << "one line";
}

INSTANTIATE_TEST_SUITE_P(Table, LatticeValidation, ::testing::ValuesIn(kValidation),
                         [](const auto& info) { return std::string(info.param.name); });

// Every accepted cell, with a few directions, draws without a single non-finite call and with
// poles inside the primitive circle.
TEST(AcceptedCells, DrawOnlyFiniteGeometry) {
    for (const ValidationCase& c : kValidation) {
        if (c.reason_contains)
            continue;
        SCOPED_TRACE(c.name);
        for (const auto& hkl : std::vector<std::array<double, 3>>{
                 {1, 0, 0}, {0, 0, 1}, {1, 1, 1}, {1, -2, 3}, {0.01, 0, 1e3}}) {
            SCOPED_TRACE(::testing::Message() << hkl[0] << " " << hkl[1] << " " << hkl[2]);
            auto st = std::make_unique<ProjectionState>();
            DisplayList picture;
            st->picture = &picture;
            st->centre_h = hkl[0], st->centre_k = hkl[1], st->centre_l = hkl[2];
            ASSERT_TRUE(apply_lattice(*st, c.cell).accepted);
            ASSERT_TRUE(calc_stereo(*st));
            EXPECT_EQ(picture.refused(), 0);
            const double rows[3][3] = {
                {st->view_matrix[0][0], st->view_matrix[0][1], st->view_matrix[0][2]},
                {st->view_matrix[1][0], st->view_matrix[1][1], st->view_matrix[1][2]},
                {st->view_matrix[2][0], st->view_matrix[2][1], st->view_matrix[2][2]}};
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    const double d =
                        rows[i][0] * rows[j][0] + rows[i][1] * rows[j][1] + rows[i][2] * rows[j][2];
                    EXPECT_NEAR(d, i == j ? 1 : 0, 1e-12) << "view matrix rows " << i << j;
                }
            }
            ASSERT_GT(st->n_poles, 0);
            for (int i = 0; i < st->n_poles; ++i) {
                ASSERT_TRUE(std::isfinite(st->pole_x[i]) && std::isfinite(st->pole_y[i]));
                EXPECT_LE(std::hypot(st->pole_x[i], st->pole_y[i]), 101);
            }
        }
    }
}

class LatticePanel : public testing::PanelTest {
  protected:
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const op::Text& t : texts(picture))
            out.push_back(t.text);
        return out;
    }
};

TEST_F(LatticePanel, TakesASoundCellOverAndRedrawsTheStandingProjection) {
    ASSERT_TRUE(calculate(st));
    const LatticeOutcome outcome = apply_lattice(st, {2.95, 2.95, 4.68, 90, 90, 120});
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(outcome.redrawn);
    EXPECT_TRUE(outcome.reason.empty());
    EXPECT_EQ(st.cell, (crystal::Cell{2.95, 2.95, 4.68, 90, 90, 120}));
    // The caption names the crystal in the top-left corner of the picture (the lengths over the
    // angles where one line would come near the circle).
    const auto caption = find_text(picture, " a 2.95  b 2.95  c 4.68");
    ASSERT_TRUE(caption);
    EXPECT_TRUE(find_text(picture, " α 90°  β 90°  γ 120°"));
    EXPECT_EQ(caption->x, 0);
    EXPECT_EQ(caption->y, 0);
    // h k l keep their meaning: (1 0 0) of the new lattice is at the centre, in four indices.
    const auto centre = find_text(picture, " 1  0 -1  0 ");
    ASSERT_TRUE(centre);
    EXPECT_DOUBLE_EQ(centre->x, 4500);
    EXPECT_DOUBLE_EQ(centre->y, 4050);
}

TEST_F(LatticePanel, BeforeTheFirstProjectionOnlyTheValuesChange) {
    const LatticeOutcome outcome = apply_lattice(st, {3, 3, 5, 90, 90, 90});
    EXPECT_TRUE(outcome.accepted);
    EXPECT_FALSE(outcome.redrawn);
    EXPECT_EQ(st.projection_stands, false);
    EXPECT_TRUE(picture.ops().empty());
    EXPECT_EQ(st.cell.c, 5);
}

TEST_F(LatticePanel, ARefusedCellChangesNeitherTheStateNorThePicture) {
    ASSERT_TRUE(apply_lattice(st, {1, 2, 3, 80, 70, 100}).accepted);
    ASSERT_TRUE(calculate(st));
    const auto ops = picture.ops().size();
    const auto revision = picture.revision();
    const crystal::Cell before = st.cell;
    for (const crystal::Cell& bad :
         {crystal::Cell{0, 1, 1, 90, 90, 90}, crystal::Cell{1, 1, 1, 120, 120, 120},
          crystal::Cell{1, 1, 1, 90, 90, kNaN}}) {
        const LatticeOutcome outcome = apply_lattice(st, bad);
        EXPECT_FALSE(outcome.accepted);
        EXPECT_FALSE(outcome.reason.empty());
        EXPECT_EQ(st.cell, before);
        EXPECT_EQ(picture.revision(), revision);
        EXPECT_EQ(picture.ops().size(), ops);
    }
}

TEST_F(LatticePanel, BoxTextsAreReadWithTheBoxesNumberReader) {
    ASSERT_TRUE(enter_lattice(st, {"2.95\n", " 2.95", "4.68 Å", "90", "90.0", "1.2e2"}).accepted);
    EXPECT_EQ(st.cell, (crystal::Cell{2.95, 2.95, 4.68, 90, 90, 120}));

    // Text that does not begin with a number reads as 0: a length of 0 is refused.
    LatticeOutcome outcome = enter_lattice(st, {"abc", "1", "1", "90", "90", "90"});
    EXPECT_FALSE(outcome.accepted);
    EXPECT_NE(outcome.reason.find("a は 0 より大きい値"), std::string::npos);
    // A number that is not finite names its box.
    outcome = enter_lattice(st, {"1", "1", "1", "90", "1e999", "90"});
    EXPECT_FALSE(outcome.accepted);
    EXPECT_NE(outcome.reason.find("β に入力された値は数として扱えません"), std::string::npos);
    EXPECT_EQ(st.cell, (crystal::Cell{2.95, 2.95, 4.68, 90, 90, 120}));
}

TEST(NamedCells, CubicIsTheStartUpCellAndHexagonalHasTheIdealRatio) {
    EXPECT_EQ(cubic_cell(), (crystal::Cell{1, 1, 1, 90, 90, 90}));
    const crystal::Cell hex = ideal_hexagonal_cell(3.2);
    EXPECT_EQ(hex.a, 3.2);
    EXPECT_EQ(hex.b, 3.2);
    EXPECT_NEAR(hex.c / hex.a, 1.6329931618554521, 1e-4);
    EXPECT_EQ(hex.gamma, 120);
    EXPECT_FALSE(lattice_problem(hex));
}

// The named cell's c is what its box shows: 4 decimals, 5 significant digits for a small cell.
TEST(NamedCells, HexagonalCIsWrittenAsItIsShown) {
    const struct {
        double a;
        const char* c;
    } table[] = {
        {1, "1.633"},      {3.2, "5.2256"},     {2.95, "4.8173"},
        {0.01, "0.01633"}, {1e-5, "1.633e-05"}, {1000, "1632.9932"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.a);
        const crystal::Cell hex = ideal_hexagonal_cell(row.a);
        EXPECT_EQ(box_text(hex.c), row.c);
        EXPECT_EQ(read_box_number(box_text(hex.c)), hex.c);
        EXPECT_FALSE(lattice_problem(hex));
    }
}

// The arrows keep what points up in place on any lattice: the direction that pointed straight
// up before a step still points straight up after it.
TEST_F(LatticePanel, ArrowsKeepUpInPlaceOnAnyLattice) {
    for (const crystal::Cell& cell : {crystal::Cell{2.95, 2.95, 4.68, 90, 90, 120},
                                      crystal::Cell{8.137, 12.785, 7.158, 94.26, 116.60, 87.71},
                                      crystal::Cell{2.95e-10, 2.95e-10, 4.68e-10, 90, 90, 120}}) {
        for (const Arrow arrow : {Arrow::Left, Arrow::Right, Arrow::Up, Arrow::Down}) {
            SCOPED_TRACE(::testing::Message()
                         << cell.a << " " << cell.alpha << " arrow " << static_cast<int>(arrow));
            ASSERT_TRUE(apply_lattice(st, cell).accepted);
            st.centre_h = 1, st.centre_k = 2, st.centre_l = 3;
            st.turn_cos = 1, st.turn_sin = 0;
            ASSERT_TRUE(calculate(st));
            const bool keep_up = arrow == Arrow::Left || arrow == Arrow::Right;
            // The kept direction as indices on the reciprocal axes of the picture as drawn.
            const double ref[3] = {0, keep_up ? 1.0 : 0.0, keep_up ? 0.0 : 1.0};
            const double u = solve_h(st.reciprocal_axes, ref[0], ref[1], ref[2]);
            const double v = solve_k(st.reciprocal_axes, ref[0], ref[1], ref[2]);
            const double w = solve_l(st.reciprocal_axes, ref[0], ref[1], ref[2]);
            const double old_centre[3] = {st.centre_h, st.centre_k, st.centre_l};
            ASSERT_TRUE(arrow_step(st, arrow));
            // The centre moved by about 5°.
            EXPECT_FALSE(st.centre_h == old_centre[0] && st.centre_k == old_centre[1] &&
                         st.centre_l == old_centre[2]);
            const double y = u * st.reciprocal_axes[0][1] + v * st.reciprocal_axes[1][1] +
                             w * st.reciprocal_axes[2][1];
            const double z = u * st.reciprocal_axes[0][2] + v * st.reciprocal_axes[1][2] +
                             w * st.reciprocal_axes[2][2];
            if (keep_up) {
                EXPECT_GT(y, 0);
                EXPECT_NEAR(z / y, 0, 1e-9) << "up no longer points up";
            } else {
                EXPECT_GT(z, 0);
                EXPECT_NEAR(y / z, 0, 1e-9) << "right no longer points right";
            }
        }
    }
}

// An arrow tilts the centre by about 5° on any cell, also on one whose axes differ in length
// by orders of magnitude: its indices are scaled before they are held to hundredths, so none
// rounds away (the step once jumped by 90°, or was refused and left the boxes behind).
TEST_F(LatticePanel, ArrowsTiltByAboutFiveDegreesOnLopsidedCells) {
    // The angle between the plane normals (h k l) of two centres, from the Cartesian reciprocal
    // axes of the cell.
    const auto normal = [this](double h, double k, double l) {
        const CellAxes r = make_unit_cell(st.cell).reciprocal;
        return std::array<double, 3>{h * r[0][0] + k * r[1][0] + l * r[2][0],
                                     h * r[0][1] + k * r[1][1] + l * r[2][1],
                                     h * r[0][2] + k * r[1][2] + l * r[2][2]};
    };
    const auto degrees_between = [](const std::array<double, 3>& a,
                                    const std::array<double, 3>& b) {
        const double cross = std::hypot(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                        a[0] * b[1] - a[1] * b[0]);
        const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        return std::atan2(cross, dot) * 180 / std::numbers::pi;
    };
    struct Case {
        crystal::Cell cell;
        double h, k, l;
    } const cases[] = {
        {{1, 1, 1e4, 90, 90, 90}, 1, 0, 0}, // a long c: the tilt's c index rounded away
        {{1, 1, 1e4, 90, 90, 90}, 0, 0, 1},    {{1e-3, 1, 1, 90, 90, 90}, 1, 1, 1}, // a short a
        {{1e6, 1, 1, 90, 90, 90}, 12.5, 1, 0}, // the longest axis a million times the shortest
        {{2, 2, 2, 90, 90, 90}, 1, 1, 1},      // a cube that is not the unit one
    };
    for (const Case& c : cases) {
        for (const Arrow arrow : {Arrow::Left, Arrow::Right, Arrow::Up, Arrow::Down}) {
            SCOPED_TRACE(::testing::Message()
                         << c.cell.a << " " << c.cell.b << " " << c.cell.c << " from " << c.h << " "
                         << c.k << " " << c.l << " arrow " << static_cast<int>(arrow));
            ASSERT_TRUE(apply_lattice(st, c.cell).accepted);
            st.centre_h = c.h, st.centre_k = c.k, st.centre_l = c.l;
            st.turn_cos = 1, st.turn_sin = 0;
            ASSERT_TRUE(calculate(st));
            const auto before = normal(st.centre_h, st.centre_k, st.centre_l);
            ASSERT_TRUE(arrow_step(st, arrow));
            const double moved =
                degrees_between(before, normal(st.centre_h, st.centre_k, st.centre_l));
            // 5.0007° exactly; the hundredths of the indices may move it by a few tenths.
            EXPECT_NEAR(moved, 5.0, 1.0);
            EXPECT_NEAR(
                std::max({std::fabs(st.centre_h), std::fabs(st.centre_k), std::fabs(st.centre_l)}),
                1.0, 1e-12)
                << "the largest index of a tilted centre is 1";
        }
    }
}

class HexagonalPage : public testing::PanelTest {
  protected:
    ~HexagonalPage() override { EXPECT_EQ(printer.refused(), 0); }
    DisplayList printer;
};

TEST_F(HexagonalPage, NamesTheCrystalUnderTheHeaderAndLabelsInFourIndices) {
    ASSERT_TRUE(apply_lattice(st, {2.95, 2.95, 4.68, 90, 90, 120}).accepted);
    st.centre_h = 0, st.centre_k = 0, st.centre_l = 1;
    ASSERT_TRUE(calculate(st));
    print_page(st, printer);
    const auto all = texts(printer);
    ASSERT_GE(all.size(), 9u);
    // The four header lines first, as on any page, the centre in four indices (h k i l), then
    // the crystal on a line of its own.
    ASSERT_GE(all.size(), 10u);
    EXPECT_EQ(all[2].text, "　　　　Tamsel Standard Stereographic Projection　Ver. 2.0");
    EXPECT_EQ(all[3].text, "　　　　投影方位");
    EXPECT_EQ(all[4].text, " 0 ");
    EXPECT_EQ(all[5].text, " 0 ");
    EXPECT_EQ(all[6].text, " 0 ");
    EXPECT_EQ(all[7].text, " 1 ");
    EXPECT_GT(all[6].x, all[5].x);
    EXPECT_GT(all[7].x, all[6].x);
    EXPECT_EQ(all[8].text, "");
    EXPECT_EQ(all[9].text, "　　　　格子定数　a 2.95  b 2.95  c 4.68  α 90°  β 90°  γ 120°");
    EXPECT_GT(all[9].y, all[3].y);
    EXPECT_EQ(all[9].x, 0);
    // The basal pole at the centre of the page, in four indices.
    const auto centre = find_text(printer, " 0  0  0  1 ");
    ASSERT_TRUE(centre);
    EXPECT_DOUBLE_EQ(centre->x, st.page_centre_x);
    EXPECT_DOUBLE_EQ(centre->y, st.page_centre_y);
    EXPECT_TRUE(find_text(printer, " 1  0 -1  0 "));
    EXPECT_FALSE(find_text(printer, " 1  0  0 ")) << "a three-index label on a hexagonal page";
}

TEST_F(HexagonalPage, TheStartUpCubePrintsNoCrystalLine) {
    ASSERT_TRUE(calculate(st));
    print_page(st, printer);
    for (const op::Text& t : texts(printer))
        EXPECT_EQ(t.text.find("格子定数"), std::string::npos);
    EXPECT_TRUE(find_text(printer, " 1  0  0 "));
}

} // namespace
} // namespace tamsel

namespace tamsel {
namespace {

class CrystalPanel : public LatticePanel {};

TEST_F(CrystalPanel, SpaceGroupBoundAndAbsencesAreTakenOverTogether) {
    ASSERT_TRUE(calculate(st));
    CrystalChoice choice;
    choice.space_group = " P63/mmc ";
    choice.index_bound = 2;
    choice.absences = true;
    const LatticeOutcome outcome = apply_crystal(st, {2.95, 2.95, 4.68, 90, 90, 120}, choice);
    ASSERT_TRUE(outcome.accepted) << outcome.reason;
    EXPECT_TRUE(outcome.redrawn);
    ASSERT_TRUE(st.space_group);
    EXPECT_EQ(st.space_group->number(), 194);
    EXPECT_EQ(st.index_bound, 2);
    EXPECT_TRUE(st.absences);
    // The panel shows the group by gemmi's symbol; shown again, it stays.
    const CrystalChoice shown = crystal_choice(st);
    EXPECT_EQ(shown.space_group, "P 63/m m c");
    EXPECT_TRUE(apply_crystal(st, {2.95, 2.95, 4.68, 90, 90, 120}, shown).accepted);
    EXPECT_EQ(st.space_group->number(), 194);
    // An empty box: the cell's metric again.
    EXPECT_TRUE(apply_crystal(st, {2.95, 2.95, 4.68, 90, 90, 120}, {}).accepted);
    EXPECT_FALSE(st.space_group);
    EXPECT_EQ(metric_symmetry_text({2.95, 2.95, 4.68, 90, 90, 120}),
              "6/mmm（六方晶系、格子定数から）");
}

// OK in the panel keeps what the user built: the crystal of a file stays named while its cell and
// group stay (ticking 消滅則 changes neither), and the user's entries stay with any cell.
TEST_F(CrystalPanel, OkKeepsTheCrystalOfAFileAndTheUsersEntries) {
    ASSERT_TRUE(calculate(st));
    crystal::Crystal aluminium;
    aluminium.name = "Aluminium";
    aluminium.cell = {4.0495, 4.0495, 4.0495, 90, 90, 90};
    aluminium.symmetry =
        std::get<crystal::Symmetry>(crystal::symmetry_for_cell("F m -3 m", aluminium.cell));
    aluminium.source = crystal::SymmetrySource::HermannMauguin;
    aluminium.file = "Al.cif";
    ASSERT_TRUE(open_crystal(st, aluminium).accepted);
    UserEntry plane;
    plane.indices = {1, 1, 1};
    ASSERT_TRUE(add_user_entry(st, plane).accepted);

    CrystalChoice choice = crystal_choice(st);
    choice.absences = true;
    ASSERT_TRUE(apply_crystal(st, aluminium.cell, choice).accepted);
    EXPECT_EQ(st.crystal_name, "Aluminium");
    EXPECT_EQ(st.crystal_file, "Al.cif");
    EXPECT_TRUE(st.absences);
    EXPECT_EQ(st.user_entries.size(), 1u);
    EXPECT_NE(lattice_caption(st).find("Aluminium"), std::string::npos);

    // Another cell: no longer the crystal of the file; the entries stay and are drawn.
    ASSERT_TRUE(apply_crystal(st, {4.1, 4.1, 4.1, 90, 90, 90}, crystal_choice(st)).accepted);
    EXPECT_EQ(st.crystal_name, "");
    EXPECT_EQ(st.user_entries.size(), 1u);
    ASSERT_TRUE(st.user_figure);

    // A file opened brings its own crystal: the entries go.
    ASSERT_TRUE(open_crystal(st, aluminium).accepted);
    EXPECT_TRUE(st.user_entries.empty());
}

TEST_F(CrystalPanel, RefusalsSayWhyInJapaneseAndChangeNothing) {
    CrystalChoice hexagonal;
    hexagonal.space_group = "P63/mmc";
    ASSERT_TRUE(apply_crystal(st, {2.95, 2.95, 4.68, 90, 90, 120}, hexagonal).accepted);
    ASSERT_TRUE(calculate(st));
    const auto revision = picture.revision();
    struct Case {
        const char* name;
        crystal::Cell cell;
        CrystalChoice choice;
        const char* reason_contains;
    };
    const Case cases[] = {
        {"unknown symbol", {2.95, 2.95, 4.68, 90, 90, 120}, {"Q99", 1, false}, "Q99"},
        {"hexagonal group on γ = 90°", {3, 3, 5, 90, 90, 90}, {"P63/mmc", 1, false}, "合いません"},
        {"number out of range", {3, 3, 5, 90, 90, 90}, {"231", 1, false}, "231"},
        {"bound 0", {3, 3, 5, 90, 90, 90}, {"", 0, false}, "最大指数は 1 から 6"},
        {"bound 7", {3, 3, 5, 90, 90, 90}, {"", 7, false}, "最大指数は 1 から 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LatticeOutcome outcome = apply_crystal(st, c.cell, c.choice);
        EXPECT_FALSE(outcome.accepted);
        EXPECT_NE(outcome.reason.find(c.reason_contains), std::string::npos) << outcome.reason;
        EXPECT_EQ(st.cell, (crystal::Cell{2.95, 2.95, 4.68, 90, 90, 120}));
        EXPECT_EQ(st.space_group->number(), 194);
        EXPECT_EQ(st.index_bound, 1);
        EXPECT_EQ(picture.revision(), revision);
    }
    // The six boxes alone keep the group: a cell it does not fit is refused.
    EXPECT_FALSE(apply_lattice(st, {3, 3, 5, 90, 90, 90}).accepted);
    EXPECT_EQ(st.space_group->number(), 194);
}

// An R group is taken on the axes the cell has; the note says which when the text did not.
TEST_F(CrystalPanel, AnRGroupsSettingIsSaidWhereTheTextDidNotNameIt) {
    const crystal::Cell rhombohedral{6.37, 6.37, 6.37, 46.1, 46.1, 46.1};
    const crystal::Cell hexagonal{4.99, 4.99, 17.06, 90, 90, 120};
    struct Case {
        const char* text;
        crystal::Cell cell;
        const char* hm;
        const char* note;
    };
    const Case cases[] = {
        {"R-3c", rhombohedral, "R -3 c:R", "空間群は R -3 c:R（菱面体軸）として使います。"},
        {"R-3c:R", rhombohedral, "R -3 c:R", ""},
        {"R -3 c (rhombohedral axes)", rhombohedral, "R -3 c:R", ""},
        {"167", hexagonal, "R -3 c:H", "空間群は R -3 c:H（六方晶軸）として使います。"},
        {"R-3c:H", hexagonal, "R -3 c:H", ""},
        {"P63/mmc", hexagonal, "P 63/m m c", ""},
        {"", hexagonal, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LatticeOutcome outcome = apply_crystal(st, c.cell, {c.text, 1, false});
        ASSERT_TRUE(outcome.accepted) << outcome.reason;
        EXPECT_EQ(st.space_group ? st.space_group->hm() : "", c.hm);
        EXPECT_EQ(outcome.note, c.note);
    }
    // A setting named that the cell does not fit is refused with the reason, nothing taken.
    ASSERT_TRUE(apply_crystal(st, hexagonal, {"P63/mmc", 1, false}).accepted);
    for (const auto& [text, cell] :
         {std::pair{"R-3c:H", rhombohedral}, std::pair{"R-3c:R", hexagonal}}) {
        SCOPED_TRACE(text);
        const LatticeOutcome named = apply_crystal(st, cell, {text, 1, false});
        EXPECT_FALSE(named.accepted);
        EXPECT_NE(named.reason.find("の軸の設定で、格子定数に合いません"), std::string::npos)
            << named.reason;
        EXPECT_EQ(st.space_group->hm(), "P 63/m m c");
    }
    // The group in force, shown in the box, goes over to a cell on the other axes: said too.
    ASSERT_TRUE(apply_crystal(st, hexagonal, {"R-3c", 1, false}).accepted);
    const LatticeOutcome turned = apply_crystal(st, rhombohedral, crystal_choice(st));
    ASSERT_TRUE(turned.accepted);
    EXPECT_EQ(st.space_group->hm(), "R -3 c:R");
    EXPECT_EQ(turned.note, "空間群は R -3 c:R（菱面体軸）として使います。");
}

} // namespace
} // namespace tamsel
