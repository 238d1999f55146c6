/*
 * Checks the pen tables behind the settings panel: the sixteen palette entries with their names
 * and RGB values, and the seven line types with their names and LineKind. It also checks how
 * palette_colour and line_type clamp indices that fall outside their tables.
 */
#include "render/pens.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

TEST(Pens, PaletteNamesAndColoursAsTheSettingsPanelShowsThem) {
    const PaletteColour expected[] = {
        {"黒", 0, 0, 0},           {"青", 0, 0, 128},
        {"緑", 0, 128, 0},         {"シアン", 0, 128, 128},
        {"赤", 128, 0, 0},         {"マゼンタ", 128, 0, 128},
        {"黄", 128, 128, 0},       {"白", 192, 192, 192},
        {"灰色", 128, 128, 128},   {"明るい青", 0, 0, 255},
        {"明るい緑", 0, 255, 0},   {"明るいシアン", 0, 255, 255},
        {"明るい赤", 255, 0, 0},   {"明るいマゼンタ", 255, 0, 255},
        {"明るい黄", 255, 255, 0}, {"明るい白", 255, 255, 255},
    };
    // The assertion stops the test on a size mismatch, so the per-entry loop runs only when the
    // palette has sixteen entries.
    ASSERT_EQ(palette.size(), std::size(expected));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        SCOPED_TRACE(i);
        const PaletteColour& got = palette_colour(i);
        EXPECT_EQ(got.name, expected[i].name);
        EXPECT_EQ(got.red, expected[i].red);
        EXPECT_EQ(got.green, expected[i].green);
        EXPECT_EQ(got.blue, expected[i].blue);
    }
}

TEST(Pens, LineTypeNamesAndKinds) {
    const LineType expected[] = {
        {"実線", LineKind::Solid},
        {"鎖線", LineKind::Dash},
        {"点線", LineKind::Dot},
        {"一点鎖線", LineKind::DashDot},
        {"二点鎖線", LineKind::DashDotDot},
        {"透明", LineKind::Invisible},
        {"塗りつぶし", LineKind::InsideSolid},
    };
    ASSERT_EQ(line_types.size(), std::size(expected));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(line_type(i).name, expected[i].name);
        EXPECT_EQ(line_type(i).kind, expected[i].kind);
    }
}

// Lookups clamp rather than fail. A negative index gives the first entry and an index past the end
// gives the last, so 16 and 1000 both give the sixteenth colour and 7 gives InsideSolid.
TEST(Pens, IndicesOutsideTheTablesAreClamped) {
    EXPECT_EQ(palette_colour(-1).name, "黒");
    EXPECT_EQ(palette_colour(16).name, "明るい白");
    EXPECT_EQ(palette_colour(1000).name, "明るい白");
    EXPECT_EQ(line_type(-7).kind, LineKind::Solid);
    EXPECT_EQ(line_type(7).kind, LineKind::InsideSolid);
}

} // namespace
} // namespace tamsel
