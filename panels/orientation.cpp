/*
 * Reads the orientation panel's typed texts as numbers, checks them, applies them to the shared
 * ProjectionState as a new view orientation, and writes the orientation in force back as box and
 * clipboard text. Each enter_* procedure reads every box with read_whole_number before it changes
 * anything. It then goes through set_orientation, which sets the view from g and runs calc_stereo,
 * and puts the saved centre and in-plane turn back when that cycle fails. Turns read the current
 * orientation against the cell in force, turn it, and pass the result to set_orientation. A
 * refusal returns an OrientationEntry whose Japanese reason ends with kKept.
 */
#include "panels/orientation.h"

#include "cycle/cycle.h"
#include "cycle/view.h"
#include "geometry/projection.h"
#include "panels/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tamsel {

namespace {

// The cell is rebuilt from st.cell on each call, so every read and every set uses the lattice
// stored at that moment.
UnitCell cell_in_force(const ProjectionState& st) {
    return make_unit_cell(st.cell);
}

/// What every refusal of the panel ends with.
constexpr const char* kKept = "方位は元のままです。";

const char* const kAngleNames[] = {"φ1", "Φ", "φ2"};

/// Whether `c` is one of the blanks around a number (ASCII blanks; the ideographic space is
/// ASCII by then).
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// `text` quoted in a message: its first 24 characters (bytes of whole characters).
std::string quoted(std::string_view text) {
    std::string q;
    int characters = 0;
    for (const char c : text) {
        // Bytes of the form 10xxxxxx are UTF-8 continuation bytes. Counting only the other bytes
        // counts characters, and stopping at the 25th lead byte never splits a character.
        const bool starts_character = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (starts_character && ++characters > 24)
            break;
        // Only the first line of a multi-line text is quoted.
        if (c == '\n' || c == '\r')
            break;
        q.push_back(c);
    }
    return "「" + q + "」";
}

} // namespace

// Trailing blanks go before the "°" test so that "30° " still loses its degree sign; the blanks
// between the number and the sign go in the trim at the end, so "30 °" reads as 30.
std::optional<double> read_whole_number(std::string_view text) {
    std::string t = ascii_number_form(text);
    const std::string_view degree = "°";
    while (!t.empty() && blank(t.back()))
        t.pop_back();
    if (t.size() >= degree.size() && std::string_view(t).substr(t.size() - degree.size()) == degree)
        t.resize(t.size() - degree.size());
    std::size_t begin = 0;
    while (begin < t.size() && blank(t[begin]))
        ++begin;
    std::size_t end = t.size();
    while (end > begin && blank(t[end - 1]))
        --end;
    if (begin < end && t[begin] == '+')
        ++begin; // from_chars takes no plus sign
    if (begin == end)
        return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(t.data() + begin, t.data() + end, value);
    // ptr must reach the end, so "2x" is refused. An overflowing "1e400" gives an error code, and
    // "inf" or "nan" parse but fail isfinite.
    if (ec != std::errc() || ptr != t.data() + end || !std::isfinite(value))
        return std::nullopt;
    // Adding +0.0 turns a typed "-0" into 0.
    return value + 0.0;
}

