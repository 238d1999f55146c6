#include "app/tamsel_render/render_options.h"

#include "panels/lattice.h"
#include "panels/rotation.h"
#include "render/output_mapping.h"
#include "render/pens.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <system_error>

namespace tamsel {

namespace {

/// The whole text as one finite number, or nothing.
std::optional<double> strict_number(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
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

/// The message quotes what was typed; a control character in it (a line break inside an
/// argument) is written as an escape, so that the message stays one line.
ParsedOptions fail(const std::string& message) {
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
    return {std::nullopt, std::move(line)};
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

    for (; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const std::string opt(a);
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
        if (a == "--page-centre") {
            double xy[2];
            const char* axis[2] = {"X", "Y"};
            const double most[2] = {10000, 30000};
            for (int n = 0; n < 2; ++n) {
                const auto text = value(a);
                if (!text)
                    return fail("--page-centre needs two numbers: --page-centre X Y (twips)");
                const auto v = strict_number(*text);
                if (!v)
                    return fail("--page-centre: '" + std::string(*text) +
                                "' is not a finite number");
                if (!is_whole(*v) || *v < 0 || *v > most[n])
                    return fail(std::string("--page-centre ") + axis[n] +
                                " must be a whole number of twips from 0 to " +
                                (n == 0 ? "10000" : "30000"));
                xy[n] = *v;
            }
            o.page_centre_x = xy[0];
            o.page_centre_y = xy[1];
            continue;
        }
        if (a == "--hkl") {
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
            const LatticeConstants constants{cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]};
            if (const auto problem = lattice_problem(constants))
                return fail("--lattice: " + *problem);
            o.lattice_a = cell[0], o.lattice_b = cell[1], o.lattice_c = cell[2];
            o.lattice_alpha = cell[3], o.lattice_beta = cell[4], o.lattice_gamma = cell[5];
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

        if (a == "--json" || a == "--png") {
            if (text->empty())
                return fail(opt + " needs a file name");
            (a == "--json" ? o.json_path : o.png_path) = shown;
        } else if (a == "--pdf" || a == "--svg") {
            if (text->empty())
                return fail(opt + " needs a file name");
            (a == "--pdf" ? o.pdf_path : o.svg_path) = shown;
        } else if (a == "--paper") {
            if (*text == "A4" || *text == "a4")
                o.paper = Paper::A4;
            else if (*text == "Letter" || *text == "letter")
                o.paper = Paper::Letter;
            else
                return fail("--paper: '" + shown + "' is not a paper (A4 or Letter)");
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
            if (a != "--mapd" && a != "--turn" && a != "--thin-interval" &&
                a != "--thick-interval" && a != "--limit-r" && a != "--scale")
                return fail("unknown option " + opt + " (see --help)");
            if (!n)
                return fail(opt + ": '" + shown + "' is not a finite number");
            if (a == "--mapd") {
                if (!(*n > 0 && *n <= 20))
                    return fail("--mapd must lie above 0 and at most 20 (cm)");
                o.mapd = *n;
            } else if (a == "--turn") {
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
    if (o.thin_interval >= o.thick_interval)
        return fail("the thin interval must be smaller than the thick interval");
    if (o.json_path.empty() && o.png_path.empty() && o.pdf_path.empty() && o.svg_path.empty())
        return fail("nothing to write: give --json, --png, --pdf and/or --svg FILE (see --help)");
    return {o, {}};
}

void apply_render_options(ProjectionState& st, const RenderOptions& o) {
    st.ht = o.h;
    st.kt = o.k;
    st.lt = o.l;
    st.MapD = o.mapd;
    const double turn = std::fmod(o.turn_degrees, 360.0) * std::numbers::pi / 180.0;
    st.Coss = std::cos(turn);
    st.Sins = std::sin(turn);
    st.wulff_shown = o.net ? 1 : 0;
    st.thin_interval = o.thin_interval;
    st.thick_interval = o.thick_interval;
    st.thin_color = o.thin_color;
    st.thick_color = o.thick_color;
    st.thin_style = o.thin_style;
    st.thick_style = o.thick_style;
    st.limit_r = o.limit_r;
    st.pr_cnt_x = o.page_centre_x;
    st.pr_cnt_y = o.page_centre_y;
    st.at = o.lattice_a;
    st.bt = o.lattice_b;
    st.ct = o.lattice_c;
    st.alphat = o.lattice_alpha;
    st.betat = o.lattice_beta;
    st.gammat = o.lattice_gamma;
}

void apply_render_pick(ProjectionState& st, const RenderOptions& o) {
    if (!o.pick || st.fincalc != 1)
        return;
    // The mark as a click there draws it; a point too far out for the picture's twips has none.
    pick(st, PickMode::Free, 座標変換x(st, o.pick->x), 座標変換y(st, o.pick->y));
    st.fMouseDown = 1;
    st.pointedPx = o.pick->x;
    st.pointedPy = o.pick->y;
    st.pick = Pick{o.pick->x, o.pick->y, false};
}

std::string render_usage() {
    return R"(Usage: tamsel-render [options] [--json FILE|-] [--png FILE] [--pdf FILE] [--svg FILE]

Draws the standard stereographic projection of a crystal (the cube unless --lattice says
otherwise), as the Tamsel window draws it, and writes it out.

Outputs (at least one; together they describe the same drawing):
  --json FILE          the report as JSON ('-' for standard output): hkl, MapD, Coss, Sins,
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
  --paper P            the sheet of the page: A4 (default) or Letter, portrait
  --page-centre X Y    the projection centre on the page in twips from its top-left
                       corner, X 0 to 10000, Y 0 to 30000 (default 5700 7000)

Projection:
  --hkl H K L          the direction at the centre (default 1 0 0; not 0 0 0)
  --mapd CM            map diameter in cm, above 0 and at most 20 (default 20)
  --turn DEG           in-plane turn, counterclockwise, in degrees (default 0)
  --lattice A B C ALPHA BETA GAMMA
                       the crystal: lengths in any one unit, angles in degrees (default
                       1 1 1 90 90 90, the cube). A hexagonal cell (a = b, 90 90 120) is
                       labelled with four indices, (h k i l) and [u v t w]; h k l stay the
                       three Miller indices. Titanium, basal plane at the centre:
                         --lattice 2.95 2.95 4.68 90 90 120 --hkl 0 0 1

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
                       "nearest_pole" {h, k, l, angle}
  --pick X Y           a free pick at that point first: each probe also gives
                       "angle_from_pick" and, where the two directions share one zone,
                       "zone_axis" [u v w]

  --help               this text
  --version            the version of tamsel-render

Bad options or values give a one-line message on standard error and exit code 2; nothing
is written then.
)";
}

} // namespace tamsel
