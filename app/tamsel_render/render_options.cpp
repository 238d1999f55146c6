/*
 * Reads tamsel-render's arguments into RenderOptions, then carries those options into a
 * ProjectionState. parse_render_options walks the arguments with an OptionParse. Each argument
 * must pass stray_argument, find its row in kOptionTable and not repeat unless the row allows it;
 * then its handler takes its own values through OptionParse::next, which moves the shared position
 * on. Handlers check each option alone, and what depends on several options or on the crystal is
 * checked after the loop, where a CIF file is read and the space group resolved.
 * apply_render_options copies accepted options into the state, and apply_render_pick places the
 * free pick once the state says the projection stands.
 */
#include "app/tamsel_render/render_options.h"

#include "app/tamsel_render/option_parse.h"
#include "app/tamsel_render/option_table.h"
#include "crystal/crystal_file.h"
#include "crystal/families.h"
#include "cycle/view.h"
#include "panels/inputs.h"
#include "panels/lattice.h"
#include "panels/number_text.h"
#include "panels/rotation.h"
#include "panels/user_entries.h"
#include "poles/crystal_labels.h"
#include "poles/families.h"
#include "render/output_mapping.h"
#include "render/pens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <system_error>
#include <variant>

namespace tamsel {

namespace {

/// True when the whole text has the form of a decimal number: an optional sign, digits with
/// an optional point, an optional exponent, nothing else.
bool whole_number_form(std::string_view text) {
    // "1.5e-3", ".5", "5." and "-2" have the form. ".", "-", "1e", "1e+", "inf", "nan", "0x10", "
    // 1" and the empty text do not.
    std::size_t pos = 0;
    // Advances pos over ASCII digits and returns how many it passed.
    auto digits = [&] {
        const std::size_t from = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        return pos - from;
    };
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    // The digits before and after the point are counted together, so ".5" and "5." pass while "."
    // alone has no mantissa.
    std::size_t mantissa = digits();
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    // An exponent marker must be followed by at least one digit, after an optional sign.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        if (digits() == 0)
            return false;
    }
    // Anything left over, such as "1.5x" or "1 2", refuses the whole text.
    return pos == text.size();
}

// True for negative whole values too, such as -3.0; callers check the range themselves.
bool is_whole(double v) {
    return std::floor(v) == v;
}

// A name in the table wins over a number, and the comparison is exact and case-sensitive.
// Otherwise the text must be a whole number from 0 to one less than the table's size. With a table
// of 16 entries, "15" and "1.5e1" give 15, while "16", "-1" and "2.5" give nothing. The result is
// the row's index as a double.
template <typename Table>
std::optional<double> index_or_name(std::string_view text, const Table& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == text)
            return static_cast<double>(i);
    }
    const auto v = strict_number(text);
    if (v && is_whole(*v) && *v >= 0 && *v < static_cast<double>(table.size()))
        return v;
    return std::nullopt;
}

// The parse's refusal: no options, the message with its control bytes escaped by one_line, and no
// notices.
ParsedOptions fail(const std::string& message) {
    return {std::nullopt, one_line(message), {}};
}

/// The options that add an entry of the user's: what each adds.
struct UserOption {
    std::string_view name;
    UserKind kind;
    UserAxis axis;
    bool family;
    const char* usage;
};
// Every option whose handler is handle_user_entry needs a row here, because that handler uses the
// row it finds without a null check. --trace takes a plane's indices; --cone takes a direction's,
// with an angle after them.
constexpr UserOption kUserOptions[] = {
    {"--plane", UserKind::Plane, UserAxis::Plane, false, "--plane H K L"},
    {"--plane-family", UserKind::Plane, UserAxis::Plane, true, "--plane-family H K L"},
    {"--direction", UserKind::Direction, UserAxis::Direction, false, "--direction U V W"},
    {"--direction-family", UserKind::Direction, UserAxis::Direction, true,
     "--direction-family U V W"},
    {"--trace", UserKind::Trace, UserAxis::Plane, false, "--trace H K L"},
    {"--trace-family", UserKind::Trace, UserAxis::Plane, true, "--trace-family H K L"},
    {"--cone", UserKind::Cone, UserAxis::Direction, false, "--cone U V W DEG"},
};

// Linear search by exact name; null when the name has no row.
const UserOption* user_option(std::string_view name) {
    for (const UserOption& u : kUserOptions)
        if (u.name == name)
            return &u;
    return nullptr;
}

/// Why an argument that is no option of ours is refused.
std::optional<std::string> stray_argument(std::string_view a) {
    // A bare word, a lone "-" and a text with the form of a number ("-5", "-1.5e3") are all
    // reported as unexpected arguments, not as unknown options.
    if (a.size() < 2 || a.front() != '-' || whole_number_form(a))
        return "unexpected argument " + quoted(a);
    // Only a long option is split at '='. "--hkl=1" gets a hint to write "--hkl 1"; "--foo=1" is
    // unknown. "-h=1" falls through to the lookup below and is unknown too.
    if (const auto eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
        const std::string name = quoted(a.substr(0, eq));
        if (find_render_option(a.substr(0, eq)))
            return name + " takes its value as the next argument: " + name + " " +
                   quoted(a.substr(eq + 1));
        return "unknown option " + name + " (see --help)";
    }
    if (!find_render_option(a))
        return "unknown option " + quoted(a) + " (see --help)";
    return std::nullopt;
}

/// The sheet's size in whole twips (within the paper): A4 210 × 297 mm, Letter 8.5 × 11 in.
std::pair<double, double> sheet_twips(Paper paper) {
    // At 1440 twips to the inch, Letter is 8.5 × 1440 = 12240 wide and 11 × 1440 = 15840 high.
    if (paper == Paper::Letter)
        return {12240, 15840};
    // A4 from millimetres: 210 × 1440 / 25.4 = 11905.5…, floored to 11905, and 297 × 1440 / 25.4 =
    // 16837.8…, floored to 16837, the Y limit that --help gives. Flooring keeps the last whole
    // twip on the paper.
    return {std::floor(210 * 1440 / 25.4), std::floor(297 * 1440 / 25.4)};
}

} // namespace

std::optional<double> strict_number(std::string_view text) {
    // The form check runs first, so read_box_number never sees "inf", "nan", hexadecimal or text
    // with spaces around it. A text of the right form can still give nothing, as "1e999" does.
    if (!whole_number_form(text))
        return std::nullopt;
    return read_box_number(text);
}

/// `n` finite numbers after the option into `out`, or the one-line reason; `usage` names what
/// it needs ("three numbers: --hkl H K L").
Reason numbers(OptionParse& p, std::string_view option, double* out, int n, const char* usage) {
    // Reads exactly n values and stops at the first missing or refused one. By then the values
    // already read are in out and p.at has moved past them, but the caller returns the reason and
    // the whole parse fails. out must hold n doubles. "--hkl 1 2" at the end of the arguments
    // gives "--hkl needs three numbers: --hkl H K L".
    for (int m = 0; m < n; ++m) {
        const auto text = p.next();
        if (!text)
            return std::string(option) + " needs " + usage;
        const auto v = strict_number(*text);
        if (!v)
            return std::string(option) + ": '" + quoted(*text) + "' is not a finite number";
        out[m] = *v;
    }
    return std::nullopt;
}

/// The one value after the option, or the reason.
Reason value(OptionParse& p, std::string_view option, std::string_view& out) {
    // Any next argument is taken, even one that looks like an option: "--json --png" names the
    // JSON file "--png". Only the end of the arguments is refused.
    const auto text = p.next();
    if (!text)
        return std::string(option) + " needs a value (see --help)";
    out = *text;
    return std::nullopt;
}

/// One finite number after the option.
Reason number(OptionParse& p, std::string_view option, double& out) {
    // One argument through value(), then strict_number. A value that is not a finite number is
    // refused with the same words numbers() uses.
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    const auto n = strict_number(text);
    if (!n)
        return std::string(option) + ": '" + quoted(text) + "' is not a finite number";
    out = *n;
    return std::nullopt;
}

