// Recorded views: the JSON report of the picture (tables, zone forms, every drawing call) and of
// the printed page, for a varied set of views, compared with reports recorded from an earlier
// build. A change to how the program is put together must leave every one of them as it was:
// the unit cube to the last bit, any other cell to 1e-12 of each number (its axes may be formed
// in a different order of operations).
//
// To record the fixtures anew (only when a change of the drawing is meant):
//   TAMSEL_GOLDEN_RECORD=1 build-test/tests/tamsel_render/golden_views_tests
#include "app/tamsel_render/json_report.h"
#include "app/tamsel_render/render_options.h"
#include "cycle/cycle.h"
#include "panels/printing.h"
#include "state/display_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {
namespace {

struct View {
    const char* name;
    std::vector<std::string_view> args; ///< as tamsel-render takes them
    bool cube;                          ///< compared to the last bit
};

const std::vector<View>& views() {
    static const std::vector<View> all{
        {"cube_100", {}, true},
        {"cube_111_net",
         {"--hkl", "1", "1", "1", "--net", "--thin-interval", "10", "--thick-interval", "30"},
         true},
        {"cube_123_turn_mapd", {"--hkl", "1", "2", "3", "--turn", "30", "--mapd", "12.5"}, true},
        {"cube_fractional_net_styles",
         {"--hkl", "0.5", "0.25", "1", "--net", "--thin-interval", "15", "--thick-interval", "45",
          "--thin-color", "4", "--thick-style", "2", "--page-centre", "6000", "8000", "--pdf",
          "page.pdf"},
         true},
        {"cube_large_indices", {"--hkl", "7", "-11", "13", "--mapd", "5", "--turn", "-100"}, true},
        {"cube_huge_index", {"--hkl", "100000", "1", "2", "--turn", "-45"}, true},
        {"cube_chains",
         {"--hkl", "1", "1", "0", "--net", "--thin-interval", "20", "--thick-interval", "40",
          "--limit-r", "3000", "--mapd", "15"},
         true},
        {"cube_pick_probes",
         {"--hkl", "1", "1", "2", "--pick", "30", "40", "--probe", "0", "0", "--probe", "-50", "20",
          "--probe", "99", "5", "--probe", "120", "0"},
         true},
        {"hexagonal_0001_net",
         {"--lattice", "2.95", "2.95", "4.68", "90", "90", "120", "--hkl", "0", "0", "1", "--net",
          "--thin-interval", "10", "--thick-interval", "30"},
         false},
        {"hexagonal_100_turn",
         {"--lattice", "2.95", "2.95", "4.68", "90", "90", "120", "--hkl", "1", "0", "0", "--turn",
          "15", "--probe", "10", "10"},
         false},
        {"triclinic_111",
         {"--lattice", "5", "6", "7", "80", "95", "100", "--hkl", "1", "1", "1", "--mapd", "18"},
         false},
        {"monoclinic_010_net",
         {"--lattice", "3", "4", "5", "90", "100", "90", "--hkl", "0", "1", "0", "--net",
          "--thin-interval", "15", "--thick-interval", "30", "--mapd", "17"},
         false},
        {"rhombohedral_111",
         {"--lattice", "1", "1", "1", "60", "60", "60", "--hkl", "1", "1", "1"},
         false},
        {"tetragonal_fractional",
         {"--lattice", "1", "1", "3", "90", "90", "90", "--hkl", "1.5", "0.5", "2", "--turn", "5"},
         false},
    };
    return all;
}

std::string fixture_path(const char* name) {
    return std::string(TAMSEL_GOLDEN_DIR) + "/" + name + ".json";
}

/// The picture's report, then the page's (print_page on a recorded surface), one per line.
std::string reports_of(const View& v) {
    std::vector<std::string_view> args = v.args;
    args.push_back("--json");
    args.push_back("-");
    const ParsedOptions parsed = parse_render_options(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    if (!parsed.options)
        return {};
    const RenderOptions& o = *parsed.options;
    auto st = std::make_unique<ProjectionState>();
    DisplayList picture, window, page;
    st->picture = &picture;
    st->window_surface = &window;
    apply_render_options(*st, o);
    EXPECT_TRUE(calc_stereo(*st));
    apply_render_pick(*st, o);
    std::vector<ProbePoint> probes;
    for (const auto& p : o.probes)
        probes.push_back({p.x, p.y});
    std::string text = json_report(*st, picture, probes);
    print_page(*st, page);
    text += json_report(*st, page);
    return text;
}

/// Splits JSON text into number tokens and everything between them.
struct Token {
    bool number;
    std::string text;
};

std::vector<Token> tokens(const std::string& s) {
    std::vector<Token> out;
    std::size_t i = 0;
    bool in_string = false;
    std::string other;
    while (i < s.size()) {
        const char c = s[i];
        const bool starts_number =
            !in_string && (std::isdigit(static_cast<unsigned char>(c)) || c == '-');
        if (starts_number) {
            if (!other.empty())
                out.push_back({false, std::move(other)}), other.clear();
            std::size_t j = i + 1;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' ||
                                    s[j] == 'e' || s[j] == 'E' || s[j] == '-' || s[j] == '+'))
                ++j;
            out.push_back({true, s.substr(i, j - i)});
            i = j;
            continue;
        }
        if (c == '"' && (i == 0 || s[i - 1] != '\\'))
            in_string = !in_string;
        other += c;
        ++i;
    }
    if (!other.empty())
        out.push_back({false, std::move(other)});
    return out;
}

TEST(GoldenViews, EveryViewDrawsAsRecorded) {
    const bool record = std::getenv("TAMSEL_GOLDEN_RECORD") != nullptr;
    for (const View& v : views()) {
        SCOPED_TRACE(v.name);
        const std::string now = reports_of(v);
        if (record) {
            std::ofstream(fixture_path(v.name), std::ios::binary) << now;
            continue;
        }
        std::ifstream in(fixture_path(v.name), std::ios::binary);
        ASSERT_TRUE(in) << "no fixture " << fixture_path(v.name);
        std::stringstream recorded;
        recorded << in.rdbuf();
        if (v.cube) {
            EXPECT_TRUE(now == recorded.str()) << "the report differs from the recorded one";
            continue;
        }
        const auto a = tokens(now), b = tokens(recorded.str());
        ASSERT_EQ(a.size(), b.size());
        int differences = 0;
        for (std::size_t i = 0; i < a.size() && differences < 5; ++i) {
            ASSERT_EQ(a[i].number, b[i].number) << "token " << i;
            if (!a[i].number) {
                if (a[i].text != b[i].text)
                    ADD_FAILURE() << "token " << i << ": " << a[i].text << " / " << b[i].text,
                        ++differences;
                continue;
            }
            const double x = std::strtod(a[i].text.c_str(), nullptr);
            const double y = std::strtod(b[i].text.c_str(), nullptr);
            if (!(std::fabs(x - y) <= 1e-12 * std::max(1.0, std::fabs(y))))
                ADD_FAILURE() << "number " << i << ": " << a[i].text << " recorded " << b[i].text,
                    ++differences;
        }
    }
}

} // namespace
} // namespace tamsel
