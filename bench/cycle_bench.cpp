// What a user waits for in the pure part: the compute-and-draw cycle into a display list (without
// the net, with the default net, with the heaviest net), one arrow step, and the cycle as the
// index bound grows; the cycle and the arrow step again on a triclinic crystal, with the cube's
// budgets. A benchmark with a time budget reports it as the counter target_us.
#include "cycle/cycle.h"
#include "large_cif.h"
#include "panels/lattice.h"
#include "panels/rotation.h"
#include "poles/tables.h"
#include "state/display_list.h"
#include "window_state.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <variant>

namespace {

void run_cycle(benchmark::State& state, Window& w) {
    for (auto _ : state) {
        tamsel::calc_stereo(w.st);
        benchmark::DoNotOptimize(w.picture.ops().data());
    }
    state.counters["ops"] = static_cast<double>(w.picture.ops().size());
}

void BM_CycleWithoutNet(benchmark::State& state) {
    Window w;
    run_cycle(state, w);
    state.counters["target_us"] = 15;
}
BENCHMARK(BM_CycleWithoutNet)->Unit(benchmark::kMicrosecond);

void BM_CycleWithDefaultNet(benchmark::State& state) {
    Window w;
    w.st.wulff_shown = 1;
    run_cycle(state, w);
    state.counters["target_us"] = 150;
}
BENCHMARK(BM_CycleWithDefaultNet)->Unit(benchmark::kMicrosecond);

// Thin lines every degree, and every meridian and parallel a chain of 2° segments.
void BM_CycleWithHeaviestNet(benchmark::State& state) {
    Window w;
    w.st.wulff_shown = 1;
    w.st.thin_interval = 1;
    w.st.limit_r = 0;
    run_cycle(state, w);
    state.counters["target_us"] = 1000;
}
BENCHMARK(BM_CycleWithHeaviestNet)->Unit(benchmark::kMicrosecond);

// The pure part of "←": new indices, the turn that keeps up in place, and the cycle.
void BM_ArrowStep(benchmark::State& state) {
    Window w;
    tamsel::calc_stereo(w.st);
    for (auto _ : state) {
        tamsel::arrow_step(w.st, tamsel::Arrow::Left);
        benchmark::DoNotOptimize(w.picture.ops().data());
    }
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_ArrowStep)->Unit(benchmark::kMicrosecond);

// A triclinic crystal (albite, lengths in Å): the same cycle, the same budgets as the cube.
void set_triclinic(tamsel::ProjectionState& st) {
    st.cell.a = 8.137;
    st.cell.b = 12.785;
    st.cell.c = 7.158;
    st.cell.alpha = 94.26;
    st.cell.beta = 116.60;
    st.cell.gamma = 87.71;
}

void BM_TriclinicCycleWithoutNet(benchmark::State& state) {
    Window w;
    set_triclinic(w.st);
    run_cycle(state, w);
    state.counters["target_us"] = 15;
}
BENCHMARK(BM_TriclinicCycleWithoutNet)->Unit(benchmark::kMicrosecond);

void BM_TriclinicCycleWithDefaultNet(benchmark::State& state) {
    Window w;
    set_triclinic(w.st);
    w.st.wulff_shown = 1;
    run_cycle(state, w);
    state.counters["target_us"] = 150;
}
BENCHMARK(BM_TriclinicCycleWithDefaultNet)->Unit(benchmark::kMicrosecond);

void BM_TriclinicArrowStep(benchmark::State& state) {
    Window w;
    set_triclinic(w.st);
    tamsel::calc_stereo(w.st);
    for (auto _ : state) {
        tamsel::arrow_step(w.st, tamsel::Arrow::Left);
        benchmark::DoNotOptimize(w.picture.ops().data());
    }
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_TriclinicArrowStep)->Unit(benchmark::kMicrosecond);

// The cost as the index bound grows (set on the state directly; the window keeps it at 3).
void BM_CycleByIndexBound(benchmark::State& state) {
    Window w;
    w.st.walk_bound = static_cast<std::int16_t>(state.range(0));
    run_cycle(state, w);
    state.counters["poles"] = w.st.n_poles;
    state.counters["axes"] = w.st.n_axes;
}
BENCHMARK(BM_CycleByIndexBound)->DenseRange(3, 12, 1)->Unit(benchmark::kMicrosecond);

// The tables alone (poles, zone axes, zone rows) for the families of a space group of order 48
// (Fm-3m) at the largest index bound, the families made once for the crystal as the cycle keeps
// them; and the cube at bound 1, the start-up, for comparison with the cycle above.
void run_tables(benchmark::State& state, Window& w) {
    tamsel::calc_stereo(w.st); // the view matrix, the axes and the families
    const tamsel::UnitCell cell = tamsel::make_unit_cell(w.st.cell);
    for (auto _ : state) {
        const tamsel::TablesOutcome outcome = tamsel::compute_tables(w.st, cell);
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["poles"] = w.st.n_poles;
    state.counters["axes"] = w.st.n_axes;
}

void BM_TablesBoundSixOrder48(benchmark::State& state) {
    Window w;
    tamsel::CrystalChoice choice;
    choice.space_group = "Fm-3m";
    choice.index_bound = 6;
    tamsel::apply_crystal(w.st, tamsel::cubic_cell(), choice);
    run_tables(state, w);
    state.counters["target_us"] = 300;
}
BENCHMARK(BM_TablesBoundSixOrder48)->Unit(benchmark::kMicrosecond);

// A 1 MB CIF file opened from the disk as the window opens it: read, taken over and drawn.
void BM_OpenOneMegabyteCifAndDraw(benchmark::State& state) {
    const std::string path = "/tmp/tamsel_bench_large.cif";
    {
        std::ofstream out(path, std::ios::binary);
        out << large_cif();
    }
    Window w;
    for (auto _ : state) {
        const tamsel::crystal::CrystalReading r = tamsel::crystal::read_crystal_file(path);
        const auto* c = std::get_if<tamsel::crystal::Crystal>(&r);
        if (!c || !tamsel::open_crystal(w.st, *c).redrawn)
            state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(w.picture.ops().data());
    }
    std::remove(path.c_str());
    state.counters["target_us"] = 50000;
}
BENCHMARK(BM_OpenOneMegabyteCifAndDraw)->Unit(benchmark::kMillisecond);

void BM_TablesCubeBoundOne(benchmark::State& state) {
    Window w;
    run_tables(state, w);
}
BENCHMARK(BM_TablesCubeBoundOne)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
