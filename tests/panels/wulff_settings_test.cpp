/*
 * Checks the Wulff net panel's settings: stepping each one with `spin_step` and
 * `spin_net_setting`, reading its box text with `net_setting_text`, taking typed texts at OK with
 * `enter_net_settings`, and drawing the net with `toggle_wulff_net` and `apply_wulff_settings`.
 * The fixture's helpers read back the fixture picture's op list. They count how often the net was
 * drawn by finding one known arc, and they find where the first line and first label fall, which
 * shows what lies under what. Spin cases each run on a fresh state that draws into the shared
 * picture.
 */
#include "panels/wulff_settings.h"

#include "panel_fixture.h"
#include "panels/inputs.h"
#include "panels/spin_step.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace tamsel {
namespace {

// Helpers that inspect the ops drawn into the fixture's picture; none of them draws or changes
// state.
class WulffSettingsTest : public testing::PanelTest {
  protected:
    /// The net's upper 42° parallel on the picture (a thin line at the start-up intervals):
    /// centre (0, 100/sin 42°) and radius 100·cot 42° in projection units, 40 twips each at
    /// map_diameter 20. Only the net draws it, once per drawing of the net.
    int net_drawings() const {
        // Worked numbers: sin 42° ≈ 0.669, so the centre lies 40·100/0.669 ≈ 5978 twips above y
        // 4050, at about −1928. The radius is 40·100·1.111 ≈ 4442 twips.
        const double phi = 42 * std::numbers::pi / 180;
        // The subtraction puts "upper" at smaller y, so twips grow downwards from the picture
        // centre (4500, 4050).
        const double centre_y = 4050 - 40 * 100 / std::sin(phi);
        const double radius = 40 * 100 / std::tan(phi);
        int found = 0;
        for (const DrawOp& o : picture.ops()) {
            const auto* a = std::get_if<op::Arc>(&o);
            // The x centre must match almost exactly; y and radius get 0.01 twips because the test
            // works them out its own way.
            if (a && std::abs(a->x - 4500) < 1e-6 && std::abs(a->y - centre_y) < 0.01 &&
                std::abs(a->r - radius) < 0.01)
                ++found;
        }
        return found;
    }
    /// Index of the first drawn text (a pole label), or the number of ops when there is none.
    std::size_t first_label() const {
        // Returning the op count means "no label", so callers compare against
        // `picture.ops().size()` instead of testing for a missing value.
        for (std::size_t i = 0; i < picture.ops().size(); ++i) {
            if (std::holds_alternative<op::Text>(picture.ops()[i]))
                return i;
        }
        return picture.ops().size();
    }
    // Same "none" convention as `first_label`; an index below the first label means the net was
    // drawn before, and so under, the poles.
    std::size_t first_net_line() const {
        for (std::size_t i = 0; i < picture.ops().size(); ++i) {
            if (std::holds_alternative<op::Line>(picture.ops()[i]))
                return i;
        }
        return picture.ops().size();
    }
};

// A table row: `prepare` sets the state's precondition, then every spin-bar position is stepped
// from the one before it.
struct SpinCase {
    const char* what;
    void (*prepare)(ProjectionState&);
    NetSetting setting;
    std::vector<std::int16_t> positions; ///< successive positions of the spin bar
    double value;                        ///< the setting afterwards
    const char* text;                    ///< what its box shows
};

// Lets one expectation read whichever setting a case names. `ThinStyle` breaks to the final
// return, so every path returns a reference.
double& field(ProjectionState& st, NetSetting s) {
    switch (s) {
    case NetSetting::ThickInterval:
        return st.thick_interval;
    case NetSetting::ThinInterval:
        return st.thin_interval;
    case NetSetting::ThickColor:
        return st.thick_color;
    case NetSetting::ThinColor:
        return st.thin_color;
    case NetSetting::ThickWidth:
        return st.thick_width;
    case NetSetting::ThinWidth:
        return st.thin_width;
    case NetSetting::ThickStyle:
        return st.thick_style;
    case NetSetting::ThinStyle:
        break;
    }
    return st.thin_style;
}

// Leaves the start-up settings as they are.
void start_up(ProjectionState&) {}

TEST_F(WulffSettingsTest, SpinStepsKeepTheBounds) {
    // Starting from thin interval 2 and thick 10, the last row goes 0→1000 (up, 11), 1000→−1000
    // (down, 10) and −1000→−999 (up, 11). So the size of the jump doesn't matter, only its
    // direction.
    const SpinCase table[] = {
        {"thin interval up", start_up, NetSetting::ThinInterval, {1}, 3, "3"},
        {"thick interval down", start_up, NetSetting::ThickInterval, {-1}, 9, "9"},
        {"thin interval cannot reach thick",
         [](ProjectionState& s) { s.thin_interval = 9; },
         NetSetting::ThinInterval,
         {1},
         9,
         "9"},
        {"thick interval cannot reach thin",
         [](ProjectionState& s) { s.thin_interval = 9; },
         NetSetting::ThickInterval,
         {-1},
         10,
         "10"},
        {"thin interval at least 1",
         [](ProjectionState& s) { s.thin_interval = 1; },
         NetSetting::ThinInterval,
         {-1},
         1,
         "1"},
        {"thin width at least 1", start_up, NetSetting::ThinWidth, {-1}, 1, "1"},
        {"thin width cannot reach thick",
         [](ProjectionState& s) { s.thin_width = 2; },
         NetSetting::ThinWidth,
         {1},
         2,
         "2"},
        {"thick width cannot reach thin",
         [](ProjectionState& s) { s.thin_width = 2; },
         NetSetting::ThickWidth,
         {-1},
         3,
         "3"},
        {"thick width has no upper end", start_up, NetSetting::ThickWidth, {1, 2, 3}, 6, "6"},
        {"colour stops at 15",
         [](ProjectionState& s) { s.thick_color = 15; },
         NetSetting::ThickColor,
         {1},
         15,
         "明るい白"},
        {"colour stops at 0", start_up, NetSetting::ThickColor, {-1}, 0, "黒"},
        {"four ups on VScroll7", start_up, NetSetting::ThinColor, {1, 2, 3, 4}, 4, "赤"},
        {"line type stops at 6",
         [](ProjectionState& s) { s.thin_style = 6; },
         NetSetting::ThinStyle,
         {1},
         6,
         "塗りつぶし"},
        {"line type stops at 0", start_up, NetSetting::ThickStyle, {-1}, 0, "実線"},
        {"line type up", start_up, NetSetting::ThickStyle, {1, 2}, 2, "点線"},
        {"a drag of 500 is one step", start_up, NetSetting::ThinColor, {500}, 1, "青"},
        {"down from a drag is one step", start_up, NetSetting::ThinColor, {500, 499, 498}, 0, "黒"},
        {"from end to end is one step each way",
         start_up,
         NetSetting::ThickInterval,
         {1000, -1000, -999},
         11,
         "11"},
    };
    for (const SpinCase& c : table) {
        SCOPED_TRACE(c.what);
        // A new state per case keeps one case's clamped value out of the next. Only the picture is
        // shared, which lets the final check see any drawing at all.
        const auto fresh = std::make_unique<ProjectionState>();
        ProjectionState& s = *fresh;
        s.picture = &picture;
        c.prepare(s);
        std::string shown;
        // The drag rows only come out right if `spin_step` carries the previous position forward.
        // Otherwise 499 and 498 would count as ups from 0.
        std::int16_t last = 0; // every bar at 0 at start-up
        for (std::int16_t p : c.positions)
            shown = spin_net_setting(s, c.setting, spin_step(last, p));
        EXPECT_EQ(field(s, c.setting), c.value);
        EXPECT_EQ(shown, c.text);
        EXPECT_EQ(net_setting_text(s, c.setting), c.text);
        // These orderings must hold after every case, whichever setting it moved.
        EXPECT_LT(s.thin_interval, s.thick_interval);
        EXPECT_GE(s.thin_interval, 1);
        EXPECT_LT(s.thin_width, s.thick_width);
        EXPECT_GE(s.thin_width, 1);
    }
    EXPECT_TRUE(picture.ops().empty()); // spinning draws nothing
}

TEST_F(WulffSettingsTest, StartUpTexts) {
    EXPECT_EQ(net_setting_text(st, NetSetting::ThickInterval), "10");
    EXPECT_EQ(net_setting_text(st, NetSetting::ThinInterval), "2");
    EXPECT_EQ(net_setting_text(st, NetSetting::ThickWidth), "3");
    EXPECT_EQ(net_setting_text(st, NetSetting::ThinWidth), "1");
    EXPECT_EQ(net_setting_text(st, NetSetting::ThickColor), "黒");
    EXPECT_EQ(net_setting_text(st, NetSetting::ThinStyle), "実線");
    EXPECT_STREQ(wulff_button_caption(st), "ウルフネット非表示");
}

// Texts typed into the panel's boxes: taken over at OK when they are in range, refused with a
// sentence that names the box otherwise, and then nothing changes.
TEST_F(WulffSettingsTest, TypedSettingsAreTakenOrRefused) {
    // The cast relies on the eight `NetSetting` values being numbered 0 to 7, one per box.
    auto texts_in_force = [](const ProjectionState& s) {
        std::array<std::string, 8> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = net_setting_text(s, static_cast<NetSetting>(i));
        return texts;
    };
    struct Case {
        NetSetting box;
        const char* typed;
        double value;        ///< the setting afterwards
        const char* refusal; ///< the start of the reason, or "" when taken over
    };
    const Case cases[] = {
        {NetSetting::ThickInterval, "30", 30, ""},
        {NetSetting::ThickInterval, "1000", 1000, ""},
        {NetSetting::ThickInterval, "1001", 10, "太線間隔 は 1 から 1000"},
        {NetSetting::ThinInterval, "2.5", 2, "細線間隔 は 1 から 1000"},
        {NetSetting::ThinInterval, "0", 2, "細線間隔 は 1 から 1000"},
        {NetSetting::ThinInterval, "10", 2, "細線間隔は太線間隔より小さく"},
        {NetSetting::ThinWidth, "5", 1, "細線太さは太線太さより小さく"},
        {NetSetting::ThickWidth, "101", 3, "太線太さ は 1 から 100"},
        {NetSetting::ThickColor, "赤", 4, ""},
        {NetSetting::ThickColor, "12", 12, ""},
        {NetSetting::ThinColor, "16", 0, "細線色 は色の名前か 0 から 15"},
        {NetSetting::ThinStyle, "点線", 2, ""},
        {NetSetting::ThinStyle, "7", 0, "細線タイプ は線の種類の名前か 0 から 6"},
        {NetSetting::ThickStyle, "", 0, "太線タイプ は線の種類の名前"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto s = std::make_unique<ProjectionState>(); // the start-up settings
        // The intervals and widths are set to start-up values so the comparison cases have fixed
        // partners. For example, a typed thin interval of 10 equals the thick interval of 10 and
        // is refused.
        s->thick_interval = 10, s->thin_interval = 2, s->thick_width = 3, s->thin_width = 1;
        std::array<std::string, 8> texts = texts_in_force(*s);
        // Only one box differs from what is in force, so any refusal can come from that box alone.
        texts[static_cast<std::size_t>(c.box)] = c.typed;
        const NetEntryOutcome outcome = enter_net_settings(*s, texts);
        EXPECT_EQ(outcome.accepted, std::string(c.refusal).empty());
        // `rfind` at position 0 checks that the reason starts with the expected text; an empty
        // expectation matches any reason.
        EXPECT_EQ(outcome.reason.rfind(c.refusal, 0), 0u) << outcome.reason;
        if (!outcome.accepted) {
            EXPECT_EQ(outcome.refused, c.box);
        }
        // A refused box keeps its start-up value, so thin interval "2.5" leaves 2. A colour or
        // line-type name is stored as its index, so "赤" becomes 4.
        EXPECT_EQ(field(*s, c.box), c.value);
    }
}

TEST_F(WulffSettingsTest, SwitchBeforeAnyProjectionShowsTheNetAlone) {
    toggle_wulff_net(st);
    EXPECT_EQ(st.wulff_shown, 1);
    EXPECT_STREQ(wulff_button_caption(st), "ウルフネット表示");
    EXPECT_EQ(net_drawings(), 1);
    // No label at all means no projection was drawn with the net.
    EXPECT_EQ(first_label(), picture.ops().size()); // no projection
    EXPECT_EQ(st.projection_stands, false);

    toggle_wulff_net(st);
    EXPECT_EQ(st.wulff_shown, 0);
    EXPECT_STREQ(wulff_button_caption(st), "ウルフネット非表示");
    EXPECT_TRUE(picture.ops().empty());
}

TEST_F(WulffSettingsTest, SwitchAfterAProjectionRedrawsItOverTheNet) {
    ASSERT_TRUE(calculate(st));
    // A projection alone draws no net.
    ASSERT_EQ(net_drawings(), 0);
    toggle_wulff_net(st);
    EXPECT_EQ(net_drawings(), 1);
    // Switching the net on redraws the projection over it, not merely the net on top.
    EXPECT_LT(first_net_line(), first_label()); // the net lies under the poles
    ASSERT_NE(first_label(), picture.ops().size());

    toggle_wulff_net(st);
    EXPECT_EQ(net_drawings(), 0);
    EXPECT_NE(first_label(), picture.ops().size());
    // Toggling must keep the state drawing into the fixture's picture.
    EXPECT_EQ(st.picture, &picture);
}

TEST_F(WulffSettingsTest, OkRedrawsWithTheNewSettings) {
    ASSERT_TRUE(calculate(st));
    toggle_wulff_net(st);
    // The revision is recorded before spinning to show the panel's steps draw nothing.
    const auto unchanged = picture.revision();
    std::int16_t last = 0;
    // Four ups take the thick colour from 0 to 4, the index whose name the spin table shows as
    // "赤".
    for (std::int16_t p = 1; p <= 4; ++p)
        spin_net_setting(st, NetSetting::ThickColor, spin_step(last, p));
    EXPECT_EQ(picture.revision(), unchanged); // the panel alone changes nothing drawn
    // Only OK brings the spun colour onto the picture, seen as a pen of index 4.
    apply_wulff_settings(st);
    bool red = false;
    for (const DrawOp& o : picture.ops()) {
        if (const auto* c = std::get_if<op::PenColor>(&o); c && c->index == 4)
            red = true;
    }
    EXPECT_TRUE(red);
    EXPECT_EQ(net_drawings(), 1);
    EXPECT_NE(first_label(), picture.ops().size());
}

TEST_F(WulffSettingsTest, OkBeforeAnyProjectionShowsWhatTheSwitchSays) {
    toggle_wulff_net(st);
    apply_wulff_settings(st);
    // A second OK right after the first must still leave exactly one net.
    apply_wulff_settings(st);
    EXPECT_EQ(net_drawings(), 1); // drawn afresh, not over the earlier net

    // OK follows the switch's current state, not the state when the panel was opened.
    toggle_wulff_net(st); // switched off while the panel stands open
    apply_wulff_settings(st);
    EXPECT_TRUE(picture.ops().empty());
    EXPECT_EQ(st.projection_stands, false);
}

} // namespace
} // namespace tamsel
