#include "poles/crystal_labels.h"
#include "poles/print_form.h"

#include "state/display_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace tamsel {
namespace {

std::unique_ptr<ProjectionState> with_lattice(double a, double b, double c, double alpha,
                                              double beta, double gamma) {
    auto st = std::make_unique<ProjectionState>();
    st->cell.a = a, st->cell.b = b, st->cell.c = c;
    st->cell.alpha = alpha, st->cell.beta = beta, st->cell.gamma = gamma;
    return st;
}

TEST(CrystalLabels, HexagonalIsASquareBasalNetAt120Degrees) {
    struct Case {
        const char* name;
        std::array<double, 6> cell;
        bool hexagonal;
    } const cases[] = {
        {"titanium", {2.95, 2.95, 4.68, 90, 90, 120}, true},
        {"ideal_ratio_in_metres", {3e-10, 3e-10, 4.9e-10, 90, 90, 120}, true},
        {"gamma_within_1e-9_degrees", {1, 1, 1, 90, 90, 120 + 1e-10}, true},
        {"cube", {1, 1, 1, 90, 90, 90}, false},
        {"a_and_b_differ", {2.95, 2.96, 4.68, 90, 90, 120}, false},
        {"gamma_60", {1, 1, 1.6, 90, 90, 60}, false},
        {"alpha_off", {1, 1, 1.6, 91, 90, 120}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto st =
            with_lattice(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
        EXPECT_EQ(is_hexagonal(*st), c.hexagonal);
        EXPECT_EQ(is_start_up_lattice(*st), std::string(c.name) == "cube");
    }
    EXPECT_TRUE(is_start_up_lattice(ProjectionState{}));
}

TEST(CrystalLabels, FourIndexPlanesAndDirections) {
    struct Plane {
        std::array<int, 3> hkl;
        std::array<long long, 4> hkil;
    } const planes[] = {
        {{1, 0, 0}, {1, 0, -1, 0}},  {{0, 0, 1}, {0, 0, 0, 1}},       {{1, 1, 0}, {1, 1, -2, 0}},
        {{1, -1, 1}, {1, -1, 0, 1}}, {{-1, -1, -1}, {-1, -1, 2, -1}},
    };
    for (const Plane& p : planes)
        EXPECT_EQ(plane_hkil(p.hkl[0], p.hkl[1], p.hkl[2]), p.hkil);

    struct Zone {
        std::array<int, 3> uvw;
        std::array<long long, 4> uvtw;
    } const zones[] = {
        {{1, 0, 0}, {2, -1, -1, 0}}, {{0, 1, 0}, {-1, 2, -1, 0}}, {{1, 1, 0}, {1, 1, -2, 0}},
        {{0, 0, 1}, {0, 0, 0, 1}},   {{1, 0, 1}, {2, -1, -1, 3}}, {{-1, 1, 0}, {-1, 1, 0, 0}},
        {{2, 1, 0}, {1, 0, -1, 0}},  {{1, 1, 1}, {1, 1, -2, 3}},  {{0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Zone& z : zones) {
        SCOPED_TRACE(testing::Message() << z.uvw[0] << z.uvw[1] << z.uvw[2]);
        const auto t = zone_uvtw(z.uvw[0], z.uvw[1], z.uvw[2]);
        EXPECT_EQ(t, z.uvtw);
        // The four indices describe the same direction: U = u − t, V = v − t, W = w, up to
        // the common factor.
        const long long U = t[0] - t[2], V = t[1] - t[2], W = t[3];
        EXPECT_EQ(U * z.uvw[1], V * z.uvw[0]);
        EXPECT_EQ(V * z.uvw[2], W * z.uvw[1]);
        EXPECT_EQ(t[0] + t[1] + t[2], 0);
    }
}

TEST(CrystalLabels, TextsFollowTheLattice) {
    const ProjectionState cube;
    const auto hex = with_lattice(2.95, 2.95, 4.68, 90, 90, 120);
    EXPECT_EQ(plane_label(cube, 1, 0, -1), " 1  0 -1 ");
    EXPECT_EQ(plane_label(*hex, 1, 0, -1), " 1  0 -1 -1 ");
    EXPECT_EQ(plane_indices_text(cube, 1, -1, 0), "1 -1 0");
    EXPECT_EQ(plane_indices_text(*hex, 1, -1, 0), "1 -1 0 0");
    EXPECT_EQ(zone_indices_text(cube, 1, 0, 1), "1 0 1");
    EXPECT_EQ(zone_indices_text(*hex, 1, 0, 1), "2 -1 -1 3");
}

// With overbars a negative index loses its minus and takes a bar (U+0305 after each digit) over
// its digits; the label keeps its width in characters, a space before each index.
TEST(CrystalLabels, OverbarsInsteadOfMinusSigns) {
    ProjectionState cube;
    cube.overbar = true;
    auto hex = with_lattice(2.95, 2.95, 4.68, 90, 90, 120);
    hex->overbar = true;
    const std::string bar = "\u0305";
    EXPECT_EQ(plane_label(cube, 1, 0, -1), " 1  0  1" + bar + " ");
    EXPECT_EQ(plane_label(cube, -1, 1, 0), " 1" + bar + "  1  0 ");
    EXPECT_EQ(plane_label(cube, -12, 0, 3), " 1" + bar + "2" + bar + "  0  3 ");
    EXPECT_EQ(plane_label(*hex, 0, 1, 0), " 0  1  1" + bar + "  0 ");
    // The readout and the user's texts keep the sign: they are read, not looked at.
    EXPECT_EQ(plane_indices_text(cube, 1, -1, 0), "1 -1 0");
    EXPECT_EQ(overbar_form(5), " 5 ");
    EXPECT_EQ(overbar_form(-2147483648LL), " 2" + bar + "1" + bar + "4" + bar + "7" + bar + "4" +
                                               bar + "8" + bar + "3" + bar + "6" + bar + "4" + bar +
                                               "8" + bar + " ");
}

TEST(CrystalLabels, CaptionOnlyForACrystalOtherThanTheCube) {
    DisplayList picture;
    write_lattice_caption(ProjectionState{}, picture);
    EXPECT_TRUE(picture.ops().empty());

    const auto tin = with_lattice(5.832, 5.832, 3.182, 90, 90, 90);
    EXPECT_EQ(lattice_caption(*tin), "a 5.832  b 5.832  c 3.182  α 90°  β 90°  γ 90°");
    // Beside a smaller circle the caption has one line; beside the largest (in these metrics)
    // the angles go under the lengths.
    tin->map_diameter = 15;
    write_lattice_caption(*tin, picture);
    ASSERT_EQ(picture.ops().size(), 2u);
    EXPECT_EQ(picture.ops()[0], DrawOp(op::FontSize{7}));
    const auto* text = std::get_if<op::Text>(&picture.ops()[1]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, " a 5.832  b 5.832  c 3.182  α 90°  β 90°  γ 90°");
    picture.clear();
    tin->map_diameter = 20;
    write_lattice_caption(*tin, picture);
    ASSERT_EQ(picture.ops().size(), 3u);
    EXPECT_EQ(std::get<op::Text>(picture.ops()[1]).text, " a 5.832  b 5.832  c 3.182");
    EXPECT_EQ(std::get<op::Text>(picture.ops()[2]).text, " α 90°  β 90°  γ 90°");
}

// Long cell constants are written to 6 significant digits, and the caption stays in the corner,
// clear of the primitive circle, at any map diameter: on one line where it fits, else on two, in
// smaller type if need be.
TEST(CrystalLabels, CaptionKeepsSixDigitsAndStaysClearOfTheCircle) {
    const struct {
        const char* name;
        std::array<double, 6> cell;
        const char* caption; ///< nullptr: only the room is checked
    } cases[] = {
        {"ideal hexagonal",
         {1, 1, 1.632993161855452, 90, 90, 120},
         "a 1  b 1  c 1.63299  α 90°  β 90°  γ 120°"},
        {"titanium",
         {2.95, 2.95, 4.68, 90, 90, 120},
         "a 2.95  b 2.95  c 4.68  α 90°  β 90°  γ 120°"},
        {"many digits",
         {8.137123456, 12.785987654, 7.158765432, 94.2612345, 116.6012345, 87.7154321},
         "a 8.13712  b 12.786  c 7.15877  α 94.2612°  β 116.601°  γ 87.7154°"},
        {"tiny lengths",
         {1.234567e-5, 2.345678e-5, 3.456789e-5, 109.4712206, 109.4712206, 109.4712206},
         "a 1.23457e-05  b 2.34568e-05  c 3.45679e-05  α 109.471°  β 109.471°  γ 109.471°"},
        {"huge lengths",
         {1.234567e7, 2.345678e7, 3.456789e7, 100.123456, 100.654321, 100.987654},
         nullptr},
    };
    const ApproximateMetrics metrics;
    for (const auto& c : cases) {
        for (const double map_d : {20.0, 15.0, 5.0}) {
            SCOPED_TRACE(std::string(c.name) + " at map diameter " + std::to_string(map_d));
            auto st =
                with_lattice(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
            st->map_diameter = map_d;
            if (c.caption) {
                EXPECT_EQ(lattice_caption(*st), c.caption);
            }
            DisplayList picture;
            write_lattice_caption(*st, picture);
            double points = 0;
            std::string written;
            for (const DrawOp& drawn : picture.ops()) {
                if (const auto* size = std::get_if<op::FontSize>(&drawn))
                    points = size->points;
                const auto* text = std::get_if<op::Text>(&drawn);
                if (!text)
                    continue;
                written += text->text;
                // The text's box, and its distance from the screen centre (4500, 4050).
                const FontSpec font{"", points};
                const double right = text->x + metrics.text_width(font, text->text);
                const double bottom = text->y + metrics.line_height(font);
                const double dx = std::max(0.0, 4500 - right), dy = std::max(0.0, 4050 - bottom);
                EXPECT_GT(std::hypot(dx, dy), 200 * map_d) << text->text;
                EXPECT_GE(text->x, 0);
                EXPECT_GE(text->y, 0);
            }
            EXPECT_GE(points, 4);
            // Every constant is written, whatever the layout.
            EXPECT_NE(written.find("γ "), std::string::npos);
        }
    }
}

} // namespace
} // namespace tamsel
