// The slip systems' options of tamsel-render: read one by one as the parser meets them, the
// typed systems read once the cell is known, and applied to the state after the view.
#pragma once

#include "crystal/cell.h"
#include "state/projection_state.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

struct SlipOptions {
    bool given = false; ///< --schmid: the table is reported and its highest systems drawn
    /// --load, --slip-surface, --slip-symmetry or --slip-ranks given (they need --schmid).
    std::string_view needs_schmid;
    std::vector<SlipSet> sets;
    std::vector<std::string> typed_texts; ///< each "(h k l)[u v w]" as given
    std::vector<SlipSystem> typed;        ///< read from typed_texts once the cell is known
    bool crystal_symmetry = false;        ///< --slip-symmetry crystal
    enum class Load { Centre, Pick, Direction } load = Load::Centre;
    std::array<double, 3> load_uvw{0, 0, 1};
    std::optional<std::array<double, 3>> surface_hkl; ///< none: the projection's plane
    int ranks = kSlipRanksDrawn;
};

struct OptionParse;

/// The handlers of the slip options in the table of options.
std::optional<std::string> handle_schmid(OptionParse& p, std::string_view option);
std::optional<std::string> handle_load(OptionParse& p, std::string_view option);
std::optional<std::string> handle_slip_surface(OptionParse& p, std::string_view option);
std::optional<std::string> handle_slip_symmetry(OptionParse& p, std::string_view option);
std::optional<std::string> handle_slip_ranks(OptionParse& p, std::string_view option);

/// The checks that need every option: the typed systems read on the cell (four indices only on
/// a hexagonal one), the load from a pick only with --pick, the other slip options only with
/// --schmid. The one-line reason, or nothing.
std::optional<std::string> check_slip_options(SlipOptions& slip, const crystal::Cell& lattice,
                                              bool pick_given);

/// Puts the slip settings into the state (before the cycle).
void apply_slip_options(ProjectionState& st, const SlipOptions& slip);

/// --load pick: once a cycle has drawn the view, the load becomes the direction at the pick's
/// point. True when it did, and the picture must be drawn again.
bool take_slip_load_at_pick(ProjectionState& st, const SlipOptions& slip, double x, double y);

} // namespace tamsel
