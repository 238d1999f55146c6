// The microscope's holder: the tilts of every zone axis within index bound 6 (the list the
// holder panel sorts), the tilts under the pointer (on every pointer move), and a change of tilt
// redrawn with the reachable region (held to the arrow step's budget).
#include "cycle/cycle.h"
#include "geometry/holder.h"
#include "panels/holder.h"
#include "state/display_list.h"
#include "window_state.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The window's state with the holder shown, after one cycle.
struct HolderWindow : Window {
    HolderWindow() {
        st.holder.shown = true;
        tamsel::calc_stereo(st);
    }
};

void BM_TiltsOfEveryZoneAxisBound6(benchmark::State& state) {
    const tamsel::UnitCell cell = tamsel::make_unit_cell({1, 2, 3, 80, 70, 100});
    const tamsel::Matrix3 zero = tamsel::euler_matrix({10, 20, 30});
    const tamsel::HolderSettings holder;
    for (auto _ : state) {
        auto list = tamsel::zone_axis_tilts(zero, cell, holder, {5, -3}, 6, false);
        benchmark::DoNotOptimize(list.data());
        state.counters["zone_axes"] = static_cast<double>(list.size());
    }
    state.counters["target_us"] = 1000;
}
BENCHMARK(BM_TiltsOfEveryZoneAxisBound6)->Unit(benchmark::kMicrosecond);

void BM_TiltReadoutOnePosition(benchmark::State& state) {
    HolderWindow w;
    w.st.holder.tilts = {12, -7};
    int i = 0;
    for (auto _ : state) {
        const double x = -90 + (i * 37) % 180, y = -60 + (i * 53) % 120;
        ++i;
        auto answer = tamsel::tilts_at_point(w.st, x, y);
        benchmark::DoNotOptimize(answer);
    }
    state.counters["target_us"] = 5;
}
BENCHMARK(BM_TiltReadoutOnePosition)->Unit(benchmark::kMicrosecond);

// One step of α, the view turned and the picture drawn again with the reachable region: as
// fast as an arrow step (its budget).
void BM_TiltStep(benchmark::State& state) {
    HolderWindow w;
    int i = 0;
    for (auto _ : state) {
        const double alpha = (i++ % 2) ? 1 : -1;
        auto problem = tamsel::tilt_holder(w.st, {alpha, 0});
        benchmark::DoNotOptimize(problem);
        benchmark::DoNotOptimize(w.picture.ops().data());
    }
    state.counters["ops"] = static_cast<double>(w.picture.ops().size());
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_TiltStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
