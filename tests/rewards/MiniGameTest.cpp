/*
 * Covers the prize wheels and the treasure hunt, and the controller that decides whether a turn
 * may start. A press goes through the checks for coins, tries and free rounds; an accepted turn is
 * charged, locks the touch areas for a while and ends in a reward or an empty chest. The tests put
 * the scene in a chosen state, often by writing the controller's or the try manager's fields after
 * Visit, then press or call the game directly. They compare balances, labels, locks and logs, some
 * at once and some after the delay the game needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Physics.h"
#include "rewards/MiniGame_Controller.h"
#include "rewards/PrizeWheel.h"
#include "rewards/RewardedVideo.h"
#include "rewards/TreasureHunt.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

constexpr int kPrizeWheel = 1;
constexpr int kTreasureHunt = 3;
constexpr int kLuckyWheel = 6;  // a prize wheel with a controller and three free rounds

class MiniGameTest : public test::RewardSceneFixture {
protected:
    // The component is dereferenced unchecked, so the named game must have a controller.
    MiniGame_Controller& Controller(const std::string& game) {
        return *Object(game).GetComponent<MiniGame_Controller>();
    }
    PrizeWheel& Wheel(const std::string& game) { return *Object(game).GetComponent<PrizeWheel>(); }
    TreasureHunt& Hunt() { return *Object("TreasureHunt").GetComponent<TreasureHunt>(); }
    // A touch lock is a disabled collider; while it lasts, a tap on the object does nothing.
    bool Locked(const std::string& path) {
        return !Object(path).GetComponent<Collider2D>()->Enabled();
    }
    // Stops waiting after 720 frames, 12 s, so a wheel that keeps turning cannot hang the test.
    // Reaching that limit is not reported here; the callers notice it by the missing result. The
    // two extra frames let the end of the spin be handled.
    void SpinToRest(const std::string& game) {
        for (int i = 0; i < 60 * 12 && Wheel(game).Spinning(); ++i) Frames(1);
        Frames(2);
    }
};

TEST_F(MiniGameTest, TheSpinCurveAcceleratesThenBrakes) {
    // With 0.2 s of speed-up in a 3 s spin and friction 5.
    const float s = 0.2f / 3.f;
    EXPECT_FLOAT_EQ(PrizeWheel::SpinProgress(0.f, 3.f, 0.2f, 5.f), 0.f);
    // The speed-up part is s * (t / s)^5, with the friction as the exponent: half way through it
    // the wheel has done 1/32 of that part.
    EXPECT_FLOAT_EQ(PrizeWheel::SpinProgress(s / 2.f, 3.f, 0.2f, 5.f), s / 32.f);
    EXPECT_FLOAT_EQ(PrizeWheel::SpinProgress(s, 3.f, 0.2f, 5.f), s);
    const float mid = s + (1.f - s) / 2.f;
    // The braking part mirrors it: s + (1 - s) * (1 - (1 - u)^5), where u runs from 0 to 1 over
    // the rest. At u = 0.5 that is about 0.067 + 0.933 * 0.969 = 0.971.
    EXPECT_FLOAT_EQ(PrizeWheel::SpinProgress(mid, 3.f, 0.2f, 5.f),
                    s + (1.f - s) * (1.f - 1.f / 32.f));
    EXPECT_FLOAT_EQ(PrizeWheel::SpinProgress(1.f, 3.f, 0.2f, 5.f), 1.f);
    // Times past the end stay at 1, so a late frame cannot carry the wheel beyond its slice.
    EXPECT_FLOAT_EQ(PrizeWheel::SpinProgress(2.f, 3.f, 0.2f, 5.f), 1.f);
    float last = 0.f;
    for (int i = 1; i <= 100; ++i) {
        const float p = PrizeWheel::SpinProgress(static_cast<float>(i) / 100.f, 3.f, 0.2f, 5.f);
        // Progress must not fall, or the wheel would turn backwards for a moment.
        EXPECT_GE(p, last);
        last = p;
    }
}

TEST_F(MiniGameTest, AForcedRewardAlwaysWins) {
    Visit(kPrizeWheel, {1000, 0, 0});
    Frames(1);
    PrizeWheel& wheel = Wheel("PrizeWheel");
    // The table of gains below is indexed by reward, so the count has to match.
    ASSERT_EQ(wheel.mRewards.size(), 6u);
    std::vector<int> finished;
    wheel._OnFinishSpinning.AddListener([&](int index) { finished.push_back(index); });
    // Coin prizes are random amounts, so the 1 in the coins place only marks that coins are won;
    // diamonds and gems are exact.
    const Balances gains[] = {{1, 0, 0}, {0, 0, 10}, {0, 1, 0}, {1, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const Balances before = Held();
        wheel.StartSpinning(k);
        SpinToRest("PrizeWheel");
        // One more entry per spin proves that the finish event fired exactly once.
        ASSERT_EQ(finished.size(), static_cast<std::size_t>(k + 1));
        EXPECT_EQ(finished.back(), k);
        const Balances after = Held();
        EXPECT_EQ(after.coins > before.coins, gains[k].coins > 0);
        EXPECT_EQ(after.diamonds - before.diamonds, gains[k].diamonds);
        EXPECT_EQ(after.gems - before.gems, gains[k].gems);
        EXPECT_EQ(Stored(), after);
    }
}

TEST_F(MiniGameTest, AWheelSpinStopsOnTheDrawnSliceAfterTwoToFourTurns) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        Visit(kPrizeWheel, {5000, 0, 0}, seed);
        Frames(1);
        PrizeWheel& wheel = Wheel("PrizeWheel");
        int index = -1;
        wheel._OnFinishSpinning.AddListener([&](int i) { index = i; });
        wheel.StartSpinning();
        EXPECT_TRUE(wheel.Spinning());
        SpinToRest("PrizeWheel");
        ASSERT_GE(index, 0);
        // The slice under the pointer (at the top) is the one that won.
        const Vector3 r =
            Object("PrizeWheel/Wheel").transform().localRotation().Rotate(Vector3::Right());
        float angle = std::atan2(r.y, r.x) * 180.f / 3.14159265f;
        // Slice 0 is centred on rotation zero, so it begins half its width before it, and the
        // other slices follow in order.
        float start = -wheel.SliceWidths()[0] / 2.f;
        int under = -1;
        for (std::size_t i = 0; i < wheel.SliceWidths().size(); ++i) {
            const float w = wheel.SliceWidths()[i];
            // Brings the distance from the slice's start into 0 to 360, so slices across the
            // half-turn mark are found too. With widths of 60 and an angle of 65, slice 0 starts
            // at -30 and gives 95, a miss; slice 1 starts at 30 and gives 35, a hit.
            const float d = std::remainder(angle - start, 360.f);
            const float into = d < 0.f ? d + 360.f : d;
            if (into >= 0.f && into < w) under = static_cast<int>(i);
            start += w;
        }
        EXPECT_EQ(under, index);
    }
}

// With a controller the turn is charged once, by the controller.
TEST_F(MiniGameTest, APrizeWheelWithAControllerChargesATurnOnce) {
    Visit(kLuckyWheel, {1000, 0, 0});
    EXPECT_EQ(TextOf("LuckyWheel/RoundsLabel"), "3 left");
    Press("LuckyWheel/SpinButton");
    EXPECT_TRUE(Wheel("LuckyWheel").Spinning());
    // A second charge, by the wheel itself, would leave 400.
    EXPECT_EQ(Wallet().coins, 700);
    EXPECT_EQ(Settings::GetInt("Coins"), 700);
    EXPECT_EQ(Controller("LuckyWheel").mNumFreeRounds, 2);
    EXPECT_TRUE(Has(NewLog(), "check"));
    // The free round is gone at once, but the try only about a second later.
    Seconds(1.1);
    EXPECT_EQ(Tries().Tries, 2);
    SpinToRest("LuckyWheel");
    EXPECT_EQ(TextOf("LuckyWheel/RoundsLabel"), "2 left");
}

// A turn the controller cancels because no game is running costs nothing.
TEST_F(MiniGameTest, ACancelledTurnIsNotCharged) {
    Visit(kLuckyWheel, {1000, 0, 0});
    // Only the running state is taken away; coins, tries and free rounds would all allow the turn.
    Controller("LuckyWheel").mIsPlaying = false;
    Press("LuckyWheel/SpinButton");
    EXPECT_FALSE(Wheel("LuckyWheel").Spinning());
    EXPECT_EQ(Wallet().coins, 1000);
    // The same line is logged for an accepted turn, so it is no sign that the wheel started.
    EXPECT_TRUE(Has(NewLog(), "check"));
    Seconds(1.1);
    EXPECT_EQ(Tries().Tries, 3);
}

TEST_F(MiniGameTest, TurnsAreRefusedWithoutCoinsTriesOrRounds) {
    struct Row {
        const char* name;
        int coins, tries, freeRounds;
        const char* panel;
    };
    // Each row lacks one thing and has enough of the other two, so the panel shown names the check
    // that refused the turn.
    const Row rows[] = {
        {"99 coins", 99, 3, 3, "No_Enough_Coins"},
        {"no try", 1000, 0, 3, "NotEnoughTries"},
        {"no free round", 1000, 3, 0, "FreeTurnPanel"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Visit(kLuckyWheel, {row.coins, 0, 0});
        // Written after Visit, which opens the scene with its own starting counts.
        Tries().Tries = row.tries;
        Controller("LuckyWheel").mNumFreeRounds = row.freeRounds;
        Press("LuckyWheel/SpinButton");
        EXPECT_TRUE(Shown(row.panel));
        EXPECT_FALSE(Wheel("LuckyWheel").Spinning());
        EXPECT_EQ(Wallet().coins, row.coins);
    }
}

TEST_F(MiniGameTest, TouchAreasAreLockedForTheirTimes) {
    struct Row {
        int game;
        const char* press;
        const char* area;
        double lockSeconds;
    };
    // The treasure row taps one chest and watches another, as a tap locks the other chests too.
    const Row rows[] = {
        {kPrizeWheel, "PrizeWheel/SpinButton", "PrizeWheel/Wheel", 2.4},
        {kLuckyWheel, "LuckyWheel/SpinButton", "LuckyWheel/Wheel", 3.0},  // starwheel
        {kTreasureHunt, "Chest0", "Chest5", 4.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.area);
        Visit(row.game, {5000, 0, 0});
        Press(row.press);
        EXPECT_TRUE(Locked(row.area));
        // The lock is sampled 0.1 s before and 0.1 s after its end: for 2.4 s, still locked at 2.3
        // and free at 2.5.
        Seconds(row.lockSeconds - 0.1);
        EXPECT_TRUE(Locked(row.area));
        Seconds(0.2);
        EXPECT_FALSE(Locked(row.area));
    }
}

TEST_F(MiniGameTest, ALockedChestTakesNoTap) {
    Visit(kTreasureHunt, {5000, 0, 0});
    Press("Chest0");
    Press("Chest1");
    // A full chest pays within the press, so 4700 also relies on Chest0 being empty in the draw of
    // Visit's default seed. Another default seed or draw order can change this figure.
    EXPECT_EQ(Wallet().coins, 4700) << "one chest opened, one charge";
    EXPECT_FALSE(Object("Chest1").GetComponent<TreasureHunt_Slot>()->IsOpen());
}

// Once the touch lock is over, an open chest is still not a choice: no charge, no turn.
TEST_F(MiniGameTest, AnOpenChestIsNotOpenedAgain) {
    Visit(kTreasureHunt, {5000, 0, 0});
    Press("Chest0");
    EXPECT_EQ(Wallet().coins, 4700);
    Seconds(5.0);
    // With the collider back on, only the chest's own open state is left to refuse the taps.
    EXPECT_FALSE(Locked("Chest0"));
    for (int tap = 0; tap < 3; ++tap) Press("Chest0");
    EXPECT_EQ(Wallet().coins, 4700);
    EXPECT_EQ(Stored().coins, 4700);
    EXPECT_EQ(Controller("TreasureHunt").mNumFreeRounds, 2);
}

TEST_F(MiniGameTest, TheTreasureHuntPaysFullChestsAndStopsWhenAllAreOpen) {
    Visit(kTreasureHunt, {10000, 0, 0});
    // A game starts with three free rounds; six are needed to open all the chests without the
    // video offer.
    Controller("TreasureHunt").mNumFreeRounds = 6;
    int coinsPaid = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const int before = Wallet().coins;
        Press("Chest" + std::to_string(i));
        const auto log = NewLog();
        const bool full = Has(log, "Full Reward");
        // Exactly one of the two lines must be logged for a chest.
        EXPECT_NE(full, Has(log, "Empty Reward"));
        EXPECT_EQ(Has(log, "E Count 3"), full);
        // Takes the price out of the difference: from 10000 to 9950 coins, the chest paid 9950 -
        // 9700 = 250.
        const int paid = Wallet().coins - (before - 300);
        if (full) {
            EXPECT_GE(paid, 100);
            EXPECT_LE(paid, 1499);
            ++coinsPaid;
        } else {
            EXPECT_EQ(paid, 0);
        }
        // Just over the 4.5 s lock. After the last chest this wait also lets the next arming run,
        // which finds no closed chest and ends the game.
        Seconds(4.6);  // the touch lock
    }
    EXPECT_EQ(coinsPaid, 2) << "two rewards among six chests";
    EXPECT_FALSE(Controller("TreasureHunt").mIsPlaying) << "stopped at the arming after the last";
    EXPECT_EQ(Stored().coins, Wallet().coins);
}

TEST_F(MiniGameTest, ThePriceOfAPaidTurnGrowsPerTurn) {
    Visit(kTreasureHunt, {1000, 0, 0});
    MiniGame_Controller& c = Controller("TreasureHunt");
    EXPECT_EQ(c.GetCurrentRoundCost(), 0) << "free rounds left";
    c.mNumFreeRounds = 0;
    c.mNumPayedRounds = 3;
    EXPECT_EQ(c.GetCurrentRoundCost(), 25);
    // Uses the format of a fresh controller, not the one set in the scene.
    EXPECT_EQ(MiniGame_Controller::FormatLabel(MiniGame_Controller{}._CostLabelFormat, 25),
              "25 coins for another chance");
    // In the scene no turn is sold at that price (a tap opens the video offer): the line says
    // what a tap does, and the price line the real price.
    c.OnReadyForNextRound();
    EXPECT_EQ(TextOf("TreasureHunt/RoundsLabel"), "No turns left: a video gives more");
    EXPECT_EQ(TextOf("TreasureHunt/PriceText"), "PRICE  300 COINS");
    // Every {0} is replaced, not just the first.
    EXPECT_EQ(MiniGame_Controller::FormatLabel("{0} left, {0}!", 7), "7 left, 7!");
}

TEST_F(MiniGameTest, AFreeTurnResetsTheGameAndReloadsAVideo) {
    Visit(kTreasureHunt, {5000, 0, 0});
    MiniGame_Controller& c = Controller("TreasureHunt");
    // Opens a chest and uses up a round, so that the reset has something to undo.
    Press("Chest0");
    // Enabled by hand, so the check below shows that the reset itself locks the button again.
    Object("FreeTurnButton").GetComponent<Button>()->interactable = true;
    NewAds();
    NewEvents();
    c.ResetGame();
    EXPECT_TRUE(c.mIsPlaying);
    EXPECT_EQ(c.mNumFreeRounds, 3);
    EXPECT_EQ(c.mNumPayedRounds, 0);
    EXPECT_FALSE(Object("Chest0").GetComponent<TreasureHunt_Slot>()->IsOpen());
    EXPECT_TRUE(Has(NewLog(), "Reload RewardedVideo Reset Game "));
    EXPECT_TRUE(
        Has(NewAds(), "loadRewardedVideo " + std::to_string(RewardedVideo::RewardNo.value)));
    EXPECT_FALSE(Object("FreeTurnButton").GetComponent<Button>()->interactable);
    EXPECT_EQ(NewEvents(), std::vector<std::string>{"SpinGetFreeTurn"});
}

TEST_F(MiniGameTest, RewardPrioritiesAddAndRemoveRewards) {
    Visit(kTreasureHunt, {5000, 0, 0});
    TreasureHunt& hunt = Hunt();
    ASSERT_EQ(hunt.mRewards.size(), 2u);
    // A priority of zero takes the reward out of the list, and a positive one puts it back at the
    // end, so Treasure0 is now last. An unknown name leaves the list as it is.
    hunt.SetRewardPriority("Treasure0", 0.f);
    EXPECT_EQ(hunt.mRewards.size(), 1u);
    hunt.SetRewardPriority("Treasure0", 2.f);
    EXPECT_EQ(hunt.mRewards.size(), 2u);
    EXPECT_FLOAT_EQ(hunt.mRewards.back()->Probability, 2.f);
    hunt.SetRewardPriority("NoSuchReward", 1.f);
    EXPECT_EQ(hunt.mRewards.size(), 2u);
}

}  // namespace
}  // namespace patrol
