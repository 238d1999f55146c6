/*
 * Exercises parse_render_options, which reads tamsel-render's arguments into a ParsedOptions
 * holding either RenderOptions or a one-line English error. It also exercises
 * apply_render_options, which carries those options into a ProjectionState. Options may come in
 * any order. Most may be given only once, while --probe, --rotate, the user's entries, --schmid
 * and --tilts-to may repeat and are kept in the order given. Some values, such as --mapd and
 * --lattice, are checked as the window checks them. A line with no output is refused unless it
 * asks for --help or --version.
 */
#include "app/tamsel_render/render_options.h"
#include "panels/inputs.h"
#include "panels/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tamsel {
namespace {

// Copies the arguments into string_views that point at the literals themselves, which is the form
// parse_render_options takes.
ParsedOptions parse(std::initializer_list<const char*> args) {
    std::vector<std::string_view> v(args.begin(), args.end());
    return parse_render_options(v);
}

/// Arguments refused with a one-line message that says `says`.
struct RefusedArgs {
    std::vector<const char*> args;
    // A piece of the message, looked for anywhere in the error rather than matched whole.
    const char* says;
};

// Each case must leave options empty, name its mistake somewhere in the error, and keep that error
// on one line.
void expect_refused_with_one_line(const std::vector<RefusedArgs>& cases) {
    for (const RefusedArgs& c : cases) {
        // The output first, so that an option missing its values meets the end of the line.
        std::vector<std::string_view> args = {"--json", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto p = parse_render_options(args);
        // The case's own arguments, joined with spaces, label any failure.
        std::string trace;
        for (const char* a : c.args)
            trace += std::string(a) + " ";
        SCOPED_TRACE(trace);
        EXPECT_FALSE(p.options);
        EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

// One argument list sets every value option. A colour and a style given by name read as their
// numbers (4 and 2), and --limit-r 0 is accepted although -1 is not.
TEST(RenderOptions, ReadsEveryOption) {
    const auto p = parse({"--hkl",   "1",
                          "-2",      "3.5",
                          "--mapd",  "12.5",
                          "--turn",  "90",
                          "--net",   "--thin-interval",
                          "5",       "--thick-interval",
                          "15",      "--thin-color",
                          "赤",      "--thick-color",
                          "9",       "--thin-style",
                          "点線",    "--thick-style",
                          "3",       "--limit-r",
                          "0",       "--json",
                          "-",       "--png",
                          "out.png", "--scale",
                          "2",       "--overbar"});
    ASSERT_TRUE(p.options) << p.error;
    const RenderOptions& o = *p.options;
    EXPECT_TRUE(o.overbar);
    // Like every option that does not repeat, --overbar given twice is refused.
    EXPECT_FALSE(parse({"--overbar", "--overbar"}).options) << "given once";
    EXPECT_FALSE(parse({}).options->overbar);
    EXPECT_EQ(o.h, 1);
    EXPECT_EQ(o.k, -2);
    EXPECT_EQ(o.l, 3.5);
    EXPECT_EQ(o.mapd, 12.5);
    EXPECT_TRUE(o.net);
    EXPECT_EQ(o.thin_interval, 5);
    EXPECT_EQ(o.thick_interval, 15);
    EXPECT_EQ(o.thin_color, 4);
    EXPECT_EQ(o.thick_color, 9);
    EXPECT_EQ(o.thin_style, 2);
    EXPECT_EQ(o.thick_style, 3);
    EXPECT_EQ(o.limit_r, 0);
    EXPECT_EQ(o.json_path, "-");
    EXPECT_EQ(o.png_path, "out.png");
    EXPECT_EQ(o.scale, 2);

    // apply_render_options carries the parsed values into the state that the drawing reads.
    ProjectionState st;
    apply_render_options(st, o);
    // cos(90°) computed in double is a tiny residue rather than exactly 0, hence NEAR; the sine
    // comes out as exactly 1.
    EXPECT_NEAR(st.turn_cos, 0, 1e-15);
    EXPECT_EQ(st.turn_sin, 1);
    // --net shows the net, so wulff_shown becomes 1.
    EXPECT_EQ(st.wulff_shown, 1);
    EXPECT_EQ(st.map_diameter, 12.5);
}

// --projection names the kind; the stereographic one is the default.
TEST(RenderOptions, ProjectionKind) {
    const struct {
        std::vector<const char*> args;
        ProjectionKind kind;
    } cases[] = {
        {{"--json", "-"}, ProjectionKind::Stereographic},
        {{"--projection", "stereographic", "--json", "-"}, ProjectionKind::Stereographic},
        {{"--projection", "equal-area", "--json", "-"}, ProjectionKind::EqualArea},
    };
    // Each case already carries its own --json output.
    for (const auto& c : cases) {
        std::vector<std::string_view> v(c.args.begin(), c.args.end());
        const ParsedOptions parsed = parse_render_options(v);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->projection, c.kind);
    }
}

// Each list is a whole command line, and every one must be refused with a non-empty one-line
// error. They cover indices that are all 0, unreadable, too few, overflowing (1e400), NaN,
// infinite or followed by trailing text. They also cover a map diameter of 0, below zero or under
// 1e-100, and --euler with too few or non-finite angles or beside --hkl or --turn in either order.
// Further cases are a rotation about the zero axis, intervals that are fractional, 0 or equal to
// the other's default, colour numbers past 15, --limit-r outside 0 to 32767, a missing output,
// page centres off the sheet or not whole twips, and a CIF given with a cell or group of its own.
TEST(RenderOptions, RefusesBadValuesWithOneLine) {
    const std::vector<std::vector<const char*>> bad = {
        {"--hkl", "0", "0", "0", "--json", "-"},
        {"--hkl", "1", "x", "0", "--json", "-"},
        {"--hkl", "1", "0", "--json", "-"},
        {"--hkl", "1e400", "0", "0", "--json", "-"},
        {"--hkl", "nan", "0", "0", "--json", "-"},
        {"--hkl", "1", "inf", "0", "--json", "-"},
        {"--hkl", "1", "0", "0abc", "--json", "-"},
        {"--mapd", "0", "--json", "-"},
        {"--mapd", "-3", "--json", "-"},
        {"--mapd", "1e-101", "--json", "-"},
        {"--turn", "nan", "--json", "-"},
        {"--projection", "wulff", "--json", "-"},
        {"--projection", "--json", "-"},
        {"--euler", "10", "20", "--json", "-"},
        {"--euler", "10", "20", "inf", "--json", "-"},
        {"--euler", "10", "20", "30", "--hkl", "1", "1", "1", "--json", "-"},
        {"--hkl", "1", "1", "1", "--euler", "10", "20", "30", "--json", "-"},
        {"--turn", "5", "--euler", "10", "20", "30", "--json", "-"},
        {"--rotate", "0", "0", "0", "30", "--json", "-"},
        {"--rotate", "1", "0", "0", "--json", "-"},
        {"--rotate", "1", "0", "0", "nan", "--json", "-"},
        {"--thin-interval", "0", "--json", "-"},
        {"--thin-interval", "2.5", "--json", "-"},
        {"--thin-interval", "10", "--json", "-"},
        {"--thick-interval", "2", "--json", "-"},
        {"--thin-color", "16", "--json", "-"},
        {"--thick-color", "紫", "--json", "-"},
        {"--thin-style", "7", "--json", "-"},
        {"--limit-r", "-1", "--json", "-"},
        {"--limit-r", "32768", "--json", "-"},
        {"--scale", "0", "--json", "-"},
        {"--frobnicate", "--json", "-"},
        {"--json"},
        {"--hkl", "1", "1", "1"},
        {},
        {"--paper", "A3", "--pdf", "p.pdf"},
        {"--paper", "", "--pdf", "p.pdf"},
        {"--page-centre", "x", "7000", "--pdf", "p.pdf"},
        {"--page-centre", "nan", "7000", "--pdf", "p.pdf"},
        {"--page-centre", "5700", "inf", "--pdf", "p.pdf"},
        {"--page-centre", "5700", "1e400", "--svg", "p.svg"},
        {"--page-centre", "-1", "7000", "--pdf", "p.pdf"},
        {"--page-centre", "10001", "7000", "--pdf", "p.pdf"},
        {"--page-centre", "5700", "30001", "--pdf", "p.pdf"},
        {"--page-centre", "5700.5", "7000", "--pdf", "p.pdf"},
        {"--pdf", "p.pdf", "--page-centre", "5700"},
        {"--pdf", ""},
        {"--svg"},
        {"--crop"},
        {"--index-bound", "0", "--json", "-"},
        {"--index-bound", "7", "--json", "-"},
        {"--index-bound", "2.5", "--json", "-"},
        {"--space-group", "Q99", "--json", "-"},
        {"--space-group", "231", "--json", "-"},
        {"--space-group", "P63/mmc", "--json", "-"}, // hexagonal group on the cube
        {"--space-group", "", "--json", "-"},
        {"--cif", "/nonexistent/x.cif", "--json", "-"},
        {"--block", "b", "--json", "-"},
        {"--cif", "/usr/share/avogadro2/crystals/elements/Ti-Titanium-alpha.cif", "--lattice", "1",
         "1", "1", "90", "90", "90", "--json", "-"},
        {"--cif", "/usr/share/avogadro2/crystals/elements/Ti-Titanium-alpha.cif", "--space-group",
         "P1", "--json", "-"},
    };
    for (const auto& args : bad) {
        std::string joined;
        for (const char* a : args)
            joined += std::string(a) + ' ';
        SCOPED_TRACE(joined);
        std::vector<std::string_view> v(args.begin(), args.end());
        const ParsedOptions p = parse_render_options(v);
        EXPECT_FALSE(p.options);
        EXPECT_FALSE(p.error.empty());
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

// What the user reads for each kind of mistake: one line that names it.
const std::string kLongArgument(300, 'x');
// 250 characters of three bytes each.
const std::string kLongJapanese = [] {
    // 250 copies of a character three bytes long make 750 bytes. Cutting the message at 200
    // characters keeps 600 bytes of whole characters, which is why the expected text below takes
    // substr(0, 600).
    std::string s;
    for (int i = 0; i < 250; ++i)
        s += "結";
    return s;
}();

// Each message is compared whole. An argument left over after --hkl's three values, even "-2", is
// an unexpected argument, and so is a lone "-". Writing --opt=value is refused with the form to
// use instead, and an unknown --bogus=1 is named without its value. The sheet's bounds in twips
// differ by paper: Y reaches 16837 on A4 and 15840 on Letter. A newline inside an unexpected
// argument is shown as \x0A, so the message stays on one line. A newline in --json's path is taken
// as part of the path, so the error is about --x.
TEST(RenderOptions, MessagesNameTheMistake) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--bogus", "--json", "-"}, "unknown option --bogus (see --help)"},
        {{"--json", "-", "-x"}, "unknown option -x (see --help)"},
        {{"--json", "-", "file.png"}, "unexpected argument file.png"},
        {{"--json", "-", "-"}, "unexpected argument -"},
        {{"--json", "-", "--hkl", "1", "1", "1", "-2"}, "unexpected argument -2"},
        {{"--mapd=5", "--json", "-"}, "--mapd takes its value as the next argument: --mapd 5"},
        {{"--json=r.json"}, "--json takes its value as the next argument: --json r.json"},
        {{"--bogus=1", "--json", "-"}, "unknown option --bogus (see --help)"},
        {{"--json", "-", "--mapd"}, "--mapd needs a value (see --help)"},
        {{"--crop", "--png", "o.png"}, "--crop applies to --pdf and --svg; give one of them"},
        {{"--json", "-", "--paper", "A4"}, "--paper applies to --pdf and --svg; give one of them"},
        {{"--page-centre", "5700", "7000", "--json", "-"},
         "--page-centre applies to --pdf and --svg; give one of them"},
        {{"--pdf", "p.pdf", "--page-centre", "5700", "16838"},
         "--page-centre must lie on the sheet: X 0 to 10000, Y 0 to 16837 twips on A4"},
        {{"--svg", "p.svg", "--paper", "Letter", "--page-centre", "5700", "15841"},
         "--page-centre must lie on the sheet: X 0 to 10000, Y 0 to 15840 twips on Letter"},
        {{"--lattice", "1", "1", "1", "120", "120", "120", "--json", "-"},
         "--lattice: alpha, beta, gamma form no cell: each angle must be less than the sum of "
         "the other two, and the three less than 360 degrees"},
        {{"--lattice", "1", "0", "1", "90", "90", "90", "--json", "-"},
         "--lattice: b must be above 0"},
        {{"--json", "a\nb", "--x"}, "unknown option --x (see --help)"},
        // An option given twice is refused, not taken at its last value.
        {{"--json", "a.json", "--json", "b.json"}, "--json is given twice: give it once"},
        {{"--cif", "A.cif", "--cif", "B.cif", "--json", "-"}, "--cif is given twice: give it once"},
        {{"--svg", "s.svg", "--paper", "Letter", "--paper", "A4"},
         "--paper is given twice: give it once"},
        // What a message quotes of an argument is cut at 200 characters (not bytes).
        {{"--json", "-", kLongArgument.c_str()},
         "unexpected argument " + std::string(200, 'x') + "…"},
        {{"--json", "-", "--paper", kLongJapanese.c_str()},
         "--paper: '" + kLongJapanese.substr(0, 600) + "…' is not a paper (A4 or Letter)"},
        {{"--json", "-", "a\nb"}, "unexpected argument a\\x0Ab"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        std::vector<std::string_view> v(args.begin(), args.end());
        const ParsedOptions p = parse_render_options(v);
        EXPECT_FALSE(p.options);
        EXPECT_EQ(p.error, message);
    }
}

// The window's Map径 and --mapd take the same values: a value above 20 gives 20, one below
// 1e-100 none; and a number too small for a double reads as 0 in both.
TEST(RenderOptions, SameLimitsAsTheWindow) {
    // Each text goes both to a fresh state through the window's entry and to --mapd. The two must
    // agree first on whether the text is accepted and then, where it is, on the value; 21 and
    // 1e300 give 20 in both.
    for (const char* text : {"21", "1e300", "20", "12.5", "1e-100", "1e-101", "0", "-3"}) {
        SCOPED_TRACE(text);
        auto st = std::make_unique<ProjectionState>();
        const bool window = enter_map_diameter(*st, text) == InputOutcome::Accepted;
        const auto p = parse({"--mapd", text, "--json", "-"});
        ASSERT_EQ(bool(p.options), window) << p.error;
        if (window) {
            EXPECT_EQ(p.options->mapd, st->map_diameter);
        }
    }
    // 1e-400 underflows rather than overflowing. Unlike 1e400, --hkl accepts it and reads it
    // exactly as the window's box reader does.
    const auto tiny = parse({"--hkl", "1e-400", "1", "0", "--json", "-"});
    ASSERT_TRUE(tiny.options) << tiny.error;
    EXPECT_EQ(tiny.options->h, *read_box_number("1e-400"));
}

// Space group 194, given by number, comes back with its full symbol spaced as "P 63/m m c". The
// CIF case reads a file at a fixed system path, so it passes only where that file is installed.
// From that file come group 194, γ 120 and a non-empty name.
TEST(RenderOptions, TheCrystalsSymmetryAndItsFamilies) {
    auto p = parse_render_options({"--lattice", "2.95", "2.95", "4.68", "90", "90", "120",
                                   "--space-group", "194", "--index-bound", "2", "--absences",
                                   "--json", "-"});
    ASSERT_TRUE(p.options) << p.error;
    ASSERT_TRUE(p.options->space_group);
    EXPECT_EQ(p.options->space_group->hm(), "P 63/m m c");
    EXPECT_EQ(p.options->index_bound, 2);
    EXPECT_TRUE(p.options->absences);
    // A CIF file gives the cell, the group and the name.
    p = parse_render_options(
        {"--cif", "/usr/share/avogadro2/crystals/elements/Ti-Titanium-alpha.cif", "--json", "-"});
    ASSERT_TRUE(p.options) << p.error;
    ASSERT_TRUE(p.options->space_group);
    EXPECT_EQ(p.options->space_group->number(), 194);
    EXPECT_NEAR(p.options->lattice_gamma, 120, 1e-9);
    EXPECT_FALSE(p.options->crystal_name.empty());
}

// Without --paper, --crop or --page-centre, a vector output gets A4, no crop and the centre 5700,
// 7000 that the state starts with. Letter's sheet lets Y reach 15840, the paper's name is read in
// any case, and a leading + is accepted. --paper may also come before the output it belongs to.
TEST(RenderOptions, VectorFiguresAndTheirPage) {
    struct Case {
        std::vector<const char*> args;
        bool crop;
        Paper paper;
        double x, y;
    };
    const Case cases[] = {
        {{"--pdf", "p.pdf"}, false, Paper::A4, 5700, 7000},
        {{"--svg", "s.svg", "--crop"}, true, Paper::A4, 5700, 7000},
        {{"--pdf", "p.pdf", "--paper", "Letter", "--page-centre", "0", "15840"},
         false,
         Paper::Letter,
         0,
         15840},
        {{"--paper", "a4", "--svg", "s.svg", "--page-centre", "10000", "+5"},
         false,
         Paper::A4,
         10000,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string_view> v(c.args.begin(), c.args.end());
        const ParsedOptions p = parse_render_options(v);
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_EQ(p.options->crop, c.crop);
        EXPECT_EQ(p.options->paper, c.paper);
        const auto st = std::make_unique<ProjectionState>(); // large tables: off the stack
        apply_render_options(*st, *p.options);
        EXPECT_EQ(st->page_centre_x, c.x);
        EXPECT_EQ(st->page_centre_y, c.y);
    }
    // All four outputs may be asked for at once, and each keeps its own path.
    const auto all = parse({"--pdf", "p.pdf", "--svg", "s.svg", "--png", "o.png", "--json", "-"});
    ASSERT_TRUE(all.options) << all.error;
    EXPECT_EQ(all.options->pdf_path, "p.pdf");
    EXPECT_EQ(all.options->svg_path, "s.svg");
}

// The six numbers go unchanged into the state's cell. apply_render_options then runs again on the
// same state with no --lattice, and the cell goes back to the cube rather than keeping 2.95, 2.95,
// 4.68.
TEST(RenderOptions, LatticeIsCheckedAsThePanelChecksIt) {
    const auto titanium =
        parse({"--lattice", "2.95", "2.95", "4.68", "90", "90", "120", "--json", "-"});
    ASSERT_TRUE(titanium.options) << titanium.error;
    EXPECT_EQ(titanium.options->lattice_a, 2.95);
    EXPECT_EQ(titanium.options->lattice_c, 4.68);
    EXPECT_EQ(titanium.options->lattice_gamma, 120);
    auto st = std::make_unique<ProjectionState>();
    apply_render_options(*st, *titanium.options);
    EXPECT_EQ(st->cell.a, 2.95);
    EXPECT_EQ(st->cell.b, 2.95);
    EXPECT_EQ(st->cell.c, 4.68);
    EXPECT_EQ(st->cell.alpha, 90);
    EXPECT_EQ(st->cell.gamma, 120);

    // Without the option the cube of the window.
    const auto cube = parse({"--json", "-"});
    ASSERT_TRUE(cube.options);
    apply_render_options(*st, *cube.options);
    EXPECT_EQ(st->cell.a, 1);
    EXPECT_EQ(st->cell.gamma, 90);

    // With five numbers followed by --json, --json is read as the sixth number and is not a finite
    // number. With five numbers at the end the list runs out, and the message asks for six. Three
    // angles of 120° sum to 360 and form no cell. A γ of 1e-6° passes the angle range, but the
    // cell is too flat.
    struct Bad {
        std::vector<const char*> args;
        const char* says;
    } const bad[] = {
        {{"--lattice", "1", "1", "1", "90", "90", "--json", "-"}, "not a finite number"},
        {{"--lattice", "1", "1", "1", "90", "90"}, "six numbers"},
        {{"--lattice", "1", "1", "1", "90", "90", "nan", "--json", "-"}, "not a finite number"},
        {{"--lattice", "1", "1", "1e999", "90", "90", "90", "--json", "-"}, "not a finite"},
        {{"--lattice", "0", "1", "1", "90", "90", "90", "--json", "-"}, "a must be above 0"},
        {{"--lattice", "1", "1", "1", "180", "90", "90", "--json", "-"},
         "alpha must lie above 0 and below 180"},
        {{"--lattice", "1", "1", "1", "120", "120", "120", "--json", "-"}, "form no cell"},
        {{"--lattice", "1", "1", "1", "90", "90", "1e-6", "--json", "-"}, "too flat"},
    };
    for (const Bad& b : bad) {
        std::vector<std::string_view> v(b.args.begin(), b.args.end());
        const ParsedOptions p = parse_render_options(v);
        SCOPED_TRACE(p.error);
        EXPECT_FALSE(p.options);
        EXPECT_NE(p.error.find(b.says), std::string::npos);
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
        // tamsel-render speaks English throughout; the window words the same checks in Japanese.
        EXPECT_TRUE(std::all_of(p.error.begin(), p.error.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    }
    EXPECT_NE(render_usage().find("--lattice 2.95 2.95 4.68 90 90 120 --hkl 0 0 1"),
              std::string::npos)
        << "--help shows a hexagonal example";
}

// --help is accepted without any output. The usage text must mention each listed option, so an
// option left out of that text fails here.
TEST(RenderOptions, HelpNeedsNothingElse) {
    const auto p = parse({"--help"});
    ASSERT_TRUE(p.options);
    EXPECT_TRUE(p.options->help);
    for (const char* opt : {"--hkl",           "--mapd",           "--turn",        "--net",
                            "--thin-interval", "--thick-interval", "--thin-color",  "--thick-color",
                            "--thin-style",    "--thick-style",    "--limit-r",     "--json",
                            "--png",           "--scale",          "--pdf",         "--svg",
                            "--crop",          "--paper",          "--page-centre", "--overbar"}) {
        EXPECT_NE(render_usage().find(opt), std::string::npos) << opt;
    }
}

// --probe and --pick: points of the projection, read as the window's pointer readout reads them.
TEST(RenderOptions, ProbesAndPick) {
    // --probe may be repeated, and each pair is kept in order whether it comes before or after
    // --json. --pick is taken once. "+3" and "1e2" read as 3 and 100.
    auto p =
        parse({"--probe", "1", "-2.5", "--json", "-", "--probe", "0", "0", "--pick", "+3", "1e2"});
    ASSERT_TRUE(p.options) << p.error;
    ASSERT_EQ(p.options->probes.size(), 2u);
    EXPECT_EQ(p.options->probes[0].x, 1);
    EXPECT_EQ(p.options->probes[0].y, -2.5);
    EXPECT_EQ(p.options->probes[1].x, 0);
    ASSERT_TRUE(p.options->pick);
    EXPECT_EQ(p.options->pick->x, 3);
    EXPECT_EQ(p.options->pick->y, 100);
    p = parse({"--json", "-"});
    ASSERT_TRUE(p.options);
    EXPECT_TRUE(p.options->probes.empty());
    EXPECT_FALSE(p.options->pick);

    // One number short, a number written with a comma, or any non-finite value makes the whole
    // line refused.
    const std::vector<std::vector<const char*>> bad = {
        {"--probe", "1", "--json", "-"},        {"--probe", "1"},
        {"--probe", "x", "0", "--json", "-"},   {"--probe", "0", "nan", "--json", "-"},
        {"--probe", "inf", "0", "--json", "-"}, {"--probe", "1e999", "0", "--json", "-"},
        {"--pick", "0", "--json", "-"},         {"--pick", "0", "1,5", "--json", "-"},
        {"--pick", "-inf", "0", "--json", "-"},
    };
    for (const auto& args : bad) {
        std::vector<std::string_view> v(args.begin(), args.end());
        const ParsedOptions q = parse_render_options(v);
        SCOPED_TRACE(std::string(args[0]) + ' ' + args[1]);
        EXPECT_FALSE(q.options);
        EXPECT_FALSE(q.error.empty());
        EXPECT_EQ(q.error.find('\n'), std::string::npos);
    }
    for (const char* opt : {"--probe", "--pick"})
        EXPECT_NE(render_usage().find(opt), std::string::npos) << opt;
}

// --version is accepted on its own, beside --mapd or --hkl, and with no output, which would
// otherwise be refused. In each case help stays false.
TEST(RenderOptions, VersionNeedsNothingElseAndWinsOverBadOptions) {
    for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
             {"--version"}, {"--version", "--mapd", "99"}, {"--hkl", "1", "1", "1", "--version"}}) {
        SCOPED_TRACE(std::string(args.back()));
        const auto p = parse_render_options(args);
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_TRUE(p.options->version);
        EXPECT_FALSE(p.options->help);
    }
    EXPECT_NE(render_usage().find("--version"), std::string::npos);
}

// --euler sets the view; --rotate turns it afterwards, in order, about crystal directions.
TEST(RenderOptions, EulerAndRotationsSetTheView) {
    const auto p = parse({"--euler", "0", "0", "0", "--rotate", "0", "0", "1", "90", "--rotate",
                          "1", "0", "0", "-90", "--json", "-"});
    ASSERT_TRUE(p.options) << p.error;
    const RenderOptions& o = *p.options;
    ASSERT_TRUE(o.euler);
    ASSERT_EQ(o.rotations.size(), 2u);
    // rotations[1] is the second --rotate, so its angle keeps its sign: -90.
    EXPECT_EQ(o.rotations[1].degrees, -90);

    auto st = std::make_unique<ProjectionState>();
    apply_render_options(*st, o);
    // [0 0 1] at the centre, [1 0 0] right; +90° about [0 0 1] brings [1 0 0] to the top and
    // [0 1 0] to the left; −90° about [1 0 0] (now up) then turns [0 0 1] to the left and
    // [0 -1 0] to the centre.
    EXPECT_NEAR(st->centre_h, 0, 1e-15);
    EXPECT_NEAR(st->centre_k, -1, 1e-15);
    EXPECT_NEAR(st->centre_l, 0, 1e-15);

    // Without --euler the rotations start from --hkl and --turn.
    const auto q = parse({"--hkl", "0", "0", "1", "--rotate", "1", "0", "0", "90", "--json", "-"});
    // [0 0 1] at the centre, turned +90° about [1 0 0], brings [0 1 0] there, so centre_k is 1.
    ASSERT_TRUE(q.options) << q.error;
    apply_render_options(*st, *q.options);
    EXPECT_NEAR(st->centre_h, 0, 1e-15);
    EXPECT_NEAR(st->centre_k, 1, 1e-15);
    EXPECT_NEAR(st->centre_l, 0, 1e-15);
}

} // namespace
} // namespace tamsel

namespace tamsel {
namespace {

// Seven entries of six kinds are kept in the order given. A --color belongs to the entry just
// before it, and an entry without one takes kUserDefaultColour; a colour name reads as its number,
// 9 here. A trace is taken about a plane and a cone about a direction, and the family flag marks
// the -family forms.
TEST(RenderOptions, UsersEntriesInTheOrderGivenWithTheirColours) {
    const auto p = parse({"--plane",
                          "1",
                          "1",
                          "1",
                          "--color",
                          "2",
                          "--direction-family",
                          "1",
                          "-1",
                          "0",
                          "--trace",
                          "1",
                          "1",
                          "1",
                          "--trace-family",
                          "1",
                          "0",
                          "0",
                          "--cone",
                          "0",
                          "0",
                          "1",
                          "30",
                          "--color",
                          "明るい青",
                          "--plane-family",
                          "2",
                          "0",
                          "0",
                          "--direction",
                          "0",
                          "1",
                          "2",
                          "--json",
                          "-"});
    ASSERT_TRUE(p.options) << p.error;
    const auto& e = p.options->user_entries;
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].kind, UserKind::Plane);
    EXPECT_EQ(e[0].colour, 2);
    EXPECT_EQ(e[1].kind, UserKind::Direction);
    EXPECT_TRUE(e[1].family);
    EXPECT_EQ(e[1].indices, (std::array<double, 3>{1, -1, 0}));
    EXPECT_EQ(e[1].colour, kUserDefaultColour);
    EXPECT_EQ(e[2].kind, UserKind::Trace);
    EXPECT_EQ(e[2].axis, UserAxis::Plane);
    EXPECT_TRUE(e[3].family);
    EXPECT_EQ(e[4].kind, UserKind::Cone);
    EXPECT_EQ(e[4].axis, UserAxis::Direction);
    EXPECT_EQ(e[4].cone_angle, 30);
    EXPECT_EQ(e[4].colour, 9);
    EXPECT_EQ(e[6].indices, (std::array<double, 3>{0, 1, 2}));

    // Four indices on a hexagonal cell, the cell given before or after.
    for (const bool lattice_first : {true, false}) {
        std::vector<std::string_view> args{"--plane", "1",  "0", "-1", "2",      "--cone", "2",
                                           "-1",      "-1", "0", "45", "--json", "-"};
        const std::vector<std::string_view> cell{"--lattice", "2.95", "2.95", "4.68",
                                                 "90",        "90",   "120"};
        args.insert(lattice_first ? args.begin() : args.end(), cell.begin(), cell.end());
        const auto hex = parse_render_options(args);
        ASSERT_TRUE(hex.options) << hex.error;
        EXPECT_EQ(hex.options->user_entries[0].indices, (std::array<double, 3>{1, 0, 2}));
        EXPECT_EQ(hex.options->user_entries[1].indices, (std::array<double, 3>{3, 0, 0}));
        EXPECT_EQ(hex.options->user_entries[1].cone_angle, 45);
    }
}

// The window's bound on the user's entries: 100 entries, and 1 000 marks and curves in all under
// the crystal's symmetry (here the cube's m-3m: {1 2 3} has 24 traces).
TEST(RenderOptions, UsersEntriesStopAtTheWindowsBound) {
    // 101 --plane entries are one over the bound. Removing the last four arguments, one entry,
    // leaves 100, which are accepted.
    std::vector<std::string> args{"--json", "-"};
    for (int i = 0; i < 101; ++i)
        for (const std::string& a :
             {std::string("--plane"), std::string("1"), std::string("1"), std::to_string(i)})
            args.push_back(a);
    std::vector<std::string_view> v(args.begin(), args.end());
    ParsedOptions p = parse_render_options(v);
    EXPECT_EQ(p.error, "--plane: at most 100 entries may be given");
    v.resize(v.size() - 4);
    EXPECT_TRUE(parse_render_options(v).options);

    // The loop gives 42 families {1 2 n}, with n from 3 to 44. Each has three different non-zero
    // indices, so each makes 24 traces under m-3m: 42 × 24 = 1008, which is over 1000.
    args = {"--json", "-"};
    for (int i = 0; i < 42; ++i)
        for (const std::string& a : {std::string("--trace-family"), std::string("1"),
                                     std::string("2"), std::to_string(3 + i)})
            args.push_back(a);
    v.assign(args.begin(), args.end());
    p = parse_render_options(v);
    EXPECT_EQ(p.error, "the entries may make at most 1000 marks and curves together (each member "
                       "of a family one)");
    // On a triclinic cell (Laue class -1) the same families make one curve each.
    v.insert(v.end(), {"--lattice", "1", "2", "3", "80", "70", "100"});
    // parse runs a second time only to print the error if the first call is refused.
    EXPECT_TRUE(parse_render_options(v).options) << parse_render_options(v).error;
}

// Each case gets --json - appended, and its message is compared whole. On a hexagonal cell, four
// indices must satisfy i = -(h + k); outside a hexagonal cell they are refused outright. A --color
// before any entry has nothing to colour, and a colour must be 0 to 15 or a known name.
TEST(RenderOptions, UsersEntriesRefusedWithOneLine) {
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--plane", "0", "0", "0"}, "--plane: indices must not all be 0"},
        {{"--plane", "1", "1"},
         "--plane needs three indices: --plane H K L (four indices on a "
         "hexagonal cell)"},
        {{"--trace", "1", "1", "x"},
         "--trace needs three indices: --trace H K L (four indices "
         "on a hexagonal cell)"},
        {{"--direction", "1", "1e400", "0"}, "--direction: '1e400' is not a finite number"},
        {{"--cone", "1", "0", "0", "0"},
         "--cone: a cone's angle must lie above 0 and below 180 "
         "degrees"},
        {{"--cone", "1", "0", "0", "180"},
         "--cone: a cone's angle must lie above 0 and below "
         "180 degrees"},
        {{"--cone", "1", "0", "0"},
         "--cone needs three indices and an angle: --cone U V W DEG "
         "(four indices on a hexagonal cell)"},
        {{"--plane", "1", "1", "1", "0", "--lattice", "2.95", "2.95", "4.68", "90", "90", "120"},
         "--plane: four indices need i = -(h + k) and t = -(u + v)"},
        {{"--plane", "1", "0", "-1", "0"},
         "--plane: four indices need a hexagonal cell (a = b, 90 90 120)"},
        {{"--color", "2", "--plane", "1", "0", "0"},
         "--color follows the entry it colours (--plane, --trace, --cone ...)"},
        {{"--plane", "1", "0", "0", "--color", "16"},
         "--color: '16' is not a colour 0 … 15 or "
         "its name"},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> args(c.args.begin(), c.args.end());
        args.insert(args.end(), {"--json", "-"});
        const auto p = parse_render_options(args);
        EXPECT_FALSE(p.options) << c.message;
        EXPECT_EQ(p.error, c.message);
    }
}

// Any holder option marks the holder as given. A β of -150 lies past the β limit of 20 yet is
// accepted, and only the named tilt is reversed. --holder-zero euler keeps its three angles, and
// --tilts-to may be repeated, each one adding a target in order. --tilt-path's six numbers give
// the two directions of the path.
TEST(RenderOptions, HolderOptionsAreRead) {
    const auto p = parse({"--holder",
                          "tilt-rotation",
                          "--tilt-limits",
                          "40",
                          "20",
                          "--tilt",
                          "12",
                          "-150",
                          "--alpha-axis",
                          "15",
                          "--reverse-tilt",
                          "beta",
                          "--holder-zero",
                          "euler",
                          "10",
                          "20",
                          "30",
                          "--tilts-to",
                          "1",
                          "1",
                          "2",
                          "--tilts-to",
                          "0",
                          "1",
                          "1",
                          "--tilt-path",
                          "0",
                          "0",
                          "1",
                          "1",
                          "1",
                          "2",
                          "--holder-net",
                          "5",
                          "--json",
                          "-"});
    ASSERT_TRUE(p.options) << p.error;
    const HolderOptions& h = p.options->holder;
    EXPECT_TRUE(h.given);
    EXPECT_EQ(h.settings.kind, HolderKind::TiltRotation);
    EXPECT_EQ(h.settings.alpha_limit, 40);
    EXPECT_EQ(h.settings.beta_limit, 20);
    EXPECT_EQ(h.settings.alpha_axis_degrees, 15);
    EXPECT_FALSE(h.settings.alpha_reversed);
    EXPECT_TRUE(h.settings.beta_reversed);
    EXPECT_EQ(h.tilts, (HolderTilts{12, -150})); // the rotation turns freely
    EXPECT_EQ(h.zero, HolderOptions::Zero::Euler);
    EXPECT_EQ(h.zero_euler.phi2, 30);
    ASSERT_EQ(h.targets.size(), 2u);
    EXPECT_EQ(h.targets[1], (DirectionIndices{0, 1, 1}));
    ASSERT_TRUE(h.path);
    EXPECT_EQ((*h.path)[1], (DirectionIndices{1, 1, 2}));
    EXPECT_EQ(h.net_step, 5);

    const auto none = parse({"--json", "-"});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->holder.given);

    // The zone form takes nine numbers, and the last, 30, becomes psi.
    const auto zone = parse(
        {"--holder-zero", "zone", "0", "0", "1", "10", "-5", "2", "0", "0", "30", "--json", "-"});
    ASSERT_TRUE(zone.options) << zone.error;
    EXPECT_EQ(zone.options->holder.zero, HolderOptions::Zero::Zone);
    EXPECT_EQ(zone.options->holder.zero_zone.psi, 30);
}

TEST(RenderOptions, HolderOptionsRefusedWithOneLine) {
    // Each case goes through expect_refused_with_one_line, so --json comes first. A tilt past its
    // limit does not reach: 31 on α and -25.5 on β under the default limits, and 25 under limits
    // of 20. A zone zero's axis of 0 0 0 gives no direction, and its direction must lie in the
    // zone, which [1 1 1] does not in [0 0 1]. Either holder zero is refused beside an --hkl or
    // --euler view.
    expect_refused_with_one_line({
        {{"--holder", "side-entry"}, "is not a holder"},
        {{"--holder"}, "needs double-tilt or tilt-rotation"},
        {{"--tilt-limits", "30"}, "needs two angles"},
        {{"--tilt-limits", "95", "25"}, "--tilt-limits: the α limit"},
        {{"--tilt-limits", "30", "-1"}, "--tilt-limits: the β limit"},
        {{"--tilt-limits", "nan", "25"}, "not a finite number"},
        {{"--tilt", "31", "0"}, "does not reach"},
        {{"--tilt", "0", "-25.5"}, "does not reach"},
        {{"--tilt-limits", "20", "20", "--tilt", "25", "0"}, "does not reach"},
        {{"--tilt", "0", "inf"}, "not a finite number"},
        {{"--alpha-axis", "x"}, "not a finite number"},
        {{"--reverse-tilt", "gamma"}, "no tilt"},
        {{"--holder-net", "7"}, "5 or 10"},
        {{"--tilts-to", "0", "0", "0"}, "gives no direction"},
        {{"--tilts-to", "1", "1"}, "needs three indices"},
        {{"--tilt-path", "0", "0", "1", "0", "0", "0"}, "gives no direction"},
        {{"--tilt-path", "1", "1", "2", "-2", "-2", "-4"}, "parallel or opposite"},
        {{"--tilt", "1", "1", "--tilt", "2", "2"}, "--tilt is given twice"},
        {{"--holder-net", "5", "--holder-net", "10"}, "--holder-net is given twice"},
        {{"--holder-zero", "here"}, "is no zero"},
        {{"--holder-zero", "euler", "1", "2"}, "needs three angles"},
        {{"--holder-zero", "zone", "0", "0", "1", "0", "0", "1", "1", "1", "0"},
         "does not lie in the zone"},
        {{"--holder-zero", "zone", "0", "0", "0", "0", "0", "1", "0", "0", "0"},
         "gives no direction"},
        {{"--holder-zero", "euler", "1", "2", "3", "--hkl", "1", "1", "0"}, "without --hkl"},
        {{"--euler", "1", "2", "3", "--holder-zero", "zone", "0", "0", "1", "0", "0", "1", "0", "0",
          "0"},
         "without --hkl"},
    });
    // At most 100 zone axes asked for.
    std::vector<std::string_view> many = {"--json", "-"};
    // One hundred identical --tilts-to are accepted, duplicates included. The 101st is refused,
    // with its message compared whole.
    for (int i = 0; i < 100; ++i)
        many.insert(many.end(), {"--tilts-to", "1", "1", "2"});
    EXPECT_TRUE(parse_render_options(many).options);
    many.insert(many.end(), {"--tilts-to", "1", "1", "2"});
    EXPECT_EQ(parse_render_options(many).error, "--tilts-to: at most 100 zone axes");
}

// The present tilts turn the view as the holder would: [0 1 2] tilted to (26.57°, 0°) from the
// cube at Bunge (0 0 0) comes to the centre.
TEST(RenderOptions, TiltsTurnTheView) {
    // 26.565051177077990° is atan(1/2) in degrees, the angle between [0 0 1] and [0 1 2]. Dividing
    // the centre by its largest component gives [0 0.5 1] whatever its length, and the state keeps
    // the typed α exactly.
    const auto p = parse({"--holder-zero", "euler", "0", "0", "0", "--tilt", "26.565051177077990",
                          "0", "--json", "-"});
    ASSERT_TRUE(p.options) << p.error;
    ProjectionState st;
    apply_render_options(st, *p.options);
    const double largest =
        std::max({std::fabs(st.centre_h), std::fabs(st.centre_k), std::fabs(st.centre_l)});
    EXPECT_NEAR(st.centre_h / largest, 0, 1e-12);
    EXPECT_NEAR(st.centre_k / largest, 0.5, 1e-12);
    EXPECT_NEAR(st.centre_l / largest, 1, 1e-12);
    EXPECT_TRUE(st.holder.shown);
    EXPECT_EQ(st.holder.tilts.alpha, 26.565051177077990);
}

TEST(RenderOptions, SlipOptionsAreRead) {
    // --schmid may be repeated. The named sets are kept once each in the order first given, so the
    // second fcc adds nothing, and a typed (plane)[direction] system goes into typed. Three
    // numbers after --load make the load a direction, indices after --slip-surface make the
    // surface a plane, and crystal symmetry and two ranks are kept.
    const auto p = parse({"--schmid",
                          "fcc",
                          "--schmid",
                          "hcp-basal",
                          "--schmid",
                          "fcc",
                          "--schmid",
                          "(1 1 1)[1 -1 0]",
                          "--load",
                          "1",
                          "2",
                          "3",
                          "--slip-surface",
                          "0",
                          "0",
                          "1",
                          "--slip-symmetry",
                          "crystal",
                          "--slip-ranks",
                          "2",
                          "--json",
                          "-"});
    ASSERT_TRUE(p.options) << p.error;
    const SlipOptions& s = p.options->slip;
    EXPECT_TRUE(s.given);
    EXPECT_EQ(s.sets, (std::vector<SlipSet>{SlipSet::Fcc, SlipSet::HcpBasal}));
    EXPECT_EQ(s.typed, (std::vector<SlipSystem>{{{1, 1, 1}, {1, -1, 0}}}));
    EXPECT_EQ(s.load, SlipOptions::Load::Direction);
    EXPECT_EQ(s.load_uvw, (std::array<double, 3>{1, 2, 3}));
    ASSERT_TRUE(s.surface_hkl);
    EXPECT_TRUE(s.crystal_symmetry);
    EXPECT_EQ(s.ranks, 2);
    // Put into the state as the window keeps it.
    ProjectionState st;
    // The state holds the same choices in its own enums: a direction load and a plane surface.
    apply_render_options(st, *p.options);
    EXPECT_TRUE(st.slip.shown);
    EXPECT_EQ(st.slip.load, SlipLoad::Direction);
    EXPECT_EQ(st.slip.surface, SlipSurface::Plane);
    EXPECT_EQ(st.slip.typed.size(), 1u);
    // The defaults: the centre and the projection's plane, under the set's own symmetry.
    const auto d = parse({"--schmid", "hcp", "--json", "-"});
    ASSERT_TRUE(d.options);
    EXPECT_EQ(d.options->slip.sets.size(), 4u);
    EXPECT_EQ(d.options->slip.load, SlipOptions::Load::Centre);
    EXPECT_FALSE(d.options->slip.surface_hkl);
    EXPECT_FALSE(d.options->slip.crystal_symmetry);
    // Four indices on a hexagonal cell.
    const auto hex = parse({"--lattice", "2.95", "2.95", "4.68", "90", "90", "120", "--schmid",
                            "(1 0 -1 1)[-1 2 -1 0]", "--json", "-"});
    ASSERT_TRUE(hex.options) << hex.error;
    EXPECT_EQ(hex.options->slip.typed, (std::vector<SlipSystem>{{{1, 0, 1}, {0, 1, 0}}}));
}

TEST(RenderOptions, SlipOptionsRefusedWithOneLine) {
    // The typed system (1 1 1)[1 1 0] is refused because h·u + k·v + l·w comes to 2, not 0.
    // --load, --slip-surface and the other slip options need --schmid. --load pick also needs
    // --pick, and the ranks must be a whole number from 1 to 3.
    expect_refused_with_one_line({
        {{"--schmid", "fcc111"}, "no set of slip systems is called 'fcc111'"},
        {{"--schmid", "(1 1 1)[1 1 0]"}, "does not lie in the plane (h·u + k·v + l·w = 2"},
        {{"--schmid", "(1 1 1)[1 1"}, "is written (h k l)[u v w]"},
        {{"--schmid", "(0 0 0 1)[2 -1 -1 0]"}, "four indices are taken only on a hexagonal cell"},
        {{"--schmid"}, "--schmid"},
        {{"--schmid", "fcc", "--load", "0", "0", "0"}, "--load 0 0 0 gives no direction"},
        {{"--schmid", "fcc", "--load", "1", "2"}, "--load needs centre, pick or three indices"},
        {{"--schmid", "fcc", "--load", "pick"}, "--load pick needs --pick"},
        {{"--schmid", "fcc", "--slip-surface", "0", "0", "0"}, "gives no plane"},
        {{"--schmid", "fcc", "--slip-symmetry", "cubic"}, "neither set nor crystal"},
        {{"--schmid", "fcc", "--slip-ranks", "0"}, "the ranks drawn are 1 to 3"},
        {{"--schmid", "fcc", "--slip-ranks", "1.5"}, "the ranks drawn are 1 to 3"},
        {{"--load", "1", "2", "3"}, "--load needs --schmid"},
        {{"--slip-surface", "projection"}, "--slip-surface needs --schmid"},
        {{"--schmid", "fcc", "--load", "1", "1", "1", "--load", "1", "1", "1"},
         "--load is given twice"},
    });
}

} // namespace
} // namespace tamsel