// Tokens are the runs between separators; "[1,0,0;0,1,0;0,0,1]" gives nine. A tenth token is
// refused at count == 9 without reading on.
std::optional<std::array<double, 9>> read_matrix_text(std::string_view text) {
    std::array<double, 9> m{};
    std::size_t count = 0;
    const std::string t = ascii_number_form(text);
    const auto separator = [](char c) {
        return blank(c) || c == ',' || c == ';' || c == '[' || c == ']' || c == '(' || c == ')';
    };
    std::size_t i = 0;
    while (i < t.size()) {
        if (separator(t[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < t.size() && !separator(t[j]))
            ++j;
        const auto n = read_whole_number(std::string_view(t).substr(i, j - i));
        if (!n || count == m.size())
            return std::nullopt;
        m[count++] = *n;
        i = j;
    }
    if (count != m.size())
        return std::nullopt;
    return m;
}

std::optional<Matrix3> current_orientation(const ProjectionState& st) {
    return view_orientation(st, cell_in_force(st));
}

// Only centre_h/k/l and turn_cos/sin are saved; these are the fields restored when calc_stereo
// cannot draw the new view.
bool set_orientation(ProjectionState& st, const Matrix3& g) {
    const CentreAndTurn before = centre_and_turn(st);
    if (!set_view_orientation(st, cell_in_force(st), g))
        return false;
    if (calc_stereo(st))
        return true;
    st.centre_h = before.h, st.centre_k = before.k, st.centre_l = before.l;
    st.turn_cos = before.turn_cos, st.turn_sin = before.turn_sin;
    return false;
}

bool set_euler_angles(ProjectionState& st, const EulerAngles& angles) {
    if (!std::isfinite(angles.phi1) || !std::isfinite(angles.Phi) || !std::isfinite(angles.phi2))
        return false;
    return set_orientation(st, euler_matrix(angles));
}

bool set_orientation_matrix(ProjectionState& st, const Matrix3& m) {
    const auto g = checked_rotation(m);
    return g && set_orientation(st, *g);
}

// One cell serves both the reading of g and the turn, so [u v w] is taken in the same lattice the
// orientation refers to.
bool turn_about_direction(ProjectionState& st, double u, double v, double w, double degrees) {
    const UnitCell cell = cell_in_force(st);
    const auto g = view_orientation(st, cell);
    if (!g)
        return false;
    const auto turned = turned_about_direction(*g, cell, u, v, w, degrees);
    return turned && set_orientation(st, *turned);
}

bool turn_about_screen_axis(ProjectionState& st, const Vec3& axis, double degrees) {
    const auto g = current_orientation(st);
    if (!g)
        return false;
    const auto turned = turned_about_screen_axis(*g, axis, degrees);
    return turned && set_orientation(st, *turned);
}

bool turn_about_pick(ProjectionState& st, double degrees) {
    if (!st.pick)
        return false;
    const Pick picked = *st.pick;
    const auto u = direction_at(picked.x, picked.y, st.projection);
    if (!u)
        return false;
    // The view frame's components are (along the viewing axis away from the viewer, up, right).
    if (!turn_about_screen_axis(st, {(*u)[2], (*u)[1], -(*u)[0]}, degrees))
        return false;
    // The picked direction is the axis: it stands where it stood, and so does its mark.
    st.pick = picked;
    // The cycle has redrawn the picture, so the mark is drawn again at the pick just restored.
    if (st.picture)
        draw_pick_mark(st, *st.picture);
    return true;
}

bool arrow_turn(ProjectionState& st, Arrow arrow, double degrees) {
    if (!st.projection_stands)
        return false;
    // The centre (0, 0, 1) goes the arrow's way: to the left under ← is a turn about +Y by
    // −degrees, upward under ↑ a turn about +X by −degrees.
    switch (arrow) {
    case Arrow::Left:
        return turn_about_screen_axis(st, {0, 1, 0}, -degrees);
    case Arrow::Right:
        return turn_about_screen_axis(st, {0, 1, 0}, degrees);
    case Arrow::Up:
        return turn_about_screen_axis(st, {1, 0, 0}, -degrees);
    case Arrow::Down:
        // Down leaves the switch for the shared return below: a turn about +X by +degrees.
        break;
    }
    return turn_about_screen_axis(st, {1, 0, 0}, degrees);
}

OrientationEntry enter_arrow_step(ProjectionState& st, std::string_view text) {
    const auto step = read_whole_number(text);
    // Both limits are inclusive: 0.1 and 90 are taken, 0.05 is refused. The message quotes the
    // current step, which stays unchanged.
    if (!step || *step < kArrowStepLow || *step > kArrowStepHigh)
        return {false, "矢印の刻み" + quoted(text) +
                           "は 0.1° から 90° までの数にしてください。刻みは " +
                           box_text(st.arrow_degrees) + "° のままです。"};
    st.arrow_degrees = *step;
    return {true, {}};
}

// All three angles are read before any change, so a bad Φ leaves φ1 unapplied too; kAngleNames[i]
// names the box at fault.
OrientationEntry enter_euler_texts(ProjectionState& st, const std::array<std::string, 3>& texts) {
    std::array<double, 3> a{};
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto n = read_whole_number(texts[i]);
        if (!n)
            return {false, std::string(kAngleNames[i]) + " に入力された" + quoted(texts[i]) +
                               "は数として扱えません。" + kKept};
        a[i] = *n;
    }
    if (!set_euler_angles(st, {a[0], a[1], a[2]}))
        return {false, std::string("この方位では投影を描けません。") + kKept};
    return {true, {}};
}

OrientationEntry enter_matrix_texts(ProjectionState& st, const std::array<std::string, 9>& texts) {
    Matrix3 m{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto n = read_whole_number(texts[i]);
        // The boxes run rows first: i = 5 is row 2, column 3 in the message (m[1][2]).
        if (!n)
            return {false, "行列の " + std::to_string(i / 3 + 1) + " 行 " +
                               std::to_string(i % 3 + 1) + " 列に入力された" + quoted(texts[i]) +
                               "は数として扱えません。" + kKept};
        m[i / 3][i % 3] = *n;
    }
    // The rotation test runs here so that a matrix that is no rotation gets its own reason. A
    // false from set_orientation_matrix below then means the view could not be drawn.
    if (!checked_rotation(m))
        return {false,
                std::string("この行列は回転を表していません（各行が互いに直交する単位ベクトルで、"
                            "行列式が +1、誤差 1e-6 まで）。") +
                    kKept};
    if (!set_orientation_matrix(st, m))
        return {false, std::string("この方位では投影を描けません。") + kKept};
    return {true, {}};
}

OrientationEntry enter_turn(ProjectionState& st, TurnAxis axis, std::string_view angle,
                            const std::array<std::string, 3>& uvw) {
    const auto degrees = read_whole_number(angle);
    if (!degrees)
        return {false, "回転角に入力された" + quoted(angle) + "は数として扱えません。" + kKept};
    // Only the Direction axis reads the uvw texts; Pick and Centre ignore them.
    switch (axis) {
    case TurnAxis::Direction: {
        std::array<double, 3> d{};
        for (std::size_t i = 0; i < d.size(); ++i) {
            const auto n = read_whole_number(uvw[i]);
            if (!n)
                return {false, std::string(1, "uvw"[i]) + " に入力された" + quoted(uvw[i]) +
                                   "は数として扱えません。" + kKept};
            d[i] = *n;
        }
        if (!turn_about_direction(st, d[0], d[1], d[2], *degrees))
            return {false, std::string("[").append(box_text(d[0])) + " " + box_text(d[1]) + " " +
                               box_text(d[2]) + "] は方向を表していません。" + kKept};
        return {true, {}};
    }
    case TurnAxis::Pick:
        // The missing pick is checked here to give its own message before turn_about_pick would
        // just return false.
        if (!st.pick)
            return {false,
                    std::string("回転軸にする方向を、先に図の上でクリックして選んでください。") +
                        kKept};
        if (!turn_about_pick(st, *degrees))
            return {false, std::string("選んだ点は方向を表していません。") + kKept};
        return {true, {}};
    case TurnAxis::Centre:
        // Centre breaks to the turn below, about screen Z (0, 0, 1), the axis toward the viewer.
        break;
    }
    if (!turn_about_screen_axis(st, {0, 0, 1}, *degrees))
        return {false, std::string("この方位では投影を描けません。") + kKept};
    return {true, {}};
}

OrientationEntry enter_turn_four_indices(ProjectionState& st, TurnAxis axis, std::string_view angle,
                                         const std::array<std::string, 4>& uvtw) {
    // Pick and Centre take no indices; t is dropped and the three others are passed only to fill
    // the parameter.
    if (axis != TurnAxis::Direction)
        return enter_turn(st, axis, angle, {uvtw[0], uvtw[1], uvtw[3]});
    std::array<double, 4> d{};
    for (std::size_t i = 0; i < d.size(); ++i) {
        const auto n = read_whole_number(uvtw[i]);
        if (!n)
            return {false, std::string(1, "uvtw"[i]) + " に入力された" + quoted(uvtw[i]) +
                               "は数として扱えません。" + kKept};
        d[i] = *n;
    }
    // The tolerance scales with the largest of |u|, |v|, |t| and 1. Written as !(… <= …), the test
    // also refuses a sum that overflows to infinity.
    const double scale = std::max({1.0, std::abs(d[0]), std::abs(d[1]), std::abs(d[2])});
    // Example: [2 −1 −1 0] sums to 0 and is accepted. It becomes [u − t, v − t, w] = [3 0 0],
    // along a.
    if (!(std::abs(d[0] + d[1] + d[2]) <= 1e-9 * scale))
        return {false, "[u v t w] の t は −(u + v) = " + box_text(-(d[0] + d[1]) + 0.0) +
                           " にしてください。" + kKept};
    // [U V W] = [u − t, v − t, w] in the cell's own three indices, written exactly.
    return enter_turn(st, axis, angle,
                      {box_text(d[0] - d[2]), box_text(d[1] - d[2]), box_text(d[3])});
}

namespace {

/// `value` held to `decimals` decimals, in the boxes' number form.
std::string held_text(double value, int decimals) {
    // If value · scale overflows, held is not finite and the unrounded value is shown instead. The
    // +0.0 stops a tiny negative such as −1e-13 from showing as −0.
    const double scale = std::pow(10.0, decimals);
    const double held = std::nearbyint(value * scale) / scale;
    return box_text(std::isfinite(held) ? held + 0.0 : value);
}

} // namespace

std::optional<OrientationTexts> orientation_box_texts(const ProjectionState& st) {
    const auto g = current_orientation(st);
    if (!g)
        return std::nullopt;
    const EulerAngles e = euler_angles(*g);
    OrientationTexts t;
    const double angles[] = {e.phi1, e.Phi, e.phi2};
    for (std::size_t i = 0; i < 3; ++i) {
        // An angle a hair below 360° is shown as 0°, where euler_angles puts its equal.
        const double held = std::nearbyint(angles[i] * 1e9) / 1e9;
        t.angles[i] = held_text(i != 1 && held >= 360 ? 0 : angles[i], 9);
    }
    // Entry i is row i / 3, column i % 3, held to 12 decimals.
    for (std::size_t i = 0; i < 9; ++i)
        t.matrix[i] = held_text((*g)[i / 3][i % 3], 12);
    return t;
}

// Unlike the boxes, the clipboard text uses box_text on the unrounded values, so each number reads
// back to the same double.
std::string orientation_text(const ProjectionState& st) {
    const auto g = current_orientation(st);
    if (!g)
        return {};
    const EulerAngles e = euler_angles(*g);
    std::string text =
        "φ1 Φ φ2 = " + box_text(e.phi1) + " " + box_text(e.Phi) + " " + box_text(e.phi2) + "\n";
    for (const Vec3& row : *g)
        text += box_text(row[0]) + " " + box_text(row[1]) + " " + box_text(row[2]) + "\n";
    return text;
}

} // namespace tamsel
