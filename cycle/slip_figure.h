// Slip systems on the view in force: the table of Schmid factors for the load the record asks
// for (the direction at the centre, or a crystal direction), with the traces on the surface it
// asks for (the projection's plane, or a typed plane), and the figure of the highest systems:
// their planes' great circles and their directions' marks in the colour of their rank, with a
// legend of the ranks.
#pragma once

#include "poles/slip_systems.h"
#include "render/output_mapping.h"
#include "state/projection_state.h"

#include <array>
#include <variant>
#include <vector>

namespace tamsel {

class LabelSpace;
class Surface;

/// The colours of the ranks 1, 2, 3 (palette indices): 明るい赤, 黄, 明るい青, hot to cool.
inline constexpr std::array<int, kMostSlipRanks> kSlipRankColours{12, 6, 9};

/// The table worked out on the view of the last cycle.
struct SlipTable {
    std::vector<SchmidRow> rows;
    /// The load as [u v w] of the cell's axes, largest magnitude 1.
    std::array<double, 3> load_uvw{};
    SlipSurfaceFrame surface; ///< the surface (h k l) and the screen's axes, as used
    bool hexagonal = false;   ///< indices written as four
};

/// [u v w] of the cell's axes (largest magnitude 1) of a direction of the view frame of the last
/// cycle (first component along the viewing axis, second up, third right).
std::array<double, 3> view_direction_uvw(const ProjectionState& st, const std::array<double, 3>& v);

/// The systems `slip` asks for on the crystal of the state (its symmetry when the sets follow
/// it), each once; by default those of st.slip.
std::vector<SlipSystem> slip_systems_in_force(const ProjectionState& st, const SlipState& slip);
std::vector<SlipSystem> slip_systems_in_force(const ProjectionState& st);

/// The table of st.slip on the view of the last cycle. A refusal when no projection stands
/// (NoLoad), the load or the surface gives no direction, or the systems are too many.
std::variant<SlipTable, SlipRefusal> slip_table(const ProjectionState& st);

/// Draws the highest st.slip.ranks ranks of the table when st.slip.shown: each plane's great
/// circle (its near half) and each direction's mark (a diamond on whichever of ±[u v w] lies on
/// the near hemisphere), lower ranks first, labelled with their indices; and the legend of the
/// ranks in the bottom-left corner of the square about the primitive circle. The pen is left at
/// colour 0, width 1. The labels are placed in `labels`, the space the pole labels left
/// (draw_labelled_poles, cycle/drawing.h).
void draw_slip_figure(const ProjectionState& st, Surface& surface, const Mapping& map,
                      LabelSpace& labels);

} // namespace tamsel
