// The walk over index triples and the reduced-triple test.
#pragma once

#include <array>
#include <cstdint>

namespace tamsel {

/// Scratch of the common-divisor test: slots 0 … 2 are used.
using Idx3 = std::array<int, 4>;

/// True when √(i²+j²+k²) ≤ n and gcd(|i|, |j|, |k|) = 1. Uses idx3 as scratch.
bool chk_ijk(Idx3& idx3, int i, int j, int k, std::int16_t n);
/// Euclid over idx3: true when the three values have a common divisor other than 1
/// (three zeros included). `n` is the loop counter and is overwritten.
bool div_same(Idx3& idx3, std::int16_t& n);
/// The first of slots 0 and 1 of idx3 holding a non-zero value; 2 when both are zero.
int get_m(const Idx3& idx3, std::int16_t n);
/// Ascending order of idx3 slots 0 … 2.
void sort_idx3(Idx3& idx3);

} // namespace tamsel
