/*
 * Plays the reward scene's spinning mini-games and checks what a result does: the prize paid, the
 * log lines, the spin counter, the advert and the saved balances. Some tests hand a tag straight
 * to the judge on a wheel's pointer. Others press the spin button, so a turn runs from price and
 * draw through the physics to the sector under the pointer. The wallet, the display's counter and
 * the settings carry the outcome, so every case begins with a fresh Visit, and log or advert
 * entries are read after the step that makes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/Physics.h"
#include "platform/Settings.h"
#include "rewards/PendingPrize.h"
#include "rewards/Spin_wheel_1.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

// Positions in Wallet().Games, also given to Visit to choose the mini-game.
constexpr int kCoinsWheel = 2, kReels = 4, kDiamondWheel = 5, kStarWheel = 7;

class Spin_wheel_1Test : public test::RewardSceneFixture {
protected:
    // Fits the games with one wheel, whose detector hangs under the game's own name. The reels'
    // detectors sit under Reel1 and Reel2 and are reached by path instead.
    Spin_wheel_1& Judge(const std::string& game) {
        return *Object(game + "/Pointer/Detector").GetComponent<Spin_wheel_1>();
    }
    // Waits at most 900 frames, 15 seconds at 60 frames a second, so a wheel that keeps turning
    // cannot hang the test. The three extra frames leave time for the pointer's contact to be
    // judged after the stop.
    void SpinToRest(const std::string& game) {
        auto* spinner = Object(game).GetComponent<PhysicsWheelSpinner>();
        for (int i = 0; i < 60 * 15 && spinner->Spinning(); ++i) Frames(1);
        Frames(3);
    }
};

TEST_F(Spin_wheel_1Test, EachTableNamesThePrizeOfATag) {
    struct Row {
        int game;
        const char* tag;
        bool coins;  // a coin prize is paid
        int diamonds, gems;
        const char* line;
    };
    // The same tag can pay differently by game: "Jewels" loses on the coins wheel but gives 10
    // gems on the diamond wheel, where "10" means ten diamonds and "Diamonds" just one.
    const Row rows[] = {
        {kCoinsWheel, "Coins", true, 0, 0, "You Won Coins"},
        {kCoinsWheel, "Empty", false, 0, 0, "Better Luck Next Time"},
        {kCoinsWheel, "Jewels", false, 0, 0, "Better Luck Next Time"},
        {kDiamondWheel, "10", false, 10, 0, "You Won"},
        {kDiamondWheel, "Diamonds", false, 1, 0, "You Won"},
        {kDiamondWheel, "Jewels", false, 0, 10, "You Won"},
        {kDiamondWheel, "Coins", true, 0, 0, "You Won coins"},
        {kDiamondWheel, "Empty", false, 0, 0, "Better Luck Next Time"},
        {kStarWheel, "Empty", false, 0, 0, "Better Luck Next Time"},
        {kStarWheel, "Coins", true, 0, 0, "You Won coins"},
        {kStarWheel, "Star", true, 10, 10, "You Won coins"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.game) + " " + row.tag);
        Visit(row.game, {1000, 0, 0});
        // A start other than zero shows that the log gives the count before the result, 4, while
        // the counter ends at 5.
        Display().SpinCount = 4;
        Judge(Wallet().Games[static_cast<std::size_t>(row.game)]->Name()).Judge(row.tag);
        const Balances now = Held();
        // Only a rise above the starting 1000 is checked, as the table fixes no coin amount.
        // Diamonds and gems start at zero, so their totals are the prize itself.
        EXPECT_EQ(now.coins > 1000, row.coins);
        EXPECT_EQ(now.diamonds, row.diamonds);
        EXPECT_EQ(now.gems, row.gems);
        EXPECT_EQ(Stored(), now);
        const auto log = NewLog();
        // Stops the test here if lines are missing, because the next checks index the log
        // directly.
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[0], "Spin Count  4");
        EXPECT_EQ(log[1], row.tag);
        EXPECT_EQ(log[2], row.line);
        EXPECT_EQ(Display().SpinCount, 5);
    }
}

TEST_F(Spin_wheel_1Test, InterstitialsAreSpacedByTheMiniGame) {
    struct Row {
        int game;
        std::vector<int> after;  // results (1-based) followed by an interstitial
        bool logged;
    };
    const Row rows[] = {
        {kCoinsWheel, {3, 6}, true},
        {kDiamondWheel, {1, 3, 5}, false},
        {kStarWheel, {1, 3, 5}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.game);
        Visit(row.game, {1000, 0, 0});
        Spin_wheel_1& judge = Judge(Wallet().Games[static_cast<std::size_t>(row.game)]->Name());
        std::vector<int> shown;
        for (int result = 1; result <= 6; ++result) {
            judge.Judge("Empty");
            // The log is taken right after judging, but the adverts are counted only after the 3.1
            // second wait, so one that comes with a delay still belongs to this result.
            const auto log = NewLog();
            Seconds(3.1);
            if (Count(NewAds(), "showInterstitial 5") == 1) shown.push_back(result);
            if (row.logged) {
                // Checks both directions: the line must appear on results followed by an advert
                // and be absent on the others.
                EXPECT_EQ(Has(log, "E Count " + std::to_string(row.game)),
                          std::find(row.after.begin(), row.after.end(), result) != row.after.end());
            }
        }
        EXPECT_EQ(shown, row.after);
    }
}

// Spun through the scene, the wheel comes to rest under Box2D and pays the one sector under
// its pointer, once.
TEST_F(Spin_wheel_1Test, APhysicsWheelStopsAndPaysTheSectorUnderItsPointer) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        Visit(kDiamondWheel, {1000, 0, 0}, seed);
        Press("DiamondWheel/SpinButton");
        // The price of 300 is gone at the press, before the wheel has stopped.
        EXPECT_EQ(Wallet().coins, 700);
        EXPECT_FALSE(Object("DiamondWheel/SpinButton").GetComponent<Button>()->interactable);
        SpinToRest("DiamondWheel");
        const auto log = NewLog();
        EXPECT_EQ(Count(log, "Spin Count  0"), 1);
        EXPECT_EQ(Display().SpinCount, 1);
        // The sector under the pointer, from the wheel's resting angle.
        const float angle = Object("DiamondWheel/Wheel").GetComponent<Rigidbody2D>()->rotation();
        // The two 90s cancel, leaving 22.5 - angle; the 22.5 is half a sector, as sector 0 is
        // centred under the pointer at angle 0. For an angle of 100 this gives -77.5, then 282.5
        // after the wrap, and 282.5 / 45 is sector 6.
        float local = std::remainder(90.f - angle - 90.f + 22.5f, 360.f);
        if (local < 0.f) local += 360.f;
        // The modulo keeps the index within 0 to 7 even if rounding brings local up to exactly
        // 360.
        const int sector = static_cast<int>(local / 45.f) % 8;
        const std::string tag = Object("DiamondWheel/Wheel/Sector" + std::to_string(sector)).Tag();
        EXPECT_EQ(log.at(1), tag);
        Seconds(1.0);
        EXPECT_TRUE(Object("DiamondWheel/SpinButton").GetComponent<Button>()->interactable);
    }
}

TEST_F(Spin_wheel_1Test, TheTwoReelsReportTheirSymbolsAndAreJudgedOnce) {
    Visit(kReels, {1000, 0, 0});
    Press("TwoReels/SpinButton");
    EXPECT_EQ(Wallet().coins, 950);
    Seconds(8.0);
    const auto log = NewLog();
    EXPECT_EQ(Count(log, "True"), 1);
    EXPECT_EQ(Count(log, "else  False"), 1);
    EXPECT_EQ(Count(log, "E Count 0"), 1);
    EXPECT_FALSE(Wallet().string1.empty());
    EXPECT_FALSE(Wallet().string2.empty());
    EXPECT_EQ(Display().SpinCount, 1);
}

TEST_F(Spin_wheel_1Test, TwoGiftsWithinASecondPayOneGiftPrize) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Visit(kReels, {1000, 0, 0}, seed);
        Object("Reel1/Pointer/Detector").GetComponent<PrioritiesWheel>()->Report("Gift");
        Seconds(0.5);
        Object("Reel2/Pointer/Detector").GetComponent<PrioritiesWheel>()->Report("Gift");
        Seconds(0.6);
        const Balances now = Held();
        // Adds three yes-or-no outcomes, so exactly one must hold. No button was pressed and no
        // price taken, so coins above 1000 can only be a prize. The counter below also catches two
        // prizes of the same kind.
        EXPECT_EQ((now.coins > 1000) + (now.diamonds == 1) + (now.gems == 10), 1);
        EXPECT_EQ(Display().SpinCount, 1);
    }
}

// Each spin of every physics wheel and of the reels is drawn at the press: the wheel comes to
// rest on the drawn sector, the pointer judges that one sector once, and the turn pays exactly
// what it stored as owed with its price.
TEST_F(Spin_wheel_1Test, EverySpinStopsOnItsDrawnSectorAndPaysItOnce) {
    struct Row {
        int game;
        const char* name;
        std::vector<const char*> pointers;
        int cost;
    };
    const Row rows[] = {
        {kCoinsWheel, "CoinsWheel", {"CoinsWheel/Pointer/Detector"}, 300},
        {kDiamondWheel, "DiamondWheel", {"DiamondWheel/Pointer/Detector"}, 300},
        {kStarWheel, "StarWheel", {"StarWheel/Pointer/Detector"}, 300},
        {kReels, "TwoReels", {"Reel1/Pointer/Detector", "Reel2/Pointer/Detector"}, 50},
    };
    for (const Row& row : rows)
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(row.name) + " seed " + std::to_string(seed));
            Visit(row.game, {5000, 0, 0}, seed);
            Press(std::string(row.name) + "/SpinButton");
            auto& spinner = *Object(row.name).GetComponent<PhysicsWheelSpinner>();
            // Read straight after the press, while the prize is still owed; once the turn is paid
            // the entry is empty, as the last check shows.
            const auto owed = pending_prize::Parse(Settings::GetString(StoredKey::kPendingPrize));
            ASSERT_TRUE(owed);
            const Balances charged{5000 - row.cost, 0, 0};
            EXPECT_EQ(Stored(), charged);
            SpinToRest(row.name);
            Seconds(1.5);  // the reels are judged a second after the first one stops
            const auto log = NewLog();
            for (std::size_t i = 0; i < row.pointers.size(); ++i) {
                // If both reels plan the same symbol, alike is 2 and the log must hold that tag
                // twice; with different symbols it is 1 for each reel.
                int alike = 0;  // both reels may stop on the same symbol
                for (std::size_t j = 0; j < row.pointers.size(); ++j)
                    alike += spinner.PlannedTag(j) == spinner.PlannedTag(i) ? 1 : 0;
                EXPECT_EQ(Count(log, spinner.PlannedTag(i)), alike) << "wheel " << i;
                // With its collider off after the result, the pointer cannot judge the resting
                // wheel again.
                EXPECT_FALSE(Object(row.pointers[i]).GetComponent<Collider2D>()->Enabled());
            }
            if (row.game == kReels) {
                EXPECT_EQ(Wallet().string1, spinner.PlannedTag(0));
                EXPECT_EQ(Wallet().string2, spinner.PlannedTag(1));
            } else {
                EXPECT_EQ(log.at(1), spinner.PlannedTag(0));
            }
            EXPECT_EQ(Display().SpinCount, 1);
            Balances expected = charged;
            // Adds the owed parts to the charged balance: on a 300 coin wheel, 4700 plus an owed
            // 100 coins must end at 4800.
            for (const PrizePart& p : *owed) {
                if (p.kind == PrizePart::Kind::Coins) expected.coins += p.amount;
                if (p.kind == PrizePart::Kind::Diamonds) expected.diamonds += p.amount;
                if (p.kind == PrizePart::Kind::Gems) expected.gems += p.amount;
            }
            EXPECT_EQ(Held(), expected);
            EXPECT_EQ(Stored(), expected);
            EXPECT_EQ(Settings::GetString(StoredKey::kPendingPrize), "");
        }
}

// A pointer resting on the border of two sectors touches both in one step: that is one
// result, not two (two prizes and two counts before).
TEST_F(Spin_wheel_1Test, APointerOnASectorBorderIsOneResult) {
    for (int game : {kCoinsWheel, kDiamondWheel, kStarWheel}) {
        SCOPED_TRACE(game);
        Visit(game, {1000, 0, 0});
        const std::string name = Wallet().Games[static_cast<std::size_t>(game)]->Name();
        // Sector 0 is centred under the pointer at rest; half a sector on is its border.
        Object(name + "/Wheel").GetComponent<Rigidbody2D>()->SetRotation(22.5f);
        // No spin is made here, so the test switches the pointer's collider on itself.
        Object(name + "/Pointer/Detector").GetComponent<Collider2D>()->SetEnabled(true);
        Frames(3);
        const auto log = NewLog();
        EXPECT_EQ(Count(log, "Spin Count  0"), 1);
        // A second result would log the raised count, so this line would give it away.
        EXPECT_EQ(Count(log, "Spin Count  1"), 0);
        EXPECT_EQ(Display().SpinCount, 1);
    }
}

}  // namespace
}  // namespace patrol
