/*
 * Builds Symmetry values and resolves the text a user types as a space group.
 * `SymmetryAccess::make` turns gemmi's operations into four sets of integer rotations: direct,
 * direct with inversion (Laue), and their transposes for planes. `symmetry_for_cell` routes the
 * input: empty text goes to the cell's metric, digits to a group number, other text to a
 * Hermann–Mauguin symbol (first as typed, then rewritten by `normalise_hm`) and then to a Hall
 * symbol. Each found group is checked against the cell with `lattice_fits`, with `fitted_to_cell`
 * trying the other of the :H and :R settings when the first does not fit.
 */
#include "crystal/symmetry.h"

#include "crystal/gemmi_bridge.h"
#include "crystal/symmetry_access.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

namespace tamsel::crystal {

namespace {

// Pushed first into `direct_` by `make`, so every rotation set built there begins with the
// identity.
constexpr IntMatrix kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The reciprocal sets, which act on planes, are the transposes of the direct ones.
IntMatrix transposed(const IntMatrix& m) {
    IntMatrix t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t[i][j] = m[j][i];
    return t;
}

IntMatrix negated(IntMatrix m) {
    for (auto& row : m)
        for (int& x : row)
            x = -x;
    return m;
}

// Linear search: keeps the first occurrence and the order of insertion.
void add_once(std::vector<IntMatrix>& set, const IntMatrix& m) {
    if (std::find(set.begin(), set.end(), m) == set.end())
        set.push_back(m);
}

/// The Japanese name of a crystal or lattice system.
std::string system_ja(const std::string& system) {
    // A name not in the map is returned unchanged.
    static const std::map<std::string, std::string> names{
        {"cubic", "立方晶系"},          {"hexagonal", "六方晶系"},  {"trigonal", "三方晶系"},
        {"rhombohedral", "菱面体晶系"}, {"tetragonal", "正方晶系"}, {"orthorhombic", "直方晶系"},
        {"monoclinic", "単斜晶系"},     {"triclinic", "三斜晶系"}};
    const auto found = names.find(system);
    return found == names.end() ? system : found->second;
}

// Casting to unsigned char keeps `std::isspace` defined for bytes of UTF-8 text.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A run of whitespace separates once, so empty or blank input gives no words.
std::vector<std::string> split_words(const std::string& s) {
    std::vector<std::string> words;
    std::string word;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Joins with single spaces, the inverse of `split_words` for words without spaces.
std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : " ") + w;
    return s;
}

/// Replaces every occurrence of `from` by `to`.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a `to` that contains `from` is not scanned
    // again.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// An absent result from the bridge stays absent; otherwise the parts become a Symmetry.
std::optional<Symmetry> made(std::optional<SymmetryParts> parts) {
    if (!parts)
        return std::nullopt;
    return SymmetryAccess::make(std::move(*parts));
}

} // namespace

// Operations store rotations multiplied by `kOpDenominator`, as the default constructor shows, so
// dividing yields integer matrices. Operations that differ only in translation give one rotation
// once deduplicated. For example, the operations 1 and 2 give two direct matrices and four Laue
// matrices (adding −1 and m).
Symmetry SymmetryAccess::make(SymmetryParts parts) {
    Symmetry s{Symmetry::Unset{}};
    s.number_ = parts.number;
    s.hm_ = std::move(parts.hm);
    s.point_group_ = std::move(parts.point_group);
    s.laue_class_ = std::move(parts.laue_class);
    s.system_ = std::move(parts.system);
    s.from_metric_ = parts.from_metric;
    s.ops_ = std::move(parts.ops);
    s.centring_ = std::move(parts.centring);
    s.direct_.clear();
    s.direct_.push_back(kIdentity);
    for (const SymOp& op : s.ops_) {
        IntMatrix r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r[i][j] = op.rot[i][j] / kOpDenominator;
        add_once(s.direct_, r);
    }
    s.direct_laue_ = s.direct_;
    for (const IntMatrix& r : s.direct_)
        add_once(s.direct_laue_, negated(r));
    s.reciprocal_.clear();
    for (const IntMatrix& r : s.direct_)
        s.reciprocal_.push_back(transposed(r));
    s.reciprocal_laue_.clear();
    for (const IntMatrix& r : s.direct_laue_)
        s.reciprocal_laue_.push_back(transposed(r));
    return s;
}

