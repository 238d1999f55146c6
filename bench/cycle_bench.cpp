// What a user waits for in the pure part: the projection cycle into a display list, with and
// without the net, and one arrow step.
#include "app/state/display_list.h"
#include "geometry/cycle.h"
#include "panels/rotation.h"

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    tamsel::ProjectionState st;
    tamsel::DisplayList picture, window;
    Fixture() {
        st.picture = &picture;
        st.window_surface = &window;
        st.ht = 1;
        st.kt = 1;
        st.lt = 1;
    }
};

void run_cycle(benchmark::State& state, Fixture& f) {
    for (auto _ : state) {
        tamsel::calc_stereo(f.st);
        benchmark::DoNotOptimize(f.picture.ops().data());
    }
    state.counters["ops"] = static_cast<double>(f.picture.ops().size());
}

void BM_CycleWithoutNet(benchmark::State& state) {
    Fixture f;
    run_cycle(state, f);
}
BENCHMARK(BM_CycleWithoutNet);

void BM_CycleWithDefaultNet(benchmark::State& state) {
    Fixture f;
    f.st.wulff_shown = 1;
    run_cycle(state, f);
}
BENCHMARK(BM_CycleWithDefaultNet);

void BM_CycleWithHeaviestNet(benchmark::State& state) {
    Fixture f;
    f.st.wulff_shown = 1;
    f.st.thin_interval = 1;
    f.st.limit_r = 0; // every line a chain of segments
    run_cycle(state, f);
}
BENCHMARK(BM_CycleWithHeaviestNet);

void BM_ArrowStep(benchmark::State& state) {
    Fixture f;
    tamsel::calc_stereo(f.st);
    for (auto _ : state) {
        tamsel::arrow_step(f.st, tamsel::Arrow::Left);
        benchmark::DoNotOptimize(f.st.ht);
    }
}
BENCHMARK(BM_ArrowStep);

// The cost as the index bound grows, up to the 5000-entry tables.
void BM_CycleByIndexBound(benchmark::State& state) {
    Fixture f;
    f.st.skr = static_cast<std::int16_t>(state.range(0));
    f.st.skr1 = static_cast<double>(state.range(0));
    run_cycle(state, f);
    state.counters["poles"] = f.st.n_poles;
}
BENCHMARK(BM_CycleByIndexBound)->DenseRange(3, 12, 1);

} // namespace

BENCHMARK_MAIN();
