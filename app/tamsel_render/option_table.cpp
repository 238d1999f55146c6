/*
 * Turns the option table into the text of --help and the manual page's option list. Both walk
 * kGroups in order and, for each group, scan every row of render_option_table() for rows of that
 * group. Options therefore appear grouped in kGroups order and, within a group, in table order.
 * render_usage pads each option's head to a fixed column and sets its help lines under it.
 * render_manual_options writes one roff subsection per group and one tagged paragraph per option.
 */
#include "app/tamsel_render/option_table.h"

#include <algorithm>

namespace tamsel {

namespace {

// One group's heading in --help (empty gives no heading line), its .SS title in the manual page,
// and the roff placed between that title and the group's first entry.
struct GroupText {
    OptionGroup group;
    std::string_view help_title;
    std::string_view manual_title;
    std::string_view manual_intro; ///< roff before the group's first option, or empty
};

// The order of this array is the order of the groups in both outputs. Rows are only reached
// through a matching group, so an option whose group had no entry here would be written in
// neither.
constexpr GroupText kGroups[] = {
    {OptionGroup::Outputs,
     "Outputs (at least one; together they describe the same drawing):",
     "Outputs (at least one; together they describe the same drawing)",
     {}},
    {OptionGroup::Projection, "Projection:", "Projection", {}},
    {OptionGroup::CrystalFile, "A crystal file:", "A crystal file", {}},
    {OptionGroup::Symmetry,
     "The crystal's symmetry and the poles shown:",
     "The crystal's symmetry and the poles shown",
     {}},
    {OptionGroup::UserEntries,
     "Poles of your own (in the order given; at most 100, making at most 1000 marks and\n"
     "curves; the JSON adds \"user\"):",
     "Poles of your own",
     R"(Entries drawn over the projection in the order given; only the near hemisphere is drawn.
On a hexagonal cell (a = b, 90\(de, 90\(de, 120\(de) the indices may also be given as four,
(h\~k\~i\~l) with i = \-(h + k) and [u\~v\~t\~w] with t = \-(u + v); [u\~v\~t\~w] stands
for [u \- t, v \- t, w] of the cell's axes.
Indices all 0, an index that is not a finite number, four indices that break the rule or a
cone's angle outside (0\(de, 180\(de) give a one-line message and exit code 2.
As in the window, at most 100 entries are taken, making at most 1000 marks and curves in all
(each member of a family one, under the crystal's symmetry); beyond that the run is refused
with the reason.)"},
    {OptionGroup::Net, "Wulff net:", "Wulff net", {}},
    {OptionGroup::Reading,
     "Reading points (the window's pointer readout), into the JSON report:", "Reading points",
     R"(These read points of the projection as the pointer readout of the
.BR tamsel (1)
window reads the point under the pointer, into the
.B probes
of the JSON report.)"},
    {OptionGroup::Holder,
     "The microscope's holder (the beam is the centre of the projection, the screen's Z;\n"
     "any of these draws the edge of what the holder reaches in green and adds\n"
     "\"holder\" to the JSON report):",
     "The microscope's holder",
     R"(The beam is the centre of the projection; see
.B HOLDER
below for the conventions and a worked example.
Any of these options draws the edge of what the holder reaches, in green, and adds
.B holder
to the JSON report.
A value outside its range, a tilt beyond the limits or a calibration that gives no frame gives
a one-line message and exit code 2, and nothing is written.)"},
    {OptionGroup::Slip,
     "Slip systems and their Schmid factors (--schmid draws the highest systems and\n"
     "adds \"slip\" to the JSON report):",
     "Slip systems and Schmid factors",
     R"(See
.B SLIP SYSTEMS
below for the conventions and a worked example.
A set that is not named, a typed system whose direction does not lie in its plane, a load or
a surface of indices all 0 give a one-line message and exit code 2, and nothing is written.)"},
    {OptionGroup::Kikuchi,
     "Kikuchi bands (the cell's lengths taken in angstrom; adds \"kikuchi\" to the JSON\n"
     "report):",
     "Kikuchi bands",
     R"(Each reflecting plane (h\~k\~l) gives a band whose edges are the cones at
90\(de \- \(*h\dB\u and 90\(de + \(*h\dB\u about the plane's normal; see
.B KIKUCHI BANDS
below for the conventions and a worked example.
Any of these options without
.B \-\-kikuchi,
a value outside its range or a bound that gives the cell more than 100000 reflections gives a
one-line message and exit code 2, and nothing is written.)"},
    {OptionGroup::Other, "", "Other", {}},
};

// Help text starts at this column. A head of up to 22 characters, counting its two-space indent,
// shares the line with the first help line. "  --tilt-path U1 V1 W1 U2 V2 W2" is 31 characters
// long and gets a line of its own.
constexpr std::size_t kHelpTextColumn = 23;

/// The option's head as --help shows it: "--hkl H K L", "-h, --help".
std::string help_head(const OptionRow& row) {
    // A short form comes first, joined to the name by ", ". The operands follow after one space.
    // With no alias and no operands the head is the bare name.
    std::string head;
    if (!row.alias.empty())
        head = std::string(row.alias) + ", ";
    head += row.name;
    if (!row.operands.empty())
        head.append(" ").append(row.operands);
    return head;
}

/// A name or text in roff: each '-' as \-.
std::string roff(std::string_view text) {
    // Only the hyphen is escaped, so "--hkl" becomes "\-\-hkl" and roff prints minus signs that
    // can be typed back as the option. Every other byte is copied as it is.
    std::string out;
    for (const char c : text) {
        if (c == '-')
            out += '\\';
        out += c;
    }
    return out;
}

/// The tag of the option's entry: ".BI \-\-hkl " H K L"", ".B \-\-net", ".BR \-h ", " \-\-help".
std::string manual_tag(const OptionRow& row) {
    // Three forms. With a short form, .BR alternates the bold names with the roman ", " between
    // them, and the operands are not shown. With no operands, the name is bold. Otherwise .BI sets
    // the name bold and the quoted operands, after a leading space, in italic. The operands are
    // not passed through roff().
    if (!row.alias.empty())
        return ".BR " + roff(row.alias) + " \", \" " + roff(row.name);
    if (row.operands.empty())
        return ".B " + roff(row.name);
    return ".BI " + roff(row.name) + " \" " + std::string(row.operands) + "\"";
}

} // namespace

// Built in three parts: the fixed synopsis, one block per group, and the closing paragraph on
// errors and on how files are written.
std::string render_usage() {
    std::string text =
        R"(Usage: tamsel-render [options] [--json FILE|-] [--png FILE] [--pdf FILE] [--svg FILE]

Draws the standard stereographic projection of a crystal (the cube unless --lattice says
otherwise), as the Tamsel window draws it, and writes it out.
)";
    // Every group, even one without a title (Other), begins with a blank line.
    for (const GroupText& g : kGroups) {
        text += "\n";
        if (!g.help_title.empty())
            text += std::string(g.help_title) + "\n";
        for (const OptionRow& row : render_option_table()) {
            if (row.group != g.group)
                continue;
            std::string line = std::string("  ").append(help_head(row));
            std::string_view rest = row.help;
            // A head that leaves no space before the column goes on a line of its own. The cleared
            // line is then padded to the column by itself.
            if (line.size() + 1 > kHelpTextColumn) {
                text += line + "\n";
                line.clear();
            }
            // One output line for each '\n'-separated line of row.help. The first line follows the
            // padded head. Each later line is padded from empty, so all start at the same column.
            // A help text with no '\n' takes one pass and stops at npos.
            while (true) {
                const auto end = rest.find('\n');
                line.resize(kHelpTextColumn, ' ');
                text += line + std::string(rest.substr(0, end)) + "\n";
                if (end == std::string_view::npos)
                    break;
                rest.remove_prefix(end + 1);
                line.clear();
            }
        }
    }
    text += R"(
Bad options or values give a one-line message on standard error and exit code 2; nothing
is written then. So does an output that cannot be written, with the reason, and then no
file is changed: the files are written whole, all of them or none. A device or a named
pipe (/dev/null, a FIFO) is written as a stream, never replaced; a symbolic link is
written through, never replaced. An option given twice is refused, except those said to
repeat.
)";
    return text;
}

// Each group yields ".SS title", then its intro when it has one, then for each option ".TP", the
// tag line and the option's manual text. A group with no options still gets its .SS heading.
std::string render_manual_options() {
    std::string text;
    for (const GroupText& g : kGroups) {
        text += ".SS " + std::string(g.manual_title) + "\n";
        if (!g.manual_intro.empty())
            text += std::string(g.manual_intro) + "\n";
        for (const OptionRow& row : render_option_table()) {
            if (row.group != g.group)
                continue;
            // For --hkl this writes ".TP", then .BI \-\-hkl " H K L", then its manual text.
            text += ".TP\n" + manual_tag(row) + "\n" + std::string(row.manual) + "\n";
        }
    }
    return text;
}

} // namespace tamsel