// The default is P 1: one identity operation and no centring shift.
Symmetry::Symmetry() {
    constexpr int d = kOpDenominator;
    *this = SymmetryAccess::make({.number = 1,
                                  .hm = std::string("P 1", 3),
                                  .point_group = std::string(1, '1'),
                                  .laue_class = std::string("-1", 2),
                                  .system = std::string("triclinic", 9),
                                  .from_metric = false,
                                  .ops = {SymOp{{{{d, 0, 0}, {0, d, 0}, {0, 0, d}}}, {0, 0, 0}}},
                                  .centring = {{0, 0, 0}}});
}

// `Directions` selects the direct set; any other kind selects the transposed set used for planes.
const std::vector<IntMatrix>& Symmetry::rotations(IndexKind kind) const {
    return kind == IndexKind::Directions ? direct_ : reciprocal_;
}

const std::vector<IntMatrix>& Symmetry::laue_rotations(IndexKind kind) const {
    return kind == IndexKind::Directions ? direct_laue_ : reciprocal_laue_;
}

// Three forms: a metric-derived point group, a group from operations only (number 0), or a
// numbered space group.
Message Symmetry::description() const {
    if (from_metric_)
        return {point_group_ + " (" + system_ + ", from the cell's metric)",
                point_group_ + "（" + system_ja(system_) + "、格子定数から）"};
    if (number_ == 0)
        return {"point group " + point_group_ + " (" + system_ + ", from the operations given)",
                "点群 " + point_group_ + "（" + system_ja(system_) + "、対称操作から）"};
    return {hm_ + " (No. " + std::to_string(number_) + ")",
            hm_ + "（" + std::to_string(number_) + " 番）"};
}

// Multiplies the matrix by the triple taken as a column.
Miller apply(const IntMatrix& m, const Miller& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Tests Rᵀ G R = G entry by entry for every direct rotation, with the tolerance scaled by √(gᵢᵢ
// gⱼⱼ).
bool lattice_fits(const Symmetry& symmetry, const Cell& cell) {
    const Metric g = scaled_metric(cell);
    for (const IntMatrix& r : symmetry.rotations(IndexKind::Directions))
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // (Rᵀ G R)_ij: the product of the images of axes i and j.
                double product = 0;
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; l < 3; ++l)
                        product += r[k][i] * g[k][l] * r[l][j];
                // Written as a negated `<=`, so a NaN product fails the test.
                if (!(std::fabs(product - g[i][j]) <= kFitTolerance * std::sqrt(g[i][i] * g[j][j])))
                    return false;
            }
    return true;
}

// Only symbols ending in :H or :R get a second try, looked up again through the bridge with the
// other setting.
std::optional<Symmetry> fitted_to_cell(const Symmetry& symmetry, const Cell& cell) {
    if (lattice_fits(symmetry, cell))
        return symmetry;
    const std::string& hm = symmetry.hm();
    if (hm.size() > 2 && (hm.ends_with(":H") || hm.ends_with(":R"))) {
        // Example: "R -3 m:H" drops its last letter and becomes "R -3 m:R".
        const std::string other = hm.substr(0, hm.size() - 1) + (hm.back() == 'H' ? "R" : "H");
        if (const auto turned = made(bridge::group_by_hm(other, cell.alpha, cell.gamma)))
            if (lattice_fits(*turned, cell))
                return turned;
    }
    return std::nullopt;
}

