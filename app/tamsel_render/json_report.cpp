/*
 * Builds the JSON report of a projection state and its picture as one string. A small writer
 * appends text to `out`, and the sections come in a fixed order: schema, centre hkl, map diameter
 * and turn, projection, orientation, lattice, crystal, symmetry, the pole and axis tables, and
 * zones. After those come the user, holder, slip, kikuchi and probe sections, each written only
 * when it applies, and finally every draw operation. Each section writes its own key and a
 * trailing comma so the next can follow, and "display" closes the object. Text goes through a
 * UTF-8 check, and the number of bytes replaced can be handed back to the caller.
 */
#include "app/tamsel_render/json_report.h"

#include "cycle/drawing.h"
#include "cycle/kikuchi_figure.h"
#include "cycle/view.h"
#include "geometry/orientation.h"
#include "geometry/projection.h"
#include "panels/holder.h"
#include "panels/readout.h"
#include "panels/slip.h"
#include "poles/crystal_labels.h"
#include "poles/families.h"
#include "poles/user_figure.h"
#include "poles/zone_circles.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <type_traits>

namespace tamsel {

namespace {

/// The length of the well-formed UTF-8 sequence that `s` begins with (a byte of 0x80 or
/// above first), or 0: no overlong form, no surrogate, nothing above U+10FFFF.
std::size_t utf8_sequence_length(std::string_view s) {
    // `s` must hold at least one byte, since the first byte is read unchecked. The caller always
    // passes the rest of the text from a byte of 0x80 or above.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char first = at(0);
    std::size_t length = 0;
    // Narrowing the second byte rejects the forms listed above. After E0 it must be A0–BF
    // (overlong otherwise), after ED 80–9F (surrogates otherwise), after F0 90–BF, and after F4
    // 80–8F (above U+10FFFF otherwise). First bytes C0, C1 and F5 and above fall to the last
    // branch.
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text gives 0. Because of short-circuiting, at(1) is
    // read only when at least `length` bytes are there.
    if (s.size() < length || at(1) < low || at(1) > high)
        return 0;
    // The third and fourth bytes need only be continuation bytes in 80–BF. For example, E2 82 AC
    // gives 3.
    for (std::size_t i = 2; i < length; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF)
            return 0;
    return length;
}

// The writer only appends text and keeps no record of nesting. Every caller places its own commas,
// brackets and braces.
class JsonWriter {
  public:
    std::string out;

    // to_chars without a format gives the shortest text that reads back to the same double. For
    // example, 0.1 is written as 0.1.
    void number(double v) {
        if (!std::isfinite(v)) { // never produced; keep the document valid regardless
            out += "null";
            return;
        }
        // -0.0 compares equal to 0, and assigning 0 gives a positive zero.
        if (v == 0)
            v = 0; // no "-0"
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
    }
    void integer(long v) { out += std::to_string(v); }
    /// Bytes of the text that were not UTF-8 and were written as U+FFFD.
    std::size_t replaced = 0;

    // Bytes below 0x80 are escaped one at a time. Bytes at or above it are copied or replaced a
    // whole sequence at a time.
    void string(std::string_view s) {
        out += '"';
        for (std::size_t i = 0; i < s.size();) {
            const char c = s[i];
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x80) {
                // A whole UTF-8 sequence is copied; a byte that begins none is replaced.
                const std::size_t length = utf8_sequence_length(s.substr(i));
                if (length == 0) {
                    // The replacement character stands in for exactly one byte. Only that byte is
                    // skipped, so the next byte is examined afresh: a lone E2 followed by 'A'
                    // gives U+FFFD and then A.
                    out += "\uFFFD";
                    ++replaced;
                    ++i;
                } else {
                    out.append(s.substr(i, length));
                    i += length;
                }
                continue;
            }
            ++i;
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", byte);
                    out += esc;
                } else {
                    out += c;
                }
            }
        }
        out += '"';
    }
    // A key is a string followed by a colon. The value is for the caller to write next.
    void key(std::string_view k) {
        string(k);
        out += ':';
    }
};

// The return after the switch gives "newline" for any value outside the three named ones.
const char* advance_name(TextAdvance a) {
    switch (a) {
    case TextAdvance::NewLine:
        return "newline";
    case TextAdvance::NextZone:
        return "zone";
    case TextAdvance::Stay:
        return "stay";
    }
    return "newline";
}

