#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/RainPass.h"

namespace patrol {
namespace {

// Every drop lands inside the box wherever the camera has taken it, and keeps its place in the
// world: a box far from the origin once held its drops only in one corner and beyond it.
TEST(RainWrapTest, DropsFillTheBoxWhereverItIs) {
    constexpr float kSize = 36.f;
    const float starts[] = {-18.f, 0.f, 5.5f, 263.2f, -1017.75f, 4321.f};
    for (float start : starts) {
        SCOPED_TRACE(start);
        int low = 0, high = 0;
        for (int i = 0; i < 360; ++i) {
            const float anchor = static_cast<float>(i) * 0.1f;
            const float at = RainWrap(anchor, start, kSize);
            ASSERT_GE(at, start);
            ASSERT_LT(at, start + kSize);
            const float whole = (at - anchor) / kSize;
            EXPECT_NEAR(whole, std::round(whole), 1e-3f);
            (at < start + kSize * 0.5f ? low : high)++;
        }
        EXPECT_EQ(low, 180);
        EXPECT_EQ(high, 180);
    }
}

}  // namespace
}  // namespace patrol