// Rewrites the forms people type into the plain symbol used by the lookup. Examples: "P 6₃/m m c"
// becomes "P 63/m m c", "I 4̄ 3 m" becomes "I -4 3 m", and "R -3 m (hexagonal axes)" becomes "R -3
// m:H".
std::string normalise_hm(std::string_view symbol) {
    std::string s(trimmed(symbol));
    // Subscript digits, the Unicode minus, a combining bar over a digit (written before it).
    static const char* const kSubscripts[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    for (int d = 0; d < 10; ++d)
        replace_all(s, kSubscripts[d], std::string(1, char('0' + d)));
    replace_all(s, "−", "-");
    for (const char* bar : {"\u0305", "\u0304"})
        for (std::size_t at = s.find(bar); at != std::string::npos; at = s.find(bar)) {
            s.erase(at, std::string_view(bar).size());
            if (at > 0 && std::isdigit(static_cast<unsigned char>(s[at - 1])))
                s.insert(at - 1, 1, '-');
        }
    // Screw axes written with an underscore or parentheses: 6_3, 6(3).
    replace_all(s, "_", "");
    // Example: "6(3)" becomes "63". The ')' is erased before the '(' so that the position `at`
    // stays valid.
    for (std::size_t at = s.find('('); at != std::string::npos; at = s.find('(', at + 1))
        if (at > 0 && at + 2 < s.size() && std::isdigit(static_cast<unsigned char>(s[at - 1])) &&
            std::isdigit(static_cast<unsigned char>(s[at + 1])) && s[at + 2] == ')')
            s.erase(at + 2, 1), s.erase(at, 1);

    // Setting words: in braces or parentheses, or as the last word.
    std::string setting;
    const std::string low = lower(s);
    // `lower` keeps the length unchanged, so a position in `low` is also a position in `s`.
    // Everything from the first bracket onward is dropped, and the setting is read from it.
    const std::size_t open = low.find_first_of("{(");
    if (open != std::string::npos) {
        const std::string words = low.substr(open);
        if (words.find("rhomb") != std::string::npos)
            setting = ":R";
        else if (words.find("hex") != std::string::npos)
            setting = ":H";
        else if (words.find('2') != std::string::npos)
            setting = ":2";
        else if (words.find('1') != std::string::npos)
            setting = ":1";
        s.erase(open);
    }
    std::vector<std::string> words = split_words(s);
    // "origin choice 2", "origin 2", "rhombohedral axes", "hexagonal setting" without brackets.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string w = lower(words[i]);
        if (w == "origin" || w == "rhombohedral" || w == "hexagonal") {
            const std::string rest = lower(joined({words.begin() + i, words.end()}));
            setting = w == "rhombohedral"                   ? ":R"
                      : w == "hexagonal"                    ? ":H"
                      : rest.find('2') != std::string::npos ? ":2"
                                                            : ":1";
            words.resize(i);
            break;
        }
    }
    // A single trailing letter names the setting: H gives :H, R gives :R, Z gives :2, and S clears
    // it. For example, "R -3 m R" becomes "R -3 m:R".
    if (words.size() > 1 && words.back().size() == 1) {
        const char last =
            static_cast<char>(std::toupper(static_cast<unsigned char>(words.back()[0])));
        if (last == 'H' || last == 'R' || last == 'S' || last == 'Z') {
            setting = last == 'H' ? ":H" : last == 'R' ? ":R" : last == 'Z' ? ":2" : "";
            words.pop_back();
        }
    }
    // Full symbols: a symmetry direction written with its mirror alone ("P 2/m 2/m 2/m",
    // "P 63/m 2/m 2/c", "F 4/m -3 2/m"), but for the main axis of a tetragonal or hexagonal
    // group ("P 4/m m m"); a monoclinic symbol (two directions "1") keeps its axis.
    if (words.size() == 4 && std::count(words.begin() + 1, words.end(), "1") < 2) {
        // The first direction too when it is a two-fold (orthorhombic) or the group is cubic.
        const bool cubic = words[2] == "3" || words[2] == "-3";
        for (std::size_t i = cubic || words[1][0] == '2' ? 1 : 2; i < 4; ++i) {
            const std::size_t slash = words[i].find('/');
            if (slash != std::string::npos && slash > 0 &&
                std::isdigit(static_cast<unsigned char>(words[i][0])))
                words[i] = words[i].substr(slash + 1);
        }
    }
    s = joined(words);
    // The old cubic symbols: a mirror or glide followed by 3 means −3 ("F m 3 m", "Ia3d").
    std::string out;
    // Position 0 is skipped because lattice letters A, B, C and others are in the set. "F m 3 m"
    // keeps the spaces and becomes "F m -3 m", and "Ia3d" becomes "Ia-3d". Setting `i` to j − 1
    // lets the '3' itself be appended on the next pass.
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (i == 0 || !std::strchr("mnabcdeMNABCDE", s[i]))
            continue;
        std::size_t j = i + 1;
        while (j < s.size() && s[j] == ' ')
            ++j;
        if (j < s.size() && s[j] == '3') {
            out += s.substr(i + 1, j - i - 1);
            out += '-';
            i = j - 1;
        }
    }
    return out + setting;
}

