// The printed page.
#pragma once

#include "state/projection_state.h"
#include "state/surface.h"

namespace tamsel {

/// Draws the page on `printer` (header, primitive circle, low-index poles with labels, centre
/// mark, zone circles, the net when on), ends the document and sets out_mode back to "ds".
/// Reads the tables the last cycle left; changes only zone_list's working rows.
void print_page(ProjectionState& st, Surface& printer);

/// The Wulff net alone on a page of its own.
void print_wulff_net(ProjectionState& st, Surface& printer);

} // namespace tamsel