namespace tamsel {
namespace {

TEST(RenderOptions, KikuchiOptionsAreRead) {
    // --kikuchi-lines turns shaded off, and --dmin and --f-cut go into the band limits as typed.
    const auto p = parse(
        {"--kikuchi", "120", "--dmin", "0.8", "--f-cut", "0.25", "--kikuchi-lines", "--json", "-"});
    ASSERT_TRUE(p.options) << p.error;
    const KikuchiState& k = p.options->kikuchi.bands;
    EXPECT_TRUE(k.shown);
    EXPECT_EQ(k.kilovolts, 120);
    EXPECT_EQ(k.limits.d_min, 0.8);
    EXPECT_EQ(k.limits.f_cut, 0.25);
    EXPECT_FALSE(k.shaded);
    // Defaults: 1 Å, a tenth of the strongest, shaded; "index" for the index bound.
    const auto d = parse({"--kikuchi", "200", "--dmin", "index", "--json", "-"});
    ASSERT_TRUE(d.options) << d.error;
    EXPECT_FALSE(d.options->kikuchi.bands.limits.d_min.has_value());
    EXPECT_EQ(d.options->kikuchi.bands.limits.f_cut, 0.1);
    EXPECT_TRUE(d.options->kikuchi.bands.shaded);
    EXPECT_FALSE(parse({"--json", "-"}).options->kikuchi.bands.shown);
}

// The voltage must lie from 1 to 3000 kV, the d-spacing bound from 0.1 to 100, and the |F| cut
// from 0 to 1. --dmin and --kikuchi-lines need --kikuchi. A 60 × 70 × 80 cell with d_min 0.1 would
// list more than 100000 reflections, so it is refused.
TEST(RenderOptions, KikuchiOptionsRefusedWithOneLine) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--kikuchi", "0.5"}, "--kikuchi: the accelerating voltage must lie from 1 to 3000 kV"},
        {{"--kikuchi", "3000.1"}, "from 1 to 3000 kV"},
        {{"--kikuchi", "nan"}, "not a finite number"},
        {{"--kikuchi"}, "--kikuchi"},
        {{"--kikuchi", "200", "--dmin", "0.05"}, "--dmin: the d-spacing bound"},
        {{"--kikuchi", "200", "--dmin", "101"}, "from 0.1 to 100"},
        {{"--kikuchi", "200", "--dmin", "one"}, "--dmin"},
        {{"--kikuchi", "200", "--f-cut", "1.01"}, "--f-cut: the |F| cut must be a fraction"},
        {{"--kikuchi", "200", "--f-cut", "-0.5"}, "from 0 to 1"},
        {{"--dmin", "1"}, "give --kikuchi KV"},
        {{"--kikuchi-lines"}, "give --kikuchi KV"},
        {{"--kikuchi", "200", "--kikuchi", "100"}, "--kikuchi is given twice"},
        {{"--kikuchi", "200", "--lattice", "60", "70", "80", "90", "90", "90", "--dmin", "0.1"},
         "more than 100000 reflections"},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> args = {"--json", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto p = parse_render_options(args);
        SCOPED_TRACE(c.says);
        EXPECT_FALSE(p.options);
        EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace tamsel
