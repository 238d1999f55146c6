// Slip systems: the table of 48 systems under a load (what the panel and the report compute on
// every change of the view), the sets generated and the table together, and an arrow step
// redrawn with the highest systems' traces, against the same step without them.
#include "cycle/cycle.h"
#include "cycle/slip_figure.h"
#include "panels/rotation.h"
#include "poles/slip_systems.h"
#include "state/display_list.h"
#include "window_state.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 48 systems: fcc, bcc and bcc112 (36) and the first three hexagonal sets (12), as index
// pairs on a triclinic cell (a general metric costs what any other does).
std::vector<tamsel::SlipSystem> systems_48() {
    std::vector<tamsel::SlipSystem> systems;
    for (const tamsel::SlipSet set :
         {tamsel::SlipSet::Fcc, tamsel::SlipSet::Bcc, tamsel::SlipSet::Bcc112,
          tamsel::SlipSet::HcpBasal, tamsel::SlipSet::HcpPrismatic, tamsel::SlipSet::HcpPyramidalA})
        for (const tamsel::SlipSystem& s : tamsel::slip_set_systems(set))
            systems.push_back(s);
    return systems;
}

void BM_SchmidTable48Systems(benchmark::State& state) {
    const tamsel::UnitCell cell = tamsel::make_unit_cell({8.137, 12.785, 7.16, 94.2, 116.6, 87.7});
    const std::vector<tamsel::SlipSystem> systems = systems_48();
    const tamsel::SlipSurfaceFrame surface{{1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
    for (auto _ : state) {
        auto rows = tamsel::schmid_table(cell, systems, {1, 2, 3}, surface);
        benchmark::DoNotOptimize(rows->data());
    }
    state.counters["systems"] = static_cast<double>(systems.size());
    state.counters["target_us"] = 50;
}
BENCHMARK(BM_SchmidTable48Systems)->Unit(benchmark::kMicrosecond);

// The panel's whole answer on the view in force: the sets generated, the load and the surface
// read off the view, the table sorted.
void BM_SlipTableOfTheView(benchmark::State& state) {
    Window w;
    w.st.slip.sets = {tamsel::SlipSet::Fcc, tamsel::SlipSet::Bcc, tamsel::SlipSet::Bcc112};
    tamsel::calc_stereo(w.st);
    for (auto _ : state) {
        auto table = tamsel::slip_table(w.st);
        benchmark::DoNotOptimize(table);
    }
    state.counters["target_us"] = 50;
}
BENCHMARK(BM_SlipTableOfTheView)->Unit(benchmark::kMicrosecond);

void arrow_steps(benchmark::State& state, Window& w) {
    tamsel::calc_stereo(w.st);
    for (auto _ : state) {
        tamsel::arrow_step(w.st, tamsel::Arrow::Left);
        benchmark::DoNotOptimize(w.picture.ops().data());
    }
    state.counters["ops"] = static_cast<double>(w.picture.ops().size());
}

// "←" with fcc's three highest values drawn (traces, diamonds, labels, the legend): within the
// arrow step's budget.
void BM_ArrowStepWithSlipTraces(benchmark::State& state) {
    Window w;
    w.st.slip.shown = true;
    w.st.slip.sets = {tamsel::SlipSet::Fcc};
    arrow_steps(state, w);
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_ArrowStepWithSlipTraces)->Unit(benchmark::kMicrosecond);

// The same step without them, measured beside it.
void BM_ArrowStepWithoutSlipTraces(benchmark::State& state) {
    Window w;
    arrow_steps(state, w);
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_ArrowStepWithoutSlipTraces)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
