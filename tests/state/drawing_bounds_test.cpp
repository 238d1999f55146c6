/*
 * Checks drawing_bounds, which folds a DisplayList's ops into one page rectangle and measures text
 * with ApproximateMetrics. An arc adds only the part swept, a circle its whole square and a line
 * its two ends. A text adds its width from its start and one line height of the font set before
 * it. An empty list gives a result flagged empty, whose sides these tests do not read.
 */
#include "state/drawing_bounds.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace tamsel {
namespace {

constexpr double kPi = std::numbers::pi;

struct ArcCase {
    const char* what;
    double start, end;
    double left, top, right, bottom; ///< of an arc of radius 100 about (0, 0)
};

// Seen on the page, y grows downward: the top of the circle is y = −100.
TEST(DrawingBounds, AnArcCountsOnlyThePartDrawn) {
    // Angles are radians counted from +x toward the page's top, and when start exceeds end the arc
    // runs on through angle 0. Whole turns are folded away, so 5π/2..3π is the upper-left quarter
    // while 0..3π covers the whole circle. An arc that reaches no extreme is boxed by its ends:
    // π/6..π/3 spans x 50..86.60.
    const ArcCase cases[] = {
        {"upper-right quarter", 0, kPi / 2, 0, -100, 100, 0},
        {"upper half", 0, kPi, -100, -100, 100, 0},
        {"lower half, through angle 0 backwards", kPi, 0, -100, 0, 100, 100},
        {"through angle 0 when start > end", 7 * kPi / 4, kPi / 4, 70.71, -70.71, 100, 70.71},
        {"a small arc between two extremes", kPi / 6, kPi / 3, 50, -86.60, 86.60, -50},
        {"negative start angle", -kPi / 2, 0, 0, 0, 100, 100},
        {"start beyond a turn", 2 * kPi + kPi / 2, 3 * kPi, -100, -100, 0, 0},
        {"more than a turn", 0, 3 * kPi, -100, -100, 100, 100},
    };
    ApproximateMetrics metrics;
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayList dl;
        dl.arc(0, 0, 100, c.start, c.end);
        const Bounds b = drawing_bounds(dl.ops(), metrics);
        ASSERT_FALSE(b.empty);
        EXPECT_NEAR(b.left, c.left, 0.01);
        EXPECT_NEAR(b.top, c.top, 0.01);
        EXPECT_NEAR(b.right, c.right, 0.01);
        EXPECT_NEAR(b.bottom, c.bottom, 0.01);
    }
}

// The big circle gives top 5000 and bottom 7000, and the line's end at 3000 gives the left. The
// label starts at the mark's centre 5900 and sets the right, past the circle's 6000.
TEST(DrawingBounds, HoldsCirclesLinesAndTextInTheFontInForce) {
    ApproximateMetrics metrics;
    DisplayList dl;
    EXPECT_TRUE(drawing_bounds(dl.ops(), metrics).empty);

    dl.circle(5000, 6000, 1000);
    dl.line(4500, 6500, 3000, 6200);
    dl.set_font_name("MS Mincho");
    dl.set_font_size(5);
    dl.circle(5900, 6000, 10);
    dl.write_text(" 1  0  0 ", TextAdvance::NewLine); // from the mark's centre, to the right
    const Bounds b = drawing_bounds(dl.ops(), metrics);
    const FontSpec label{"MS Mincho", 5};
    EXPECT_DOUBLE_EQ(b.left, 3000);
    EXPECT_DOUBLE_EQ(b.top, 5000);
    EXPECT_DOUBLE_EQ(b.right, 5900 + metrics.text_width(label, " 1  0  0 "));
    EXPECT_DOUBLE_EQ(b.bottom, 7000);
    EXPECT_GT(b.right, 6000);

    // A text lower down counts one line of its font below its top.
    dl.set_font_size(12);
    dl.circle(5000, 6990, 0);
    dl.write_text("x", TextAdvance::Stay);
    EXPECT_DOUBLE_EQ(drawing_bounds(dl.ops(), metrics).bottom,
                     6990 + metrics.line_height({"MS Mincho", 12}));
}

} // namespace
} // namespace tamsel
