// The options of tamsel-render as one table: each row names an option, the values it takes,
// where --help and the manual page list it, whether it may be given more than once, the
// procedure that reads it, and its texts. The parser, --help and the manual page's option
// list are all made from this table; a new option is a row here and its handler.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamsel {

/// The parse in progress (render_options.cpp): the arguments, the place reached, the options
/// read so far.
struct OptionParse;

/// Reads the values of `option` from the arguments after it into the parse; the one-line
/// reason when they are refused.
using OptionHandler = std::optional<std::string> (*)(OptionParse& parse, std::string_view option);

/// Where --help and the manual page list an option, in this order.
enum class OptionGroup {
    Outputs,
    Projection,
    CrystalFile,
    Symmetry,
    UserEntries,
    Net,
    Reading,
    Holder,
    Slip,
    Kikuchi,
    Other,
};

struct OptionRow {
    std::string_view name;     ///< "--hkl"
    std::string_view alias;    ///< a short form ("-h"), or empty
    std::string_view operands; ///< the values it takes, as --help names them ("H K L")
    OptionGroup group;
    bool repeatable; ///< may be given more than once; otherwise a second one is refused
    OptionHandler handle;
    std::string_view help;   ///< its lines in --help, after the option's column
    std::string_view manual; ///< its entry in the manual page, in roff, under its tag
};

/// Every option, in the order of --help and of the manual page.
std::span<const OptionRow> render_option_table();

/// The row of `name` (an option or its short form), or null.
const OptionRow* find_render_option(std::string_view name);

/// The text of --help.
std::string render_usage();

/// The manual page's list of options (roff): one subsection per group, one tagged paragraph
/// per option.
std::string render_manual_options();

} // namespace tamsel
