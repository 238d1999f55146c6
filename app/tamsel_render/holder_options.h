// The microscope holder's options of tamsel-render: read one by one as the parser meets them,
// checked together once the crystal is known, and applied to the state after the view.
#pragma once

#include "crystal/cell.h"
#include "geometry/holder.h"
#include "geometry/orientation.h"
#include "state/projection_state.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

struct HolderOptions {
    bool given = false; ///< any holder option: the region is drawn and "holder" reported
    HolderSettings settings;
    HolderTilts tilts; ///< --tilt
    /// --holder-zero: the view the other options set (view), Bunge angles (euler) or a
    /// calibration (zone).
    enum class Zero { View, Euler, Zone } zero = Zero::View;
    EulerAngles zero_euler;
    struct ZoneCalibration {
        DirectionIndices zone{};
        HolderTilts seen_at;
        std::array<double, 3> reflection{};
        double psi = 0;
    } zero_zone;
    double net_step = 0;                                 ///< --holder-net
    std::vector<DirectionIndices> targets;               ///< --tilts-to, in order
    std::optional<std::array<DirectionIndices, 2>> path; ///< --tilt-path
};

struct OptionParse;

/// The handlers of the holder's options in the table of options: each reads its values into
/// the parse's HolderOptions, or gives the one-line reason.
std::optional<std::string> handle_holder_kind(OptionParse& p, std::string_view option);
std::optional<std::string> handle_tilt_pair(OptionParse& p, std::string_view option);
std::optional<std::string> handle_alpha_axis(OptionParse& p, std::string_view option);
std::optional<std::string> handle_reverse_tilt(OptionParse& p, std::string_view option);
std::optional<std::string> handle_holder_zero(OptionParse& p, std::string_view option);
std::optional<std::string> handle_tilts_to(OptionParse& p, std::string_view option);
std::optional<std::string> handle_tilt_path(OptionParse& p, std::string_view option);
std::optional<std::string> handle_holder_net(OptionParse& p, std::string_view option);

/// The checks that need every option: the settings, the present tilts within the limits, the
/// calibration on the cell, and no second source of the view. The one-line reason, or nothing.
std::optional<std::string> check_holder_options(const HolderOptions& holder,
                                                const crystal::Cell& lattice,
                                                bool view_options_given);

/// Puts the holder into the state after the view is set: the zero (the view in force, the
/// Bunge angles or the calibration) turned by the present tilts becomes the view.
void apply_holder_options(ProjectionState& st, const HolderOptions& holder);

} // namespace tamsel