namespace {

// done stops the parse loop after this option. Later arguments are neither read nor checked, and
// the parse returns without its checks across options.
Reason handle_help(OptionParse& p, std::string_view) {
    p.o.help = true;
    p.done = true;
    return std::nullopt;
}

// As with --help, done ends the parse here.
Reason handle_version(OptionParse& p, std::string_view) {
    p.o.version = true;
    p.done = true;
    return std::nullopt;
}

// The field is chosen by the option's name. --net, --crop and --overbar each set their own field,
// and any other name sets absences, so only --absences may be routed here besides those three. A
// second use is refused by the parse loop, because none of these rows repeat.
Reason handle_switch(OptionParse& p, std::string_view option) {
    (option == "--net"       ? p.o.net
     : option == "--crop"    ? p.o.crop
     : option == "--overbar" ? p.o.overbar
                             : p.o.absences) = true;
    return std::nullopt;
}

// An empty name is refused; "-" is stored like any other name. The field is chosen by name, and
// any option other than --json, --png and --pdf fills svg_path.
Reason handle_output(OptionParse& p, std::string_view option) {
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    if (text.empty())
        return std::string(option) + " needs a file name";
    std::string& path = option == "--json"  ? p.o.json_path
                        : option == "--png" ? p.o.png_path
                        : option == "--pdf" ? p.o.pdf_path
                                            : p.o.svg_path;
    path = text;
    return std::nullopt;
}

// Both ends are allowed: 0.25 and 8 pass, 0.2 and 8.5 do not.
Reason handle_scale(OptionParse& p, std::string_view option) {
    double n = 0;
    if (auto why = number(p, option, n))
        return why;
    if (!(n >= 0.25 && n <= 8))
        return "--scale must lie between 0.25 and 8";
    p.o.scale = n;
    return std::nullopt;
}

// paper_given is set before the name is checked. A bad name refuses the whole parse, so the flag
// only matters on success, where it makes --paper without --pdf or --svg a refusal. Only "A4",
// "a4", "Letter" and "letter" are accepted.
Reason handle_paper(OptionParse& p, std::string_view option) {
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    p.paper_given = true;
    if (text == "A4" || text == "a4")
        p.o.paper = Paper::A4;
    else if (text == "Letter" || text == "letter")
        p.o.paper = Paper::Letter;
    else
        return "--paper: '" + quoted(text) + "' is not a paper (A4 or Letter)";
    return std::nullopt;
}

// Reads its two values itself, not through numbers(), so that each is checked as it is read and
// the message names the axis. Nothing is stored unless both values pass. centre_given then lets
// the parse refuse --page-centre without a page output.
Reason handle_page_centre(OptionParse& p, std::string_view) {
    double xy[2];
    const char* axis[2] = {"X", "Y"};
    for (int n = 0; n < 2; ++n) {
        const auto text = p.next();
        if (!text)
            return "--page-centre needs two numbers: --page-centre X Y (twips)";
        const auto v = strict_number(*text);
        if (!v)
            return "--page-centre: '" + quoted(*text) + "' is not a finite number";
        // How far down the sheet reaches is checked once the paper is known.
        if (!is_whole(*v) || *v < 0)
            return std::string("--page-centre ") + axis[n] +
                   " must be a whole number of twips, 0 or more";
        xy[n] = *v;
    }
    p.o.page_centre_x = xy[0];
    p.o.page_centre_y = xy[1];
    p.centre_given = true;
    return std::nullopt;
}

// The flag is set before the values are read. It tells the parse that the view comes from --hkl or
// --turn, so --euler is refused with them and the holder check learns that the view was set. Any
// finite indices pass, fractions included; only all three zero is refused.
Reason handle_hkl(OptionParse& p, std::string_view option) {
    p.indices_or_turn = true;
    double hkl[3];
    if (auto why = numbers(p, option, hkl, 3, "three numbers: --hkl H K L"))
        return why;
    if (hkl[0] == 0 && hkl[1] == 0 && hkl[2] == 0)
        return "--hkl 0 0 0 gives no direction";
    p.o.h = hkl[0];
    p.o.k = hkl[1];
    p.o.l = hkl[2];
    return std::nullopt;
}

Reason handle_mapd(OptionParse& p, std::string_view option) {
    double n = 0;
    if (auto why = number(p, option, n))
        return why;
    // The window's Map径 takes the same values: from 1e-100 cm, above 20 cut to 20.
    const auto diameter = map_diameter_value(n);
    if (!diameter)
        return "--mapd must be at least 1e-100 (cm)";
    p.o.mapd = *diameter;
    return std::nullopt;
}

// Sets the same flag as --hkl and stores the angle straight into the options. Any finite number of
// degrees passes; it is reduced modulo 360 when applied.
Reason handle_turn(OptionParse& p, std::string_view option) {
    p.indices_or_turn = true;
    return number(p, option, p.o.turn_degrees);
}

// Only the exact lower-case names are accepted: "Stereographic" is refused.
Reason handle_projection(OptionParse& p, std::string_view option) {
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    if (text == "stereographic")
        p.o.projection = ProjectionKind::Stereographic;
    else if (text == "equal-area")
        p.o.projection = ProjectionKind::EqualArea;
    else
        return "--projection: '" + quoted(text) +
               "' is not a projection (stereographic or equal-area)";
    return std::nullopt;
}

// Any finite angles pass. The clash with --hkl or --turn is checked after the loop, since either
// may come later.
Reason handle_euler(OptionParse& p, std::string_view option) {
    double angles[3];
    if (auto why = numbers(p, option, angles, 3, "three angles: --euler PHI1 PHI PHI2"))
        return why;
    p.o.euler = EulerAngles{angles[0], angles[1], angles[2]};
    return std::nullopt;
}

// Repeatable: each turn is appended, and apply_render_options applies them in the order given. A
// zero axis is refused; a zero angle is not.
Reason handle_rotate(OptionParse& p, std::string_view option) {
    double t[4];
    if (auto why = numbers(p, option, t, 4, "four numbers: --rotate U V W DEG"))
        return why;
    if (t[0] == 0 && t[1] == 0 && t[2] == 0)
        return "--rotate 0 0 0 gives no axis";
    p.o.rotations.push_back({t[0], t[1], t[2], t[3]});
    return std::nullopt;
}

// Six numbers, checked as the lattice panel of the window checks them.
Reason handle_lattice(OptionParse& p, std::string_view option) {
    double cell[6];
    if (auto why = numbers(p, option, cell, 6, "six numbers: --lattice A B C ALPHA BETA GAMMA"))
        return why;
    const crystal::Cell constants{cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]};
    if (const auto problem = lattice_problem_english(constants))
        return "--lattice: " + *problem;
    // The cell is stored only after it passes. lattice_given then lets the parse refuse --lattice
    // together with --cif.
    p.o.lattice_a = cell[0], p.o.lattice_b = cell[1], p.o.lattice_c = cell[2];
    p.o.lattice_alpha = cell[3], p.o.lattice_beta = cell[4], p.o.lattice_gamma = cell[5];
    p.o.lattice_given = true;
    return std::nullopt;
}

// Serves --cif and --block; the option's name chooses both the message and the field. An empty
// value is refused. The file itself is read only after the loop, once it is known that --lattice
// and --space-group are absent.
Reason handle_crystal_file(OptionParse& p, std::string_view option) {
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    if (text.empty())
        return std::string(option) +
               (option == "--cif" ? " needs a file name" : " needs a block name");
    (option == "--cif" ? p.o.cif_path : p.o.cif_block) = text;
    return std::nullopt;
}

// The text is kept as given and resolved only after the loop, against the cell then in force,
// since --lattice may come after it.
Reason handle_space_group(OptionParse& p, std::string_view option) {
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    if (text.empty())
        return "--space-group needs a symbol or a number 1 to 230";
    p.o.space_group_text = text;
    return std::nullopt;
}

// Reads its value as text and checks it here, so every refusal gives the same message: not a
// number, fractional, or out of range. "2.0" passes as 2; "2.5" is refused.
Reason handle_index_bound(OptionParse& p, std::string_view option) {
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    const auto n = strict_number(text);
    if (!n || !is_whole(*n) || *n < crystal::kSmallestIndexBound ||
        *n > crystal::kLargestIndexBound)
        return "--index-bound must be a whole number from 1 to 6";
    p.o.index_bound = static_cast<int>(*n);
    return std::nullopt;
}

