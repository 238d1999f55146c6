// The drawing surface every procedure of Tamsel draws on.
//
// Coordinates are twips (1/1440 inch), x to the right, y downward, origin at the top-left
// corner of the drawing area (picture box, window, or printable area of the page).
// Arc angles are radians, 0 pointing right and π/2 up; an arc runs counterclockwise as seen
// from its start angle to its end angle, and through angle 0 when start > end.
//
// Pens: a width (pixels on screen, printer dots on paper), a colour index 0 … 15 into the
// palette, and a line-type index 0 … 6 (see render/pens.h).
#pragma once

#include <string>
#include <string_view>

namespace tamsel {

class TextMetrics;

/// Where the current position goes after a text has been written.
enum class TextAdvance {
    NewLine,  ///< start of the next line
    NextZone, ///< start of the next print zone (every 14 average character widths)
    Stay,     ///< just after the text
};

class Surface {
  public:
    virtual ~Surface() = default;

    /// Empties the surface; the current position returns to the top-left corner.
    virtual void clear() = 0;
    /// A straight line in the current pen; the current position moves to (x2, y2).
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    /// A full circle in the current pen; the current position becomes the centre.
    virtual void circle(double x, double y, double r) = 0;
    /// The arc of a circle from angle `start` to angle `end` (radians, counterclockwise).
    virtual void arc(double x, double y, double r, double start, double end) = 0;
    /// The current position goes to (x, y), where the next text starts; nothing is drawn.
    virtual void move_to(double x, double y) = 0;

    virtual void set_pen_width(int width) = 0;
    virtual void set_pen_color(int index) = 0;
    virtual void set_pen_style(int index) = 0;

    virtual void set_font_name(std::string_view name) = 0;
    virtual void set_font_size(double points) = 0;

    /// Draws UTF-8 text with its top-left corner at the current position, without background,
    /// then moves the current position as `advance` says.
    virtual void write_text(std::string_view text, TextAdvance advance) = 0;

    /// Printer only: the page drawn so far is printed and a new page starts.
    virtual void end_document() {}

    /// The calls since the last clear are the ground of the picture (the Wulff net): drawn
    /// under everything that follows, and often the same from one picture to the next. Draws
    /// nothing; a surface that keeps its calls notes where the ground ends.
    virtual void mark_ground() {}

    /// The measurements the surface places text with, where it keeps them (none otherwise):
    /// a drawing can fit a text to the room it has before writing it.
    virtual const TextMetrics* text_metrics() const { return nullptr; }
};

} // namespace tamsel
