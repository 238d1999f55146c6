// Zone circles of the zone axes whose family holds a form ⟨1 0 0⟩ or ⟨1 1 0⟩ of the cell's
// indices (axis_zone): their geometry from the tables, in projection units. Drawing them is the
// cycle's (cycle/drawing.h).
#pragma once

#include "state/projection_state.h"

#include <array>

namespace tamsel {

/// How one zone_list column is drawn.
enum class ZoneForm {
    Skipped,  ///< no zone circle for this axis
    Centre,   ///< axis at the centre: the zone circle is the primitive circle
    Diameter, ///< axis on the primitive circle: a straight diameter
    Arc,      ///< one circular arc from A through the construction pole to B
    Chain,    ///< straight segments from A through the zone's poles to B
    Curve,    ///< equal-area projection: the great circle traced as a smooth curve from A to B
};

/// Text used for a form in reports ("skipped", "centre", "diameter", "arc", "chain", "curve").
const char* zone_form_name(ZoneForm form);

/// The most poles one zone holds (zone_list rows 2 … 50).
inline constexpr int kMaxZonePoles = kZoneRows - 2;

/// A point in projection units.
struct PlanePoint {
    double x = 0, y = 0;
};

/// Everything about one zone_list column that follows from the tables alone.
struct ZoneCircle {
    /// Skipped, Centre, Diameter, or Arc for any curved zone of the stereographic projection:
    /// whether it is drawn as one arc or as a chain depends on its size on the target
    /// (cycle/drawing.h). A curved zone of the equal-area projection is no circle: Curve, with
    /// no centre and radius.
    ZoneForm form = ZoneForm::Skipped;
    int axis = -1;                          ///< index into the zone-axis table
    PlanePoint axis_at;                     ///< the axis
    PlanePoint a, b;                        ///< ends of the zone circle on the primitive circle
    PlanePoint centre;                      ///< centre of the zone circle (curved zones)
    double radius = 0;                      ///< radius of the zone circle (curved zones)
    int construction = -1;                  ///< pole nearest the centre, strictly inside; or −1
    std::array<int, kMaxZonePoles> poles{}; ///< poles on the zone, table order
    int n_poles = 0;                        ///< how many of `poles` are in use
};

/// The zone circle of one zone_list column. Reads the tables only.
ZoneCircle zone_circle(const ProjectionState& st, int column);

/// zone_list rows 1 … 50 of every column from the tables: the construction pole (−1 for a
/// centre or a diameter) and the poles on the zone.
void fill_zone_rows(ProjectionState& st);

} // namespace tamsel
