// What the pointer readout costs for one pointer position: the inverse mapping, the indices, the
// nearest pole among the stored ones, the angle to the pick and the zone, and the text. The
// window does this on every pointer move; the budget (target_us) keeps it far below a frame.
#include "cycle/cycle.h"
#include "panels/readout.h"
#include "panels/rotation.h"
#include "state/display_list.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Projection {
    std::unique_ptr<tamsel::ProjectionState> owned = std::make_unique<tamsel::ProjectionState>();
    tamsel::ProjectionState& st = *owned;
    tamsel::DisplayList picture, window;
    /// The 1 0 0 projection with the index bound `bound` (the window keeps 3) and a free pick.
    explicit Projection(int bound) {
        st.picture = &picture;
        st.window_surface = &window;
        st.walk_bound = static_cast<std::int16_t>(bound);
        tamsel::calc_stereo(st);
        tamsel::pick(st, tamsel::PickMode::Free, 4500 + 40 * 12.5, 4050 + 40 * 30);
    }
};

// A walk of pointer positions over the circle, so that no one position is cached.
void run_readout(benchmark::State& state, Projection& p) {
    int i = 0;
    for (auto _ : state) {
        const double x = -90 + (i * 37) % 180, y = -60 + (i * 53) % 120;
        ++i;
        const tamsel::PointReading r = tamsel::read_point(p.st, x, y);
        std::string line = tamsel::readout_line(r);
        benchmark::DoNotOptimize(line.data());
    }
    state.counters["poles"] = p.st.n_poles;
    state.counters["target_us"] = 20;
}

// The window's table (index bound 3): 57 stored poles.
void BM_ReadoutOnePosition(benchmark::State& state) {
    Projection p(3);
    run_readout(state, p);
}
BENCHMARK(BM_ReadoutOnePosition)->Unit(benchmark::kMicrosecond);

// The nearest pole among a full table: the index bound raised until the 5000 slots fill.
void BM_ReadoutOnePositionFullTable(benchmark::State& state) {
    Projection p(30);
    run_readout(state, p);
}
BENCHMARK(BM_ReadoutOnePositionFullTable)->Unit(benchmark::kMicrosecond);

// The zone's trace over the picture for one pointer position (91 points).
void BM_ZoneTrace(benchmark::State& state) {
    Projection p(3);
    const tamsel::PointReading r = tamsel::read_point(p.st, 40, -20);
    for (auto _ : state) {
        auto trace = tamsel::zone_trace_twips(p.st, *r.zone_normal);
        benchmark::DoNotOptimize(trace.data());
    }
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_ZoneTrace)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
