// The Kikuchi bands: every band within d ≥ 0.5 Å of a crystal file with 100 atoms (the
// reflections, their absences and |F| with electron scattering factors), and an arrow step with
// the bands of copper drawn against the same step without them. A benchmark with a time budget
// reports it as the counter target_us.
#include "crystal/crystal_file.h"
#include "crystal/electron_diffraction.h"
#include "cycle/cycle.h"
#include "panels/kikuchi.h"
#include "panels/rotation.h"
#include "state/display_list.h"
#include "window_state.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <variant>

namespace {

/// A monoclinic crystal of 100 atoms in the asymmetric unit (P 1 21/c 1, 400 in the cell, a
/// cell of 2 260 Å³ as of an organic crystal), with isotropic displacements.
std::string hundred_atom_cif() {
    std::string text = "data_hundred\n_cell_length_a 11.2\n_cell_length_b 13.4\n"
                       "_cell_length_c 15.6\n_cell_angle_alpha 90\n_cell_angle_beta 104.5\n"
                       "_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 1 21/c 1'\n"
                       "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                       "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n";
    const char* const elements[] = {"C", "C", "C", "N", "O", "C", "S", "C", "O", "Cl"};
    for (int i = 0; i < 100; ++i) {
        char row[128];
        std::snprintf(row, sizeof row, "%s%d %s %.4f %.4f %.4f 0.02\n", elements[i % 10], i,
                      elements[i % 10], 0.013 + 0.0937 * (i % 11), 0.021 + 0.0713 * (i % 13),
                      0.037 + 0.0531 * (i % 17));
        text += row;
    }
    return text;
}

void BM_KikuchiBandsOfAHundredAtomCif(benchmark::State& state) {
    const auto reading = tamsel::crystal::read_crystal_text(hundred_atom_cif(), "hundred.cif");
    const auto& crystal = std::get<tamsel::crystal::Crystal>(reading);
    const tamsel::crystal::ReflectionLimits limits{0.5, 1, 0.1};
    std::size_t bands = 0;
    for (auto _ : state) {
        const auto list = tamsel::crystal::kikuchi_reflections(crystal.cell, crystal.symmetry,
                                                               crystal.atoms, limits);
        bands = std::get<tamsel::crystal::ReflectionList>(list).reflections.size();
        benchmark::DoNotOptimize(bands);
    }
    state.counters["atoms"] = static_cast<double>(crystal.atoms.size());
    state.counters["bands"] = static_cast<double>(bands);
    state.counters["target_us"] = 50000;
}
BENCHMARK(BM_KikuchiBandsOfAHundredAtomCif)->Unit(benchmark::kMillisecond);

/// Copper along 1 1 1 with the bands of d ≥ 1 Å at 200 kV (29 bands) drawn, or not.
void arrow_steps(benchmark::State& state, bool bands) {
    Window w;
    w.st.cell = {3.615, 3.615, 3.615, 90, 90, 90};
    w.st.space_group = tamsel::crystal::symmetry_from_hm("Fm-3m", 90, 90);
    tamsel::calc_stereo(w.st);
    if (bands) {
        tamsel::KikuchiState k = w.st.kikuchi;
        k.shown = true;
        tamsel::set_kikuchi(w.st, k);
    }
    for (auto _ : state) {
        tamsel::arrow_step(w.st, tamsel::Arrow::Left);
        benchmark::DoNotOptimize(w.picture.ops().data());
    }
    state.counters["ops"] = static_cast<double>(w.picture.ops().size());
}

void BM_ArrowStepCopper(benchmark::State& state) {
    arrow_steps(state, false);
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_ArrowStepCopper)->Unit(benchmark::kMicrosecond);

void BM_ArrowStepCopperWithKikuchiBands(benchmark::State& state) {
    arrow_steps(state, true);
}
BENCHMARK(BM_ArrowStepCopperWithKikuchiBands)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