// Every operation becomes an object whose first key is "op". `num` puts a comma before each
// further field, so Clear and EndDocument have "op" alone. Colour and style indices go through
// `number` rather than `integer`.
void write_op(JsonWriter& w, const DrawOp& op) {
    w.out += '{';
    std::visit(
        [&w](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            auto num = [&w](std::string_view k, double v) {
                w.out += ',';
                w.key(k);
                w.number(v);
            };
            w.key("op");
            if constexpr (std::is_same_v<T, op::Clear>) {
                w.string("clear");
            } else if constexpr (std::is_same_v<T, op::Line>) {
                w.string("line");
                num("x1", o.x1), num("y1", o.y1), num("x2", o.x2), num("y2", o.y2);
            } else if constexpr (std::is_same_v<T, op::Circle>) {
                w.string("circle");
                num("x", o.x), num("y", o.y), num("r", o.r);
            } else if constexpr (std::is_same_v<T, op::Arc>) {
                w.string("arc");
                num("x", o.x), num("y", o.y), num("r", o.r);
                num("start", o.start), num("end", o.end);
            } else if constexpr (std::is_same_v<T, op::PenWidth>) {
                w.string("pen_width");
                num("width", o.width);
            } else if constexpr (std::is_same_v<T, op::PenColor>) {
                w.string("pen_color");
                num("index", o.index);
            } else if constexpr (std::is_same_v<T, op::PenStyle>) {
                w.string("pen_style");
                num("index", o.index);
            } else if constexpr (std::is_same_v<T, op::FontName>) {
                w.string("font_name");
                w.out += ',';
                w.key("name");
                w.string(o.name);
            } else if constexpr (std::is_same_v<T, op::FontSize>) {
                w.string("font_size");
                num("points", o.points);
            } else if constexpr (std::is_same_v<T, op::Text>) {
                w.string("text");
                num("x", o.x), num("y", o.y);
                w.out += ',';
                w.key("text");
                w.string(o.text);
                w.out += ',';
                w.key("advance");
                w.string(advance_name(o.advance));
            } else if constexpr (std::is_same_v<T, op::EndDocument>) {
                w.string("end_document");
            }
        },
        op);
    w.out += '}';
}

/// Whole indices as a JSON array of integers.
template <class Indices> void write_indices(JsonWriter& w, const Indices& indices) {
    w.out += '[';
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i)
            w.out += ',';
        w.out += std::to_string(indices[i]);
    }
    w.out += ']';
}

// The three parts go through `number`, so a non-finite part appears as null.
void triple(JsonWriter& w, const Vec3& v) {
    w.out += '[';
    w.number(v[0]), w.out += ',', w.number(v[1]), w.out += ',', w.number(v[2]);
    w.out += ']';
}

// "probes": one object per point, in order; a point outside the primitive circle says so and
// nothing else.
void write_probes(JsonWriter& w, const ProjectionState& st, const std::vector<ProbePoint>& probes) {
    w.key("probes");
    w.out += '[';
    for (std::size_t i = 0; i < probes.size(); ++i) {
        if (i)
            w.out += ',';
        // Each probe is read on its own from the state. The result does not depend on the other
        // probes.
        const PointReading r = read_point(st, probes[i].x, probes[i].y);
        w.out += '{';
        w.key("x"), w.number(probes[i].x), w.out += ',';
        w.key("y"), w.number(probes[i].y), w.out += ',';
        // For a point outside the circle the object ends here with x, y and inside only.
        w.key("inside"), w.out += r.inside ? "true" : "false";
        if (r.inside) {
            w.out += ',', w.key("plane"), triple(w, r.plane);
            w.out += ',', w.key("axis"), triple(w, r.axis);
            // The smallest whole indices the window's readout shows, where the point is a
            // lattice plane or direction (within 0.05°): four on a hexagonal cell.
            if (r.whole_plane)
                w.out += ',', w.key("plane_indices"),
                    write_indices(
                        w, whole_indices_written(*r.whole_plane, IndexForm::Plane, r.four_indices));
            if (r.whole_axis)
                w.out += ',', w.key("axis_indices"),
                    write_indices(w, whole_indices_written(*r.whole_axis, IndexForm::Direction,
                                                           r.four_indices));
            w.out += ',', w.key("angle_from_centre"), w.number(r.angle_from_centre);
            // The nearest pole gives whole h, k and l and its angle, plus the user's own indices
            // when the mark is the user's.
            if (r.nearest) {
                w.out += ',', w.key("nearest_pole"), w.out += '{';
                w.key("h"), w.integer(r.nearest->h), w.out += ',';
                w.key("k"), w.integer(r.nearest->k), w.out += ',';
                w.key("l"), w.integer(r.nearest->l), w.out += ',';
                w.key("angle"), w.number(r.nearest->angle);
                if (r.nearest->user) {
                    // A mark of the user's own: its indices as given, and what they name.
                    w.out += ',', w.key("user"), triple(w, *r.nearest->user);
                    w.out += ',', w.key("user_axis");
                    w.string(r.nearest->user_direction ? "direction" : "plane");
                }
                w.out += '}';
            }
            if (r.angle_from_pick)
                w.out += ',', w.key("angle_from_pick"), w.number(*r.angle_from_pick);
            if (r.zone_axis)
                w.out += ',', w.key("zone_axis"), triple(w, *r.zone_axis);
        }
        w.out += '}';
    }
    // The trailing comma lets the "display" key follow.
    w.out += "],";
}

