// The slip panel's procedures: the sets, typed systems, load and surface checked and set, the
// load taken from a point of the projection or the standing pick, and the table as the panel
// and the report write it.
#pragma once

#include "cycle/slip_figure.h"
#include "state/projection_state.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tamsel {

/// The systems typed in one text: each "(h k l)[u v w]" (or four indices each on a hexagonal
/// cell) in turn, separated by spaces, commas or semicolons. An empty text gives none; the
/// first system refused gives its reason.
std::variant<std::vector<SlipSystem>, SlipRefusal> parse_slip_systems(std::string_view text,
                                                                      bool hexagonal);

/// [u v w] of the cell's axes (largest magnitude 1) of the direction at the projection's point
/// (x, y) (projection units, x right, y up) on the view of the last cycle; nothing when no
/// projection stands or the point has no direction.
std::optional<std::array<double, 3>> slip_load_at_point(const ProjectionState& st, double x,
                                                        double y);

/// The settings checked and set, and the picture drawn anew when a projection stands. Refused,
/// nothing changed, when a typed system is no system, the load (a crystal direction) or the
/// surface (a typed plane) is not finite or all 0, or the systems are more than
/// kMostSlipSystems. The ranks drawn are held within 1 … kMostSlipRanks.
std::optional<SlipRefusal> set_slip(ProjectionState& st, const SlipState& slip);

/// The load becomes the direction of the standing pick (a crystal direction from then on),
/// and the picture is drawn anew. Refused, nothing changed, when no pick stands.
std::optional<SlipRefusal> take_slip_load_from_pick(ProjectionState& st);

/// A row of the table as the panel writes it.
struct SlipRowText {
    int rank = 1;
    std::string system;      ///< "(-1 1 1)[1 0 1]"
    std::string m;           ///< "0.4666"
    std::string phi, lambda; ///< degrees, "50.77"
    std::string trace;       ///< "135.0°", or "—" for a plane parallel to the surface
};
std::vector<SlipRowText> slip_row_texts(const SlipTable& table);

/// Indices to two decimals at most, trailing zeros dropped: "[1 2 3]", "(0.33 1 0)".
std::string slip_indices_text(const std::array<double, 3>& v, bool plane);

} // namespace tamsel
