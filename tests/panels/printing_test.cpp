#include "panels/printing.h"

#include "panel_fixture.h"
#include "panels/inputs.h"
#include "panels/rotation.h"
#include "panels/wulff_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tamsel {
namespace {

class PrintingTest : public testing::PanelTest {
  protected:
    ~PrintingTest() override {
        EXPECT_EQ(printer.refused(), 0) << "a non-finite call reached the printer";
    }

    /// Prints and checks what every print job must leave behind.
    void print() {
        const auto picture_revision = picture.revision();
        const auto picture_ops = picture.ops().size();
        // print_page takes the state as const: the output stays on the picture.
        print_page(st, printer);
        EXPECT_EQ(st.picture, &picture);
        EXPECT_EQ(picture.revision(), picture_revision) << "printing touched the picture";
        EXPECT_EQ(picture.ops().size(), picture_ops);
    }

    /// Position in the printer's list of the first op satisfying `pred`.
    template <class Pred> std::size_t find_op(Pred pred) const {
        const auto& ops = printer.ops();
        return static_cast<std::size_t>(std::find_if(ops.begin(), ops.end(), pred) - ops.begin());
    }

    /// The pole labels: texts written at font size 5, with the circle that precedes each.
    struct Label {
        std::string text;
        double x, y;
        op::Circle mark;
    };
    std::vector<Label> labels() const {
        std::vector<Label> found;
        double size = 0;
        const op::Circle* last_circle = nullptr;
        for (const DrawOp& o : printer.ops()) {
            if (const auto* f = std::get_if<op::FontSize>(&o))
                size = f->points;
            if (const auto* c = std::get_if<op::Circle>(&o))
                last_circle = c;
            if (const auto* t = std::get_if<op::Text>(&o); t && size == 5 && last_circle)
                found.push_back({t->text, t->x, t->y, *last_circle});
        }
        return found;
    }

    DisplayList printer;
};

TEST_F(PrintingTest, HeaderLinesAndTheDirectionInPrintZones) {
    ASSERT_TRUE(calculate(st));
    print();
    const auto& ops = printer.ops();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(std::get<op::FontName>(ops[0]).name, "MS Mincho");
    EXPECT_EQ(std::get<op::FontSize>(ops[1]).points, 12);

    const std::vector<op::Text> all = texts(printer);
    ASSERT_GE(all.size(), 7u);
    struct Expected {
        const char* text;
        TextAdvance advance;
    };
    const Expected header[] = {
        {"  ", TextAdvance::NewLine},
        {" ", TextAdvance::NewLine},
        {"　　　　Tamsel Standard Stereographic Projection　Ver. 2.0", TextAdvance::NewLine},
        {"　　　　投影方位", TextAdvance::NextZone},
        {" 1 ", TextAdvance::NextZone},
        {" 0 ", TextAdvance::NextZone},
        {" 0 ", TextAdvance::Stay},
    };
    for (std::size_t i = 0; i < std::size(header); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].text, header[i].text);
        EXPECT_EQ(all[i].advance, header[i].advance);
    }
    // Four lines from the top-left corner, the last one holding the title and the indices.
    EXPECT_EQ(all[0].x, 0);
    EXPECT_EQ(all[0].y, 0);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(all[i].x, 0);
        EXPECT_GT(all[i].y, all[i - 1].y);
    }
    // Each index at the start of a print zone: zones every 14 average character widths.
    const double zone = 14 * ApproximateMetrics{}.average_char_width({"MS Mincho", 12});
    double previous = all[3].x;
    for (int i = 4; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].y, all[3].y);
        EXPECT_GT(all[i].x, previous);
        EXPECT_DOUBLE_EQ(std::fmod(all[i].x, zone), 0);
        previous = all[i].x;
    }
}