// "orientation": the view's rotation g (crystal = g · screen) as Bunge angles in degrees and as
// its matrix, rows first.
void write_orientation(JsonWriter& w, const ProjectionState& st) {
    // When the state yields no orientation, the section is left out entirely, without even a key.
    const auto g = view_orientation(st, make_unit_cell(st.cell));
    if (!g)
        return;
    const EulerAngles e = euler_angles(*g);
    w.key("orientation");
    w.out += '{';
    w.key("euler"), triple(w, {e.phi1, e.Phi, e.phi2}), w.out += ',';
    w.key("matrix");
    w.out += '[';
    // The three rows of g are written in order, each as a triple.
    triple(w, (*g)[0]), w.out += ',', triple(w, (*g)[1]), w.out += ',', triple(w, (*g)[2]);
    w.out += "]},";
}

// The return after the switch gives "plane" for any value outside the four named ones.
const char* user_kind_name(UserKind kind) {
    switch (kind) {
    case UserKind::Plane:
        return "plane";
    case UserKind::Direction:
        return "direction";
    case UserKind::Trace:
        return "trace";
    case UserKind::Cone:
        return "cone";
    }
    return "plane";
}

/// Points of a drawn curve in the report: enough to follow it within a hundredth of a unit.

// "user": the user's entries in order, each with the marks it put on the near hemisphere
// ("marks": indices and position) or the curves it drew ("curves": indices of the axis and the
// points of the shown part), in projection units.
void write_user(JsonWriter& w, const ProjectionState& st) {
    // Without user entries the section is left out.
    if (st.user_entries.empty())
        return;
    w.key("user");
    w.out += '[';
    // With no figure in the state an empty one is used, so every entry gets an empty "marks" or
    // "curves" array.
    const UserFigure empty;
    const UserFigure& figure = st.user_figure ? *st.user_figure : empty;
    // The two cursors walk the figure's marks and curves once over all entries. The walk needs
    // both arrays ordered by entry, because a mark or curve met after a higher entry is never
    // written.
    std::size_t mark = 0, curve = 0;
    for (std::size_t i = 0; i < st.user_entries.size(); ++i) {
        const UserEntry& e = st.user_entries[i];
        if (i)
            w.out += ',';
        w.out += '{';
        w.key("kind"), w.string(user_kind_name(e.kind)), w.out += ',';
        w.key("axis"), w.string(e.axis == UserAxis::Plane ? "plane" : "direction"), w.out += ',';
        w.key("indices"), triple(w, e.indices), w.out += ',';
        w.key("family"), w.out += e.family ? "true," : "false,";
        w.key("colour"), w.integer(e.colour), w.out += ',';
        w.key("shown"), w.out += e.shown ? "true" : "false";
        if (e.kind == UserKind::Cone)
            w.out += ',', w.key("cone_angle"), w.number(e.cone_angle);
        const bool curves = e.kind == UserKind::Trace || e.kind == UserKind::Cone;
        w.out += ',';
        w.key(curves ? "curves" : "marks");
        w.out += '[';
        bool first = true;
        // A curve or mark left behind by an earlier entry of the other kind is skipped here. This
        // brings both cursors up to entry i.
        while (curve < figure.curves.size() && figure.curves[curve].entry < i)
            ++curve;
        while (mark < figure.marks.size() && figure.marks[mark].entry < i)
            ++mark;
        if (curves) {
            for (; curve < figure.curves.size() && figure.curves[curve].entry == i; ++curve) {
                const UserCurve& c = figure.curves[curve];
                if (!first)
                    w.out += ',';
                first = false;
                w.out += '{';
                w.key("indices"), triple(w, c.indices), w.out += ',';
                w.key("points");
                w.out += '[';
                bool first_point = true;
                // Each curve is re-sampled for the report in kUserCurveSegments pieces, giving
                // only the points of its shown part.
                for (const PlaneXY& p : user_curve_points(c, st.projection, kUserCurveSegments)) {
                    if (!first_point)
                        w.out += ',';
                    first_point = false;
                    w.out += '[', w.number(p.x), w.out += ',', w.number(p.y), w.out += ']';
                }
                w.out += "]}";
            }
        } else {
            for (; mark < figure.marks.size() && figure.marks[mark].entry == i; ++mark) {
                const UserMark& m = figure.marks[mark];
                if (!first)
                    w.out += ',';
                first = false;
                w.out += '{';
                w.key("indices"), triple(w, m.indices), w.out += ',';
                w.key("x"), w.number(m.x), w.out += ',';
                w.key("y"), w.number(m.y);
                w.out += '}';
            }
        }
        w.out += "]}";
    }
    w.out += "],";
}

