// The user's own entries: a projection with a long list of them redrawn (the cycle, which
// places them and records the picture, then the picture replayed at device pixel ratio 1 as
// the box paints it). Budget: 10 000 entries in 20 ms.
#include "app/paint/display_painter.h"
#include "app/paint/fonts.h"
#include "app/paint/qt_text_metrics.h"
#include "cycle/cycle.h"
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

void BM_RedrawUserEntries(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto owned = std::make_unique<tamsel::ProjectionState>();
    tamsel::ProjectionState& st = *owned;
    auto metrics = std::make_shared<tamsel::QtTextMetrics>();
    tamsel::DisplayList picture(metrics), window(metrics);
    st.picture = &picture;
    st.window_surface = &window;
    st.centre_h = 1;
    st.centre_k = 2;
    st.centre_l = 3;
    st.user_entries = entries(n);
    QImage image(kPictureWidthPx, kPictureHeightPx, QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    for (auto _ : state) {
        tamsel::calc_stereo(st);
        QPainter painter(&image);
        painter.fillRect(QRectF(0, 0, kPictureWidthPx, kPictureHeightPx), Qt::white);
        tamsel::paint_display_list(painter, picture, kPixelsPerTwip);
    }
    state.counters["ops"] = static_cast<double>(picture.ops().size());
    if (n == 10000)
        state.counters["target_us"] = 20000;
}
BENCHMARK(BM_RedrawUserEntries)
    ->ArgName("entries")
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tamsel::bench::run_window_benchmarks(argc, argv);
}
