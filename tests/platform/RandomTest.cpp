/*
 * Checks the random generator's integer and float ranges by drawing many values from fixed seeds,
 * so a failure repeats on each run, and checks that the seed alone decides the sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Random.h"

namespace patrol {
namespace {

TEST(RandomTest, IntegerRangesIncludeBothEnds) {
    struct Row {
        int lo, hi;
    };
    const Row rows[] = {{0, 11}, {100, 1499}, {1, 3}, {-5, 5}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.lo) + ".." + std::to_string(r.hi));
        Random rng(42);
        std::set<int> seen;
        for (int i = 0; i < 200000; ++i) {
            int v = rng.Range(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            seen.insert(v);
        }
        EXPECT_TRUE(seen.count(r.lo));
        EXPECT_TRUE(seen.count(r.hi));
        // Small ranges must show every value: -5..5 has 5 + 5 + 1 = 11. For 100..1499 the bounds
        // and both ends are enough.
        if (r.hi - r.lo < 100) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(r.hi - r.lo + 1));
        }
    }
}

TEST(RandomTest, DegenerateAndFullRanges) {
    Random rng(1);
    EXPECT_EQ(rng.Range(7, 7), 7);
    // With the ends reversed, the first argument comes back.
    EXPECT_EQ(rng.Range(9, 3), 9);
    // This range holds 2^32 values, a count that does not fit in 32 bits.
    for (int i = 0; i < 1000; ++i) (void)rng.Range(INT32_MIN, INT32_MAX);
}

TEST(RandomTest, FloatsStayInTheClosedRange) {
    Random rng(3);
    for (int i = 0; i < 100000; ++i) {
        float v = rng.Range(-2.5f, 2.5f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 2.5f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(2026), b(2026), c(2027);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000000);
        EXPECT_EQ(x, b.Range(0, 1000000));
        differs |= x != c.Range(0, 1000000);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace patrol
