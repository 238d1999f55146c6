// The user's own entries: a projection with a long list of them redrawn (the cycle, which
// places them and records the picture, then the picture replayed at device pixel ratio 1 as
// the box paints it). Budget: 10 000 entries in 20 ms.
#include "app/paint/display_painter.h"
#include "app/paint/fonts.h"
#include "app/paint/qt_text_metrics.h"
#include "cycle/cycle.h"
#include "poles/user_figure.h"
#include "state/display_list.h"
#include "window_bench_main.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPictureWidthPx = 617; // PictureStereo: 9255 × 8295 twips
constexpr int kPictureHeightPx = 553;
constexpr double kPixelsPerTwip = 1.0 / 15;

// Entries of every kind in turn (a plane, a direction, a trace, a cone of 30°), each with
// indices of its own within −10 … 10.
std::vector<tamsel::UserEntry> entries(int n) {
    std::vector<tamsel::UserEntry> list;
    list.reserve(static_cast<std::size_t>(n));
    for (int i = 1; static_cast<int>(list.size()) < n; ++i) {
        tamsel::UserEntry e;
        e.indices = {double(i % 21 - 10), double(i / 21 % 21 - 10), double(i / 441 % 21 - 10)};
        if (e.indices == std::array<double, 3>{0, 0, 0})
            continue;
        switch (list.size() % 4) {
        case 0:
            break;
        case 1:
            e.kind = tamsel::UserKind::Direction;
            e.axis = tamsel::UserAxis::Direction;
            break;
        case 2:
            e.kind = tamsel::UserKind::Trace;
            break;
        default:
            e.kind = tamsel::UserKind::Cone;
            e.axis = tamsel::UserAxis::Direction;
            e.cone_angle = 30;
        }
        e.colour = static_cast<int>(list.size() % 16);
        list.push_back(e);
    }
    return list;
}

/// The state of a projection along [1 2 3] with `entries`, its picture's lists beside it.
struct Projection {
    std::unique_ptr<tamsel::ProjectionState> st = std::make_unique<tamsel::ProjectionState>();
    std::shared_ptr<tamsel::QtTextMetrics> metrics = std::make_shared<tamsel::QtTextMetrics>();
    tamsel::DisplayList picture{metrics}, window{metrics};

    Projection(std::vector<tamsel::UserEntry> entries, tamsel::ProjectionKind kind) {
        st->picture = &picture;
        st->window_surface = &window;
        st->centre_h = 1;
        st->centre_k = 2;
        st->centre_l = 3;
        st->projection = kind;
        st->user_entries = std::move(entries);
    }

    /// What an arrow step does, timed: the cycle, then the picture replayed as the box paints.
    void redraw_each_iteration(benchmark::State& state) {
        QImage image(kPictureWidthPx, kPictureHeightPx, QImage::Format_RGB32);
        image.setDevicePixelRatio(1);
        for (auto _ : state) {
            tamsel::calc_stereo(*st);
            QPainter painter(&image);
            painter.fillRect(QRectF(0, 0, kPictureWidthPx, kPictureHeightPx), Qt::white);
            tamsel::paint_display_list(painter, picture, kPixelsPerTwip);
        }
    }
};

void BM_RedrawUserEntries(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Projection p(entries(n), tamsel::ProjectionKind::Stereographic);
    p.redraw_each_iteration(state);
    state.counters["ops"] = static_cast<double>(p.picture.ops().size());
    if (n == 10000)
        state.counters["target_us"] = 20000;
}
BENCHMARK(BM_RedrawUserEntries)
    ->ArgName("entries")
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// The most the user may enter (poles/user_figure.h): 40 families of traces {h k l} of general
// indices (24 great circles each on the cube) and 40 traces more, 1 000 curves in all, the
// heaviest figure the bound lets through. An arrow step redraws them: within 50 ms, on the
// stereographic projection (arcs) and on the equal-area one (traced curves).
void BM_RedrawAtTheBound(benchmark::State& state) {
    std::vector<tamsel::UserEntry> at_bound;
    for (int i = 0; i < 80; ++i) {
        tamsel::UserEntry e;
        e.kind = tamsel::UserKind::Trace;
        e.indices = {double(1 + i % 7), double(8 + i % 5), double(13 + i)};
        e.family = i < 40;
        e.colour = i % 16;
        at_bound.push_back(e);
    }
    Projection p(at_bound, state.range(0) == 1 ? tamsel::ProjectionKind::EqualArea
                                               : tamsel::ProjectionKind::Stereographic);
    // At the bound: these are taken, and one pole more is not.
    const tamsel::crystal::Symmetry symmetry = tamsel::user_symmetry(*p.st);
    at_bound.push_back(tamsel::UserEntry{});
    if (tamsel::user_entries_beyond_bound(p.st->user_entries, symmetry) ||
        !tamsel::user_entries_beyond_bound(at_bound, symmetry)) {
        state.SkipWithError("the entries are not at the bound");
        return;
    }
    p.redraw_each_iteration(state);
    state.counters["curves"] =
        p.st->user_figure ? static_cast<double>(p.st->user_figure->curves.size()) : 0;
    state.counters["target_us"] = 50000;
}
BENCHMARK(BM_RedrawAtTheBound)
    ->ArgName("equal_area")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tamsel::bench::run_window_benchmarks(argc, argv);
}