// Three indices, or four (a hexagonal cell), then a cone's angle.
Reason handle_user_entry(OptionParse& p, std::string_view option) {
    // The row of kUserOptions for this option. angle is 1 for --cone, whose last value is its
    // angle, and 0 otherwise.
    const UserOption* u = user_option(option);
    const std::string opt(option);
    const std::size_t angle = u->kind == UserKind::Cone ? 1 : 0;
    // Takes values while the next argument has the form of a number: up to four for a plane,
    // direction or trace, up to five for a cone. The count read decides between three and four
    // indices. "--plane 1 1 0 --net" reads three values. "--cone 1 0 0 30" reads four: three
    // indices and the angle. "--cone 1 0 -1 0 30" reads five: four indices and the angle. Any
    // further number is left for the loop, which refuses it as stray.
    std::vector<double> read;
    while (read.size() < 4 + angle && p.at + 1 < p.args.size() &&
           whole_number_form(p.args[p.at + 1])) {
        // A text of number form can still have no value, one too large for a double for example.
        // That case is refused here, quoting the argument that p.next() just moved to.
        const auto n = strict_number(*p.next());
        if (!n)
            return opt + ": '" + quoted(p.args[p.at]) + "' is not a finite number";
        read.push_back(*n);
    }
    // Too few values are refused here: "--plane 1 1" says it needs three indices.
    if (read.size() != 3 + angle && read.size() != 4 + angle)
        return opt + " needs " + (angle ? "three indices and an angle: " : "three indices: ") +
               u->usage + " (four indices on a hexagonal cell)";
    UserEntry e;
    e.kind = u->kind;
    e.axis = u->axis;
    e.family = u->family;
    // The angle is the last value read, whichever count of indices came before it.
    if (angle)
        e.cone_angle = read.back();
    // Four indices are turned into three by three_indices for the entry's axis. Whether the cell
    // is hexagonal is only known once every option is read, so the entry's place in user_entries
    // (taken before the push below) and the option's name are recorded for the check after the
    // loop.
    if (read.size() == 4 + angle) {
        const auto three = three_indices(u->axis, {read[0], read[1], read[2], read[3]});
        if (!three)
            return opt + ": " + user_problem_english(UserEntryProblem::FourIndices);
        e.indices = *three;
        p.four_index_entries.emplace_back(p.o.user_entries.size(), opt);
    } else {
        e.indices = {read[0], read[1], read[2]};
    }
    // Each entry is first checked alone. The count of marks and curves under the crystal's
    // symmetry waits until the space group is known.
    if (const auto problem = user_entry_problem(e))
        return opt + ": " + user_problem_english(*problem);
    // The entry that would pass the cap is refused before it is added, so at most kMostUserEntries
    // are kept.
    if (p.o.user_entries.size() == kMostUserEntries)
        return opt + ": " + user_problem_english(UserEntryProblem::TooManyEntries);
    p.o.user_entries.push_back(e);
    return std::nullopt;
}

// Colours the entry read last, so --color must follow its entry, and a --color before any entry is
// refused. The row may repeat, so a second --color after the same entry overwrites the colour.
Reason handle_color(OptionParse& p, std::string_view option) {
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    if (p.o.user_entries.empty())
        return "--color follows the entry it colours (--plane, --trace, --cone ...)";
    const auto n = index_or_name(text, palette);
    if (!n)
        return "--color: '" + quoted(text) + "' is not a colour 0 … 15 or its name";
    p.o.user_entries.back().colour = static_cast<int>(*n);
    return std::nullopt;
}

// Serves both intervals; the option's name chooses the field. Each is checked alone here, and the
// rule that thin is below thick is checked after the loop, since either may be given without the
// other. "5" passes; "0", "2.5" and "1001" do not.
Reason handle_net_interval(OptionParse& p, std::string_view option) {
    double n = 0;
    if (auto why = number(p, option, n))
        return why;
    if (!is_whole(n) || n < 1 || n > 1000)
        return std::string(option) + " must be a whole number of degrees from 1 to 1000";
    (option == "--thin-interval" ? p.o.thin_interval : p.o.thick_interval) = n;
    return std::nullopt;
}

// A colour index or name for either the thin or the thick lines, chosen by name. Unlike --color,
// it needs no entry before it.
Reason handle_net_color(OptionParse& p, std::string_view option) {
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    const auto n = index_or_name(text, palette);
    if (!n)
        return std::string(option) + ": '" + quoted(text) + "' is not a colour 0 … 15 or its name";
    (option == "--thin-color" ? p.o.thin_color : p.o.thick_color) = *n;
    return std::nullopt;
}

// The same for line types, read against line_types.
Reason handle_net_style(OptionParse& p, std::string_view option) {
    std::string_view text;
    if (auto why = value(p, option, text))
        return why;
    const auto n = index_or_name(text, line_types);
    if (!n)
        return std::string(option) + ": '" + quoted(text) +
               "' is not a line type 0 … 6 or its name";
    (option == "--thin-style" ? p.o.thin_style : p.o.thick_style) = *n;
    return std::nullopt;
}

// Whole twips from 0 to 32767 inclusive; "15000.0" passes as 15000.
Reason handle_limit_r(OptionParse& p, std::string_view option) {
    double n = 0;
    if (auto why = number(p, option, n))
        return why;
    if (!is_whole(n) || n < 0 || n > 32767)
        return "--limit-r must be a whole number of twips from 0 to 32767";
    p.o.limit_r = n;
    return std::nullopt;
}

// The usage is built for each option in a local string, so the pointer handed to numbers() stays
// valid for the call. --probe appends each point in order. --pick, which is not repeatable, sets
// the one pick.
Reason handle_point(OptionParse& p, std::string_view option) {
    double xy[2];
    const std::string usage = "two numbers: " + std::string(option) + " X Y";
    if (auto why = numbers(p, option, xy, 2, usage.c_str()))
        return why;
    if (option == "--probe")
        p.o.probes.push_back({xy[0], xy[1]});
    else
        p.o.pick = RenderOptions::Point{xy[0], xy[1]};
    return std::nullopt;
}

using G = OptionGroup;

// clang-format off
constexpr OptionRow kOptionTable[] = {
    {"--json", {}, "FILE", G::Outputs, false, handle_output,
     R"(the report as JSON ('-' for standard output): hkl, MapD, Coss, Sins,
the orientation (Bunge angles "euler" and the matrix g, rows first),
the plane-pole and zone-axis tables (projection units, primitive
circle of radius 100), the zone circles with their forms, and every
drawing call in order (twips, angles in radians))",
     R"(Write the report as JSON to
.IR FILE ,
or to standard output when
.I FILE
is
.BR \- .
See
.B JSON REPORT
below.)"},
    {"--png", {}, "FILE", G::Outputs, false, handle_output,
     R"(the picture box as the window shows it, 617 x 553 pixels at scale 1)",
     R"(Write the picture box as the window shows it: 617\~\(mu\~553 pixels at scale 1, black on
white, antialiased.)"},
    {"--scale", {}, "N", G::Outputs, false, handle_scale,
     R"(PNG scale factor, 0.25 to 8 (default 1))",
     R"(Scale factor of the PNG picture, from 0.25 to 8 (default 1); 2 gives 1234\~\(mu\~1106 pixels.)"},
    {"--pdf", {}, "FILE", G::Outputs, false, handle_output,
     R"(the page as the print button prints it, as vector PDF with the
fonts embedded: header, primitive circle of radius 281·MapD twips,
poles, labels, zone circles and the net; true scale)",
     R"(Write the page exactly as the print button of the window prints it, as vector PDF with its
fonts embedded, so that the header and every label can be searched and copied: the header,
the primitive circle of radius 281\(mu\fIMapD\fP twips (just under
.I MapD
centimetres across), the poles with their labels, the zone circles and, with
.BR \-\-net ,
the net, at true scale.)"},
    {"--svg", {}, "FILE", G::Outputs, false, handle_output,
     R"(the same page as SVG, width and height in millimetres)",
     R"(The same page as SVG: width and height in millimetres, every line, circle and arc a vector
shape, text as text.)"},
    {"--crop", {}, "", G::Outputs, false, handle_switch,
     R"(with --pdf/--svg: the projection alone (circle, net, everything on
it and the labels) with a 3 mm margin, at the same true scale)",
     R"(With
