/*
 * Tests how the panel's index boxes, Map diameter box and spin bars change the shared
 * ProjectionState `st` and the fixture's `picture`. Entering text only stores the value that was
 * read, and nothing is drawn. `calculate`, `calc_stereo` and `spin_index` draw, and they return
 * false, leaving the picture's revision unchanged, when the indices give no direction. A new
 * diameter shows only at the next drawing. Refused entries leave both the state and the picture as
 * they were.
 */
#include "panels/inputs.h"

#include "cycle/cycle.h"
#include "panel_fixture.h"
#include "panels/number_text.h"
#include "panels/spin_step.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace tamsel {
namespace {

using InputsTest = testing::PanelTest;

TEST_F(InputsTest, EnterTakesTheNumberOverAndDrawsNothing) {
    EXPECT_EQ(enter_index(st, IndexBox::H, "2"), InputOutcome::Accepted);
    EXPECT_EQ(st.centre_h, 2);
    EXPECT_EQ(box_text(st.centre_h), "2");
    // Text that does not start with a number is still Accepted and reads as 0. Surrounding blanks
    // and the trailing CR LF are ignored.
    EXPECT_EQ(enter_index(st, IndexBox::K, "abc"), InputOutcome::Accepted);
    EXPECT_EQ(st.centre_k, 0);
    EXPECT_EQ(enter_index(st, IndexBox::L, " -1.5\r\n"), InputOutcome::Accepted);
    EXPECT_EQ(st.centre_l, -1.5);
    // Entering only stores the value. Nothing reaches the picture, and the projection does not
    // stand until `calculate` runs.
    EXPECT_TRUE(picture.ops().empty());
    EXPECT_EQ(st.projection_stands, false);
}

TEST_F(InputsTest, EnterRefusesOnlyANumberTooLargeForADouble) {
    for (const char* text : {"1e400", "-2e308"}) {
        SCOPED_TRACE(text);
        st.centre_h = 3;
        // Only an overflow of a double counts as NotANumber, and the box keeps its earlier value
        // of 3.
        EXPECT_EQ(enter_index(st, IndexBox::H, text), InputOutcome::NotANumber);
        EXPECT_EQ(st.centre_h, 3);
    }
    // Words are text that does not begin with a number: they read as 0, without a refusal.
    for (const char* text : {"nan", "inf", "-inf", "Infinity", "information", "nano"}) {
        SCOPED_TRACE(text);
        st.centre_h = 3;
        // "nan" and "inf" count as words here, not as numbers, so they read as 0 like "abc".
        EXPECT_EQ(enter_index(st, IndexBox::H, text), InputOutcome::Accepted);
        EXPECT_EQ(st.centre_h, 0);
    }
}

// An index box shows the index as a crystallographer reads it; Enter on what it shows keeps the
// value itself, anything typed is taken as typed.
TEST_F(InputsTest, BoxesShowIndicesReadablyAndKeepTheirValues) {
    struct Case {
        double value;
        const char* shown;
    };
    // Values within about 1e-10 of an integer show as that integer. The other examples show as
    // "0.2973" for 0.2972912345 and "12.3457" for 12.3456789, and very small or very large values
    // switch to exponent form.
    for (const Case& c : {Case{0.99999999994, "1"}, Case{-2.0000000003, "-2"}, Case{1e-10, "0"},
                          Case{0.2972912345, "0.2973"}, Case{0.8190811, "0.8191"}, Case{0.5, "0.5"},
                          Case{-1.25, "-1.25"}, Case{12.3456789, "12.3457"}, Case{3e-5, "3e-05"},
                          Case{1.00003, "1.00003"}, Case{2e20, "2e+20"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(index_box_text(c.value), c.shown);
        st.centre_h = c.value;
        // Entering exactly the shown text, here with a newline, keeps the full stored value:
        // 0.2972912345 stays, rather than becoming 0.2973.
        EXPECT_EQ(enter_index(st, IndexBox::H, std::string(c.shown) + "\n"),
                  InputOutcome::Accepted);
        EXPECT_EQ(st.centre_h, c.value);
    }
    st.centre_h = 0.2972912345;
    // Any other text is taken as typed, so "0.297" replaces the stored value.
    EXPECT_EQ(enter_index(st, IndexBox::H, "0.297"), InputOutcome::Accepted);
    EXPECT_EQ(st.centre_h, 0.297);
}

// A text that is not a number alone is read as before, and the status line says what was read.
TEST_F(InputsTest, ReadingNoteSaysWhatAWordWasReadAs) {
    struct Case {
        const char* name;
        const char* text;
        double value;
        const char* note;
    };
    // The note is empty when the whole text is a number. "2x" is noted as read as 2. For Map径, the
    // value passed (20) differs from the 30 that was read, so the note adds the value in force.
    for (const Case& c :
         {Case{"h", "2", 2, ""}, Case{"h", " -1.5\r\n", -1.5, ""},
          Case{"h", "abc", 0, "h に入力された「abc」は数ではないので 0 と読みました。"},
          Case{"k", "2x", 2, "k に入力された「2x」を 2 と読みました。"},
          Case{"Map径", "30cm", 20,
               "Map径 に入力された「30cm」を 30 と読みました。Map径 は 20 です。"},
          Case{"h", "1e400", 1, ""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reading_note(c.name, c.text, c.value), c.note);
    }
}

TEST_F(InputsTest, CalculateDrawsTheEnteredDirection) {
    enter_index(st, IndexBox::H, "2");
    ASSERT_TRUE(calculate(st));
    EXPECT_EQ(st.projection_stands, true);
    // (2 0 0) is the direction of (1 0 0): that pole stands at the centre of the picture.
    const auto centre = find_text(picture, " 1  0  0 ");
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 4500, 1e-9);
    EXPECT_NEAR(centre->y, 4050, 1e-9);
    EXPECT_EQ(st.centre_h, 2);
}

TEST_F(InputsTest, CalculateRefusesNoDirectionAndKeepsThePicture) {
    ASSERT_TRUE(calculate(st));
    // Takes the count of drawing ops, the revision and the pole count from the start-up drawing of
    // 1 0 0, so the refused 0 0 0 can be checked against all three.
    const auto drawn = picture.ops().size();
    const auto revision = picture.revision();
    const int n_poles = st.n_poles;
    st.centre_h = 0;
    EXPECT_FALSE(calculate(st));
    EXPECT_EQ(picture.revision(), revision);
    EXPECT_EQ(picture.ops().size(), drawn);
    EXPECT_EQ(st.n_poles, n_poles);
}

TEST_F(InputsTest, SpinStepsOneWhateverTheDistance) {
    struct Step {
        const char* what;
        IndexBox box;
        std::int16_t position;
        double h, k, l;
        bool redrawn;
    };
    // From start-up: 1 0 0, every bar at 0.
    const Step steps[] = {
        {"lower arrow of VScroll1: 0 0 0, no direction", IndexBox::H, -1, 0, 0, 0, false},
        {"upper arrow of VScroll3", IndexBox::L, 1, 0, 0, 1, true},
        {"drag of VScroll2 near its top end", IndexBox::K, 900, 0, 1, 1, true},
        {"one click down from there", IndexBox::K, 899, 0, 0, 1, true},
        {"long drag of VScroll1 down", IndexBox::H, -1000, -1, 0, 1, true},
    };
    // Indexed by the box, so H, K and L use slots 0, 1 and 2, as the checks at the end confirm.
    // `spin_step` writes the new position back into the slot.
    std::array<std::int16_t, 3> last{}; // where the window saw each bar
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const auto revision = picture.revision();
        // Each step changes the index by exactly one in the direction of travel. For K, the move
        // 0→900 gives +1 and 900→899 gives −1, whatever the distance.
        EXPECT_EQ(spin_index(st, step.box,
                             spin_step(last[static_cast<std::size_t>(step.box)], step.position)),
                  step.redrawn);
        EXPECT_EQ(st.centre_h, step.h);
        EXPECT_EQ(st.centre_k, step.k);
        EXPECT_EQ(st.centre_l, step.l);
        // The picture is redrawn exactly when its revision changes. The first step gives 0 0 0,
        // which has no direction, so nothing is redrawn.
        EXPECT_EQ(picture.revision() != revision, step.redrawn);
    }
    EXPECT_EQ(last[0], -1000);
    EXPECT_EQ(last[1], 899);
    EXPECT_EQ(last[2], 1);
}

// Indices refused by 計算 stay in the boxes, and the picture stands; any later redraw (here the
// net switched on) draws the projection in force again, and the indices go back to it.
TEST_F(InputsTest, ARedrawAfterARefusalDrawsTheProjectionInForce) {
    // Draws 1 1 0, then leaves 0 0 0 in the boxes. `calculate` refuses it.
    enter_index(st, IndexBox::K, "1");
    ASSERT_TRUE(calculate(st)); // 1 1 0
    for (const IndexBox box : {IndexBox::H, IndexBox::K})
        enter_index(st, box, "0");
    EXPECT_FALSE(calculate(st));
    EXPECT_EQ(st.centre_h, 0);
    st.wulff_shown = 1;
    // Switching on the net and redrawing draws 1 1 0 again and writes those indices back into the
    // boxes.
    ASSERT_TRUE(calc_stereo(st));
    EXPECT_EQ(st.centre_h, 1);
    EXPECT_EQ(st.centre_k, 1);
    EXPECT_EQ(st.centre_l, 0);
    EXPECT_TRUE(find_text(picture, " 1  1  0 "));
}

TEST_F(InputsTest, NoDirectionBySpinKeepsTheLastDrawing) {
    ASSERT_TRUE(calculate(st)); // 1 0 0
    const auto revision = picture.revision();
    std::int16_t last = 0;
    // A spin from 1 0 0 down to 0 0 0 is refused. The box shows "0", but the picture keeps its
    // revision.
    EXPECT_FALSE(spin_index(st, IndexBox::H, spin_step(last, -1)));
    EXPECT_EQ(box_text(st.centre_h), "0");
    EXPECT_EQ(picture.revision(), revision);
}

TEST_F(InputsTest, FractionalIndexStaysFractional) {
    enter_index(st, IndexBox::H, "0.5");
    std::int16_t last = 0;
    for (double expected : {1.5, 2.5, 3.5}) {
        // Each upward step adds 1 to the fractional index, 0.5 → 1.5 → 2.5 → 3.5, with no rounding
        // to an integer.
        spin_index(st, IndexBox::H, spin_step(last, static_cast<std::int16_t>(last + 1)));
        EXPECT_EQ(st.centre_h, expected);
    }
    EXPECT_EQ(box_text(st.centre_h), "3.5");
}

TEST_F(InputsTest, MapDiameterIsCutAt20AndMustBePositive) {
    struct Entry {
        const char* text;
        InputOutcome outcome;
        double map_d; ///< map_diameter afterwards
    };
    const Entry entries[] = {
        {"25", InputOutcome::Accepted, 20},        {"12.5", InputOutcome::Accepted, 12.5},
        {"0", InputOutcome::NotPositive, 12.5},    {"-3", InputOutcome::NotPositive, 12.5},
        {"abc", InputOutcome::NotPositive, 12.5},  {"nan", InputOutcome::NotPositive, 12.5},
        {"1e400", InputOutcome::NotANumber, 12.5}, {"20.000001", InputOutcome::Accepted, 20},
        {"0.001", InputOutcome::Accepted, 0.001},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(enter_map_diameter(st, entry.text), entry.outcome);
        EXPECT_EQ(st.map_diameter, entry.map_d);
        // The shown diameter reads back to exactly the stored value.
        EXPECT_EQ(read_box_number(box_text(st.map_diameter)), st.map_diameter);
    }
    EXPECT_TRUE(picture.ops().empty());
}

TEST_F(InputsTest, NewDiameterShowsAtTheNextDrawing) {
    ASSERT_TRUE(calculate(st));
    ASSERT_EQ(circles(picture, 4000).size(), 1u);
    enter_map_diameter(st, "12.5");
    // The radius-4000 primitive circle belongs to the default diameter of 20. Entering 12.5 does
    // not redraw it.
    EXPECT_EQ(circles(picture, 4000).size(), 1u); // unchanged until the next cycle
    ASSERT_TRUE(calculate(st));
    EXPECT_TRUE(circles(picture, 4000).empty());
    // Radius scales with the diameter: 4000 × 12.5 / 20 = 2500, centred at (4500, 4050).
    const auto primitive = circles(picture, 2500);
    ASSERT_EQ(primitive.size(), 1u);
    EXPECT_EQ(primitive[0].x, 4500);
    EXPECT_EQ(primitive[0].y, 4050);
}

} // namespace
} // namespace tamsel
