// libFuzzer target: the command-line options of tamsel-render.
//
// The input is the argument list, arguments separated by NUL bytes. Whatever it holds, the
// parser answers with options or with a one-line message. Options it accepts lie inside the
// ranges it promises, and the picture they describe is drawn with finite numbers only: the
// options are applied to a fresh state as tamsel-render does and the projection cycle runs
// into a display list, which must refuse no call; --lattice takes only cells that the lattice
// panel of the window takes. The page (or the projection alone, for --crop) is then printed
// into a recording surface at the page centre given, with finite numbers only and bounds of
// finite size. Nothing is written to a file. The points of --probe are read after the pick of
// --pick, as tamsel-render reads them: every number of the readings and of the zone's trace is
// finite, and so is every number of the report.
#include "app/tamsel_render/json_report.h"
#include "app/tamsel_render/render_options.h"
#include "cycle/cycle.h"
#include "finite_ops.h"
#include "geometry/projection.h"
#include "panels/lattice.h"
#include "panels/printing.h"
#include "panels/readout.h"
#include "state/display_list.h"
#include "state/drawing_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "render options: %s\n", what);
    std::abort();
}

bool whole_in(double v, double lo, double hi) {
    return std::isfinite(v) && std::floor(v) == v && v >= lo && v <= hi;
}

using tamsel::fuzz::finite_op;

void check_options(const tamsel::RenderOptions& o) {
    if (!std::isfinite(o.h) || !std::isfinite(o.k) || !std::isfinite(o.l))
        fault("an index is not finite");
    if (o.h == 0 && o.k == 0 && o.l == 0)
        fault("0 0 0 accepted");
    if (!(o.mapd >= 1e-100 && o.mapd <= 20))
        fault("map_diameter outside [1e-100, 20]");
    if (!std::isfinite(o.turn_degrees))
        fault("the turn is not finite");
    if (!whole_in(o.thin_interval, 1, 1000) || !whole_in(o.thick_interval, 1, 1000) ||
        !(o.thin_interval < o.thick_interval))
        fault("net intervals outside their ranges");
    if (!whole_in(o.thin_color, 0, 15) || !whole_in(o.thick_color, 0, 15))
        fault("a colour outside 0 … 15");
    if (!whole_in(o.thin_style, 0, 6) || !whole_in(o.thick_style, 0, 6))
        fault("a line type outside 0 … 6");
    if (!whole_in(o.limit_r, 0, 32767))
        fault("limit_r outside 0 … 32767");
    if (!(o.scale >= 0.25 && o.scale <= 8))
        fault("the scale outside 0.25 … 8");
    if (o.json_path.empty() && o.png_path.empty() && o.pdf_path.empty() && o.svg_path.empty())
        fault("no output accepted");
    if (!whole_in(o.page_centre_x, 0, 10000) ||
        !whole_in(o.page_centre_y, 0, o.paper == tamsel::Paper::Letter ? 15840 : 16837))
        fault("the page centre off the sheet");
    if (o.crop && o.pdf_path.empty() && o.svg_path.empty())
        fault("--crop without a page");
    if (o.paper != tamsel::Paper::A4 && o.paper != tamsel::Paper::Letter)
        fault("an unknown paper");
    if (tamsel::lattice_problem({o.lattice_a, o.lattice_b, o.lattice_c, o.lattice_alpha,
                                 o.lattice_beta, o.lattice_gamma}))
        fault("a lattice that the panel refuses accepted");
}

/// Whether every byte sequence of `text` is well-formed UTF-8 (RFC 3629).
bool valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        const unsigned char c = b(0);
        std::size_t n = c < 0x80                 ? 1
                        : c >= 0xC2 && c <= 0xDF ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((b(k) & 0xC0) != 0x80)
                return false;
        if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F) ||
            (c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) > 0x8F))
            return false;
        i += n;
    }
    return true;
}