.B \-\-pdf
or
.BR \-\-svg :
the projection alone (the primitive circle, the net, everything drawn on it and the labels)
with a margin of 3\~mm, at the same true scale, instead of the page.
Without
.B \-\-pdf
or
.B \-\-svg
it is refused, as are
.B \-\-paper
and
.BR \-\-page\-centre .)"},
    {"--paper", {}, "P", G::Outputs, false, handle_paper,
     R"(with --pdf/--svg: the sheet of the page, A4 (default) or Letter,
portrait)",
     R"(The sheet of the page:
.B A4
(the default) or
.BR Letter ,
portrait.)"},
    {"--page-centre", {}, "X Y", G::Outputs, false, handle_page_centre,
     R"(with --pdf/--svg: the projection centre on the page in twips from
its top-left corner, on the sheet: X 0 to 10000, Y 0 to 16837 on A4
or 15840 on Letter (default 5700 7000))",
     R"(Where the centre of the projection lies on the page, in twips from its top-left corner:
X from 0 to 10000 and Y on the sheet, from 0 to 16837 on A4 or 15840 on Letter
(default 5700 7000).)"},
    {"--hkl", {}, "H K L", G::Projection, false, handle_hkl,
     R"(the Miller indices of the plane whose pole stands at the centre
(default 1 0 0; not 0 0 0). On a cell other than the cube the
direction [h k l] generally lies elsewhere (for gypsum, [0 0 1]
is 23.8 degrees from the centre of the 0 0 1 projection))",
     R"(The Miller indices of the plane (h\~k\~l) whose pole stands at the centre (default 1 0 0).