// "holder": the holder's settings, the present tilts, the orientation at zero tilt, the tilts of
// each zone axis asked for with its family's nearest reachable member, every zone axis within
// the index bound the holder reaches (nearest the present tilts first) and the way asked for.
// The second tilt is "beta" on a double-tilt holder, "theta" on a tilt-rotation holder.
void write_holder(JsonWriter& w, const ProjectionState& st) {
    // The section needs the holder shown and a report from holder_report. Without either, nothing
    // is written.
    if (!st.holder.shown)
        return;
    const auto report = holder_report(st);
    if (!report)
        return;
    const HolderSettings& s = st.holder.settings;
    const bool rotation = s.kind == HolderKind::TiltRotation;
    // On a tilt-rotation holder the second tilt is stored in the `beta` fields but written under
    // "theta".
    const char* second = rotation ? "theta" : "beta";
    const auto tilts = [&](const HolderTilts& t) {
        w.key("alpha"), w.number(t.alpha), w.out += ',';
        w.key(second), w.number(t.beta);
    };
    // A tilt answer is its two tilts plus "reachable", which is true only when both tilts are
    // within their limits.
    const auto answer = [&](const TiltAnswer& a) {
        tilts(a.tilts), w.out += ',';
        w.key("reachable"), w.out += a.reach.both() ? "true" : "false";
    };
    // These indices go through `number`, not `integer`, because targets and paths are typed as
    // decimals.
    const auto indices = [&](const auto& uvw) {
        w.out += '[';
        for (int i = 0; i < 3; ++i) {
            if (i)
                w.out += ',';
            w.number(uvw[i]);
        }
        w.out += ']';
    };
    w.key("holder");
    w.out += '{';
    w.key("kind"), w.string(rotation ? "tilt-rotation" : "double-tilt"), w.out += ',';
    w.key("limits"), w.out += '{';
    w.key("alpha"), w.number(s.alpha_limit);
    // A tilt-rotation holder writes only the alpha limit.
    if (!rotation)
        w.out += ',', w.key("beta"), w.number(s.beta_limit);
    w.out += "},";
    w.key("alpha_axis"), w.number(s.alpha_axis_degrees), w.out += ',';
    w.key("reversed"), w.out += '{';
    w.key("alpha"), w.out += s.alpha_reversed ? "true" : "false", w.out += ',';
    w.key(second), w.out += s.beta_reversed ? "true" : "false", w.out += "},";
    w.key("tilts"), w.out += '{', tilts(st.holder.tilts), w.out += "},";
    const EulerAngles e = euler_angles(report->zero);
    w.key("zero"), w.out += '{';
    w.key("euler"), triple(w, {e.phi1, e.Phi, e.phi2}), w.out += ',';
    w.key("matrix"), w.out += '[';
    triple(w, report->zero[0]), w.out += ',', triple(w, report->zero[1]), w.out += ',';
    triple(w, report->zero[2]), w.out += "]},";

    w.key("targets"), w.out += '[';
    for (std::size_t i = 0; i < report->targets.size(); ++i) {
        const HolderTarget& t = report->targets[i];
        if (i)
            w.out += ',';
        w.out += '{';
        w.key("uvw"), indices(t.uvw);
        // A target without an answer writes only "uvw" and "nearest_reachable".
        if (t.answer) {
            w.out += ',', answer(*t.answer), w.out += ',';
            w.key("within"), w.out += '{';
            w.key("alpha"), w.out += t.answer->reach.alpha ? "true" : "false", w.out += ',';
            w.key(second), w.out += t.answer->reach.beta ? "true" : "false", w.out += '}';
        }
        w.out += ',', w.key("nearest_reachable");
        // The nearest reachable member is written only when both the answer and the member exist.
        // Otherwise the value is null.
        if (t.nearest && t.nearest_member) {
            w.out += '{', w.key("uvw"), indices(*t.nearest_member), w.out += ',';
            answer(t.nearest->answer), w.out += ',';
            w.key("tilt"), w.number(t.nearest->tilt_angle), w.out += '}';
        } else {
            w.out += "null";
        }
        w.out += '}';
    }
    w.out += "],";

    w.key("reachable_zone_axes"), w.out += '[';
    for (std::size_t i = 0; i < report->reachable.size(); ++i) {
        const ZoneAxisTilts& z = report->reachable[i];
        if (i)
            w.out += ',';
        w.out += '{', w.key("uvw"), indices(z.uvw), w.out += ',';
        tilts(z.answer.tilts), w.out += ',';
        w.key("tilt"), w.number(z.tilt_angle), w.out += '}';
    }
    w.out += ']';

    // "path" appears only when a path was asked for, and it is null when the report could not make
    // one.
    if (st.holder.path) {
        w.out += ',', w.key("path");
        if (!report->path) {
            w.out += "null";
        } else {
            const TiltPath& p = *report->path;
            w.out += '{', w.key("from"), indices(p.from), w.out += ',';
            w.key("to"), indices(p.to), w.out += ',';
            w.key("arc"), w.number(p.arc_degrees), w.out += ',';
            w.key("all_reachable"), w.out += p.all_reachable ? "true" : "false", w.out += ',';
            // The warning ends with a comma because "middle" always follows.
            if (!p.all_reachable) {
                w.key("warning");
                w.string("part of the way lies beyond the holder's limits");
                w.out += ',';
            }
            w.key("middle"), w.out += '{', w.key("arc"), w.number(p.middle.arc_degrees);
            w.out += ',', answer(p.middle.answer), w.out += "},";
            w.key("points"), w.out += '[';
            for (std::size_t i = 0; i < p.points.size(); ++i) {
                if (i)
                    w.out += ',';
                w.out += '{', w.key("arc"), w.number(p.points[i].arc_degrees), w.out += ',';
                answer(p.points[i].answer), w.out += '}';
            }
            w.out += "],", w.key("crossings"), w.out += '[';
            for (std::size_t i = 0; i < p.crossings.size(); ++i) {
                const TiltPath::Crossing& c = p.crossings[i];
                if (i)
                    w.out += ',';
                w.out += '{', w.key("uvw"), indices(c.uvw), w.out += ',';
                w.key("arc"), w.number(c.arc_degrees), w.out += ',';
                answer(c.answer), w.out += '}';
            }
            w.out += "]}";
        }
    }
    // This closes the holder object, with a comma for the next section.
    w.out += "},";
}

