// PrinterSurface: the drawing surface of the printed page, on a QPainter over a paint device
// (a QPrinter for the default printer, a QPdfWriter or a QPrinter in PDF format for a file, a
// QSvgGenerator for an SVG file).
//
// Coordinates are twips (1/1440 inch), x to the right, y down, origin at the top-left corner of
// the printable area; they become device dots at the device's resolution (dots per inch /
// 1440 per twip). Pen widths are device dots. Arc angles are radians, 0 pointing right and π/2
// up, counterclockwise as seen on the page, through angle 0 when start > end.
//
// A call with a non-finite number draws nothing and is counted in refused(): nothing undefined
// reaches the painter. Texts are painted over every line of their page, each on a box of the
// paper's white with a thin halo, when the page ends; the marks (circles of at most 30 twips)
// stay over the boxes.
#pragma once

#include "app/paint/display_painter.h"
#include "state/surface.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <QPointF>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QPaintDevice;

namespace tamsel {

class PrinterSurface final : public Surface {
  public:
    /// Draws on `device`, which must outlive the surface. Nothing is opened yet: begin() opens
    /// the first document, and a drawing call after end_document() opens the next one.
    explicit PrinterSurface(QPaintDevice& device);
    /// Ends a document that is still open, which prints it.
    ~PrinterSurface() override;

    PrinterSurface(const PrinterSurface&) = delete;
    PrinterSurface& operator=(const PrinterSurface&) = delete;

    /// Opens a document. False when the device refuses (no printer, unwritable file).
    bool begin();
    bool is_open() const { return painter_.isActive(); }
    /// False once the device has refused to open or to finish a document.
    bool ok() const { return ok_; }
    /// Documents ended (and so handed to the printer) since construction.
    int documents_ended() const { return documents_ended_; }
    /// Called right after each document has been ended, with whether the device finished it;
    /// the print job reads the spooler's answer there.
    void set_on_document_end(std::function<void(bool finished)> callback);

    void clear() override;
    void line(double x1, double y1, double x2, double y2) override;
    void circle(double x, double y, double r) override;
    void arc(double x, double y, double r, double start, double end) override;
    void move_to(double x, double y) override;
    void set_pen_width(int width) override;
    void set_pen_color(int index) override;
    void set_pen_style(int index) override;
    void set_font_name(std::string_view name) override;
    void set_font_size(double points) override;
    void write_text(std::string_view text, TextAdvance advance) override;
    /// Ends the document: the page drawn so far goes to the printer (or into the file); the
    /// current position returns to the top-left corner of the printable area.
    void end_document() override;

    /// Calls refused because a number was not finite, since construction.
    long refused() const { return refused_; }
    double current_x() const { return cur_x_; }
    double current_y() const { return cur_y_; }
    /// Device dots per twip, horizontally and vertically.
    double dots_per_twip_x() const { return dots_x_; }
    double dots_per_twip_y() const { return dots_y_; }

  private:
    bool accept(std::initializer_list<double> values);
    bool ensure_open();
    void apply_pen();
    QFont current_font() const;
    /// Strokes a closed figure or an arc: `span_degrees` 360 for a full circle.
    void stroke_circle(double x, double y, double r, double start_degrees, double span_degrees,
                       bool closed);

    /// Paints the texts of the page, each on a box of white with a halo, the marks they touch
    /// again over the boxes.
    void paint_texts();

    QPaintDevice& device_;
    QPainter painter_;
    std::vector<HeldText> texts_; ///< painted when the page ends
    std::vector<HeldMark> marks_; ///< laid again over the texts' boxes
    std::function<void(bool)> on_document_end_;
    double dots_x_ = 1, dots_y_ = 1;
    double cur_x_ = 0, cur_y_ = 0;
    int pen_width_ = 1;
    int pen_color_ = 0;
    int pen_style_ = 0;
    std::string font_name_ = "MS Mincho";
    double font_points_ = 9;
    bool ok_ = true;
    int documents_ended_ = 0;
    long refused_ = 0;
};

/// Maps the printer font "MS Mincho" (and its Japanese name) onto IPAMincho, once; safe to call
/// any number of times and before any window exists.
void install_printer_font_substitutions();

} // namespace tamsel
