// The layout of the window as one table: every control with its kind, its container, its
// caption, its place and size in twips, its place in the tab order and when it is seen.
//
// The window builds its controls from this table, in the table's order (which is also the order
// in which siblings stack, the later on top), hides them for the splash and reveals them from it.
// Places are in twips within the container; at the reference 96 dpi one pixel is 15 twips.
#pragma once

#include <span>
#include <string_view>

namespace tamsel {

enum class ControlKind {
    Button,
    Label,
    Box,           ///< one line of text
    MultiLineBox,  ///< shows the first line of a text that ends in a line break
    SpinBar,       ///< vertical scroll bar from 1000 at its top end to −1000 at its bottom end
    VerticalBar,   ///< vertical scroll bar from `first_end` at the top to `last_end`
    HorizontalBar, ///< horizontal scroll bar from `first_end` at the left to `last_end`
    Frame,
    Option,
    Picture, ///< the picture box the projection is drawn in
    Image,   ///< the splash picture
    List,    ///< a drop-down list of choices
    Notice,  ///< the status line
    SpinBox, ///< a number with arrows
    CheckBox,
};

/// When a control is seen.
enum class Shown {
    AfterSplash, ///< hidden while the splash shows, shown when it ends
    Hidden,      ///< hidden at start-up; only a panel (or a message) of its own shows it
    WithFrame,   ///< never hidden itself: seen whenever its container is
    Always,      ///< never hidden, the splash included
    Splash,      ///< the splash picture: seen only while the splash shows
};

struct ControlRow {
    const char* name;
    ControlKind kind;
    const char* in;      ///< the container's name; nullptr for the window itself
    const char* caption; ///< caption or text as built; a text the window fills from its state is
                         ///< left empty here
    int left, top, width, height; ///< twips within the container
    int tab;                      ///< place in the tab order; −1: none
    Shown shown;
    bool mincho = false;             ///< font "ＭＳ Ｐ明朝" 9 pt, else the window's font
    int first_end = 0, last_end = 0; ///< scroll bars of kind VerticalBar or HorizontalBar
};

/// Every control of the window, in the order they are built.
std::span<const ControlRow> window_layout();
/// The row of the control `name`; nullptr when there is none.
const ControlRow* layout_row(std::string_view name);

/// The client area the layout is designed for (twips).
inline constexpr int kLayoutWidth = 10155, kLayoutHeight = 10215;

} // namespace tamsel
