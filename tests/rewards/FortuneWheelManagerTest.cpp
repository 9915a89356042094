/*
 * Tests the fortune wheel from its pure functions (prize table, ease) up to whole spins in the
 * scene. A spin takes its price and draws a final angle at the start, turns the circle along the
 * ease, and at the stop keeps the angle as the next start and pays the prize. The tests step
 * frames or seconds to a known moment and compare the circle, the wallet and the store with values
 * worked out from the drawn angle. Refused spins, the button lock, the interstitial and a relaunch
 * in mid-spin are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "rewards/Coins_manager.h"
#include "rewards/FortuneWheelManager.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

constexpr int kFortuneWheel = 0;

class FortuneWheelManagerTest : public test::RewardSceneFixture {
protected:
    // Turns the unit right vector by the circle's rotation and reads its direction, which gives
    // -180 to 180 degrees. Whole turns are lost, so callers compare through std::remainder: a
    // final angle of -1830 reads as -30, and the difference of 1800 leaves 0.
    float CircleAngle() {
        const Vector3 r =
            Object("FortuneWheel/Circle").transform().localRotation().Rotate(Vector3::Right());
        return std::atan2(r.y, r.x) * 180.f / 3.14159265f;
    }
    // Runs a whole spin (and its payout frame).
    void FinishSpin() {
        // The extra 0.05 s is three frames at 60 a second, enough for the stop and the payout to
        // run.
        Seconds(FortuneWheelManager::kSpinSeconds + 0.05);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_FALSE(Display()._isStarted);
    }
};

TEST_F(FortuneWheelManagerTest, ThePrizeTableBySectorStop) {
    struct Row {
        int startAngle, prize;
    };
    // clang-format off
    const Row rows[] = {{-30, 100}, {-60, 300}, {-90, 700}, {-120, 100}, {-150, 200},
                        {-180, 900}, {-210, 100}, {-240, 300}, {-270, 500}, {-300, 100},
                        {-330, 200}, {0, 1000}, {-45, 300}, {30, 300}, {-360, 300}};
    // clang-format on
    int sum = 0;
    // The last three rows, -45, 30 and -360, are not sector stops and show that other angles pay
    // 300.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.startAngle);
        EXPECT_EQ(FortuneWheelManager::PrizeForAngle(row.startAngle), row.prize);
    }
    // Sector 360 has to be looked up as 0, the angle a full turn stops on. Passing -360 would give
    // 300 in place of 1000, and the sum would be 3800.
    for (int a : FortuneWheelManager::kSectorAngles)
        sum += FortuneWheelManager::PrizeForAngle(a == 360 ? 0 : -a);
    EXPECT_EQ(sum, 4500) << "an expected prize of 375 a spin";
}

TEST_F(FortuneWheelManagerTest, TheEaseIsTheQuinticSmoothStep) {
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0.f), 0.f);
    // 6t^5 - 15t^4 + 10t^3 at t = 0.25 is 0.005859375 - 0.05859375 + 0.15625 = 0.103515625.
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0.25f), 0.103515625f);
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(1.f), 1.f);
}

// The spin is charged and paid through the wallet and the store, not only on display.
TEST_F(FortuneWheelManagerTest, ASpinChargesAndPaysThroughTheWallet) {
    Visit(kFortuneWheel, {1000, 0, 0});
    Press("FortuneWheel/SpinButton");
    EXPECT_TRUE(Display()._isStarted);
    EXPECT_EQ(Wallet().coins, 700);
    EXPECT_EQ(Settings::GetInt("Coins"), 700);
    EXPECT_EQ(TextOf("CoinsDeltaText"), "-300");
    EXPECT_TRUE(Shown("CoinsDeltaText"));
    FinishSpin();
    // After the stop _startAngle holds the angle the wheel rests on, a multiple of 30, so the cast
    // to int loses nothing.
    const int prize = FortuneWheelManager::PrizeForAngle(static_cast<int>(Display()._startAngle));
    EXPECT_EQ(Wallet().coins, 700 + prize);
    EXPECT_EQ(Settings::GetInt("Coins"), 700 + prize);
    EXPECT_EQ(Display().CurrentCoinsAmount, 700 + prize);
    EXPECT_EQ(TextOf("CoinsDeltaText"), "+" + std::to_string(prize));
    // Wallet and store have the prize at the stop; the coin label is checked only after this wait,
    // when the delta text is gone too.
    Seconds(1.1);
    EXPECT_EQ(TextOf("CoinsText"), std::to_string(700 + prize));
    EXPECT_FALSE(Shown("CoinsDeltaText"));
}

TEST_F(FortuneWheelManagerTest, TheWheelFollowsTheEaseAndStopsOnItsSector) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Visit(kFortuneWheel, {5000, 0, 0}, seed);
        Display().TurnWheel();
        const float final = Display()._finalAngle;
        // The target is five full turns plus a sector of 30 to 360 degrees, all negative: -1800 -
        // 30 = -1830 up to -1800 - 360 = -2160.
        EXPECT_GE(final, -2160.f);
        EXPECT_LE(final, -1830.f);
        EXPECT_EQ(std::fmod(final, 30.f), 0.f);
        Frames(60);  // 1 s
        EXPECT_NEAR(Display()._currentLerpRotationTime, 1.f, 1e-3f);
        // One second is a quarter of the four-second spin, hence Ease(0.25). No start angle enters
        // the formula because a first spin starts from 0: a target of -1830 has reached about
        // -189.4 by now.
        const float at1 = final * 0.103515625f;
        EXPECT_NEAR(std::remainder(CircleAngle() - at1, 360.f), 0.f, 0.05f);
        Frames(60);
        EXPECT_NEAR(std::remainder(CircleAngle() - final / 2.f, 360.f), 0.f, 0.05f);
        FinishSpin();
        EXPECT_NEAR(std::remainder(CircleAngle() - final, 360.f), 0.f, 1e-3f);
        EXPECT_FLOAT_EQ(Display()._startAngle, std::fmod(final, 360.f));
    }
}

TEST_F(FortuneWheelManagerTest, TheNextSpinStartsWhereTheLastStopped) {
    Visit(kFortuneWheel, {5000, 0, 0}, 3);
    Display().TurnWheel();
    FinishSpin();
    const float first = Display()._startAngle;
    Tries().Tries = 3;
    Display().TurnWheel();
    const float second = Display()._finalAngle;
    Frames(120);  // 2 s in: halfway from the first stop to the second
    // Ease(0.5) is 0.5, so the circle is at the mean of both angles: from -90 to -1830 that is
    // -960.
    EXPECT_NEAR(std::remainder(CircleAngle() - (first + second) / 2.f, 360.f), 0.f, 0.05f);
    EXPECT_LE(second, -1830.f);
}

TEST_F(FortuneWheelManagerTest, NoTryShowsThePanelAndChangesNothing) {
    Visit(kFortuneWheel, {1000, 0, 0});
    Tries().Tries = 0;
    Display().TurnWheel();
    EXPECT_TRUE(Shown("NotEnoughTries"));
    EXPECT_FALSE(Display()._isStarted);
    EXPECT_EQ(Wallet().coins, 1000);
    // An untouched final angle shows that the spin was refused before a sector was drawn.
    EXPECT_EQ(Display()._finalAngle, 0.f);
}

// Too few coins refuse the spin before the try is used.
TEST_F(FortuneWheelManagerTest, TooFewCoinsKeepTheTry) {
    Visit(kFortuneWheel, {299, 0, 0});
    Display().TurnWheel();
    // A try is taken with a delay, so checking it at once could miss a wrong deduction.
    Seconds(1.2);
    EXPECT_FALSE(Display()._isStarted);
    EXPECT_EQ(Tries().Tries, 3);
    EXPECT_EQ(Wallet().coins, 299);
    EXPECT_TRUE(Shown("No_Enough_Coins"));
    EXPECT_FALSE(Display().TurnButton->interactable);
}

TEST_F(FortuneWheelManagerTest, TheFirstAndEveryOtherSpinShowTheInterstitial) {
    Visit(kFortuneWheel, {5000, 0, 0});
    // A visit starts with three tries, too few for the four spins below.
    Tries().IntialTries = Tries().Tries = 10;
    for (int spin = 0; spin < 4; ++spin) {
        SCOPED_TRACE(spin);
        Display().TurnWheel();
        FinishSpin();
        const auto log = NewLog();
        // The logged count is the one before this spin is added, so spins 0 and 2 log it and show
        // the ad, while 1 and 3 do neither.
        EXPECT_EQ(Has(log, "SpinCount   " + std::to_string(spin)), spin % 2 == 0);
        Seconds(3.1);
        EXPECT_EQ(Count(NewAds(), "showInterstitial 5"), spin % 2 == 0 ? 1 : 0);
        EXPECT_EQ(Display().SpinCount, spin + 1);
    }
}

TEST_F(FortuneWheelManagerTest, TheButtonIsLockedWhileSpinningOrShortOfCoins) {
    Visit(kFortuneWheel, {600, 0, 0});
    Frames(1);
    EXPECT_TRUE(Display().TurnButton->interactable);
    EXPECT_FLOAT_EQ(Object("FortuneWheel/SpinButton").GetComponent<Image>()->color.a, 1.f);
    // The price leaves 300 coins, enough for another spin, so the lock seen below comes from the
    // running spin and not from the balance.
    Display().TurnWheel();
    Frames(1);
    EXPECT_FALSE(Display().TurnButton->interactable);
    EXPECT_FLOAT_EQ(Object("FortuneWheel/SpinButton").GetComponent<Image>()->color.a, 0.5f);
}

// Two clicks on SPIN within one frame (the button greys out only on the next) are one spin: one
// price, one try, one prize (they were 600 coins and one try for one spin).
TEST_F(FortuneWheelManagerTest, TwoClicksInOneFrameAreOneSpin) {
    Visit(kFortuneWheel, {5000, 0, 0});
    Press("WelcomePanel/Box/Go");
    const UiRect::Box box = Object("FortuneWheel/SpinButton").GetComponent<UiRect>()->ScreenBox();
    const Vector2 at = (box.min + box.max) * 0.5f;
    // All four pointer events are queued before a frame runs, so the second click arrives while
    // the button still looks enabled.
    for (int click = 0; click < 2; ++click) {
        engine->Ui().QueuePointer(UiSystem::PointerAction::Down, at);
        engine->Ui().QueuePointer(UiSystem::PointerAction::Up, at);
    }
    Frames(1);
    // A second charge would leave 4400.
    EXPECT_EQ(Stored().coins, 4700);
    FinishSpin();
    Seconds(1.0);
    EXPECT_EQ(Tries().Tries, 2);
    EXPECT_EQ(Display().SpinCount, 1);
    EXPECT_EQ(Stored().coins,
              4700 + FortuneWheelManager::PrizeForAngle(static_cast<int>(Display()._startAngle)));
}

// Killing the game in the middle of a spin keeps the paid price, and the prize the spin drew
// is paid when the reward scene opens again.
TEST_F(FortuneWheelManagerTest, AKilledSpinPaysItsPrizeOnTheNextVisit) {
    test::TempDir dir;
    Relaunch(dir.Path());
    Visit(kFortuneWheel, {1000, 2, 5});
    Display().TurnWheel();
    // The spin has not stopped, so _startAngle is still the old one and the prize must come from
    // the target: -1890 stops at -90, which pays 700.
    const int prize = FortuneWheelManager::PrizeForAngle(
        static_cast<int>(FortuneWheelManager::StopAngle(Display()._finalAngle)));
    Seconds(2.0);
    Relaunch(dir.Path());  // no unload: the process ends here
    EXPECT_EQ(Stored(), (Balances{700, 2, 5}));
    // Open takes no balances, unlike Visit, so the wallet comes from the store and the owed prize
    // can be settled.
    Open(kFortuneWheel);
    EXPECT_EQ(Held(), (Balances{700 + prize, 2, 5}));
    EXPECT_EQ(Stored(), Held());
}

}  // namespace
}  // namespace patrol
