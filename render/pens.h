// Pens: the 16-colour palette and the seven line types, with the names the settings panel
// shows for each index.
#pragma once

#include <array>
#include <string_view>

namespace tamsel {

struct PaletteColour {
    std::string_view name;
    int red, green, blue;
};

inline constexpr std::array<PaletteColour, 16> palette{{
    {"黒", 0, 0, 0},
    {"青", 0, 0, 128},
    {"緑", 0, 128, 0},
    {"シアン", 0, 128, 128},
    {"赤", 128, 0, 0},
    {"マゼンタ", 128, 0, 128},
    {"黄", 128, 128, 0},
    {"白", 192, 192, 192},
    {"灰色", 128, 128, 128},
    {"明るい青", 0, 0, 255},
    {"明るい緑", 0, 255, 0},
    {"明るいシアン", 0, 255, 255},
    {"明るい赤", 255, 0, 0},
    {"明るいマゼンタ", 255, 0, 255},
    {"明るい黄", 255, 255, 0},
    {"明るい白", 255, 255, 255},
}};

enum class LineKind { Solid, Dash, Dot, DashDot, DashDotDot, Invisible, InsideSolid };

struct LineType {
    std::string_view name;
    LineKind kind;
};

inline constexpr std::array<LineType, 7> line_types{{
    {"実線", LineKind::Solid},
    {"鎖線", LineKind::Dash},
    {"点線", LineKind::Dot},
    {"一点鎖線", LineKind::DashDot},
    {"二点鎖線", LineKind::DashDotDot},
    {"透明", LineKind::Invisible},
    {"塗りつぶし", LineKind::InsideSolid},
}};

/// The palette entry for an index, clamped into 0 … 15.
const PaletteColour& palette_colour(int index);
/// The line type for an index, clamped into 0 … 6.
const LineType& line_type(int index);

} // namespace tamsel
