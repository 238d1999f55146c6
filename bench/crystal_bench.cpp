// The crystal's tables: the families at the largest index bound with a group of order 48 (what
// every cycle of a crystal with a space group computes), the cube at bound 1, and a 1 MB CIF file
// read into a crystal (what opening a file waits for before the drawing). A benchmark with a time
// budget reports it as the counter target_us.
#include "crystal/crystal_file.h"
#include "crystal/families.h"
#include "large_cif.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tamsel::crystal;

const Cell kCube{3.615, 3.615, 3.615, 90, 90, 90};

void run_families(benchmark::State& state, const Symmetry& symmetry, int bound, IndexKind kind,
                  bool absences) {
    std::size_t members = 0;
    for (auto _ : state) {
        const FamilyTable table = index_families(symmetry, bound, kind, absences);
        members = 0;
        for (const Family& f : table.families)
            members += f.members.size();
        benchmark::DoNotOptimize(table.families.data());
    }
    state.counters["members"] = static_cast<double>(members);
}

void BM_FamiliesFm3mBound6Planes(benchmark::State& state) {
    run_families(state, std::get<Symmetry>(symmetry_for_cell("F m -3 m", kCube)), 6,
                 IndexKind::Planes, true);
    state.counters["target_us"] = 300;
}
BENCHMARK(BM_FamiliesFm3mBound6Planes)->Unit(benchmark::kMicrosecond);

void BM_FamiliesPm3mBound6Directions(benchmark::State& state) {
    run_families(state, std::get<Symmetry>(symmetry_for_cell("P m -3 m", kCube)), 6,
                 IndexKind::Directions, false);
    state.counters["target_us"] = 300;
}
BENCHMARK(BM_FamiliesPm3mBound6Directions)->Unit(benchmark::kMicrosecond);

// The start-up crystal: the cube's metric, bound 1 (a small part of the cycle's 15 µs).
void BM_FamiliesCubeBound1(benchmark::State& state) {
    run_families(state, metric_symmetry(kCube), 1, IndexKind::Planes, false);
    state.counters["target_us"] = 5;
}
BENCHMARK(BM_FamiliesCubeBound1)->Unit(benchmark::kMicrosecond);

void BM_ReadOneMegabyteCif(benchmark::State& state) {
    const std::string text = large_cif();
    for (auto _ : state) {
        const CrystalReading r = read_crystal_text(text, "large.cif");
        if (!std::holds_alternative<Crystal>(r))
            state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(&r);
    }
    state.counters["target_us"] = 40000;
}
BENCHMARK(BM_ReadOneMegabyteCif)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