// The projection alone (what a cropped figure shows) is the page from its primitive circle on,
// call for call, with the net and the zone circles; the header is left out.
TEST_F(PrintingTest, ProjectionAloneIsThePageWithoutItsHeader) {
    st.wulff_shown = 1;
    ASSERT_TRUE(calculate(st));
    print();
    const std::vector<DrawOp> page = printer.ops();
    const auto primitive = std::find_if(page.begin(), page.end(), [](const DrawOp& o) {
        return std::holds_alternative<op::Circle>(o);
    });
    ASSERT_NE(primitive, page.end());

    DisplayList alone;
    print_projection(st, alone);
    EXPECT_EQ(st.picture, &picture);
    const auto& ops = alone.ops();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(std::get<op::FontName>(ops[0]).name, "MS Mincho");
    const std::vector<DrawOp> rest(ops.begin() + 1, ops.end());
    ASSERT_EQ(rest.size(), static_cast<std::size_t>(page.end() - primitive));
    EXPECT_TRUE(
        std::equal(rest.begin(), rest.end(), primitive, [](const DrawOp& a, const DrawOp& b) {
            // Texts differ only where the header left the print position; the labels start at
            // their marks on both.
            if (const auto* ta = std::get_if<op::Text>(&a)) {
                const auto* tb = std::get_if<op::Text>(&b);
                return tb && ta->text == tb->text && ta->x == tb->x && ta->y == tb->y;
            }
            return a.index() == b.index() && !std::holds_alternative<op::Text>(b);
        }));
    EXPECT_FALSE(find_text(alone, "　　　　投影方位"));
    EXPECT_TRUE(find_text(alone, " 1  0  0 "));
    EXPECT_FALSE(circles(alone, 281 * st.map_diameter).empty());
}

TEST_F(PrintingTest, HeaderAfterAnArrowStepShowsDecimalIndices) {
    ASSERT_TRUE(calculate(st));
    ASSERT_TRUE(arrow_step(st, Arrow::Left));
    print();
    const std::vector<op::Text> all = texts(printer);
    ASSERT_GE(all.size(), 7u);
    EXPECT_EQ(all[4].text, " 1 ");
    EXPECT_EQ(all[5].text, " 0 ");
    EXPECT_EQ(all[6].text, " .09 ");
}

TEST_F(PrintingTest, PrimitiveCircleAndCentreMarkAtTheSetCentre) {
    struct Case {
        double map_d, x, y;
    };
    for (const Case& c : {Case{20, 5700, 7000}, Case{10, 10000, 3000}, Case{12.5, 0, 30000}}) {
        SCOPED_TRACE(c.map_d);
        printer.clear();
        st.map_diameter = c.map_d;
        st.page_centre_x = c.x;
        st.page_centre_y = c.y;
        ASSERT_TRUE(calculate(st));
        print();
        const auto primitive = circles(printer, 281 * c.map_d);
        ASSERT_EQ(primitive.size(), 1u);
        EXPECT_EQ(primitive[0].x, c.x);
        EXPECT_EQ(primitive[0].y, c.y);
        const auto centre = circles(printer, 30);
        ASSERT_EQ(centre.size(), 1u);
        EXPECT_EQ(centre[0].x, c.x);
        EXPECT_EQ(centre[0].y, c.y);
        // The pole (1 0 0) is printed at the same centre.
        const std::vector<Label> printed = labels();
        const auto at_centre = std::find_if(printed.begin(), printed.end(),
                                            [](const Label& l) { return l.text == " 1  0  0 "; });
        ASSERT_NE(at_centre, printed.end());
        EXPECT_NEAR(at_centre->x, c.x, 1e-9);
        EXPECT_NEAR(at_centre->y, c.y, 1e-9);
    }
}