// "slip": the load and the surface as used ([u v w] and (h k l), largest magnitude 1), how the
// sets were generated, the ranks drawn, and every system sorted by m from the highest: its
// plane and direction with the signs that face the load (three indices, and "text" as the
// table writes them, four on a hexagonal cell), m, phi and lambda (degrees), its rank, and its
// trace on the surface ("angle" in degrees from the screen's x, counterclockwise, 0 to 180,
// and [u v w]), or null for a plane parallel to the surface. A load or a surface that gives no
// direction gives "error" instead of the systems.
void write_slip(JsonWriter& w, const ProjectionState& st) {
    // The section appears when there are slip sets or typed systems, even if none is drawn.
    if (st.slip.sets.empty() && st.slip.typed.empty())
        return;
    const auto computed = slip_table(st);
    w.key("slip");
    w.out += '{';
    w.key("symmetry"), w.string(st.slip.crystal_symmetry ? "crystal" : "set"), w.out += ',';
    // When the systems are not shown, the ranks drawn are given as 0.
    w.key("ranks_drawn"), w.integer(st.slip.shown ? st.slip.ranks : 0), w.out += ',';
    // On a refusal the symmetry and ranks are still written, then the English reason, and the
    // object is closed.
    if (const auto* refusal = std::get_if<SlipRefusal>(&computed)) {
        w.key("error"), w.string(slip_refusal_english(*refusal)), w.out += "},";
        return;
    }
    // From here on the computed result is the table. Its rows come already sorted and ranked.
    const SlipTable& table = std::get<SlipTable>(computed);
    w.key("load"), w.out += '{';
    w.key("from"), w.string(st.slip.load == SlipLoad::Centre ? "centre" : "direction");
    w.out += ',', w.key("uvw"), triple(w, table.load_uvw), w.out += "},";
    w.key("surface"), w.out += '{';
    w.key("from"), w.string(st.slip.surface == SlipSurface::Projection ? "projection" : "plane");
    w.out += ',', w.key("hkl"), triple(w, table.surface.plane_hkl), w.out += "},";
    w.key("systems"), w.out += '[';
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const SchmidRow& r = table.rows[i];
        if (i)
            w.out += ',';
        w.out += '{';
        w.key("plane"), write_indices(w, r.system.plane), w.out += ',';
        w.key("direction"), write_indices(w, r.system.direction), w.out += ',';
        w.key("text"), w.string(slip_system_text(table.hexagonal, r.system)), w.out += ',';
        w.key("m"), w.number(r.m), w.out += ',';
        w.key("phi"), w.number(r.phi), w.out += ',';
        w.key("lambda"), w.number(r.lambda), w.out += ',';
        w.key("rank"), w.integer(r.rank), w.out += ',';
        w.key("trace");
        // A plane parallel to the surface has no trace, which is written as null.
        if (!r.trace) {
            w.out += "null";
        } else {
            w.out += '{', w.key("angle"), w.number(r.trace_angle), w.out += ',';
            w.key("uvw"), triple(w, r.trace_uvw), w.out += '}';
        }
        w.out += '}';
    }
    w.out += "]},";
}
// "kikuchi": the voltage, the wavelength and the limits in force, then each band with its
// plane (h k l) (and (h k i l) on a hexagonal cell), its spacing d (Å), θ_B (degrees), |F|
// (null without atoms) and the points of its two edges on the near hemisphere (projection
// units, x right, y up): the cone at 90° − θ_B first.
void write_kikuchi(JsonWriter& w, const ProjectionState& st) {
    // The section is written only when the Kikuchi bands are shown.
    if (!st.kikuchi.shown)
        return;
    constexpr int kEdgeSteps = 32;
    const KikuchiState& k = st.kikuchi;
    // `list` is null when the reflections hold a message instead of a list. The amplitude keys
    // below then say false and are left out.
    const auto reflections = kikuchi_reflections_for(st);
    const auto* list = std::get_if<crystal::ReflectionList>(&reflections->list);
    w.key("kikuchi"), w.out += '{';
    w.key("kilovolts"), w.number(k.kilovolts), w.out += ',';
    w.key("wavelength"), w.number(crystal::electron_wavelength(k.kilovolts)), w.out += ',';
    w.key("d_min");
    if (k.limits.d_min)
        w.number(*k.limits.d_min);
    else
        w.out += "null";
    w.out += ',', w.key("index_bound"), w.integer(st.index_bound), w.out += ',';
    w.key("f_cut"), w.number(k.limits.f_cut), w.out += ',';
    w.key("amplitudes"), w.out += list && list->amplitudes ? "true" : "false", w.out += ',';
    if (list && list->amplitudes)
        w.key("strongest"), w.number(list->strongest), w.out += ',';
    // A refusal's English text takes precedence. A notice is written only when there is a list.
    if (const auto* refused = std::get_if<crystal::Message>(&reflections->list))
        w.key("refused"), w.string(refused->en), w.out += ',';
    else if (list->notice)
        w.key("notice"), w.string(list->notice->en), w.out += ',';
    const bool hexagonal = is_hexagonal(st);
    // Each edge is sampled in kEdgeSteps steps and only its points on the near hemisphere are
    // kept.
    const auto edge = [&](const SphereCircle& c) {
        w.out += '[';
        const std::vector<PlaneXY> points = shown_points(c, st.projection, kEdgeSteps);
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i)
                w.out += ',';
            w.out += '[', w.number(points[i].x), w.out += ',', w.number(points[i].y), w.out += ']';
        }
        w.out += ']';
    };
    w.key("bands"), w.out += '[';
    const std::vector<KikuchiBand> bands = kikuchi_bands(st);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const KikuchiBand& b = bands[i];
        // The structured binding splits hkl so that the four-index form can be built on a
        // hexagonal cell.
        const auto& [h, kk, l] = b.reflection.hkl;
        if (i)
            w.out += ',';
        w.out += '{', w.key("hkl"), write_indices(w, b.reflection.hkl), w.out += ',';
        if (hexagonal)
            w.key("hkil"), write_indices(w, plane_hkil(h, kk, l)), w.out += ',';
        w.key("d"), w.number(b.reflection.d), w.out += ',';
        w.key("theta"), w.number(b.bragg_degrees), w.out += ',';
        w.key("F");
        if (b.reflection.amplitude)
            w.number(*b.reflection.amplitude);
        else
            w.out += "null";
        w.out += ',', w.key("edges"), w.out += '[';
        edge(b.near_edge), w.out += ',', edge(b.far_edge);
        w.out += "]}";
    }
    w.out += "]},";
}

} // namespace

