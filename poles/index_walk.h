// The walk over index triples and the reduced-triple test.
#pragma once

#include "state/projection_state.h"

#include <cstdint>

namespace tamsel {

/// True when √(i²+j²+k²) ≤ n and gcd(|i|, |j|, |k|) = 1. Uses st.idx3 as scratch.
bool chk_ijk(ProjectionState& st, int i, int j, int k, std::int16_t n);
/// Euclid over st.idx3: true when the three values have a common divisor other than 1
/// (three zeros included). `n` is the loop counter and is overwritten.
bool div_same(ProjectionState& st, std::int16_t& n);
/// The first of slots 0 and 1 of st.idx3 holding a non-zero value; 2 when both are zero.
int get_m(const ProjectionState& st, std::int16_t n);
/// Ascending order of st.idx3 slots 0 … 2.
void sort_idx3(ProjectionState& st);

} // namespace tamsel
