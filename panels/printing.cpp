#include "panels/printing.h"

#include "cycle/drawing.h"
#include "cycle/holder_figure.h"
#include "cycle/kikuchi_figure.h"
#include "cycle/slip_figure.h"
#include "cycle/user_drawing.h"
#include "poles/crystal_labels.h"
#include "poles/print_form.h"
#include "render/output_mapping.h"
#include "render/wulff_net.h"

namespace tamsel {

namespace {

constexpr const char* kPrinterFont = "MS Mincho";
constexpr double kHeaderFontSize = 12;
constexpr double kLabelFontSize = 5;
constexpr double kLatticeFontSize = 8;
constexpr double kCentreMarkRadius = 30; // twips

void print_header(const ProjectionState& st, Surface& printer) {
    printer.set_font_name(kPrinterFont);
    printer.set_font_size(kHeaderFontSize);
    printer.write_text("  ", TextAdvance::NewLine);
    printer.write_text(" ", TextAdvance::NewLine);
    // The title names the projection the page shows.
    printer.write_text(st.projection == ProjectionKind::EqualArea
                           ? "　　　　Tamsel Standard Equal-Area Projection　Ver. 2.0"
                           : "　　　　Tamsel Standard Stereographic Projection　Ver. 2.0",
                       TextAdvance::NewLine);
    // The direction: each index at the start of a print zone; the line stays open.
    printer.write_text("　　　　投影方位", TextAdvance::NextZone);
    printer.write_text(print_form(st.centre_h), TextAdvance::NextZone);
    printer.write_text(print_form(st.centre_k), TextAdvance::NextZone);
    // A hexagonal cell: four Miller–Bravais indices, i = −(h + k) third.
    if (is_hexagonal(st))
        printer.write_text(print_form(-(st.centre_h + st.centre_k) + 0.0), TextAdvance::NextZone);
    printer.write_text(print_form(st.centre_l), TextAdvance::Stay);
}

// A crystal other than the unit cube is named on a line of its own under the header, in a
// smaller size: the header above keeps its place, and the line ends well left of the top of
// the primitive circle at the usual centre.
void print_lattice_line(const ProjectionState& st, Surface& printer) {
    if (is_start_up_lattice(st))
        return;
    printer.write_text("", TextAdvance::NewLine); // ends the direction's line
    printer.set_font_size(kLatticeFontSize);
    printer.write_text("　　　　格子定数　" + lattice_caption(st), TextAdvance::NewLine);
}

/// Everything of the page below the header, about (page_centre_x, page_centre_y), and the end of
/// the document.
void print_body(const ProjectionState& st, Surface& printer) {
    const Mapping page = page_mapping(st);
    // The primitive circle, its radius formed as kPageScale · (map_diameter · 100).
    printer.circle(st.page_centre_x, st.page_centre_y, kPageScale * (st.map_diameter * 100));
    printer.set_font_size(kLabelFontSize);
    draw_kikuchi_bands(st, printer, page);
    LabelSpace labels = draw_labelled_poles(st, printer, page, kPrinterFont, kLabelFontSize);
    printer.circle(st.page_centre_x, st.page_centre_y, kCentreMarkRadius);

    draw_zone_circles(st, printer, page);
    draw_user_entries(st, printer, page);
    draw_holder_figure(st, printer, page);
    draw_slip_figure(st, printer, page, labels);
    draw_kikuchi_labels(st, printer, page, kPrinterFont, kLabelFontSize, labels);
    if (st.wulff_shown == 1)
        draw_wulff_net(st, printer, page);
    printer.end_document();
}

} // namespace

void print_page(const ProjectionState& st, Surface& printer) {
    print_header(st, printer);
    print_lattice_line(st, printer);
    print_body(st, printer);
}

void print_projection(const ProjectionState& st, Surface& printer) {
    printer.set_font_name(kPrinterFont);
    print_body(st, printer);
}

void print_wulff_net(const ProjectionState& st, Surface& printer) {
    draw_wulff_net(st, printer, page_mapping(st));
    printer.end_document();
}

} // namespace tamsel
