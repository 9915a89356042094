/*
 * Checks that a spin uses up a try only after a one-second delay, that spins within that second
 * share one try, and that a free turn restores all three. The tests call TryManager directly and
 * move simulated time, so the delay is checked closely from both sides.
 */
#include <gtest/gtest.h>

#include <string>

#include "rewards/TryManager.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

class TryManagerTest : public test::RewardSceneFixture {};

TEST_F(TryManagerTest, ATryIsCountedASecondAfterItsSpinAndSharedWithinIt) {
    struct Row {
        const char* name;
        std::vector<double> spinsAt;  // s after the start
        int left;                     // tries left 1.1 s after the last spin
    };
    // Spins at 0.0 and 0.5 cost one try together (3 - 1 = 2), while 0.0 and 1.05 cost two. The
    // last row shows that the count has no floor at zero: 3 - 4 = -1.
    const Row rows[] = {
        {"three spins apart", {0.0, 1.5, 3.0}, 0},
        {"two within a second", {0.0, 0.5}, 2},
        {"just past the second", {0.0, 1.05}, 1},
        {"beyond the initial tries", {0.0, 1.5, 3.0, 4.5}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Visit(0, {1000, 0, 0});
        EXPECT_EQ(Tries().Tries, 3);
        double now = 0.0;
        for (double at : row.spinsAt) {
            Seconds(at - now);
            now = at;
            Tries().OnSpin();
        }
        Seconds(1.1);
        EXPECT_EQ(Tries().Tries, row.left);
    }
}

TEST_F(TryManagerTest, ATryIsUsedOneSecondAfterItsSpin) {
    Visit(0, {1000, 0, 0});
    Tries().OnSpin();
    Seconds(0.95);
    EXPECT_EQ(Tries().Tries, 3);
    Seconds(0.1);
    EXPECT_EQ(Tries().Tries, 2);
}

TEST_F(TryManagerTest, ATryDiesWithItsSceneWhenLeftWithinTheSecond) {
    Visit(0, {1000, 0, 0});
    Tries().OnSpin();
    // Reloading the scene drops the pending count, so the new scene still has three tries after
    // 1.5 s.
    engine->Scenes().LoadScene("SpinWheel");
    Seconds(1.5);
    EXPECT_EQ(Tries().Tries, 3);
}

TEST_F(TryManagerTest, AFreeTurnRestoresTheTriesAndIsReported) {
    Visit(0, {1000, 0, 0});
    Tries().Tries = 0;
    Tries().ResetTries();
    EXPECT_EQ(Tries().Tries, 3);
    EXPECT_EQ(NewEvents(), std::vector<std::string>{"SpinGetFreeTurn"});
}

}  // namespace
}  // namespace patrol
