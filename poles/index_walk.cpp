#include "poles/index_walk.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace tamsel {

bool chk_ijk(Idx3& idx3, int i, int j, int k, std::int16_t n) {
    const double di = i, dj = j, dk = k;
    const double length = std::sqrt(di * di + dj * dj + dk * dk);
    if (length > n) {
        return false;
    }
    // |i|, |j|, |k| ≤ n ≤ 32767 from here on, so the absolute values are representable.
    idx3[0] = std::abs(i);
    idx3[1] = std::abs(j);
    idx3[2] = std::abs(k);
    std::int16_t counter = 1;
    return !div_same(idx3, counter);
}

// Euclid's algorithm on three numbers: the smallest non-zero value divides the others until one
// non-zero value, the greatest common divisor, is left in slot 2.
bool div_same(Idx3& idx3, std::int16_t& n) {
    for (;;) {
        sort_idx3(idx3);
        const int m = get_m(idx3, 1);
        if (m == 2) {
            break;
        }
        for (n = static_cast<std::int16_t>(m + 1); n <= 2; ++n) {
            idx3[n] %= idx3[m];
        }
    }
    return idx3[2] != 1;
}

int get_m(const Idx3& idx3, std::int16_t /*n*/) {
    int m = 0;
    while (m < 2 && idx3[m] == 0) {
        ++m;
    }
    return m;
}

void sort_idx3(Idx3& idx3) {
    auto order = [&idx3](int a, int b) {
        if (idx3[b] < idx3[a]) {
            std::swap(idx3[a], idx3[b]);
        }
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
}

} // namespace tamsel
