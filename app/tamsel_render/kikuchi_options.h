// The Kikuchi bands' options of tamsel-render: read one by one as the parser meets them and
// checked together once the crystal is known.
#pragma once

#include "crystal/atom_site.h"
#include "crystal/cell.h"
#include "crystal/symmetry.h"
#include "state/kikuchi_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

struct KikuchiOptions {
    KikuchiState bands;       ///< shown by --kikuchi
    bool refinements = false; ///< --dmin, --f-cut or --kikuchi-lines given
};

struct OptionParse;

/// The handlers of the bands' options in the table of options: each reads its values into the
/// parse's KikuchiOptions, or gives the one-line reason.
std::optional<std::string> handle_kikuchi(OptionParse& p, std::string_view option);
std::optional<std::string> handle_dmin(OptionParse& p, std::string_view option);
std::optional<std::string> handle_f_cut(OptionParse& p, std::string_view option);
std::optional<std::string> handle_kikuchi_lines(OptionParse& p, std::string_view option);

/// The checks that need every option: the refinements only with --kikuchi, and a d-spacing
/// bound that does not give the cell too many reflections. The one-line reason, or nothing.
std::optional<std::string> check_kikuchi_options(const KikuchiOptions& kikuchi,
                                                 const crystal::Cell& cell,
                                                 const crystal::Symmetry& symmetry,
                                                 int index_bound);

} // namespace tamsel