bool finite3(const tamsel::Vec3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

void check_probes(tamsel::ProjectionState& st, const tamsel::DisplayList& picture,
                  const tamsel::RenderOptions& o) {
    if (o.probes.empty() && !o.pick)
        return;
    tamsel::apply_render_pick(st, o);
    if (picture.refused() != 0)
        fault("the pick's mark with a non-finite number");
    std::vector<tamsel::ProbePoint> points;
    for (const auto& p : o.probes) {
        points.push_back({p.x, p.y});
        const tamsel::PointReading r = tamsel::read_point(st, p.x, p.y);
        if (!r.inside)
            continue;
        if (!finite3(r.direction) || !finite3(r.plane) || !finite3(r.axis) ||
            !std::isfinite(r.angle_from_centre))
            fault("a probe reads a non-finite number");
        if (r.nearest && !std::isfinite(r.nearest->angle))
            fault("the nearest pole at a non-finite angle");
        // A pick has a direction wherever the projection has an inverse (on the equal-area
        // projection only within 100·√2 of the centre); the angle from it is then read.
        if (st.pick && tamsel::direction_at(st.pick->x, st.pick->y, st.projection) &&
            !r.angle_from_pick)
            fault("a pick stands, but no angle from it");
        if (r.angle_from_pick && !std::isfinite(*r.angle_from_pick))
            fault("a non-finite angle from the pick");
        if (r.zone_axis && !finite3(*r.zone_axis))
            fault("a non-finite zone axis");
        if (r.zone_normal) {
            for (const auto& [x, y] : tamsel::zone_trace_twips(st, *r.zone_normal))
                if (!std::isfinite(x) || !std::isfinite(y))
                    fault("the zone's trace with a non-finite point");
        }
        if (tamsel::readout_line(r).find("nan") != std::string::npos ||
            tamsel::readout_line(r).find("inf") != std::string::npos)
            fault("the readout shows a non-finite number");
    }
    const std::string report = tamsel::json_report(st, picture, points);
    if (report.find("null") != std::string::npos)
        fault("a non-finite number in the report");
    if (!valid_utf8(report))
        fault("the report is not valid UTF-8");
}

void check_drawing(const tamsel::RenderOptions& o) {
    auto st = std::make_unique<tamsel::ProjectionState>();
    tamsel::DisplayList picture, window;
    st->picture = &picture;
    st->window_surface = &window;
    tamsel::apply_render_options(*st, o);
    if (std::fabs(st->turn_cos * st->turn_cos + st->turn_sin * st->turn_sin - 1) > 1e-9)
        fault("the turn is not a unit pair");

    const bool drawn = tamsel::calc_stereo(*st);
    // A direction of ordinary size always gives a picture.
    const double size = std::max({std::fabs(o.h), std::fabs(o.k), std::fabs(o.l)});
    if (!drawn && size >= 1e-100 && size <= 1e100)
        fault("a sound direction was not drawn");
    if (picture.refused() != 0 || window.refused() != 0)
        fault("a drawing call with a non-finite number");
    for (const tamsel::DrawOp& op : picture.ops())
        if (!finite_op(op))
            fault("a recorded call with a non-finite number or a negative radius");
    if (drawn && picture.ops().empty())
        fault("drawn, but nothing on the picture");

    // The page of the figures, from the tables the cycle left.
    tamsel::DisplayList page;
    if (o.crop)
        tamsel::print_projection(*st, page);
    else
        tamsel::print_page(*st, page);
    if (page.refused() != 0)
        fault("a call with a non-finite number on the page");
    for (const tamsel::DrawOp& op : page.ops())
        if (!finite_op(op))
            fault("a recorded call on the page with a non-finite number or a negative radius");
    const tamsel::Bounds b = tamsel::drawing_bounds(page.ops(), tamsel::ApproximateMetrics());
    if (b.empty || !std::isfinite(b.width()) || !std::isfinite(b.height()))
        fault("the page's bounds are not finite");
    if (drawn)
        check_probes(*st, picture, o);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    std::size_t begin = 0;
    while (begin <= input.size() && args.size() < 64) {
        std::size_t end = input.find('\0', begin);
        if (end == std::string::npos)
            end = input.size();
        args.emplace_back(input.data() + begin, end - begin);
        begin = end + 1;
    }
    if (size == 0)
        args.clear();

    const tamsel::ParsedOptions parsed = tamsel::parse_render_options(args);
    if (!parsed.options) {
        if (parsed.error.empty())
            fault("refused without a message");
        if (parsed.error.find('\n') != std::string::npos ||
            parsed.error.find('\r') != std::string::npos)
            fault("the message is more than one line");
        return 0;
    }
    if (parsed.options->help || parsed.options->version)
        return 0; // answered without drawing
    check_options(*parsed.options);
    check_drawing(*parsed.options);
    return 0;
}