Any finite numbers, fractions allowed, but not 0 0 0.
On the cube the direction [h\~k\~l] stands there too; on any other cell it generally
lies elsewhere: for gypsum (monoclinic, \(*b\~=\~113.8\(de) [0\~0\~1] is 23.8\(de from
the centre of the 0 0 1 projection.)"},
    {"--mapd", {}, "CM", G::Projection, false, handle_mapd,
     R"(map diameter in cm, at least 1e-100; above 20 is taken as 20, as
the window takes it (default 20))",
     R"(The map diameter in centimetres, at least 1e\-100; a larger value than 20 is taken as 20,
as the
.B Map径
box of the window takes it (default 20).
On screen the primitive circle has a radius of 200 twips per centimetre.)"},
    {"--turn", {}, "DEG", G::Projection, false, handle_turn,
     R"(in-plane turn, counterclockwise, in degrees (default 0))",
     R"(Turn the projection about its centre by
.I DEG
degrees, counterclockwise (default 0).)"},
    {"--projection", {}, "P", G::Projection, false, handle_projection,
     R"(stereographic (default; Wulff net) or equal-area (Lambert;
Schmidt net): a direction at angle θ from the centre lies at
R·tan(θ/2) or at R·√2·sin(θ/2), R the primitive circle's radius)",
     R"(.B stereographic
(default; the Wulff net) or
.B equal\-area
(Lambert; the Schmidt net). A direction at angle \(*h from the centre lies at
R\(pctan(\(*h/2) or at R\(pc\(sr2\(pcsin(\(*h/2), R the primitive circle's radius; the (1\~1\~1)
pole, 54.7356\(de from (1\~0\~0), lies at 65.01 units on the equal-area projection. The JSON
report says \fB"projection": "equal-area"\fR then.)"},
    {"--overbar", {}, "", G::Projection, false, handle_switch,
     R"(write a negative index of the poles' labels with a bar over its
digits (1̄ 1 0, a combining overline U+0305 after each digit) instead of
a minus sign; the PDF and SVG keep the labels as text)",
     R"(Write a negative index of the poles' labels with a bar over its digits instead of a minus
sign, as crystallographers write it: (1\~\-1\~0) is labelled
.RB \(lq " 1  1\[u0305]  0 " \(rq,
a combining overline (U+0305) after each digit of the index, so that the PDF and the SVG keep
the label as text. Every label stands on a box of the picture's colour, so that no line of the
net or zone circle shows between its characters.)"},
    {"--euler", {}, "PHI1 PHI PHI2", G::Projection, false, handle_euler,
     R"(the orientation as Bunge Euler angles in degrees, instead of --hkl
and --turn: passive, crystal = g . screen with
g = Rz(PHI2) Rx(PHI) Rz(PHI1); the screen's X points right, Y up,
Z toward the viewer; the crystal's a lies along x, b in the xy
plane. 0 0 0 on the cube puts [0 0 1] at the centre, [1 0 0] right)",
     R"(The orientation as Bunge Euler angles
.RI ( \(*f1 ", " \(*F ", " \(*f2 )
in degrees, instead of
.B \-\-hkl
and
.B \-\-turn
(given together with either, it is refused).
See ORIENTATION.)"},
    {"--rotate", {}, "U V W DEG", G::Projection, true, handle_rotate,
     R"(then turn the crystal by DEG about its direction [U V W],
counterclockwise as seen from the tip of [U V W]; may be repeated,
applied in order)",
     R"(After the view is set, turn the crystal by
.I DEG
degrees about its direction [U\~V\~W] (U\~a\~+\~V\~b\~+\~W\~c), counterclockwise as seen
from the tip of [U\~V\~W].
May be repeated; the turns are applied in the order given.)"},
    {"--lattice", {}, "A B C ALPHA BETA GAMMA", G::Projection, false, handle_lattice,
     R"(the crystal: lengths in any one unit, angles in degrees (default
1 1 1 90 90 90, the cube). A hexagonal cell (a = b, 90 90 120) is
labelled with four indices, (h k i l) and [u v t w]; h k l stay the
three Miller indices. Titanium, basal plane at the centre:
  --lattice 2.95 2.95 4.68 90 90 120 --hkl 0 0 1)",
     R"(The cell of the crystal: the lengths
.IR A ", " B ", " C
in any one unit and the angles
.IR ALPHA " (between b and c), " BETA " (between c and a) and " GAMMA
(between a and b) in degrees (default 1 1 1 90 90 90, the cube).
The values are checked as the lattice panel of the window checks them: lengths above 0
(from 1e\-100 to 1e100, the longest at most 1e9 times the shortest), angles strictly between
0\(de and 180\(de, each angle less than the sum of the other two and the three under 360\(de,
and a cell not so flat that its axes lose their precision.
.I h k l
stay the three Miller indices of the cell.
A hexagonal cell (a\~=\~b, 90 90 120) is labelled with the four Miller\(enBravais indices
(h\~k\~i\~l), i\~=\~\-(h\~+\~k); its zone axes [U\~V\~W] become [u\~v\~t\~w] with
u\~=\~(2U\~\-\~V)/3, v\~=\~(2V\~\-\~U)/3, t\~=\~\-(u\~+\~v), w\~=\~W, as the smallest whole
numbers: [1\~0\~1] is [2\~\-1\~\-1\~3].
A direction of your own with fractional indices is written so too when a whole multiple of
its three indices exists (up to 1000 times): [0.5\~0\~1] is labelled [2\~\-1\~\-1\~6];
only one without ([1\~1.41421356\~0]) keeps decimals.
Any cell other than the cube is named in the top-left corner of the picture.)"},
    {"--cif", {}, "FILE", G::CrystalFile, false, handle_crystal_file,
     R"(the crystal of a CIF file: its cell, its space group (from the
Hermann-Mauguin symbol, else the Hall symbol, the number or the
symmetry operations; else the cell's metric) and its name. Not with
--lattice or --space-group. The JSON adds "crystal" {"name",
"space_group": {"number", "hm"}, "file", "block"})",
     R"(The crystal of a CIF file: its cell, its space group (from the Hermann\(enMauguin symbol,
else the Hall symbol, the number or the symmetry operations; else the cell's metric) and its
name.
Not with
.B \-\-lattice
or
.BR \-\-space\-group .
The JSON adds "crystal" {"name", "space_group": {"number", "hm"}, "file", "block"}.
A file that cannot be used gives one line naming the file and the problem (with the line of a
syntax error) and exit status 2; so does a file of more than 10\~000 data blocks, and a named
pipe or a device, which is never waited on.
When the file's space group cannot be used, the symmetry of the cell's metric is taken and a
line on standard error says why, as the window's notice does.)"},
    {"--block", {}, "NAME", G::CrystalFile, false, handle_crystal_file,
     R"(with --cif: the data block to read (default: the first with a cell))",
     R"(With
.BR \-\-cif :
the data block to read (default: the first block with a cell).)"},
    {"--space-group", {}, "S", G::Symmetry, false, handle_space_group,
     R"(the space group: a Hermann-Mauguin symbol (P63/mmc, "F m -3 m",
R-3c, R-3c:R), a number 1 to 230 or a Hall symbol; its lattice must
fit the cell. Without it, the highest point group the cell's metric
allows (m-3m, 6/mmm, -3m, 4/mmm, mmm, 2/m or -1, lengths and cosines
to 1e-4). An R group goes on the cell's axes; the JSON's
"space_group" says which in "setting". A setting named (:R, :H) that
does not fit the cell is refused)",
     R"(The crystal's space group: a Hermann\(enMauguin symbol
.RB ( P63/mmc ", " "F m \-3 m" ", " R\-3c ", " R\-3c:R ),
a number 1 to 230 or a Hall symbol, from gemmi's tables.
Its lattice must fit the cell within 1e\-3 of the metric; a hexagonal group on a cell with
\(*g\~=\~90\(de is refused.
An R group written without a setting goes on the axes the cell has
.RB ( R\-3c
on a rhombohedral cell is taken as R\~\-3\~c:R), and the JSON's "space_group" then says which
in "setting": "rhombohedral axes" or "hexagonal axes".
A setting that is named
.RB ( R\-3c:H ", " R\-3c:R ", " "R 3 c {rhombohedral axes}" )
is taken as named: where it does not fit the cell, the group is refused with the reason.
Without it the symmetry is the highest point group the cell's metric allows (m\-3m, 6/mmm,
\-3m, 4/mmm, mmm, 2/m or \-1), found within 1e\-4 of the metric.)"},
    {"--index-bound", {}, "N", G::Symmetry, false, handle_index_bound,
     R"(the poles and zone axes drawn are the whole families, closed under
the Laue class, of every index triple within -N ... N (on a
hexagonal cell the four indices); 1 to 6 (default 1). Zone circles
and their axes follow their own rule at any N. The JSON gives each
pole its family's representative)",
     R"(The poles and zone axes drawn are the whole families, closed under the Laue class, of every
index triple within \-N\ ...\ N; 1 to 6 (default 1).
On a hexagonal cell the bound holds for the four indices (h\~k\~i\~l) and [u\~v\~t\~w]:
the zone axes are every [u\~v\~t\~w] with u\~+\~v\~+\~t\~=\~0 and each index within
\-N\ ...\ N, closed under the Laue class.
So <1\~0\~\-1\~0> and <1\~0\~\-1\~1> appear from N\~=\~1, the a axes
<2\~\-1\~\-1\~0> and <2\~\-1\~\-1\~1>, <2\~\-1\~\-1\~2> from N\~=\~2,
<2\~\-1\~\-1\~3> and <3\~\-2\~\-1\~0> ... <3\~\-2\~\-1\~3> from N\~=\~3.
Only the near hemisphere is drawn: a pole or axis on the primitive circle (to 1e\-9 of the
cosine) stands with its opposite, one behind it does not.
.IP
Zone circles follow a rule of their own, at any bound: the zones of [1\~0\~0], [0\~1\~0],
[0\~0\~1], [1\~1\~0], [1\~0\~1], [0\~1\~1], [1\~\-1\~0], [1\~0\~\-1] and
[0\~1\~\-1] in the cell's own three indices, each closed under the point group; their axes
are drawn even where the bound would leave them out.
On the cube these are the forms <1\~0\~0> and <1\~1\~0>; on a hexagonal cell [0\~0\~0\~1],
<2\~\-1\~\-1\~0>, <1\~0\~\-1\~0> and <2\~\-1\~\-1\~3>, so that titanium along
(1\~2\~3) shows 13 zone circles (1, 3, 3 and 6).)"},
    {"--absences", {}, "", G::Symmetry, false, handle_switch,
     R"(with --space-group: a plane whose reflection is systematically
absent is drawn as its first allowed multiple ((200) for (100) in an
F lattice, (0002) for (0001) in P63/mmc))",
     R"(With
.BR \-\-space\-group :
a plane whose reflection is systematically absent is drawn as its first allowed multiple,
(2\~0\~0) for (1\~0\~0) in an F lattice, (0\~0\~0\~2) for (0\~0\~0\~1) in P6\d3\u/mmc.)"},
    {"--plane", {}, "H K L", G::UserEntries, true, handle_user_entry,
     R"(the pole of the plane (h k l), a filled mark with its indices)",
     R"(The pole of the plane (h\~k\~l): a filled mark, its indices written above it.)"},
    {"--plane-family", {}, "H K L", G::UserEntries, true, handle_user_entry,
     R"(every plane of the family {h k l} under the crystal's symmetry
(the Laue class of the space group or of the cell's metric))",
     R"(Every plane of the family {h\~k\~l}, closed under the Laue class of the space group or of the
cell's metric, each with its own indices.)"},
    {"--direction", {}, "U V W", G::UserEntries, true, handle_user_entry,
     R"(the direction [u v w], an open mark with its indices)",
     R"(The direction [u\~v\~w]: an open mark with its indices.)"},
    {"--direction-family", {}, "U V W", G::UserEntries, true, handle_user_entry,
     R"(every direction of the family <u v w>)",
     R"(Every direction of the family <u\~v\~w>.)"},
    {"--trace", {}, "H K L", G::UserEntries, true, handle_user_entry,
     R"(the trace of the plane (h k l): the great circle of the directions
lying in it, drawn as an arc or a diameter)",
     R"(The trace of the plane (h\~k\~l): the great circle of the directions lying in it, drawn as a
circular arc, or as a diameter when the plane stands at right angles to the projection (a
traced curve on the equal-area projection, or where the arc's radius exceeds
.BR \-\-limit\-r ).)"},
    {"--trace-family", {}, "H K L", G::UserEntries, true, handle_user_entry,
     R"(the traces of every plane of the family {h k l})",
     R"(The traces of every plane of the family {h\~k\~l}.)"},
    {"--cone", {}, "U V W DEG", G::UserEntries, true, handle_user_entry,
     R"(the cone of directions at DEG degrees (above 0, below 180) from the
direction [u v w]: its small circle)",
     R"(The cone of directions at DEG degrees (above 0, below 180) from the direction [u\~v\~w]: its
small circle, a circle or an arc on the stereographic projection.)"},
    {"--color", {}, "C", G::UserEntries, true, handle_color,
     R"(after one of the above: its colour, 0 to 15 or its name (default
12, 明るい赤)
On a hexagonal cell the indices may be given as four, (h k i l) with
i = -(h + k) and [u v t w] with t = -(u + v). Only the near hemisphere
is drawn. "user" gives each entry's "kind", "axis", "indices" (three),
"family", "colour", "shown" ("cone_angle") and its "marks" (indices,
x, y) or "curves" (indices of the axis, "points" [x, y] along the
part drawn), in projection units)",
     R"(After one of the options above: its colour, an index 0 to 15 or its name (default 12,
明るい赤).)"},
    {"--net", {}, "", G::Net, false, handle_switch,
     R"(lay the Wulff net under the projection)",
     R"(Lay the Wulff net under the projection.
The options below shape it; without
.B \-\-net
they are checked but change nothing.)"},
    {"--thin-interval", {}, "N", G::Net, false, handle_net_interval,
     R"(degrees between thin lines, whole, 1 to 1000 (default 2))",
     R"(Degrees between the thin lines: a whole number from 1 to 1000 (default 2).)"},
    {"--thick-interval", {}, "N", G::Net, false, handle_net_interval,
     R"(degrees between thick lines, above the thin interval (default 10))",
     R"(Degrees between the thick lines: a whole number from 1 to 1000, larger than the thin
interval (default 10).)"},
    {"--thin-color", {}, "C", G::Net, false, handle_net_color,
     R"(colour index 0 to 15 or its name (default 0, 黒))",
     R"(Colour of the thin lines: an index from 0 to 15 or its Japanese name (default 0, 黒).
See
.B COLOURS AND LINE TYPES
below.)"},
    {"--thick-color", {}, "C", G::Net, false, handle_net_color,
     R"(likewise for the thick lines)",
     R"(Colour of the thick lines, likewise (default 0).)"},
    {"--thin-style", {}, "S", G::Net, false, handle_net_style,
     R"(line type 0 to 6 or its name (default 0, 実線))",
     R"(Line type of the thin lines: an index from 0 to 6 or its Japanese name (default 0, 実線).)"},
    {"--thick-style", {}, "S", G::Net, false, handle_net_style,
     R"(likewise for the thick lines)",
     R"(Line type of the thick lines, likewise (default 0).)"},
    {"--limit-r", {}, "TWIPS", G::Net, false, handle_limit_r,
     R"(largest radius drawn as one arc, 0 to 32767 (default 15000))",
     R"(The largest radius, in twips, that a net circle may have and still be drawn as one arc;
a larger one is drawn as a chain of short segments.
A whole number from 0 to 32767 (default 15000).)"},
    {"--probe", {}, "X Y", G::Reading, true, handle_point,
     R"(a point of the projection (units of the primitive circle's radius
100, x right, y up); may be repeated. Each gives "inside" and, inside
the primitive circle, "plane" (h k l), "axis" [u v w] (both scaled so
that the largest magnitude is 1), "angle_from_centre" (degrees) and
"nearest_pole" {h, k, l, angle}; where the point is a lattice plane
or direction within 0.05 degrees, "plane_indices" and "axis_indices"
(smallest whole, four on a hexagonal cell))",
     R"(A point of the projection in projection units (x to the right, y upward, the primitive
circle of radius 100).
May be given more than once; the points are read in the order given.)"},
    {"--pick", {}, "X Y", G::Reading, false, handle_point,
     R"(a free pick at that point first: each probe also gives
"angle_from_pick" and, where the two directions share one zone,
"zone_axis" [u v w])",
     R"(A free pick at that point before the probes are read, as a click of the window's second pick
mode makes it (its mark is drawn).
Each probe then also gives its angle from the picked direction and the zone axis of the two.)"},
    {"--holder", {}, "H", G::Holder, false, handle_holder_kind,
     R"(double-tilt (default: α about the holder's x axis, then β about its
y axis, which tilts with α) or tilt-rotation (α, then θ about the
specimen's normal). A direction at v on the screen at zero tilt is
on the beam at α = asin v_y, β = atan2(-v_x, v_z); tilt-rotation:
α = acos v_z, θ = atan2(v_x, v_y))",
     R"(.B double\-tilt
(the default: \(*a about the holder's x axis, then \(*b about its y axis, which tilts with
\(*a) or
.B tilt\-rotation
(\(*a, then \(*h about the specimen's normal).)"},
    {"--tilt-limits", {}, "A B", G::Holder, false, handle_tilt_pair,
     R"(the holder reaches |α| ≤ A (0 to 90) and |β| ≤ B (0 to 180)
degrees (default 30 25); the rotation of a tilt-rotation holder
turns freely)",
     R"(The holder reaches |\(*a|\~\(<=\~A (0 to 90) and |\(*b|\~\(<=\~B (0 to 180) degrees
(default 30 25); a limit holds up to its edge.
The rotation of a tilt\-rotation holder turns freely.)"},
    {"--alpha-axis", {}, "DEG", G::Holder, false, handle_alpha_axis,
     R"(the α axis at DEG counterclockwise from the screen's x (default 0))",
     R"(The \(*a axis at DEG degrees counterclockwise from the screen's x (default 0).)"},
    {"--reverse-tilt", {}, "T", G::Holder, true, handle_reverse_tilt,
     R"(alpha or beta: that reading is the negative of the right-handed
turn; may be given for both)",
     R"(.B alpha
or
.BR beta :
that reading is the negative of the right\-handed turn.
May be given for both.)"},
    {"--tilt", {}, "A B", G::Holder, false, handle_tilt_pair,
     R"(the present tilts, within the limits (default 0 0): the picture
shows the crystal as the holder then turns it)",
     R"(The present tilts, within the limits (default 0 0): the picture shows the crystal as the
holder then turns it.)"},
    {"--holder-zero", {}, "Z", G::Holder, false, handle_holder_zero,
     R"(the orientation at zero tilt: view (default: the view that --hkl,
--turn, --euler and --rotate set), euler PHI1 PHI PHI2 (Bunge), or
zone U V W ALPHA1 BETA1 H K L PSI: the zone axis [U V W] seen on the
beam at the tilts (ALPHA1, BETA1) with the reflection (H K L), in the
zone, at PSI degrees counterclockwise from the screen's x)",
     R"(The orientation at zero tilt:
.B view
(the default: the view that
.BR \-\-hkl ,
.BR \-\-turn ,
.B \-\-euler
and
.B \-\-rotate
set),
.B euler
.I PHI1 PHI PHI2
(Bunge angles), or
.B zone
.I U V W ALPHA1 BETA1 H K L PSI
(the zone axis [U\~V\~W] seen on the beam at the tilts (ALPHA1, BETA1) with the reflection
(H\~K\~L), which must lie in the zone, at PSI degrees counterclockwise from the screen's x).
The last two set the view themselves and are refused with those four options.)"},
    {"--tilts-to", {}, "U V W", G::Holder, true, handle_tilts_to,
     R"(the tilts that bring [U V W] to the beam, whether the holder
reaches them, and the member of its family nearest the present tilts
that the holder reaches; may be repeated (at most 100))",
     R"(The tilts that bring [U\~V\~W] to the beam, whether the holder reaches them, and the member
of its family (under the crystal's Laue class) nearest the present tilts that the holder
reaches.
May be given up to 100 times.)"},
    {"--tilt-path", {}, "U1 V1 W1 U2 V2 W2", G::Holder, false, handle_tilt_path,
     R"(the way from [U1 V1 W1] to [U2 V2 W2] along their great circle:
the tilts every degree, the zone axes within the index bound on it,
and a warning when part of it lies beyond the limits; drawn in light
magenta)",
     R"(The way from [U1\~V1\~W1] to [U2\~V2\~W2] along their great circle (the Kikuchi band
joining them), drawn in light magenta: the tilts every degree, the zone axes within the index
bound it crosses, and a warning when part of it lies beyond the limits.
Two parallel or opposite directions have no single way and are refused.)"},
    {"--holder-net", {}, "S", G::Holder, false, handle_holder_net,
     R"(the holder's own net of constant α and β (or θ) every S degrees,
5 or 10, in grey)",
     R"(The holder's own net of constant \(*a and \(*b (or \(*h) every S degrees, 5 or 10, in grey.)"},
    {"--schmid", {}, "SET", G::Slip, true, handle_schmid,
     R"(the slip systems of a set: fcc {1 1 1}<1 1 0>, bcc {1 1 0}<1 1 1>,
bcc112 {1 1 2}<1 1 1>, hcp (the four below), hcp-basal
{0 0 0 1}<1 1 -2 0>, hcp-prismatic {1 0 -1 0}<1 1 -2 0>,
hcp-pyramidal-a {1 0 -1 1}<1 1 -2 0>, hcp-pyramidal-ca
{1 1 -2 2}<1 1 -2 -3>; or one system "(h k l)[u v w]" (four indices
each on a hexagonal cell), its direction in its plane; may be
repeated. The systems of the highest Schmid factors are drawn: their
planes' traces and their directions, red, olive, blue by rank)",
     R"(The slip systems of a set:
.B fcc
{1\~1\~1}<1\~1\~0>,
.B bcc
{1\~1\~0}<1\~1\~1>,
.B bcc112
{1\~1\~2}<1\~1\~1>,
.B hcp
(the four hexagonal sets),
.B hcp\-basal
{0\~0\~0\~1}<1\~1\~\-2\~0>,
.B hcp\-prismatic
{1\~0\~\-1\~0}<1\~1\~\-2\~0>,
.B hcp\-pyramidal\-a
{1\~0\~\-1\~1}<1\~1\~\-2\~0>,
.B hcp\-pyramidal\-ca
{1\~1\~\-2\~2}<1\~1\~\-2\~\-3>;
or one system typed as "(h\~k\~l)[u\~v\~w]" (four indices each on a hexagonal cell), whose
direction must lie in its plane.
May be repeated; each system is taken once.
The planes of the systems with the highest Schmid factors are drawn as great circles and their
directions marked, in bright red, olive and bright blue for the first three values, with a
legend in the bottom\-left corner.)"},
    {"--load", {}, "L", G::Slip, false, handle_load,
     R"(the loading direction: centre (default: the direction at the
centre of the projection), pick (the direction at --pick X Y), or
U V W, a direction of the crystal)",
     R"(The loading direction:
.B centre
(the default: the direction at the centre of the projection),
.B pick
(the direction at the point of
.BR \-\-pick ),
or
.I U V W
(a direction of the crystal, on the cell's axes).)"},
    {"--slip-surface", {}, "S", G::Slip, false, handle_slip_surface,
     R"(the surface whose slip traces are reported: projection (default:
the projection's plane) or H K L)",
     R"(The surface whose slip traces are reported:
.B projection
(the default: the plane of the projection) or
.IR "H K L" .)"},
    {"--slip-symmetry", {}, "S", G::Slip, false, handle_slip_symmetry,
     R"(set (default: each set under its own symmetry, m-3m or 6/mmm) or
crystal (under the crystal's Laue class))",
     R"(.B set
(the default: each named set generated under its own symmetry, m\-3m for the cubic sets,
6/mmm for the hexagonal ones) or
.B crystal
(under the crystal's Laue class, which may give fewer systems).)"},
    {"--slip-ranks", {}, "N", G::Slip, false, handle_slip_ranks,
     R"(how many of the highest Schmid factors are drawn, 1 to 3 (default 3))",
     R"(How many of the highest Schmid factors (distinct values) have their systems drawn, 1 to 3
(default 3).)"},
    {"--kikuchi", {}, "KV", G::Kikuchi, false, handle_kikuchi,
     R"(the Kikuchi bands at an accelerating voltage of KV kilovolts (1 to
3000): each band between its two edges in blue, shaded light grey,
labelled (h k l))",
     R"(The Kikuchi bands of the electrons accelerated through
.I KV
kilovolts (1 to 3000): \(*l = h / \(sr(2 m\d0\u e E (1 + e E / 2 m\d0\u c\u2\d)),
\(*h\dB\u = asin(\(*l / 2d).
Each band's two edges in blue (in grey for |F| under half the strongest), the band shaded
light grey, labelled (h\~k\~l).)"},
    {"--dmin", {}, "D", G::Kikuchi, false, handle_dmin,
     R"(bands of the planes with d >= D angstrom (0.1 to 100; default 1), or
the word index: each index within --index-bound)",
     R"(The bands of the planes whose spacing d is at least
.I D
\(oA (0.1 to 100; 1 when not given), or, with the word
.B index,
those whose indices each lie within
.BR \-\-index\-bound .
Planes systematically absent in the space group give no band.)"},
    {"--f-cut", {}, "F", G::Kikuchi, false, handle_f_cut,
     R"(with the atoms of --cif: only bands whose |F| (electron scattering
factors) is at least F (0 to 1; default 0.1) of the strongest)",
     R"(When the crystal has atoms (a CIF file with an atom site loop), the bands whose kinematic
structure factor |F| (gemmi's electron scattering factors, International Tables C 4.3.2.2,
with the atoms' isotropic displacements) is at least the fraction
.I F
(0 to 1; 0.1 when not given) of the strongest within the bound; a plane whose |F| vanishes
gives no band.)"},
    {"--kikuchi-lines", {}, "", G::Kikuchi, false, handle_kikuchi_lines,
     R"(the bands' edges alone, without the shade)",
     R"(The bands' two edges alone, without the shade between them.)"},
    {"--help", "-h", "", G::Other, false, handle_help,
     R"(this text)",
     R"(Print a summary of the options and exit.)"},
    {"--version", {}, "", G::Other, false, handle_version,
     R"(the version of tamsel-render)",
     R"(Print the version and exit.)"},
};
// clang-format on

} // namespace

// A view of the static table, valid for the whole run.
std::span<const OptionRow> render_option_table() {
    return kOptionTable;
}

// Matches the long name or, when the row has one, its short form; the first row in table order
// wins. A row without a short form never matches through its empty alias.
const OptionRow* find_render_option(std::string_view name) {
    for (const OptionRow& row : kOptionTable)
        if (row.name == name || (!row.alias.empty() && row.alias == name))
            return &row;
    return nullptr;
}

// The loop checks each option alone. The steps after it check, in a fixed order, what needs
// several options or the crystal, and the first refusal ends the parse.
ParsedOptions parse_render_options(const std::vector<std::string_view>& args) {
    OptionParse p(args);
    std::vector<const OptionRow*> given;
    // Each handler leaves p.at on its last value, and ++p.at then steps to the next option. For
    // "--hkl 1 1 0 --png a.png": at 0 the handler reads up to 3, the loop goes to 4, --png reads
    // the value at 5, and the loop ends at 6.
    for (; p.at < args.size() && !p.done; ++p.at) {
        const std::string_view a = args[p.at];
        // A known option name passes stray_argument, so the lookup below never gives null.
        if (const auto stray = stray_argument(a))
            return fail(*stray);
        const OptionRow* row = find_render_option(a);
        // Rows are remembered, not spellings, so "-h --help" counts as the same option given
        // twice. Repeatable rows are never recorded.
        if (!row->repeatable) {
            if (std::find(given.begin(), given.end(), row) != given.end())
                return fail(std::string(row->name) + " is given twice: give it once");
            given.push_back(row);
        }
        // The handler always receives the row's long name, even when the short form was typed, so
        // handlers compare against long names only.
        if (const auto why = row->handle(p, row->name))
            return fail(*why);
    }
    RenderOptions& o = p.o;
    // After --help or --version the options are returned without the checks below, and the
    // arguments after it were never read.
    if (p.done)
        return {o, {}, {}};
    // --euler and --hkl or --turn may come in either order, so the clash is checked here.
    if (o.euler && p.indices_or_turn)
        return fail("--euler sets the whole view: give it without --hkl and --turn");
    // Compares the values in force, given or default; equal intervals such as --thin-interval 5
    // --thick-interval 5 are refused.
    if (o.thin_interval >= o.thick_interval)
        return fail("the thin interval must be smaller than the thick interval");
    // Without a page output, the first of --crop, --paper and --page-centre that was given is
    // named in the refusal.
    if (o.pdf_path.empty() && o.svg_path.empty()) {
        for (const auto& [given_here, name] :
             {std::pair{o.crop, "--crop"}, std::pair{p.paper_given, "--paper"},
              std::pair{p.centre_given, "--page-centre"}}) {
            if (given_here)
                return fail(std::string(name) + " applies to --pdf and --svg; give one of them");
        }
    }
    // On the sheet, and X within the printer panel's range.
    if (const auto [width, height] = sheet_twips(o.paper);
        o.page_centre_x > std::min(width, 10000.0) || o.page_centre_y > height)
        return fail("--page-centre must lie on the sheet: X 0 to " +
                    std::to_string(static_cast<int>(std::min(width, 10000.0))) + ", Y 0 to " +
                    std::to_string(static_cast<int>(height)) + " twips on " +
                    (o.paper == Paper::Letter ? "Letter" : "A4"));
    // At least one output is required, and this is checked only after the checks above.
    if (o.json_path.empty() && o.png_path.empty() && o.pdf_path.empty() && o.svg_path.empty())
        return fail("nothing to write: give --json, --png, --pdf and/or --svg FILE (see --help)");
    // --block alone has no file to read from.
    if (!o.cif_block.empty() && o.cif_path.empty())
        return fail("--block needs --cif FILE");
    std::vector<std::string> notices;
    // The CIF file's cell and symmetry replace those of other options, so --lattice and
    // --space-group are refused with it before the file is read.
    if (!o.cif_path.empty()) {
        if (o.lattice_given || !o.space_group_text.empty())
            return fail("--cif gives the cell and the space group: leave out --lattice and "
                        "--space-group");
        // read_crystal_file gives either a CrystalError or a Crystal; the error's English message
        // is passed on.
        const crystal::CrystalReading reading = crystal::read_crystal_file(o.cif_path, o.cif_block);
        if (const auto* error = std::get_if<crystal::CrystalError>(&reading))
            return fail("--cif: " + error->message.en);
        const crystal::Crystal& c = std::get<crystal::Crystal>(reading);
        // The file's cell goes through the lattice panel's check. A cell that fails is refused
        // with a message that names the file.
        if (const auto problem = lattice_problem(c.cell))
            return fail("--cif: " + quoted(o.cif_path) + ": the cell cannot be drawn");
        // The cell fields are overwritten from the file, so every later check and
        // apply_render_options see the file's cell.
        o.lattice_a = c.cell.a, o.lattice_b = c.cell.b, o.lattice_c = c.cell.c;
        o.lattice_alpha = c.cell.alpha, o.lattice_beta = c.cell.beta;
        o.lattice_gamma = c.cell.gamma;
        // When the file has no space group, space_group is left as it was.
        if (c.symmetry.has_space_group())
            o.space_group = c.symmetry;
        o.crystal_name = c.name;
        o.crystal_block = c.block;
        o.atoms = c.atoms;
        // As the window's notice: the file's space group could not be used.
        if (c.notice)
            notices.push_back("--cif: " + c.notice->en);
    }
    // Reached only without --cif, which refuses --space-group. The symbol is resolved against the
    // cell in force, and a group that does not fit is refused with its reason.
    if (!o.space_group_text.empty()) {
        const crystal::Cell cell{o.lattice_a,     o.lattice_b,    o.lattice_c,
                                 o.lattice_alpha, o.lattice_beta, o.lattice_gamma};
        auto found = crystal::symmetry_for_cell(o.space_group_text, cell);
        if (const auto* why = std::get_if<crystal::Message>(&found))
            return fail("--space-group: " + why->en);
        o.space_group = std::get<crystal::Symmetry>(std::move(found));
    }
    // The holder options are checked against the cell. The last argument says whether --hkl,
    // --turn, --euler or --rotate set the view.
    if (const auto problem =
            check_holder_options(o.holder,
                                 crystal::Cell{o.lattice_a, o.lattice_b, o.lattice_c,
                                               o.lattice_alpha, o.lattice_beta, o.lattice_gamma},
                                 p.indices_or_turn || o.euler || !o.rotations.empty()))
        return fail(*problem);
    // The slip options are checked against the cell and learn whether --pick was given.
    if (const auto problem =
            check_slip_options(o.slip,
                               crystal::Cell{o.lattice_a, o.lattice_b, o.lattice_c, o.lattice_alpha,
                                             o.lattice_beta, o.lattice_gamma},
                               o.pick.has_value()))
        return fail(*problem);
    {
        // The Kikuchi options are checked against the cell, the symmetry in force for the space
        // group and cell, and the index bound.
        const crystal::Cell cell{o.lattice_a,     o.lattice_b,    o.lattice_c,
                                 o.lattice_alpha, o.lattice_beta, o.lattice_gamma};
        if (const auto problem = check_kikuchi_options(
                o.kikuchi, cell, symmetry_in_force(o.space_group, cell), o.index_bound))
            return fail(*problem);
    }
    // Only now is the cell settled, from --lattice or from --cif. Any entry given with four
    // indices needs a hexagonal cell, and the first such option is named in the refusal.
    if (!p.four_index_entries.empty()) {
        const crystal::Cell cell{o.lattice_a,     o.lattice_b,    o.lattice_c,
                                 o.lattice_alpha, o.lattice_beta, o.lattice_gamma};
        if (!is_hexagonal(cell))
            return fail(p.four_index_entries.front().second +
                        ": four indices need a hexagonal cell (a = b, 90 90 120)");
    }
    // The members under the crystal's symmetry, as the window counts them.
    if (const auto beyond = user_entries_beyond_bound(
            o.user_entries,
            symmetry_in_force(o.space_group,
                              crystal::Cell{o.lattice_a, o.lattice_b, o.lattice_c, o.lattice_alpha,
                                            o.lattice_beta, o.lattice_gamma})))
        return fail(user_problem_english(*beyond));
    // Not a refusal: --absences without a space group only adds a notice.
    if (o.absences && !o.space_group)
        notices.push_back("--absences has no effect without a space group (--space-group, or a "
                          "CIF file that names one)");
    // Success: the options, no message, and the notices to print.
    return {o, {}, std::move(notices)};
}

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). When a new character starts
// after kQuotedCharacters have been counted, the text is cut before it and "…" is appended. A text
// of exactly that many characters comes back whole.
std::string quoted(std::string_view text) {
    // Characters, not bytes: a cut never splits a UTF-8 sequence.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (characters == kQuotedCharacters)
            return std::string(text.substr(0, i)) + "…";
        ++characters;
    }
    return std::string(text);
}

// Every byte below 0x20, and the byte 0x7f, becomes \x and two upper-case hex digits, so a newline
// becomes "\x0A" and the message stays on one line. Bytes from 0x80 up pass unchanged, so UTF-8
// text is kept whole.
std::string one_line(std::string_view message) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xf];
        } else {
            line += c;
        }
    }
    return line;
}

