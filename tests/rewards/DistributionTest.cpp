#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "rewards/Coins_manager.h"
#include "rewards/FortuneWheelManager.h"
#include "rewards/TreasureHunt.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

// Pearson's statistic of observed counts against expected probabilities.
double ChiSquare(const std::vector<int>& observed, const std::vector<double>& probability) {
    int total = 0;
    for (int o : observed) total += o;
    double chi = 0.0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const double expected = probability[i] * total;
        chi += (observed[i] - expected) * (observed[i] - expected) / expected;
    }
    return chi;
}

// Critical values at p = 0.001 by degrees of freedom: a fair draw fails about once in a
// thousand seeds, and each seed here is fixed.
double Critical(int degrees) {
    const std::map<int, double> table = {{2, 13.816}, {11, 31.264}, {13, 34.528}};
    return table.at(degrees);
}

class DistributionTest : public test::RewardSceneFixture {};

TEST_F(DistributionTest, EachFortuneWheelSectorComesUpOneTimeInTwelve) {
    Visit(0, {1 << 30, 0, 0}, 20251224);
    std::vector<int> counts(12, 0);
    constexpr int kSpins = 6000;
    for (int i = 0; i < kSpins; ++i) {
        Display()._isStarted = false;  // each draw as a fresh spin (a spin in progress blocks)
        Display().TurnWheel();
        const int angle = static_cast<int>(-Display()._finalAngle) - 1800;
        ASSERT_EQ(angle % 30, 0);
        ASSERT_GE(angle, 30);
        ASSERT_LE(angle, 360);
        ++counts[static_cast<std::size_t>(angle / 30 - 1)];
    }
    const double chi = ChiSquare(counts, std::vector<double>(12, 1.0 / 12.0));
    EXPECT_LT(chi, Critical(11)) << "sector counts are not uniform";
}

TEST_F(DistributionTest, CoinPrizesAreUniformOverTheirInclusiveRange) {
    Visit(0, {0, 0, 0}, 77);
    constexpr int kDraws = 28000;
    std::vector<int> bins(14, 0);  // 100-199, ..., 1400-1499
    int low = 1 << 30, high = 0, lowest = 0, highest = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int before = Wallet().coins;
        Wallet().OnWinCoins();
        const int prize = Wallet().coins - before;
        ASSERT_GE(prize, 100);
        ASSERT_LE(prize, 1499);
        ++bins[static_cast<std::size_t>(prize / 100 - 1)];
        low = std::min(low, prize);
        high = std::max(high, prize);
        lowest += prize == 100;
        highest += prize == 1499;
    }
    EXPECT_LT(ChiSquare(bins, std::vector<double>(14, 1.0 / 14.0)), Critical(13));
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 1499);
    // Both ends are as likely as any value: 20 expected each.
    EXPECT_GT(lowest, 5);
    EXPECT_GT(highest, 5);
}

TEST_F(DistributionTest, TreasureHuntRewardsFollowTheirWeightsWithEmptyChestsCounted) {
    Visit(3, {1 << 30, 0, 0}, 4242);
    TreasureHunt& hunt = *Object("TreasureHunt").GetComponent<TreasureHunt>();
    std::vector<int> counts(3, 0);  // Treasure0, Treasure1, empty
    constexpr int kGames = 3000;
    for (int i = 0; i < kGames; ++i) {
        hunt.SetupGame();
        hunt.SetRewardPriority("Treasure1", 2.f);
        ASSERT_EQ(hunt.mSlots.size(), 6u);
        TreasureHunt_Slot& first = *hunt.mSlots.front();
        hunt.mCurrentSlot = &first;
        hunt.StartRound();
        MiniGame_Reward* reward = first.mReward.Get();
        ++counts[!reward ? 2u : reward->Owner().Name() == "Treasure0" ? 0u : 1u];
    }
    // Five closed chests are left to choose from with two rewards: three stand for empty ones,
    // so weights 1 and 2 against 3.
    EXPECT_LT(ChiSquare(counts, {1.0 / 6.0, 2.0 / 6.0, 3.0 / 6.0}), Critical(2));
}

TEST_F(DistributionTest, TheFirstChestHoldsARewardTwoTimesInFive) {
    Visit(3, {1 << 30, 0, 0}, 99);
    TreasureHunt& hunt = *Object("TreasureHunt").GetComponent<TreasureHunt>();
    std::vector<int> counts(2, 0);  // full, empty
    for (int i = 0; i < 3000; ++i) {
        hunt.SetupGame();
        hunt.mCurrentSlot = hunt.mSlots.front();
        hunt.StartRound();
        ++counts[hunt.mCurrentSlot->mReward ? 0u : 1u];
    }
    const double chi = ChiSquare(counts, {0.4, 0.6});
    EXPECT_LT(chi, 10.828) << "p = 0.001 at one degree of freedom";
}

}  // namespace
}  // namespace patrol
