// The crystal's tables: the families at the largest index bound with a group of order 48 (what
// every cycle of a crystal with a space group computes), the cube at bound 1, and a 1 MB CIF file
// read into a crystal (what opening a file waits for before the drawing), and files of as many
// data blocks as may be read, and more. A benchmark with a time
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

// Files of many data blocks, each as large as a crystal file may be (16 MiB): the most blocks a
// file may hold, each with its cell and a long loop (read), and a file of nothing but block
// headings (data_1, data_2 ..., two million of them: refused). Neither may keep a user waiting.
std::string many_blocks(std::size_t blocks) {
    std::string text;
    text.reserve(kLargestCrystalFile);
    for (std::size_t i = 0; i < blocks; ++i) {
        text += "data_b" + std::to_string(i) +
                "\n_cell_length_a 5.43\n_cell_length_b 5.43\n_cell_length_c 5.43\n";
        text += "loop_\n_atom_site_label\n_atom_site_fract_x\n";
        for (std::size_t atom = 0; text.size() < (i + 1) * (kLargestCrystalFile - 64) / blocks;
             ++atom)
            text += "Si" + std::to_string(atom) + " 0.125\n";
    }
    return text;
}

void BM_ReadTheMostDataBlocks(benchmark::State& state) {
    const std::string text = many_blocks(kMostDataBlocks);
    for (auto _ : state) {
        const CrystalReading r = read_crystal_text(text, "many.cif");
        if (!std::holds_alternative<Crystal>(r) || std::get<Crystal>(r).blocks != kMostDataBlocks)
            state.SkipWithError("the file was not read whole");
        benchmark::DoNotOptimize(&r);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["target_us"] = 2'000'000;
}
BENCHMARK(BM_ReadTheMostDataBlocks)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RefuseSixteenMebibytesOfBlockHeadings(benchmark::State& state) {
    std::string text;
    for (std::size_t i = 0; text.size() + 16 < kLargestCrystalFile; ++i)
        text += "data_" + std::to_string(i) + "\n";
    for (auto _ : state) {
        const CrystalReading r = read_crystal_text(text, "headings.cif");
        if (!std::holds_alternative<CrystalError>(r) ||
            std::get<CrystalError>(r).fault != CrystalFault::TooManyBlocks)
            state.SkipWithError("the file was not refused for its blocks");
        benchmark::DoNotOptimize(&r);
    }
    state.counters["target_us"] = 100'000;
}
BENCHMARK(BM_RefuseSixteenMebibytesOfBlockHeadings)->Unit(benchmark::kMillisecond);

// The same within the bound: the most blocks a file may hold, each only its heading and a cell.
void BM_ReadTheMostBareBlocks(benchmark::State& state) {
    std::string text;
    for (std::size_t i = 0; i < kMostDataBlocks; ++i)
        text += "data_" + std::to_string(i) +
                "\n_cell_length_a 1\n_cell_length_b 1\n_cell_length_c 1\n";
    for (auto _ : state) {
        const CrystalReading r = read_crystal_text(text, "bare.cif");
        if (!std::holds_alternative<Crystal>(r))
            state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(&r);
    }
    state.counters["target_us"] = 200'000;
}
BENCHMARK(BM_ReadTheMostBareBlocks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
