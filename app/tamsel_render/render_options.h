// Command-line options of tamsel-render, the headless front end. Plain C++ (no Qt), so that
// the parser can be tested and fuzzed on its own.
#pragma once

#include "app/tamsel_render/holder_options.h"
#include "app/tamsel_render/kikuchi_options.h"
#include "app/tamsel_render/option_table.h"
#include "app/tamsel_render/slip_options.h"
#include "crystal/symmetry.h"
#include "geometry/orientation.h"
#include "panels/printing.h"
#include "state/projection_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

struct RenderOptions {
    double h = 1, k = 0, l = 0;
    double mapd = 20;
    double turn_degrees = 0; ///< in-plane turn: turn_cos = cos, turn_sin = sin
    ProjectionKind projection = ProjectionKind::Stereographic; ///< --projection
    bool net = false;
    bool overbar = false; ///< --overbar: negative indices of labels with a bar over the digits
    double thin_interval = 2, thick_interval = 10;
    double thin_color = 0, thick_color = 0;
    double thin_style = 0, thick_style = 0;
    double thin_width = 1, thick_width = 3;
    double limit_r = 15000;
    std::string json_path; ///< "-" for standard output; empty for none
    std::string png_path;  ///< empty for none
    double scale = 1;      ///< PNG pixels per screen pixel (15 twips)
    bool help = false;
    bool version = false;

    // Vector figures: the printed page (or the projection alone) as PDF and/or SVG.
    std::string pdf_path;        ///< empty for none
    std::string svg_path;        ///< empty for none
    bool crop = false;           ///< the projection alone, cut to its content
    Paper paper = Paper::A4;     ///< the sheet of the page
    double page_centre_x = 5700; ///< page_centre_x: twips from the left edge of the page
    double page_centre_y = 7000; ///< page_centre_y: twips down from the top edge

    // The crystal: lengths in any one unit, angles in degrees (default: the unit cube).
    double lattice_a = 1, lattice_b = 1, lattice_c = 1;
    double lattice_alpha = 90, lattice_beta = 90, lattice_gamma = 90;
    /// --space-group as given (empty: the symmetry of the cell's metric) and the group it
    /// names, checked against the cell.
    std::string space_group_text;
    std::optional<crystal::Symmetry> space_group;
    bool lattice_given = false; ///< --lattice was given
    /// --cif FILE [--block NAME]: the crystal read from the file (its cell, group and name).
    std::string cif_path, cif_block;
    std::string crystal_name, crystal_block;
    std::vector<crystal::AtomSite> atoms; ///< the file's atoms, for |F| of the Kikuchi bands
    int index_bound = 1;                  ///< --index-bound, 1 … 6
    bool absences = false;                ///< --absences

    // The pointer readout without a window: points of the projection (projection units, x
    // right, y up) read as the window reads the point under the pointer.
    struct Point {
        double x = 0, y = 0;
    };
    std::vector<Point> probes; ///< --probe X Y, in the order given
    std::optional<Point> pick; ///< --pick X Y: a free pick made before the probes are read

    // The orientation (crystal = g · screen, Bunge angles in degrees).
    std::optional<EulerAngles> euler; ///< --euler: the view instead of h k l and the turn
    struct Turn {
        double u = 0, v = 0, w = 1; ///< a direction of the crystal
        double degrees = 0;         ///< right-handed as seen from its tip
    };
    std::vector<Turn> rotations; ///< --rotate U V W DEG, applied in order after the view is set

    /// --plane, --plane-family, --direction, --direction-family, --trace, --trace-family and
    /// --cone, in the order given, each with its --color; three indices of the cell's own axes
    /// (four on a hexagonal cell converted).
    std::vector<UserEntry> user_entries;

    /// The microscope's holder (--holder, --tilt, --tilts-to, --tilt-path, ...).
    HolderOptions holder;

    /// Slip systems and their Schmid factors (--schmid, --load, --slip-surface, ...).
    SlipOptions slip;
    /// The Kikuchi bands (--kikuchi, --dmin, --f-cut, --kikuchi-lines).
    KikuchiOptions kikuchi;
};

struct ParsedOptions {
    std::optional<RenderOptions> options; ///< set when the arguments are sound
    std::string error;                    ///< one line for standard error otherwise
    /// Lines for standard error that do not stop the run (an option that has no effect).
    std::vector<std::string> notices;
};

/// Parses the arguments after the program name. Every value is checked: numbers must be whole
/// numbers in the text (no trailing characters) and finite, h k l not all 0, map_diameter as Map径
/// takes it, net settings inside the ranges their panel keeps, the page centre on the sheet,
/// at least one output, and the page's options only with a page (--pdf, --svg).
ParsedOptions parse_render_options(const std::vector<std::string_view>& args);

/// How much of the user's text a message quotes: an argument or a name longer than this many
/// characters is cut there and ends in "…".
inline constexpr std::size_t kQuotedCharacters = 200;

/// `text` as a message quotes it: at most kQuotedCharacters characters.
std::string quoted(std::string_view text);

/// A message as one line: what it quotes of the user's text (a file name, an argument) keeps
/// its bytes, but a control character (a line break inside an argument) is written as an
/// escape, \x0A.
std::string one_line(std::string_view message);

/// Sets up the state as start-up does, then applies the options.
void apply_render_options(ProjectionState& st, const RenderOptions& options);

/// Makes the free pick of --pick on a computed projection, as a click of the second pick mode
/// would (its mark goes on the picture), with the picked point exactly as given. Nothing
/// without --pick.
void apply_render_pick(ProjectionState& st, const RenderOptions& options);

} // namespace tamsel