TEST_F(PrintingTest, LowIndexPolesWithTheirLabels) {
    ASSERT_TRUE(calculate(st)); // 1 0 0
    print();
    const std::vector<Label> printed = labels();
    ASSERT_EQ(printed.size(), 17u);
    EXPECT_EQ(printed.front().text, " 0 -1 -1 ");
    for (const Label& label : printed) {
        SCOPED_TRACE(label.text);
        EXPECT_EQ(label.mark.r, 10);
        EXPECT_EQ(label.x, label.mark.x); // written from the mark's centre
        EXPECT_EQ(label.y, label.mark.y);
        const double distance = std::hypot(label.x - 5700, label.y - 7000);
        EXPECT_LE(distance, 5620 + 1e-6); // inside the primitive circle
    }
    const auto centre = std::find_if(printed.begin(), printed.end(),
                                     [](const Label& l) { return l.text == " 1  0  0 "; });
    ASSERT_NE(centre, printed.end());
    EXPECT_NEAR(centre->x, 5700, 1e-9);
    EXPECT_NEAR(centre->y, 7000, 1e-9);
    // (1 0 1) lies 41.421 units to the right: 2.81·map_diameter twips per unit on the page.
    const auto right = std::find_if(printed.begin(), printed.end(),
                                    [](const Label& l) { return l.text == " 1  0  1 "; });
    ASSERT_NE(right, printed.end());
    EXPECT_NEAR(right->x, 5700 + 56.2 * 41.421356, 0.01);
    EXPECT_NEAR(right->y, 7000, 1e-9);
}

TEST_F(PrintingTest, ZoneCirclesThenTheNetThenTheEndOfThePage) {
    ASSERT_TRUE(calculate(st));
    toggle_wulff_net(st);
    print();
    const auto& ops = printer.ops();
    const std::size_t centre_mark = find_op([](const DrawOp& o) {
        const auto* c = std::get_if<op::Circle>(&o);
        return c && c->r == 30;
    });
    const std::size_t end =
        find_op([](const DrawOp& o) { return std::holds_alternative<op::EndDocument>(o); });
    ASSERT_LT(centre_mark, ops.size());
    ASSERT_EQ(end, ops.size() - 1); // one page, ended last
    // After the centre mark: the zone circles, then the net's vertical diameter on the page,
    // from the top of the printed primitive circle to its bottom.
    const std::size_t net = find_op([](const DrawOp& o) {
        const auto* l = std::get_if<op::Line>(&o);
        return l && l->x1 == 5700 && l->x2 == 5700 && l->y1 == 1380 && l->y2 == 12620;
    });
    EXPECT_LT(centre_mark + 1, net);
    EXPECT_LT(net, end);
    const bool zone_between =
        std::any_of(ops.begin() + centre_mark + 1, ops.begin() + net, [](const DrawOp& o) {
            return std::holds_alternative<op::Line>(o) || std::holds_alternative<op::Arc>(o);
        });
    EXPECT_TRUE(zone_between);
}

TEST_F(PrintingTest, WithoutTheNetNoNetIsPrinted) {
    ASSERT_TRUE(calculate(st));
    print();
    const auto& ops = printer.ops();
    // The net would set its thick pen, 3 dots wide on the page; nothing else does.
    const bool thick_pen = std::any_of(ops.begin(), ops.end(), [](const DrawOp& o) {
        const auto* w = std::get_if<op::PenWidth>(&o);
        return w && w->width == 3;
    });
    EXPECT_FALSE(thick_pen);
    EXPECT_TRUE(std::holds_alternative<op::EndDocument>(ops.back()));
}

TEST_F(PrintingTest, BeforeAnyProjection) {
    print();
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(circles(printer, 5620).size(), 1u);
    EXPECT_EQ(circles(printer, 30).size(), 1u);
    const auto& ops = printer.ops();
    EXPECT_FALSE(std::any_of(ops.begin(), ops.end(), [](const DrawOp& o) {
        return std::holds_alternative<op::Line>(o) || std::holds_alternative<op::Arc>(o);
    }));
    EXPECT_TRUE(std::holds_alternative<op::EndDocument>(ops.back()));
}

TEST_F(PrintingTest, NetAlone) {
    print_wulff_net(st, printer);
    EXPECT_EQ(st.picture, &picture);
    EXPECT_TRUE(picture.ops().empty());
    const auto& ops = printer.ops();
    ASSERT_FALSE(ops.empty());
    EXPECT_TRUE(std::holds_alternative<op::EndDocument>(ops.back()));
    EXPECT_EQ(circles(printer, 5620).size(), 1u); // the net's own primitive circle
    EXPECT_TRUE(texts(printer).empty());
}

} // namespace
} // namespace tamsel
