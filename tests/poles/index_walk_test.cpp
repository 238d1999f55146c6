#include "poles/index_walk.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>
#include <cstdint>
#include <numeric>

namespace tamsel {
namespace {

struct Triple {
    int i, j, k;
    std::int16_t n;
    bool accepted;
    const char* why;
};

TEST(ChkIjk, AcceptsExactlyTheReducedTriplesWithinTheBound) {
    const Triple cases[] = {
        {0, 0, 0, 3, false, "zero triple: gcd 0"},
        {0, 0, 0, 0, false, "zero triple at bound 0"},
        {1, 0, 0, 3, true, "unit index first"},
        {0, 0, -1, 3, true, "unit index last, negative"},
        {0, 1, 0, 3, true, "unit index middle"},
        {2, 0, 0, 3, false, "multiple of 1 0 0"},
        {0, 2, 2, 3, false, "common divisor 2"},
        {2, 2, 2, 3, false, "longer than 3 and gcd 2"},
        {3, 0, 0, 3, false, "length 3 but gcd 3"},
        {0, -3, 3, 5, false, "gcd 3 with a sign"},
        {2, 1, 0, 3, true, "reduced"},
        {-2, 1, 0, 3, true, "signs do not matter"},
        {2, -1, 0, 3, true, "signs do not matter"},
        {2, 2, 1, 3, true, "length exactly 3"},
        {1, 1, 3, 3, false, "reduced but length √11"},
        {1, 1, 3, 4, true, "reduced, length √11 ≤ 4"},
        {6, 10, 15, 19, true, "gcd of all three is 1, length exactly 19"},
        {6, 10, 15, 18, false, "length 19 > 18"},
        {6, 10, 14, 19, false, "gcd 2"},
        {1, 0, 0, 0, false, "length 1 > 0"},
        {1, 0, 0, -1, false, "negative bound"},
    };
    Idx3 idx3{};
    for (const Triple& t : cases) {
        SCOPED_TRACE(testing::Message()
                     << t.i << " " << t.j << " " << t.k << " n=" << t.n << " (" << t.why << ")");
        EXPECT_EQ(chk_ijk(idx3, t.i, t.j, t.k, t.n), t.accepted);
    }
}

struct WalkCount {
    int offered = 0, accepted = 0, low_index = 0;
};

WalkCount walk(std::int16_t s) {
    Idx3 idx3{};
    WalkCount w;
    for (int h = -s; h <= s; ++h) {
        for (int k = -s; k <= s; ++k) {
            for (int l = -s; l <= s; ++l) {
                ++w.offered;
                if (chk_ijk(idx3, h, k, l, s)) {
                    ++w.accepted;
                    if (std::abs(h) <= 1 && std::abs(k) <= 1 && std::abs(l) <= 1) {
                        ++w.low_index;
                    }
                }
            }
        }
    }
    return w;
}

TEST(IndexWalk, BoundThreeAcceptsNinetyEightTriples) {
    const WalkCount w = walk(3);
    EXPECT_EQ(w.offered, 343);
    EXPECT_EQ(w.accepted, 98);
    EXPECT_EQ(w.low_index, 26);
}

TEST(IndexWalk, BoundZeroFindsNothing) {
    const WalkCount w = walk(0);
    EXPECT_EQ(w.offered, 1);
    EXPECT_EQ(w.accepted, 0);
}

// Against a plain reference over a larger cube: length within the bound and gcd exactly 1.
TEST(IndexWalk, AgreesWithGcdAndLengthOverALargerCube) {
    Idx3 idx3{};
    for (std::int16_t n : {1, 2, 5, 8}) {
        const int s = n + 1; // also offer triples beyond the bound
        for (int h = -s; h <= s; ++h) {
            for (int k = -s; k <= s; ++k) {
                for (int l = -s; l <= s; ++l) {
                    const bool reduced = std::gcd(std::gcd(h, k), l) == 1;
                    const bool short_enough = h * h + k * k + l * l <= n * n;
                    ASSERT_EQ(chk_ijk(idx3, h, k, l, n), reduced && short_enough)
                        << h << " " << k << " " << l << " n=" << n;
                }
            }
        }
    }
}

TEST(DivSame, LeavesTheGcdInTheLastSlot) {
    struct Case {
        int a, b, c;
        bool common;
        int gcd;
    };
    const Case cases[] = {
        {0, 0, 0, true, 0},  {0, 0, 7, true, 7},    {0, 1, 0, false, 1},
        {4, 6, 9, false, 1}, {12, 18, 30, true, 6}, {5, 5, 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        Idx3 idx3{};
        idx3 = {c.a, c.b, c.c, 0};
        std::int16_t n = 1;
        EXPECT_EQ(div_same(idx3, n), c.common);
        EXPECT_EQ(idx3[0], 0);
        EXPECT_EQ(idx3[1], 0);
        EXPECT_EQ(idx3[2], c.gcd);
    }
}

TEST(GetM, FirstNonZeroOfTheFirstTwoSlots) {
    struct Case {
        int a, b, c, m;
    };
    const Case cases[] = {{3, 0, 0, 0}, {0, 4, 0, 1}, {0, 0, 5, 2}, {0, 0, 0, 2}, {1, 1, 1, 0}};
    for (const Case& c : cases) {
        Idx3 idx3{};
        idx3 = {c.a, c.b, c.c, 0};
        EXPECT_EQ(get_m(idx3, 1), c.m) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(SortIdx3, AscendingForEveryOrder) {
    const int perms[][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1},
                            {3, 1, 2}, {3, 2, 1}, {2, 2, 1}, {0, 5, 0}};
    for (const auto& p : perms) {
        Idx3 idx3{};
        idx3 = {p[0], p[1], p[2], 0};
        sort_idx3(idx3);
        EXPECT_LE(idx3[0], idx3[1]) << p[0] << p[1] << p[2];
        EXPECT_LE(idx3[1], idx3[2]) << p[0] << p[1] << p[2];
        EXPECT_EQ(idx3[0] + idx3[1] + idx3[2], p[0] + p[1] + p[2]);
    }
}

} // namespace
} // namespace tamsel
