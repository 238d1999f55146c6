#include "poles/index_walk.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace tamsel {

bool chk_ijk(ProjectionState& st, int i, int j, int k, std::int16_t n) {
    const double di = i, dj = j, dk = k;
    const double length = std::sqrt(di * di + dj * dj + dk * dk);
    if (length > n) {
        return false;
    }
    // |i|, |j|, |k| ≤ n ≤ 32767 from here on, so the absolute values are representable.
    st.idx3[0] = std::abs(i);
    st.idx3[1] = std::abs(j);
    st.idx3[2] = std::abs(k);
    std::int16_t counter = 1;
    return !div_same(st, counter);
}

// Euclid's algorithm on three numbers: the smallest non-zero value divides the others until one
// non-zero value, the greatest common divisor, is left in slot 2.
bool div_same(ProjectionState& st, std::int16_t& n) {
    for (;;) {
        sort_idx3(st);
        const int m = get_m(st, 1);
        if (m == 2) {
            break;
        }
        for (n = static_cast<std::int16_t>(m + 1); n <= 2; ++n) {
            st.idx3[n] %= st.idx3[m];
        }
    }
    return st.idx3[2] != 1;
}

int get_m(const ProjectionState& st, std::int16_t /*n*/) {
    int m = 0;
    while (m < 2 && st.idx3[m] == 0) {
        ++m;
    }
    return m;
}

void sort_idx3(ProjectionState& st) {
    auto order = [&st](int a, int b) {
        if (st.idx3[b] < st.idx3[a]) {
            std::swap(st.idx3[a], st.idx3[b]);
        }
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
}

} // namespace tamsel
