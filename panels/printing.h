// The printed page.
#pragma once

#include "state/projection_state.h"
#include "state/surface.h"

namespace tamsel {

/// Draws the page on `printer` (header, whose title names the projection, primitive circle,
/// low-index poles with labels, centre mark, zone circles, the net when on) through the page
/// mapping and ends the document. Reads the tables the last cycle left; changes nothing.
void print_page(const ProjectionState& st, Surface& printer);

/// The projection of the page without its header: the primitive circle, the low-index poles
/// with labels (font "MS Mincho", 5 points), the centre mark, the zone circles and the net when
/// on, drawn as print_page draws them about (page_centre_x, page_centre_y); ends the document. What
/// a cropped figure shows.
void print_projection(const ProjectionState& st, Surface& printer);

/// The Wulff net alone on a page of its own.
void print_wulff_net(const ProjectionState& st, Surface& printer);

/// The sheet a page is laid out on when it goes into a file: A4 (210 × 297 mm) or US Letter
/// (8.5 × 11 inches), portrait, the whole sheet printable.
enum class Paper { A4, Letter };

} // namespace tamsel
