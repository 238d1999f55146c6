// Drawing the tables of a projection onto a surface through a mapping: the pole marks and
// their labels, the marks of the zone axes, the zone circles, the primitive circle and the
// centre mark. Drawing reads the tables and changes nothing.
#pragma once

#include "poles/tables.h"
#include "poles/zone_circles.h"
#include "render/output_mapping.h"
#include "state/projection_state.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tamsel {

class Surface;
class TextMetrics;

/// Maps (x, y) from projection units to picture twips in place and draws a pole mark (circle
/// of radius 10 twips) there on st.picture; the current position is left at its centre.
void plot_point(const ProjectionState& st, double& x, double& y);

/// How the zone circle of one column is drawn through `map`, in projection units: a curved
/// zone is an arc when its output radius is at most limit_r, a chain of segments otherwise.
struct ZoneGeometry {
    ZoneForm form = ZoneForm::Skipped;
    double centre_x = 0, centre_y = 0; ///< circle centre (Arc and Chain)
    double radius = 0;                 ///< circle radius (Arc and Chain)
};
ZoneGeometry zone_geometry(const ProjectionState& st, int column, const Mapping& map);
/// The same on the picture box.
ZoneGeometry zone_geometry(const ProjectionState& st, int column);

/// Where the label of each pole of the table stands (twips of `map`, its box's top-left corner),
/// so that no label covers another: from the mark's centre down and right where that box is
/// free, else with its box's corner at the mark's centre on the other sides (down and left, up
/// and right, up and left); none where all four are taken. Lower indices are placed first (the
/// largest index, then the sum of the indices, then the table's order), so that a label left
/// out is one of a higher-index pole; its mark stays. Boxes are measured by `metrics` in the
/// font `font_name` at `points`.
struct LabelPlace {
    bool shown = false;
    double x = 0, y = 0;
    bool at_centre = false; ///< down and right: starts where the mark leaves the position
};
/// The boxes of the labels placed so far on one target (twips), in a coarse grid of cells a
/// label's height across: each new label goes to the first corner of its mark where its box
/// covers none placed before (down and right from the mark's centre, then down and left, up and
/// right, up and left), or is left out.
class LabelSpace {
  public:
    explicit LabelSpace(double line_height);
    /// The place of a label `width` twips wide at the mark (x, y), its box then taken; not shown
    /// where all four corners are taken.
    LabelPlace place(double x, double y, double width);

  private:
    using Box = std::array<double, 4>; ///< left, top, right, bottom
    long long cell_of(double v) const;
    static long long key(long long x, long long y) { return x * 2000003 + y; }
    bool free(const Box& b) const;
    void take(const Box& b);
    double height_, cell_;
    std::unordered_map<long long, std::vector<Box>> taken_;
};

std::vector<LabelPlace> place_pole_labels(const ProjectionState& st, const Mapping& map,
                                          const TextMetrics& metrics, std::string_view font_name,
                                          double points);

/// The low-index plane poles of the table: a mark each (radius 10 twips) with its label where
/// place_pole_labels puts it, measured in `font_name` at `points` (the size in force). The space
/// of labels they leave, for a figure drawn over them to place its own labels clear of theirs.
LabelSpace draw_labelled_poles(const ProjectionState& st, Surface& surface, const Mapping& map,
                               std::string_view font_name, double points);
/// The same on the picture, in 7-point type.
LabelSpace draw_pole_marks(const ProjectionState& st, Surface& surface, const Mapping& map);
/// The marks of the low-index zone axes (the zone_list columns), without labels.
void draw_zone_axis_marks(const ProjectionState& st, Surface& surface, const Mapping& map);
/// "err : data too many" on the window's own surface for each table that ran full.
void report_full_tables(const ProjectionState& st, const TablesOutcome& outcome);

/// Draws the zone circles of the tables on `surface` through `map`.
void draw_zone_circles(const ProjectionState& st, Surface& surface, const Mapping& map);

/// The name of a projection as the picture's corner writes it: "ステレオ投影", "等積投影".
const char* projection_caption(ProjectionKind kind);

/// The whole picture of the last cycle on `picture` (after its clear): in the corner the name of
/// the projection when it is not the stereographic one and the lattice caption when the cell is
/// not the unit cube, the net when it is on, the low-index poles with their labels, the marks of
/// the low-index zone axes, the zone circles (when the zone-axis table is complete), the
/// primitive circle and the centre mark.
void draw_projection(const ProjectionState& st, Surface& picture, const TablesOutcome& outcome);

} // namespace tamsel
