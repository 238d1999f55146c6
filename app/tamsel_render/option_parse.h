// The parse of tamsel-render's arguments in progress, and the readers of an option's values
// that every option's handler shares (render_options.cpp).
#pragma once

#include "app/tamsel_render/render_options.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamsel {

struct OptionParse {
    explicit OptionParse(const std::vector<std::string_view>& arguments) : args(arguments) {}

    const std::vector<std::string_view>& args;
    std::size_t at = 0; ///< the argument read last
    RenderOptions o;
    bool done = false;            ///< --help or --version: nothing after it is read
    bool indices_or_turn = false; ///< --hkl or --turn given: the view is set by them
    bool paper_given = false, centre_given = false;
    /// Entries given with four indices: checked once the cell is known to be hexagonal.
    std::vector<std::pair<std::size_t, std::string>> four_index_entries;

    /// The next argument, taken as this option's value; nothing at the end.
    std::optional<std::string_view> next() {
        if (at + 1 >= args.size())
            return std::nullopt;
        return args[++at];
    }
};

/// A handler's answer: the one-line reason an option is refused, or nothing.
using Reason = std::optional<std::string>;

/// The whole text as one finite number, or nothing. The value is the one the window's boxes
/// read from the same text (a number too small for a double reads as 0; one too large has
/// none), so that both programs take the same values.
std::optional<double> strict_number(std::string_view text);

/// `n` finite numbers after the option into `out`, or the one-line reason; `usage` names what
/// it needs ("three numbers: --hkl H K L").
Reason numbers(OptionParse& p, std::string_view option, double* out, int n, const char* usage);

/// The one value after the option, or the reason.
Reason value(OptionParse& p, std::string_view option, std::string_view& out);

/// One finite number after the option.
Reason number(OptionParse& p, std::string_view option, double& out);

} // namespace tamsel
