#include "app/tamsel_render/render_options.h"

#include "crystal/crystal_file.h"
#include "crystal/families.h"
#include "panels/inputs.h"
#include "panels/lattice.h"
#include "panels/number_text.h"
#include "panels/rotation.h"
#include "panels/user_entries.h"
#include "poles/crystal_labels.h"
#include "render/output_mapping.h"
#include "render/pens.h"
#include "state/view.h"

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
    std::size_t pos = 0;
    auto digits = [&] {
        const std::size_t from = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        return pos - from;
    };
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    std::size_t mantissa = digits();
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        if (digits() == 0)
            return false;
    }
    return pos == text.size();
}

/// The whole text as one finite number, or nothing. The value is the one the window's boxes
/// read from the same text (a number too small for a double reads as 0; one too large has
/// none), so that both programs take the same values.
std::optional<double> strict_number(std::string_view text) {
    if (!whole_number_form(text))
        return std::nullopt;
    return read_box_number(text);
}

bool is_whole(double v) {
    return std::floor(v) == v;
}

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

ParsedOptions fail(const std::string& message) {
    return {std::nullopt, one_line(message)};
}

/// The options that add an entry of the user's: what each adds.
struct UserOption {
    std::string_view name;
    UserKind kind;
    UserAxis axis;
    bool family;
    const char* usage;
};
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

const UserOption* user_option(std::string_view name) {
    for (const UserOption& u : kUserOptions)
        if (u.name == name)
            return &u;
    return nullptr;
}

constexpr std::array<std::string_view, 41> kOptions{"--plane",         "--plane-family",
                                                    "--direction",     "--direction-family",
                                                    "--trace",         "--trace-family",
                                                    "--cone",          "--color",
                                                    "--help",          "-h",
                                                    "--version",       "--net",
                                                    "--crop",          "--page-centre",
                                                    "--hkl",           "--lattice",
                                                    "--probe",         "--pick",
                                                    "--json",          "--png",
                                                    "--pdf",           "--svg",
                                                    "--paper",         "--thin-color",
                                                    "--thick-color",   "--thin-style",
                                                    "--thick-style",   "--mapd",
                                                    "--turn",          "--euler",
                                                    "--rotate",        "--projection",
                                                    "--thin-interval", "--thick-interval",
                                                    "--limit-r",       "--scale",
                                                    "--cif",           "--block",
                                                    "--space-group",   "--index-bound",
                                                    "--absences"};

bool known_option(std::string_view name) {
    return std::find(kOptions.begin(), kOptions.end(), name) != kOptions.end();
}

/// Why an argument that is no option of ours is refused.
std::optional<std::string> stray_argument(std::string_view a) {
    if (a.size() < 2 || a.front() != '-' || whole_number_form(a))
        return "unexpected argument " + std::string(a);
    if (const auto eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
        const std::string name(a.substr(0, eq));
        if (known_option(name))
            return name + " takes its value as the next argument: " + name + " " +
                   std::string(a.substr(eq + 1));
        return "unknown option " + name + " (see --help)";
    }
    if (!known_option(a))
        return "unknown option " + std::string(a) + " (see --help)";
    return std::nullopt;
}

/// The sheet's size in whole twips (within the paper): A4 210 × 297 mm, Letter 8.5 × 11 in.
std::pair<double, double> sheet_twips(Paper paper) {
    if (paper == Paper::Letter)
        return {12240, 15840};
    return {std::floor(210 * 1440 / 25.4), std::floor(297 * 1440 / 25.4)};
}

} // namespace