// This gives the report with no probes and with no count of replaced bytes handed back.
std::string json_report(const ProjectionState& st, const DisplayList& picture) {
    return json_report(st, picture, {}, nullptr);
}

std::string json_report(const ProjectionState& st, const DisplayList& picture,
                        const std::vector<ProbePoint>& probes, std::size_t* replaced_bytes) {
    JsonWriter w;
    // Reserving 64 KiB up front saves growing the string many times over a large picture.
    w.out.reserve(64 * 1024);
    w.out += '{';
    w.key("schema"), w.integer(kJsonSchema), w.out += ',';
    w.key("hkl");
    w.out += '[';
    w.number(st.centre_h), w.out += ',', w.number(st.centre_k), w.out += ',', w.number(st.centre_l);
    w.out += "],";
    // The keys are written in mixed case exactly as spelled here, whatever the field names in the
    // state.
    w.key("MapD"), w.number(st.map_diameter), w.out += ',';
    w.key("Coss"), w.number(st.turn_cos), w.out += ',';
    w.key("Sins"), w.number(st.turn_sin), w.out += ',';
    // A stereographic projection writes no "projection" key.
    if (st.projection != ProjectionKind::Stereographic) {
        // Absent: stereographic.
        w.key("projection"), w.string(projection_name(st.projection)), w.out += ',';
    }
    write_orientation(w, st);
    if (!is_start_up_lattice(st)) {
        // The crystal, when it is not the unit cube: lengths in the user's unit, angles in
        // degrees.
        w.key("lattice");
        w.out += '{';
        w.key("a"), w.number(st.cell.a), w.out += ',';
        w.key("b"), w.number(st.cell.b), w.out += ',';
        w.key("c"), w.number(st.cell.c), w.out += ',';
        w.key("alpha"), w.number(st.cell.alpha), w.out += ',';
        w.key("beta"), w.number(st.cell.beta), w.out += ',';
        w.key("gamma"), w.number(st.cell.gamma);
        w.out += "},";
    }

    if (!st.crystal_name.empty()) {
        // The crystal read from a file.
        w.key("crystal");
        w.out += '{';
        w.key("name"), w.string(st.crystal_name), w.out += ',';
        w.key("space_group");
        w.out += '{';
        // A crystal with no space group gives number 0 and an empty symbol.
        w.key("number"), w.integer(st.space_group ? st.space_group->number() : 0), w.out += ',';
        w.key("hm"), w.string(st.space_group ? st.space_group->hm() : std::string());
        w.out += "},";
        w.key("file"), w.string(st.crystal_file), w.out += ',';
        w.key("block"), w.string(st.crystal_block);
        w.out += "},";
    }
    // The symmetry the families were made with: the space group, or the point group of the
    // cell's metric.
    if (st.families) {
        const crystal::Symmetry& symmetry = st.families->symmetry;
        if (symmetry.has_space_group()) {
            w.key("space_group");
            w.out += '{';
            w.key("number"), w.integer(symmetry.number()), w.out += ',';
            w.key("hm"), w.string(symmetry.hm()), w.out += ',';
            // An R group is taken on the axes of the cell, whichever setting was typed: say
            // which.
            if (symmetry.hm().ends_with(":R") || symmetry.hm().ends_with(":H"))
                w.key("setting"),
                    w.string(symmetry.hm().ends_with(":R") ? "rhombohedral axes"
                                                           : "hexagonal axes"),
                    w.out += ',';
            w.key("point_group"), w.string(symmetry.point_group());
            w.out += "},";
        } else {
            // Without a space group only the point group is written, at the top level rather than
            // inside an object.
            w.key("point_group"), w.string(symmetry.point_group()), w.out += ',';
        }
        w.key("index_bound"), w.integer(st.index_bound), w.out += ',';
        w.key("absences"), w.out += st.absences ? "true," : "false,";
    }

    // The plane-pole and the zone-axis tables share one layout.
    using Ints = std::array<int, kTableSlots>;
    using Doubles = std::array<double, kTableSlots>;
    const bool hexagonal = is_hexagonal(st);
    // One writer serves both tables. `n` rows are read from the fixed arrays, so `n` must not
    // exceed kTableSlots.
    auto table = [&w, &st, hexagonal](const char* name, const char* four_index,
                                      const char* const(&index_names)[3], const Ints& a,
                                      const Ints& b, const Ints& c, const Doubles& x,
                                      const Doubles& y, const Ints& family, int n) {
        // A table counts as planes when its four-index key is "hkil" or its name is "poles". Any
        // other table uses the direction families and the [u v t w] form.
        const bool plane = std::string_view(four_index ? four_index : "") == "hkil" ||
                           std::string_view(name) == "poles";
        // Without families the "family" keys are left out, although "drawn" is still written.
        const crystal::FamilyTable* families = nullptr;
        if (st.families)
            families = plane ? &st.families->planes : &st.families->directions;
        w.key(name);
        w.out += '[';
        for (int i = 0; i < n; ++i) {
            if (i)
                w.out += ',';
            w.out += '{';
            w.key(index_names[0]), w.integer(a[i]), w.out += ',';
            w.key(index_names[1]), w.integer(b[i]), w.out += ',';
            w.key(index_names[2]), w.integer(c[i]), w.out += ',';
            if (four_index) {
                // A hexagonal cell: the four Miller–Bravais indices beside the three.
                w.key(four_index);
                write_indices(w,
                              plane ? plane_hkil(a[i], b[i], c[i]) : zone_uvtw(a[i], b[i], c[i]));
                w.out += ',';
            }
            w.key("x"), w.number(x[i]), w.out += ',';
            w.key("y"), w.number(y[i]), w.out += ',';
            // A negative family index means the entry was not drawn. A nonnegative index past the
            // family list still gives "drawn": true, but no "family".
            const int f = family[i];
            w.key("drawn");
            w.out += f >= 0 ? "true" : "false";
            if (f >= 0 && families && std::size_t(f) < families->families.size()) {
                // The family's representative, as drawn (with its multiple).
                const crystal::Miller& r = families->families[std::size_t(f)].representative;
                w.out += ',';
                w.key("family");
                w.out += '[';
                w.integer(r[0]), w.out += ',', w.integer(r[1]), w.out += ',', w.integer(r[2]);
                w.out += ']';
                if (hexagonal) {
                    w.out += ',';
                    w.key(plane ? "family_hkil" : "family_uvtw");
                    write_indices(w, plane ? plane_hkil(r[0], r[1], r[2])
                                           : zone_uvtw(r[0], r[1], r[2]));
                }
            }
            w.out += '}';
        }
        w.out += "],";
    };
    table("poles", hexagonal ? "hkil" : nullptr, {"h", "k", "l"}, st.pole_h, st.pole_k, st.pole_l,
          st.pole_x, st.pole_y, st.pole_family, st.n_poles);
    table("axes", hexagonal ? "uvtw" : nullptr, {"u", "v", "w"}, st.axis_u, st.axis_v, st.axis_w,
          st.axis_x, st.axis_y, st.axis_family, st.n_axes);

    w.key("zones");
    w.out += '[';
    // Each zone gets its indices through zone_list[0][i], which indexes the axis arrays. Its shape
    // comes from zone_geometry for position i.
    for (int i = 0; i < st.n_zone_list; ++i) {
        if (i)
            w.out += ',';
        const int j = st.zone_list[0][i];
        const ZoneGeometry z = zone_geometry(st, i);
        w.out += '{';
        w.key("u"), w.integer(st.axis_u[j]), w.out += ',';
        w.key("v"), w.integer(st.axis_v[j]), w.out += ',';
        w.key("w"), w.integer(st.axis_w[j]), w.out += ',';
        if (hexagonal) {
            w.key("uvtw");
            write_indices(w, zone_uvtw(st.axis_u[j], st.axis_v[j], st.axis_w[j]));
            w.out += ',';
        }
        w.key("form"), w.string(zone_form_name(z.form));
        // Only an arc or a chain has a centre and a radius. The other forms write "form" alone.
        if (z.form == ZoneForm::Arc || z.form == ZoneForm::Chain) {
            w.out += ',';
            w.key("centre");
            w.out += '[';
            w.number(z.centre_x), w.out += ',', w.number(z.centre_y);
            w.out += "],";
            w.key("radius"), w.number(z.radius);
        }
        w.out += '}';
    }
    w.out += "],";

    // Each of these sections is skipped when it does not apply, and each ends with a comma so that
    // "display" can follow.
    write_user(w, st);
    write_holder(w, st);
    write_slip(w, st);
    write_kikuchi(w, st);
    if (!probes.empty())
        write_probes(w, st, probes);

    w.key("display");
    w.out += '[';
    bool first = true;
    // Every operation of the picture is written in order, with a comma before all but the first.
    for (const DrawOp& op : picture.ops()) {
        if (!first)
            w.out += ',';
        first = false;
        write_op(w, op);
    }
    // This closes the display array and the whole object, followed by a newline.
    w.out += "]}\n";
    // The count of replaced bytes covers all text written in the report, including names, file
    // paths and drawn text.
    if (replaced_bytes != nullptr)
        *replaced_bytes = w.replaced;
    return w.out;
}

} // namespace tamsel
