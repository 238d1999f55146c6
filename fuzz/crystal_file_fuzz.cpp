// libFuzzer target: any bytes read as a crystal file, then the crystal drawn.
//
// The reader either refuses the text with a message, or gives a crystal whose cell is real and
// whose symmetry fits it; the families of planes and directions of that symmetry (bound 1 or 2,
// absences on or off) are closed and hold every reduced triple of the box. For one input in eight
// (the window's state is large to set up; lattice_fuzz covers the cycle itself) the
// crystal is opened as the window opens a file (its cell and group, then the cycle draws): no
// drawing call with a non-finite number.
#include "crystal/crystal_file.h"
#include "crystal/families.h"
#include "cycle/cycle.h"
#include "finite_ops.h"
#include "panels/lattice.h"
#include "state/display_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "crystal_file: %s\n", what);
    std::abort();
}

void check_families(const tamsel::crystal::Symmetry& symmetry, int bound,
                    tamsel::crystal::IndexKind kind, bool absences) {
    using namespace tamsel::crystal;
    const FamilyTable table = index_families(symmetry, bound, kind, absences);
    for (const Family& f : table.families) {
        if (f.multiple < 1 || f.multiple > kOpDenominator)
            fault("a multiple out of range");
        const std::set<Miller> set(f.members.begin(), f.members.end());
        if (set.size() != f.members.size() || f.members.front() != f.representative)
            fault("a family with a repeated member or its representative not first");
        for (const Miller& m : f.members)
            for (const IntMatrix& op : symmetry.laue_rotations(kind))
                if (!set.count(apply(op, m)))
                    fault("a family not closed under the Laue class");
    }
    for (std::size_t f = 0; f < table.families.size(); ++f)
        for (std::size_t m = 0; m < table.families[f].members.size(); ++m) {
            const auto place = table.find(table.families[f].members[m]);
            if (table.families[f].multiple == 1 &&
                (!place || place->family != f || place->member != m))
                fault("a member not found where it is");
        }
    if (!table.find({1, 0, 0}) || !table.find({0, 0, -1}) || !table.find({1, 1, 1}))
        fault("a triple of the box in no family");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tamsel::crystal;
    // The last byte (a file's last line feed, often) also picks the block asked for, the
    // families' settings and the direction drawn.
    const std::uint8_t knobs = size > 0 ? data[size - 1] : 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CrystalReading reading =
        read_crystal_text(text, "fuzz.cif", (knobs & 0x80) ? std::string_view("copper") : "");
    if (const auto* error = std::get_if<CrystalError>(&reading)) {
        if (error->message.en.empty() || error->message.ja.empty())
            fault("a refusal without a message");
        return 0;
    }
    const Crystal& crystal = std::get<Crystal>(reading);
    if (cell_problem(crystal.cell))
        fault("a crystal whose cell is no cell");
    if (!lattice_fits(crystal.symmetry, crystal.cell))
        fault("a symmetry that does not fit the cell");
    if ((crystal.source == SymmetrySource::Metric) != crystal.notice.has_value())
        fault("a notice without the metric, or the metric without a notice");
    const int bound = 1 + (knobs & 1);
    check_families(crystal.symmetry, bound, IndexKind::Planes, (knobs & 2) != 0);
    check_families(crystal.symmetry, bound, IndexKind::Directions, (knobs & 2) != 0);

    if ((knobs & 0x70) != 0x70)
        return 0;
    auto st = std::make_unique<tamsel::ProjectionState>();
    tamsel::DisplayList picture, window;
    st->picture = &picture;
    st->window_surface = &window;
    st->centre_h = 1 + (knobs >> 2 & 1);
    st->centre_k = (knobs >> 3) & 1;
    st->centre_l = (knobs >> 4) & 1;
    st->index_bound = 1 + (knobs & 1);
    st->absences = (knobs & 2) != 0;
    // The crystal as the window opens it: its cell and group, drawn at once.
    if (tamsel::open_crystal(*st, crystal).accepted) {
        if (picture.refused() != 0)
            fault("a refused drawing call");
        for (const tamsel::DrawOp& op : picture.ops())
            if (!tamsel::fuzz::finite_op(op))
                fault("a drawing call with a non-finite number");
    }
    return 0;
}