// The order matters here: centre, turn and cell are set before the orientation below, which may
// start from the view they give.
void apply_render_options(ProjectionState& st, const RenderOptions& o) {
    st.centre_h = o.h;
    st.centre_k = o.k;
    st.centre_l = o.l;
    st.map_diameter = o.mapd;
    st.projection = o.projection;
    // fmod keeps the sign, so 450 becomes 90 degrees and -30 stays -30 before the conversion to
    // radians.
    const double turn = std::fmod(o.turn_degrees, 360.0) * std::numbers::pi / 180.0;
    st.turn_cos = std::cos(turn);
    st.turn_sin = std::sin(turn);
    st.wulff_shown = o.net ? 1 : 0;
    st.overbar = o.overbar;
    st.thin_interval = o.thin_interval;
    st.thick_interval = o.thick_interval;
    st.thin_color = o.thin_color;
    st.thick_color = o.thick_color;
    st.thin_style = o.thin_style;
    st.thick_style = o.thick_style;
    st.limit_r = o.limit_r;
    st.page_centre_x = o.page_centre_x;
    st.page_centre_y = o.page_centre_y;
    st.cell = {o.lattice_a,     o.lattice_b,    o.lattice_c,
               o.lattice_alpha, o.lattice_beta, o.lattice_gamma};
    st.space_group = o.space_group;
    st.crystal_name = o.crystal_name;
    // The file path and the atoms are kept only when crystal_name is non-empty; otherwise both are
    // cleared.
    st.crystal_file = o.crystal_name.empty() ? std::string() : o.cif_path;
    st.crystal_block = o.crystal_block;
    st.atoms = o.crystal_name.empty() ? std::vector<crystal::AtomSite>{} : o.atoms;
    st.index_bound = o.index_bound;
    st.absences = o.absences;
    st.user_entries = o.user_entries;
    // With --euler the start is its matrix; otherwise it is the view set above from the centre and
    // the turn. The turns follow in order. When any step gives no matrix, the rest are skipped and
    // the view from the fields above stands.
    if (o.euler || !o.rotations.empty()) {
        const UnitCell cell = make_unit_cell(st.cell);
        std::optional<Matrix3> g = o.euler ? euler_matrix(*o.euler) : view_orientation(st, cell);
        for (const RenderOptions::Turn& t : o.rotations) {
            if (g)
                g = turned_about_direction(*g, cell, t.u, t.v, t.w, t.degrees);
        }
        if (g)
            set_view_orientation(st, cell, *g);
    }
    // The Kikuchi bands, holder and slip options are applied last, after the orientation.
    st.kikuchi = o.kikuchi.bands;
    apply_holder_options(st, o.holder);
    apply_slip_options(st, o.slip);
}

// Does nothing without --pick, or until the state says the projection stands, so it must be called
// after the projection is set up.
void apply_render_pick(ProjectionState& st, const RenderOptions& o) {
    if (!o.pick || !st.projection_stands)
        return;
    // The mark as a click there draws it; a point too far out for the picture's twips has none.
    const Mapping picture = picture_mapping(st.map_diameter);
    // The point, given in projection units, goes through the picture's mapping for the map
    // diameter to the coordinates a click there would give. The state then records the same point
    // in projection units.
    pick(st, PickMode::Free, 座標変換x(picture, o.pick->x), 座標変換y(picture, o.pick->y));
    st.pick_waits_for_top = true;
    st.picked_x = o.pick->x;
    st.picked_y = o.pick->y;
    st.pick = Pick{o.pick->x, o.pick->y, false};
}

} // namespace tamsel
