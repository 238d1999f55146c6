// libFuzzer target: any crystal through the handlers that compute.
//
// The input gives six lattice constants (any doubles, or values near ordinary cells), a
// direction and a short sequence of handler calls: 計算, the four arrows, picks in both modes,
// "▲" and the printed page. (The Wulff net does not depend on the crystal and stays off.) The panel
// either refuses the cell, and then nothing changes, or takes it over; from then on every handler
// keeps its promises: no drawing call with a non-finite number on the picture, the window or the
// page, a unit in-plane turn, finite indices, and the output back on the screen after the page.
#include "cycle/cycle.h"
#include "finite_ops.h"
#include "panels/lattice.h"
#include "panels/printing.h"
#include "panels/rotation.h"
#include "state/display_list.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kMostHandlers = 3;

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "lattice: %s\n", what);
    std::abort();
}

using tamsel::fuzz::finite_op;

void check_list(const tamsel::DisplayList& list, const char* where) {
    if (list.refused() != 0)
        fault(where);
    for (const tamsel::DrawOp& op : list.ops())
        if (!finite_op(op))
            fault(where);
}

/// A length: any double, or one near an ordinary cell's (0.1 … 100), or an extreme ratio.
double length(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return in.ConsumeFloatingPoint<double>();
    case 1:
        return in.ConsumeFloatingPointInRange<double>(0.1, 100);
    case 2:
        return std::pow(10.0, in.ConsumeFloatingPointInRange<double>(-110, 110));
    default:
        return in.ConsumeIntegralInRange(0, 12) * 0.5;
    }
}

/// An angle: any double, one near an ordinary cell's, or one a hair from a limit.
double angle(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return in.ConsumeFloatingPoint<double>();
    case 1:
        return in.ConsumeFloatingPointInRange<double>(30, 150);
    case 2: {
        const double limits[] = {0, 60, 90, 120, 180};
        const double at = limits[in.ConsumeIntegralInRange(0, 4)];
        return at + std::ldexp(in.ConsumeFloatingPointInRange<double>(-1, 1),
                               -in.ConsumeIntegralInRange(0, 60));
    }
    default:
        return 15.0 * in.ConsumeIntegralInRange(0, 12);
    }
}

double index(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? double(in.ConsumeIntegralInRange(-3, 3))
                            : in.ConsumeFloatingPointInRange<double>(-1e6, 1e6);
}

void check_state(const tamsel::ProjectionState& st) {
    if (!std::isfinite(st.centre_h) || !std::isfinite(st.centre_k) || !std::isfinite(st.centre_l))
        fault("an index is not finite");
    if (!std::isfinite(st.turn_cos) || !std::isfinite(st.turn_sin) ||
        std::fabs(st.turn_cos * st.turn_cos + st.turn_sin * st.turn_sin - 1) > 1e-9)
        fault("the turn is not a unit pair");
    if (!std::isfinite(st.picked_x) || !std::isfinite(st.picked_y))
        fault("a picked point is not finite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    auto st = std::make_unique<tamsel::ProjectionState>();
    tamsel::DisplayList picture, window;
    st->picture = &picture;
    st->window_surface = &window;

    tamsel::crystal::Cell cell;
    cell.a = length(in);
    cell.b = in.ConsumeBool() ? cell.a : length(in);
    cell.c = length(in);
    cell.alpha = angle(in);
    cell.beta = angle(in);
    cell.gamma = angle(in);
    st->centre_h = index(in);
    st->centre_k = index(in);
    st->centre_l = index(in);
    const bool computed_first = in.ConsumeBool();
    if (computed_first && (st->centre_h != 0 || st->centre_k != 0 || st->centre_l != 0))
        tamsel::calc_stereo(*st);
    const unsigned long revision_before = picture.revision();
    const tamsel::crystal::Cell before = st->cell;

    const tamsel::LatticeOutcome outcome = tamsel::apply_lattice(*st, cell);
    if (!outcome.accepted) {
        if (outcome.reason.empty())
            fault("a refusal without a reason");
        if (!(st->cell == before) || picture.revision() != revision_before)
            fault("a refused cell changed the state or the picture");
        return 0;
    }
    if (!(st->cell == cell))
        fault("an accepted cell is not the one in force");
    check_list(picture, "a drawing call with a non-finite number after the lattice");

    // A handful of handlers per input: each runs the whole cycle, and many short sequences
    // find more than a few long ones.
    for (int n = 0; n < kMostHandlers && in.remaining_bytes() > 0; ++n) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            if (st->centre_h != 0 || st->centre_k != 0 || st->centre_l != 0)
                tamsel::calc_stereo(*st);
            break;
        case 1:
            tamsel::arrow_step(*st, static_cast<tamsel::Arrow>(in.ConsumeIntegralInRange(0, 3)));
            break;
        case 2:
        case 3:
            tamsel::pick(*st,
                         in.ConsumeBool() ? tamsel::PickMode::Free : tamsel::PickMode::Orientation,
                         in.ConsumeFloatingPointInRange<double>(-2000, 11000),
                         in.ConsumeFloatingPointInRange<double>(-2000, 10000));
            break;
        case 4:
            tamsel::turn_to_top(*st);
            break;
        default: {
            tamsel::DisplayList page;
            tamsel::print_page(*st, page);
            check_list(page, "a call with a non-finite number on the page");
            break;
        }
        }
        check_state(*st);
        check_list(picture, "a drawing call with a non-finite number on the picture");
        check_list(window, "a drawing call with a non-finite number on the window");
    }
    return 0;
}