// The normalised form is looked up only when it differs from the typed text, so the same failing
// lookup never runs twice.
std::optional<Symmetry> symmetry_from_hm(std::string_view symbol, double alpha, double gamma) {
    const std::string plain(trimmed(symbol));
    if (auto found = made(bridge::group_by_hm(plain, alpha, gamma)))
        return found;
    const std::string normal = normalise_hm(plain);
    if (normal != plain)
        return made(bridge::group_by_hm(normal, alpha, gamma));
    return std::nullopt;
}

std::optional<Symmetry> symmetry_from_hall(std::string_view hall) {
    return made(bridge::group_by_hall(std::string(trimmed(hall))));
}

std::optional<Symmetry> symmetry_from_number(int number, double alpha, double gamma) {
    return made(bridge::group_by_number(number, alpha, gamma));
}

std::optional<Symmetry> symmetry_from_operations(const std::vector<std::string>& operations) {
    return made(bridge::group_by_operations(operations));
}

// Messages quote at most 64 characters of the input.
std::variant<Symmetry, Message> symmetry_for_cell(std::string_view text, const Cell& cell) {
    const std::string_view given = trimmed(text);
    if (given.empty())
        return metric_symmetry(cell);
    const std::string shown(given.substr(0, 64));
    std::optional<Symmetry> symmetry;
    if (std::all_of(given.begin(), given.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Only up to three digits are parsed, so `std::stoi` stays in range; longer digit strings
        // are passed as 0.
        const int number = given.size() <= 3 ? std::stoi(std::string(given)) : 0;
        symmetry = symmetry_from_number(number, cell.alpha, cell.gamma);
        if (!symmetry)
            return Message{"A space group number runs from 1 to 230: " + shown + ".",
                           "空間群の番号は 1 から 230 までです: " + shown};
    } else {
        symmetry = symmetry_from_hm(given, cell.alpha, cell.gamma);
        if (!symmetry)
            symmetry = symmetry_from_hall(given);
        if (!symmetry)
            return Message{"Unknown space group: " + shown + ".",
                           "空間群 " + shown +
                               " は見つかりません。記号（例: P 63/m m c）、番号（1〜230）"
                               "またはホール記号で入力してください。"};
    }
    // A setting the user names (":R", ":H", "rhombohedral axes" ...) is taken as named: when it
    // does not fit the cell, the group is refused with the reason, not turned to the other.
    const std::string normal = normalise_hm(given);
    // The setting suffix is the last two characters of the normalised text; lower case can remain
    // when typed directly as ":r" or ":h".
    const std::string named = normal.size() > 2 ? normal.substr(normal.size() - 2) : "";
    if (named == ":R" || named == ":H" || named == ":r" || named == ":h") {
        const char setting = static_cast<char>(std::toupper(static_cast<unsigned char>(named[1])));
        // A named setting is kept only if the group found carries that same setting and it fits
        // the cell; it is never swapped for the other.
        if (symmetry->hm().ends_with(std::string(":") + setting) && lattice_fits(*symmetry, cell))
            return *symmetry;
        const bool hexagonal = setting == 'H';
        return Message{"The space group " + shown + " names its " +
                           (hexagonal ? "hexagonal" : "rhombohedral") +
                           " setting, which does not fit the cell's lengths and angles; the " +
                           (hexagonal ? "rhombohedral setting (:R)" : "hexagonal setting (:H)") +
                           " would need " +
                           (hexagonal ? "a = b = c and alpha = beta = gamma."
                                      : "a = b, alpha = beta = 90 and gamma = 120."),
                       "空間群 " + shown + " は" + (hexagonal ? "六方晶" : "菱面体") +
                           "の軸の設定で、格子定数に合いません（" +
                           (hexagonal ? "菱面体の軸の設定 :R には a = b = c、α = β = γ"
                                      : "六方晶の軸の設定 :H には a = b、α = β = 90、γ = 120") +
                           " が要ります）。"};
    }
    // Without a named setting, `fitted_to_cell` may switch between :H and :R before the group is
    // refused.
    if (const auto fitted = fitted_to_cell(*symmetry, cell))
        return *fitted;
    {
        const Message d = symmetry->description();
        return Message{"The space group " + d.en + " is " + symmetry->system() +
                           " and does not fit the cell's lengths and angles.",
                       "空間群 " + d.ja + " は" + system_ja(symmetry->system()) +
                           "で、格子定数に合いません。"};
    }
    return *symmetry;
}

} // namespace tamsel::crystal
