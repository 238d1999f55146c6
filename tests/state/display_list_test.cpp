/*
 * Checks DisplayList, which records drawing calls as ops in call order and keeps a current pen
 * position. A circle moves the position to its centre, and write_text lays its text there and then
 * moves the position by its TextAdvance. Calls with a non-finite number are dropped and counted,
 * and clear empties the list and raises the revision.
 */
#include "state/display_list.h"

#include <gtest/gtest.h>

#include <limits>

namespace tamsel {
namespace {

TEST(DisplayList, TextAfterCircleStartsAtItsCentre) {
    DisplayList dl;
    dl.circle(1200, 3400, 10);
    dl.write_text(" 1  0  0 ", TextAdvance::NewLine);
    ASSERT_EQ(dl.ops().size(), 2u);
    const auto& text = std::get<op::Text>(dl.ops()[1]);
    EXPECT_DOUBLE_EQ(text.x, 1200);
    EXPECT_DOUBLE_EQ(text.y, 3400);
    EXPECT_EQ(text.text, " 1  0  0 ");
}

// set_font_size records an op of its own, so the second text is ops()[2]. NewLine brings x back to
// 0 and puts y below the first line.
TEST(DisplayList, NewLineReturnsToTheLeftEdgeOneLineDown) {
    DisplayList dl;
    dl.set_font_size(12);
    dl.write_text("abc", TextAdvance::NewLine);
    dl.write_text("def", TextAdvance::NewLine);
    const auto& second = std::get<op::Text>(dl.ops()[2]);
    EXPECT_DOUBLE_EQ(second.x, 0);
    EXPECT_GT(second.y, 0);
}

// Zones lie at multiples of 14 average widths. "ab" ends before 14·avg, so x jumps to 14·avg; "x"
// then jumps to 28·avg; Stay moves only by the text's own width.
TEST(DisplayList, PrintZonesEveryFourteenAverageCharacterWidths) {
    ApproximateMetrics metrics;
    const double avg = metrics.average_char_width({"", 12});
    DisplayList dl;
    dl.set_font_size(12);
    dl.write_text("ab", TextAdvance::NextZone);
    EXPECT_DOUBLE_EQ(dl.current_x(), 14 * avg);
    dl.write_text("x", TextAdvance::NextZone);
    EXPECT_DOUBLE_EQ(dl.current_x(), 28 * avg);
    dl.write_text("y", TextAdvance::Stay);
    EXPECT_DOUBLE_EQ(dl.current_x(), 28 * avg + metrics.text_width({"", 12}, "y"));
}

TEST(DisplayList, NonFiniteCallsAreRefusedAndCounted) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    DisplayList dl;
    dl.line(0, 0, nan, 1);
    dl.circle(inf, 0, 1);
    dl.arc(0, 0, 1, 0, nan);
    EXPECT_TRUE(dl.ops().empty());
    EXPECT_EQ(dl.refused(), 3);
    dl.line(0, 0, 1, 1);
    EXPECT_EQ(dl.ops().size(), 1u);
}

TEST(DisplayList, ClearEmptiesTheListAndResetsThePosition) {
    DisplayList dl;
    dl.circle(500, 600, 30);
    const auto before = dl.revision();
    dl.clear();
    EXPECT_TRUE(dl.ops().empty());
    EXPECT_EQ(dl.current_x(), 0);
    EXPECT_EQ(dl.current_y(), 0);
    EXPECT_GT(dl.revision(), before);
}

} // namespace
} // namespace tamsel