ParsedOptions parse_render_options(const std::vector<std::string_view>& args) {
    RenderOptions o;
    std::size_t i = 0;
    auto value = [&](std::string_view option) -> std::optional<std::string_view> {
        if (i + 1 >= args.size())
            return std::nullopt;
        (void)option;
        return args[++i];
    };

    // n finite numbers after the option, or the one-line reason.
    auto numbers = [&](std::string_view option, double* out, int n,
                       const char* usage) -> std::optional<std::string> {
        for (int m = 0; m < n; ++m) {
            const auto text = value(option);
            if (!text)
                return std::string(option) + " needs " + usage;
            const auto v = strict_number(*text);
            if (!v)
                return std::string(option) + ": '" + std::string(*text) +
                       "' is not a finite number";
            out[m] = *v;
        }
        return std::nullopt;
    };
    bool indices_or_turn = false; // --hkl or --turn given: the view is set by them
    // Entries given with four indices: checked once the cell is known to be hexagonal.
    std::vector<std::pair<std::size_t, std::string>> four_index_entries;
    bool paper_given = false, centre_given = false;
    for (; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const std::string opt(a);
        if (const auto stray = stray_argument(a))
            return fail(*stray);
        if (a == "--help" || a == "-h") {
            o.help = true;
            return {o, {}};
        }
        if (a == "--version") {
            o.version = true;
            return {o, {}};
        }
        if (a == "--net") {
            o.net = true;
            continue;
        }
        if (a == "--crop") {
            o.crop = true;
            continue;
        }
        if (a == "--absences") {
            o.absences = true;
            continue;
        }
        if (a == "--page-centre") {
            double xy[2];
            const char* axis[2] = {"X", "Y"};
            for (int n = 0; n < 2; ++n) {
                const auto text = value(a);
                if (!text)
                    return fail("--page-centre needs two numbers: --page-centre X Y (twips)");
                const auto v = strict_number(*text);
                if (!v)
                    return fail("--page-centre: '" + std::string(*text) +
                                "' is not a finite number");
                // How far down the sheet reaches is checked once the paper is known.
                if (!is_whole(*v) || *v < 0)
                    return fail(std::string("--page-centre ") + axis[n] +
                                " must be a whole number of twips, 0 or more");
                xy[n] = *v;
            }
            o.page_centre_x = xy[0];
            o.page_centre_y = xy[1];
            centre_given = true;
            continue;
        }
        if (const UserOption* u = user_option(a)) {
            // Three indices, or four (a hexagonal cell), then a cone's angle.
            const std::size_t angle = u->kind == UserKind::Cone ? 1 : 0;
            std::vector<double> read;
            while (read.size() < 4 + angle && i + 1 < args.size() &&
                   whole_number_form(args[i + 1])) {
                const auto n = strict_number(args[++i]);
                if (!n)
                    return fail(opt + ": '" + std::string(args[i]) + "' is not a finite number");
                read.push_back(*n);
            }
            if (read.size() != 3 + angle && read.size() != 4 + angle)
                return fail(opt + " needs " +
                            (angle ? "three indices and an angle: " : "three indices: ") +
                            u->usage + " (four indices on a hexagonal cell)");
            UserEntry e;
            e.kind = u->kind;
            e.axis = u->axis;
            e.family = u->family;
            if (angle)
                e.cone_angle = read.back();
            if (read.size() == 4 + angle) {
                const auto three = three_indices(u->axis, {read[0], read[1], read[2], read[3]});
                if (!three)
                    return fail(opt + ": " + user_problem_english(UserEntryProblem::FourIndices));
                e.indices = *three;
                four_index_entries.emplace_back(o.user_entries.size(), opt);
            } else {
                e.indices = {read[0], read[1], read[2]};
            }
            if (const auto problem = user_entry_problem(e))
                return fail(opt + ": " + user_problem_english(*problem));
            o.user_entries.push_back(e);
            continue;
        }
        if (a == "--euler") {
            double angles[3];
            if (const auto problem = numbers(a, angles, 3, "three angles: --euler PHI1 PHI PHI2"))
                return fail(*problem);
            o.euler = EulerAngles{angles[0], angles[1], angles[2]};
            continue;
        }
        if (a == "--rotate") {
            double t[4];
            if (const auto problem = numbers(a, t, 4, "four numbers: --rotate U V W DEG"))
                return fail(*problem);
            if (t[0] == 0 && t[1] == 0 && t[2] == 0)
                return fail("--rotate 0 0 0 gives no axis");
            o.rotations.push_back({t[0], t[1], t[2], t[3]});
            continue;
        }
        if (a == "--hkl") {
            indices_or_turn = true;
            double hkl[3];
            for (double& x : hkl) {
                const auto text = value(a);
                if (!text)
                    return fail("--hkl needs three numbers: --hkl H K L");
                const auto n = strict_number(*text);
                if (!n)
                    return fail("--hkl: '" + std::string(*text) + "' is not a finite number");
                x = *n;
            }
            if (hkl[0] == 0 && hkl[1] == 0 && hkl[2] == 0)
                return fail("--hkl 0 0 0 gives no direction");
            o.h = hkl[0];
            o.k = hkl[1];
            o.l = hkl[2];
            continue;
        }
        if (a == "--lattice") {
            // Six numbers, checked as the lattice panel of the window checks them.
            double cell[6];
            for (double& x : cell) {
                const auto text = value(a);
                if (!text)
                    return fail("--lattice needs six numbers: --lattice A B C ALPHA BETA GAMMA");
                const auto n = strict_number(*text);
                if (!n)
                    return fail("--lattice: '" + std::string(*text) + "' is not a finite number");
                x = *n;
            }
            const crystal::Cell constants{cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]};
            if (const auto problem = lattice_problem_english(constants))
                return fail("--lattice: " + *problem);
            o.lattice_a = cell[0], o.lattice_b = cell[1], o.lattice_c = cell[2];
            o.lattice_alpha = cell[3], o.lattice_beta = cell[4], o.lattice_gamma = cell[5];
            o.lattice_given = true;
            continue;
        }
        if (a == "--probe" || a == "--pick") {
            double xy[2];
            for (double& v : xy) {
                const auto text = value(a);
                if (!text)
                    return fail(opt + " needs two numbers: " + opt + " X Y");
                const auto n = strict_number(*text);
                if (!n)
                    return fail(opt + ": '" + std::string(*text) + "' is not a finite number");
                v = *n;
            }
            if (a == "--probe")
                o.probes.push_back({xy[0], xy[1]});
            else
                o.pick = RenderOptions::Point{xy[0], xy[1]};
            continue;
        }
        const auto text = value(a);
        if (!text)
            return fail(opt + " needs a value (see --help)");
        const std::string shown(*text);

        if (a == "--space-group") {
            if (text->empty())
                return fail("--space-group needs a symbol or a number 1 to 230");
            o.space_group_text = shown;
            continue;
        }
        if (a == "--cif" || a == "--block") {
            if (text->empty())
                return fail(opt + (a == "--cif" ? " needs a file name" : " needs a block name"));
            (a == "--cif" ? o.cif_path : o.cif_block) = shown;
            continue;
        }
        if (a == "--index-bound") {
            const auto n = strict_number(*text);
            if (!n || !is_whole(*n) || *n < crystal::kSmallestIndexBound ||
                *n > crystal::kLargestIndexBound)
                return fail("--index-bound must be a whole number from 1 to 6");
            o.index_bound = static_cast<int>(*n);
            continue;
        }
        if (a == "--json" || a == "--png") {
            if (text->empty())
                return fail(opt + " needs a file name");
            (a == "--json" ? o.json_path : o.png_path) = shown;
        } else if (a == "--pdf" || a == "--svg") {
            if (text->empty())
                return fail(opt + " needs a file name");
            (a == "--pdf" ? o.pdf_path : o.svg_path) = shown;
        } else if (a == "--projection") {
            if (*text == "stereographic")
                o.projection = ProjectionKind::Stereographic;
            else if (*text == "equal-area")
                o.projection = ProjectionKind::EqualArea;
            else
                return fail("--projection: '" + shown +
                            "' is not a projection (stereographic or equal-area)");
        } else if (a == "--paper") {
            paper_given = true;
            if (*text == "A4" || *text == "a4")
                o.paper = Paper::A4;
            else if (*text == "Letter" || *text == "letter")
                o.paper = Paper::Letter;
            else
                return fail("--paper: '" + shown + "' is not a paper (A4 or Letter)");
        } else if (a == "--color") {
            if (o.user_entries.empty())
                return fail("--color follows the entry it colours (--plane, --trace, --cone ...)");
            const auto n = index_or_name(*text, palette);
            if (!n)
                return fail("--color: '" + shown + "' is not a colour 0 … 15 or its name");
            o.user_entries.back().colour = static_cast<int>(*n);
        } else if (a == "--thin-color" || a == "--thick-color") {
            const auto n = index_or_name(*text, palette);
            if (!n)
                return fail(opt + ": '" + shown + "' is not a colour 0 … 15 or its name");
            (a == "--thin-color" ? o.thin_color : o.thick_color) = *n;
        } else if (a == "--thin-style" || a == "--thick-style") {
            const auto n = index_or_name(*text, line_types);
            if (!n)
                return fail(opt + ": '" + shown + "' is not a line type 0 … 6 or its name");
            (a == "--thin-style" ? o.thin_style : o.thick_style) = *n;
        } else {
            const auto n = strict_number(*text);
            if (!n)
                return fail(opt + ": '" + shown + "' is not a finite number");
            if (a == "--mapd") {
                // The window's Map径 takes the same values: from 1e-100 cm, above 20 cut to 20.
                const auto diameter = map_diameter_value(*n);
                if (!diameter)
                    return fail("--mapd must be at least 1e-100 (cm)");
                o.mapd = *diameter;
            } else if (a == "--turn") {
                indices_or_turn = true;
                o.turn_degrees = *n;
            } else if (a == "--thin-interval" || a == "--thick-interval") {
                if (!is_whole(*n) || *n < 1 || *n > 1000)
                    return fail(opt + " must be a whole number of degrees from 1 to 1000");
                (a == "--thin-interval" ? o.thin_interval : o.thick_interval) = *n;
            } else if (a == "--limit-r") {
                if (!is_whole(*n) || *n < 0 || *n > 32767)
                    return fail("--limit-r must be a whole number of twips from 0 to 32767");
                o.limit_r = *n;
            } else {
                if (!(*n >= 0.25 && *n <= 8))
                    return fail("--scale must lie between 0.25 and 8");
                o.scale = *n;
            }
        }
    }
    if (o.euler && indices_or_turn)
        return fail("--euler sets the whole view: give it without --hkl and --turn");
    if (o.thin_interval >= o.thick_interval)
        return fail("the thin interval must be smaller than the thick interval");
    if (o.pdf_path.empty() && o.svg_path.empty()) {
        for (const auto& [given, name] :
             {std::pair{o.crop, "--crop"}, std::pair{paper_given, "--paper"},
              std::pair{centre_given, "--page-centre"}}) {
            if (given)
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
    if (o.json_path.empty() && o.png_path.empty() && o.pdf_path.empty() && o.svg_path.empty())
        return fail("nothing to write: give --json, --png, --pdf and/or --svg FILE (see --help)");
    if (!o.cif_block.empty() && o.cif_path.empty())
        return fail("--block needs --cif FILE");
    if (!o.cif_path.empty()) {
        if (o.lattice_given || !o.space_group_text.empty())
            return fail("--cif gives the cell and the space group: leave out --lattice and "
                        "--space-group");
        const crystal::CrystalReading reading = crystal::read_crystal_file(o.cif_path, o.cif_block);
        if (const auto* error = std::get_if<crystal::CrystalError>(&reading))
            return fail("--cif: " + error->message.en);
        const crystal::Crystal& c = std::get<crystal::Crystal>(reading);
        if (const auto problem = lattice_problem(c.cell))
            return fail("--cif: " + o.cif_path + ": the cell cannot be drawn");
        o.lattice_a = c.cell.a, o.lattice_b = c.cell.b, o.lattice_c = c.cell.c;
        o.lattice_alpha = c.cell.alpha, o.lattice_beta = c.cell.beta;
        o.lattice_gamma = c.cell.gamma;
        if (c.symmetry.has_space_group())
            o.space_group = c.symmetry;
        o.crystal_name = c.name;
        o.crystal_block = c.block;
    }
    if (!o.space_group_text.empty()) {
        const crystal::Cell cell{o.lattice_a,     o.lattice_b,    o.lattice_c,
                                 o.lattice_alpha, o.lattice_beta, o.lattice_gamma};
        auto found = crystal::symmetry_for_cell(o.space_group_text, cell);
        if (const auto* why = std::get_if<crystal::Message>(&found))
            return fail("--space-group: " + why->en);
        o.space_group = std::get<crystal::Symmetry>(std::move(found));
    }
    if (!four_index_entries.empty()) {
        const crystal::Cell cell{o.lattice_a,     o.lattice_b,    o.lattice_c,
                                 o.lattice_alpha, o.lattice_beta, o.lattice_gamma};
        if (!is_hexagonal(cell))
            return fail(four_index_entries.front().second +
                        ": four indices need a hexagonal cell (a = b, 90 90 120)");
    }
    return {o, {}};
}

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

void apply_render_options(ProjectionState& st, const RenderOptions& o) {
    st.centre_h = o.h;
    st.centre_k = o.k;
    st.centre_l = o.l;
    st.map_diameter = o.mapd;
    st.projection = o.projection;
    const double turn = std::fmod(o.turn_degrees, 360.0) * std::numbers::pi / 180.0;
    st.turn_cos = std::cos(turn);
    st.turn_sin = std::sin(turn);
    st.wulff_shown = o.net ? 1 : 0;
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
    st.crystal_file = o.crystal_name.empty() ? std::string() : o.cif_path;
    st.crystal_block = o.crystal_block;
    st.index_bound = o.index_bound;
    st.absences = o.absences;
    st.user_entries = o.user_entries;
    if (!o.euler && o.rotations.empty())
        return;
    const UnitCell cell = make_unit_cell(st.cell);
    std::optional<Matrix3> g = o.euler ? euler_matrix(*o.euler) : view_orientation(st, cell);
    for (const RenderOptions::Turn& t : o.rotations) {
        if (g)
            g = turned_about_direction(*g, cell, t.u, t.v, t.w, t.degrees);
    }
    if (g)
        set_view_orientation(st, cell, *g);
}

void apply_render_pick(ProjectionState& st, const RenderOptions& o) {
    if (!o.pick || !st.projection_stands)
        return;
    // The mark as a click there draws it; a point too far out for the picture's twips has none.
    const Mapping picture = picture_mapping(st.map_diameter);
    pick(st, PickMode::Free, 座標変換x(picture, o.pick->x), 座標変換y(picture, o.pick->y));
    st.pick_waits_for_top = true;
    st.picked_x = o.pick->x;
    st.picked_y = o.pick->y;
    st.pick = Pick{o.pick->x, o.pick->y, false};
}

std::string render_usage() {
    return R"(Usage: tamsel-render [options] [--json FILE|-] [--png FILE] [--pdf FILE] [--svg FILE]

Draws the standard stereographic projection of a crystal (the cube unless --lattice says
otherwise), as the Tamsel window draws it, and writes it out.

Outputs (at least one; together they describe the same drawing):
  --json FILE          the report as JSON ('-' for standard output): hkl, MapD, Coss, Sins,
                       the orientation (Bunge angles "euler" and the matrix g, rows first),
                       the plane-pole and zone-axis tables (projection units, primitive
                       circle of radius 100), the zone circles with their forms, and every
                       drawing call in order (twips, angles in radians)
  --png FILE           the picture box as the window shows it, 617 x 553 pixels at scale 1
  --scale N            PNG scale factor, 0.25 to 8 (default 1)
  --pdf FILE           the page as the print button prints it, as vector PDF with the
                       fonts embedded: header, primitive circle of radius 281·MapD twips,
                       poles, labels, zone circles and the net; true scale
  --svg FILE           the same page as SVG, width and height in millimetres
  --crop               with --pdf/--svg: the projection alone (circle, net, everything on
                       it and the labels) with a 3 mm margin, at the same true scale
  --paper P            with --pdf/--svg: the sheet of the page, A4 (default) or Letter,
                       portrait
  --page-centre X Y    with --pdf/--svg: the projection centre on the page in twips from
                       its top-left corner, on the sheet: X 0 to 10000, Y 0 to 16837 on A4
                       or 15840 on Letter (default 5700 7000)

Projection:
  --hkl H K L          the Miller indices of the plane whose pole stands at the centre
                       (default 1 0 0; not 0 0 0). On a cell other than the cube the
                       direction [h k l] generally lies elsewhere (for gypsum, [0 0 1]
                       is 23.8 degrees from the centre of the 0 0 1 projection)
  --mapd CM            map diameter in cm, at least 1e-100; above 20 is taken as 20, as
                       the window takes it (default 20)
  --turn DEG           in-plane turn, counterclockwise, in degrees (default 0)
  --projection P       stereographic (default; Wulff net) or equal-area (Lambert;
                       Schmidt net): a direction at angle θ from the centre lies at
                       R·tan(θ/2) or at R·√2·sin(θ/2), R the primitive circle's radius
  --euler PHI1 PHI PHI2
                       the orientation as Bunge Euler angles in degrees, instead of --hkl
                       and --turn: passive, crystal = g . screen with
                       g = Rz(PHI2) Rx(PHI) Rz(PHI1); the screen's X points right, Y up,
                       Z toward the viewer; the crystal's a lies along x, b in the xy
                       plane. 0 0 0 on the cube puts [0 0 1] at the centre, [1 0 0] right
  --rotate U V W DEG   then turn the crystal by DEG about its direction [U V W],
                       counterclockwise as seen from the tip of [U V W]; may be repeated,
                       applied in order
  --lattice A B C ALPHA BETA GAMMA
                       the crystal: lengths in any one unit, angles in degrees (default
                       1 1 1 90 90 90, the cube). A hexagonal cell (a = b, 90 90 120) is
                       labelled with four indices, (h k i l) and [u v t w]; h k l stay the
                       three Miller indices. Titanium, basal plane at the centre:
                         --lattice 2.95 2.95 4.68 90 90 120 --hkl 0 0 1

A crystal file:
  --cif FILE           the crystal of a CIF file: its cell, its space group (from the
                       Hermann-Mauguin symbol, else the Hall symbol, the number or the
                       symmetry operations; else the cell's metric) and its name. Not with
                       --lattice or --space-group. The JSON adds "crystal" {"name",
                       "space_group": {"number", "hm"}, "file", "block"}
  --block NAME         with --cif: the data block to read (default: the first with a cell)

The crystal's symmetry and the poles shown:
  --space-group S      the space group: a Hermann-Mauguin symbol (P63/mmc, "F m -3 m",
                       R-3c, R-3c:R), a number 1 to 230 or a Hall symbol; its lattice must
                       fit the cell. Without it, the highest point group the cell's metric
                       allows (m-3m, 6/mmm, -3m, 4/mmm, mmm, 2/m or -1, lengths and cosines
                       to 1e-4). An R group goes on the cell's axes; the JSON's
                       "space_group" says which in "setting"
  --index-bound N      the poles and zone axes drawn are the whole families, closed under
                       the Laue class, of every index triple within -N ... N (on a
                       hexagonal cell the four indices); 1 to 6 (default 1). Zone circles
                       and their axes follow their own rule at any N. The JSON gives each
                       pole its family's representative
  --absences           with --space-group: a plane whose reflection is systematically
                       absent is drawn as its first allowed multiple ((200) for (100) in an
                       F lattice, (0002) for (0001) in P63/mmc)

Poles of your own (in the order given; the JSON adds "user"):
  --plane H K L        the pole of the plane (h k l), a filled mark with its indices
  --plane-family H K L every plane of the family {h k l} under the crystal's symmetry
                       (the Laue class of the space group or of the cell's metric)
  --direction U V W    the direction [u v w], an open mark with its indices
  --direction-family U V W
                       every direction of the family <u v w>
  --trace H K L        the trace of the plane (h k l): the great circle of the directions
                       lying in it, drawn as an arc or a diameter
  --trace-family H K L the traces of every plane of the family {h k l}
  --cone U V W DEG     the cone of directions at DEG degrees (above 0, below 180) from the
                       direction [u v w]: its small circle
  --color C            after one of the above: its colour, 0 to 15 or its name (default
                       12, 明るい赤)
                       On a hexagonal cell the indices may be given as four, (h k i l) with
                       i = -(h + k) and [u v t w] with t = -(u + v). Only the near hemisphere
                       is drawn. "user" gives each entry's "kind", "axis", "indices" (three),
                       "family", "colour", "shown" ("cone_angle") and its "marks" (indices,
                       x, y) or "curves" (indices of the axis, "points" [x, y] along the
                       part drawn), in projection units

Wulff net:
  --net                lay the Wulff net under the projection
  --thin-interval N    degrees between thin lines, whole, 1 to 1000 (default 2)
  --thick-interval N   degrees between thick lines, above the thin interval (default 10)
  --thin-color C       colour index 0 to 15 or its name (default 0, 黒)
  --thick-color C      likewise for the thick lines
  --thin-style S       line type 0 to 6 or its name (default 0, 実線)
  --thick-style S      likewise for the thick lines
  --limit-r TWIPS      largest radius drawn as one arc, 0 to 32767 (default 15000)

Reading points (the window's pointer readout), into the JSON report:
  --probe X Y          a point of the projection (units of the primitive circle's radius
                       100, x right, y up); may be repeated. Each gives "inside" and, inside
                       the primitive circle, "plane" (h k l), "axis" [u v w] (both scaled so
                       that the largest magnitude is 1), "angle_from_centre" (degrees) and
                       "nearest_pole" {h, k, l, angle}; where the point is a lattice plane
                       or direction within 0.05 degrees, "plane_indices" and "axis_indices"
                       (smallest whole, four on a hexagonal cell)
  --pick X Y           a free pick at that point first: each probe also gives
                       "angle_from_pick" and, where the two directions share one zone,
                       "zone_axis" [u v w]

  --help               this text
  --version            the version of tamsel-render

Bad options or values give a one-line message on standard error and exit code 2; nothing
is written then. So does an output that cannot be written, with the reason, and then no
file is changed: the files are written whole, all of them or none. A device or a named
pipe (/dev/null, a FIFO) is written as a stream, never replaced; a symbolic link is
written through, never replaced.
)";
}

} // namespace tamsel
