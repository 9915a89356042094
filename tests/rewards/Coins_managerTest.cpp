/*
 * Plays the reward scene through a fixture and checks the wallet that holds coins, diamonds and
 * gems: its first-visit grant, spin charges, prizes, symbol judgement, coin count-up and limits. A
 * test usually sets starting balances and a mini-game with a visit, calls the wallet or presses a
 * button, then compares three views of the result: the wallet's own fields, the stored settings
 * and what the scene shows or logs. Random outcomes are driven by seeds or many repeats, so those
 * checks state ranges and counts instead of single values. Frames or seconds must be run
 * explicitly before animated or delayed effects are read.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "rewards/Coins_manager.h"
#include "rewards/FortuneWheelManager.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

// Doubles as an index into Wallet().Games, because the same number goes to Visit and to the Games
// lookup.
constexpr int kReels = 4;  // the two-reel game, whose spin costs 50

class Coins_managerTest : public test::RewardSceneFixture {};

TEST_F(Coins_managerTest, FirstVisitGrantsTwoThousandThenTheStoreRules) {
    test::TempDir dir;
    // The same directory is handed to both launches, which is what lets the second one find the
    // balances the first one stored.
    Relaunch(dir.Path());
    Open(0);
    EXPECT_EQ(Settings::GetInt("first_time"), 1);
    EXPECT_EQ(Settings::GetInt("Coins"), 2000);
    EXPECT_EQ(TextOf("CoinsText"), "2000");
    Wallet().TaptoSpin();
    // Game 0 is not the reel game, so the spin takes 300: 2000 - 300 = 1700.
    EXPECT_EQ(Settings::GetInt("Coins"), 1700);

    // A second visit, in a new process, loads the stored balances and grants nothing, even
    // though the scene starts the wallet elsewhere.
    Relaunch(dir.Path());
    // Set before Open so that loading has to pick them up. The three balances differ, so a mix-up
    // between currencies would show.
    Settings::SetInt("Diamonds", 4);
    Settings::SetInt("Gems", 30);
    Open(0);
    EXPECT_EQ(Held(), (Balances{1700, 4, 30}));
    EXPECT_EQ(TextOf("CoinsText"), "1700");
    EXPECT_EQ(TextOf("DiamondsText"), "4");
    EXPECT_EQ(TextOf("GemsText"), "30");
    EXPECT_EQ(Stored(), (Balances{1700, 4, 30}));
}

TEST_F(Coins_managerTest, TheVisitsMiniGameIsDrawnOrFixed) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        // Passing -1 leaves the choice of game to the seeded draw, while an index of 0 or more
        // fixes it, as the second loop checks.
        Visit(-1, {1000, 0, 0}, seed);
        ASSERT_GE(Wallet().no, 0);
        ASSERT_LT(Wallet().no, static_cast<int>(Wallet().Games.size()));
        seen.insert(Wallet().no);
        // Exactly one game object may be active, the one at index no.
        for (std::size_t i = 0; i < Wallet().Games.size(); ++i)
            EXPECT_EQ(Wallet().Games[i]->ActiveSelf(), static_cast<int>(i) == Wallet().no);
    }
    EXPECT_EQ(Wallet().Games.size(), 8u);
    // With an even draw, 60 seeds would miss at least one of 8 games only about 0.3 percent of the
    // time. Cutting the number of seeds raises that quickly.
    EXPECT_EQ(seen.size(), 8u) << "every mini-game can come up";
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        Visit(2, {1000, 0, 0}, seed);
        EXPECT_EQ(Wallet().no, 2);
        EXPECT_TRUE(Wallet().Games[2]->ActiveInHierarchy());
    }
}

TEST_F(Coins_managerTest, ASpinCostsFiftyInTheReelGameAndTurnCostElsewhere) {
    for (int game = 0; game < 8; ++game) {
        SCOPED_TRACE(game);
        Visit(game, {1000, 0, 0});
        Wallet().TaptoSpin();
        const int cost = game == kReels ? 50 : 300;
        EXPECT_EQ(Wallet().coins, 1000 - cost);
        EXPECT_EQ(Settings::GetInt("Coins"), 1000 - cost);
        EXPECT_EQ(Display().CurrentCoinsAmount, 1000 - cost);
        // No frame has run since the spin, so the previous amount still holds the balance the
        // count-up starts from.
        EXPECT_EQ(Display().PreviousCoinsAmount, 1000);
    }
}

TEST_F(Coins_managerTest, PrizesAreStoredAtOnceAndLogged) {
    struct Row {
        const char* name;
        void (Coins_manager::*prize)();
        Balances added;
        const char* log;
    };
    const Row rows[] = {
        {"one diamond", &Coins_manager::OnWinDiamonds, {0, 1, 0}, "here diamonds"},
        {"ten diamonds", &Coins_manager::OnWin10Diamonds, {0, 10, 0}, "here 10 diamonds"},
        {"gems", &Coins_manager::OnWinGems, {0, 0, 10}, "here gems"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Nonzero, distinct starting balances make a prize that overwrites a balance, or lands in
        // the wrong currency, fail the comparison.
        Visit(0, {500, 2, 3});
        (Wallet().*row.prize)();
        const Balances expected{500 + row.added.coins, 2 + row.added.diamonds, 3 + row.added.gems};
        EXPECT_EQ(Held(), expected);
        EXPECT_EQ(Stored(), expected);
        EXPECT_EQ(NewLog(), std::vector<std::string>{row.log});
    }
}

TEST_F(Coins_managerTest, ACoinPrizeStaysWithinItsRange) {
    Visit(0, {0, 0, 0});
    // low starts above any possible prize and high below, so the first prize replaces both.
    int low = 1 << 30, high = 0;
    // Both exact ends must turn up among 1400 possible values. An even draw would miss a given end
    // in roughly 6 percent of runs of 4000, so a changed seed or draw order can fail this test
    // with the range intact. The sum stays below 6 million, far from the int limit.
    for (int i = 0; i < 4000; ++i) {
        const int before = Wallet().coins;
        Wallet().OnWinCoins();
        const int prize = Wallet().coins - before;
        low = std::min(low, prize);
        high = std::max(high, prize);
    }
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 1499);
    EXPECT_TRUE(NewLog().empty()) << "a coin prize writes no log line";
}

TEST_F(Coins_managerTest, CompareJudgesTheSymbolPair) {
    struct Row {
        const char* first;
        const char* second;
        // Which currencies may grow: exactly `kinds` of them do.
        bool coins, diamonds, gems;
        // Gift allows all three currencies but pays one of them, hence kinds 1, whereas Star pays
        // all three at once.
        int kinds;
        bool betterLuck;
    };
    const Row rows[] = {
        {"Coins", "Coins", true, false, false, 1, false},
        {"Jewels", "Jewels", false, false, true, 1, false},
        {"Gift", "Gift", true, true, true, 1, false},
        {"Star", "Star", true, true, true, 3, false},
        {"Coins", "Jewels", false, false, false, 0, true},
        {"coins", "Coins", false, false, false, 0, true},  // case matters
    };
    for (const Row& row : rows) {
        // Several seeds are needed because a Gift pair may pay a different currency each time.
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(row.first) + "/" + row.second + " seed " +
                         std::to_string(seed));
            Visit(1, {1000, 0, 0}, seed);
            Display().SpinCount = 5;
            Wallet().string1 = row.first;
            Wallet().string2 = row.second;
            Wallet().compare();
            const Balances now = Held();
            // Each comparison adds 0 or 1, giving the number of currencies that rose.
            const int grown = (now.coins > 1000) + (now.diamonds > 0) + (now.gems > 0);
            EXPECT_EQ(grown, row.kinds);
            if (!row.coins) {
                EXPECT_EQ(now.coins, 1000);
            }
            if (!row.diamonds) {
                EXPECT_EQ(now.diamonds, 0);
            }
            if (!row.gems) {
                EXPECT_EQ(now.gems, 0);
            }
            // Diamond and gem prizes have fixed sizes here, 1 and 10. The coin prize is random, so
            // only its presence is checked.
            if (now.diamonds > 0) {
                EXPECT_EQ(now.diamonds, 1);
            }
            if (now.gems > 0) {
                EXPECT_EQ(now.gems, 10);
            }
            EXPECT_EQ(Stored(), now);
            const auto log = NewLog();
            // The count is logged first and raised afterwards: 5 appears in the log and 6 is left
            // in the field.
            EXPECT_EQ(log.front(), "E Count 5");
            EXPECT_EQ(Has(log, "Better Luck Next Time"), row.betterLuck);
            EXPECT_EQ(Display().SpinCount, 6);
        }
    }
}

TEST_F(Coins_managerTest, TheReelGamesSecondJudgementShowsTheInterstitial) {
    for (int game : {kReels, 1}) {
        SCOPED_TRACE(game);
        Visit(game, {1000, 0, 0});
        Display().SpinCount = 1;
        Wallet().string1 = "Coins";
        // An unequal pair wins nothing, so the panel and the ad depend on the game and the spin
        // count alone.
        Wallet().string2 = "Gift";
        Wallet().compare();
        const auto log = NewLog();
        EXPECT_EQ(Has(log, "E Count 4"), game == kReels);
        EXPECT_EQ(Shown("LoadingPanel"), game == kReels);
        // The panel is checked straight after the judgement, but the ad is counted only once this
        // time has passed.
        Seconds(2.6);
        EXPECT_EQ(Count(NewAds(), "showInterstitial 5"), game == kReels ? 1 : 0);
    }
}

TEST_F(Coins_managerTest, TheCountUpRunsFromThePreviousToTheCurrentAmount) {
    Visit(0, {200, 0, 0});
    Wallet().Earn(500);
    // Read before any frame runs, so the first sample is the old amount, 200.
    std::vector<int> shown{std::stoi(TextOf("CoinsText"))};
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        shown.push_back(std::stoi(TextOf("CoinsText")));
    }
    EXPECT_EQ(shown.front(), 200);
    EXPECT_EQ(shown.back(), 700);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i], shown[i - 1]);
        EXPECT_LE(shown[i], 700);
    }
    EXPECT_GT(std::set<int>(shown.begin(), shown.end()).size(), 10u) << "it counts, not jumps";
    // When the count-up ends, the previous amount has caught up with the current one, ready for
    // the next change.
    EXPECT_EQ(Display().PreviousCoinsAmount, 700);
}

// A turn needs the coins for its real cost: the panel otherwise, and nothing is charged.
TEST_F(Coins_managerTest, ATurnStartsOnlyWhenTheCoinsCoverItsCost) {
    struct Row {
        int game;
        int coins;
        bool starts;
    };
    // Each pair of neighbouring values brackets a threshold: 299 and 300 for game 2, 99 and 100
    // for the reel game. Game 2 at 100 shows that the reel game's threshold does not apply
    // elsewhere.
    const Row rows[] = {
        {2, 99, false}, {2, 100, false},     {2, 299, false},
        {2, 300, true}, {kReels, 99, false}, {kReels, 100, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("game " + std::to_string(row.game) + " coins " + std::to_string(row.coins));
        Relaunch({});  // a player of its own: an earlier row's spin would be owed on this visit
        Visit(row.game, {row.coins, 0, 0});
        Press(Wallet().Games[static_cast<std::size_t>(row.game)]->Name() + "/SpinButton");
        EXPECT_EQ(Shown("No_Enough_Coins"), !row.starts);
        EXPECT_EQ(Wallet().coins, row.starts ? row.coins - Wallet().SpinCost() : row.coins);
        EXPECT_GE(Wallet().coins, 0);
        EXPECT_EQ(Settings::GetInt("Coins"), Wallet().coins);
    }
}

// At the top of the int range a prize could not be held: the turn is refused before anything
// is charged and the player is told (653 coins were dropped silently), and a prize paid
// outside a turn that meets the limit says so in the log.
TEST_F(Coins_managerTest, AFullPurseRefusesTheTurnAndSaysSo) {
    const int top = std::numeric_limits<int>::max();
    struct Row {
        const char* name;
        Balances start;
        bool refused;
    };
    // A turn needs room for the largest prize, not the likely one. With 653 left, a coin prize of
    // up to 1499 might not fit; with 1499 + 300 left it does. Diamonds with 5 left cannot take a
    // prize of 10. The 5000 coins in the last two rows cover the cost, so a refusal there comes
    // from the full purse.
    const Row rows[] = {
        {"coins at the limit", {top, 0, 0}, true},
        {"coins a small prize below it", {top - 653, 0, 0}, true},
        {"coins with room for any prize", {top - 1499 - 300, 0, 0}, false},
        {"diamonds at the limit", {5000, top - 5, 0}, true},
        {"gems at the limit", {5000, 0, top}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings::SetString(StoredKey::kPendingPrize, "");  // the last row's spin is not paid
        Visit(0, row.start);
        Press("WelcomePanel/Box/Go");
        Press("FortuneWheel/SpinButton");
        EXPECT_EQ(Shown("Purse_Full"), row.refused);
        if (row.refused) {
            EXPECT_EQ(Stored(), row.start) << "nothing charged";
            EXPECT_FALSE(Display()._isStarted);
            EXPECT_EQ(Count(NewLog(), "E Coins_manager: the purse is full (Coins " +
                                          std::to_string(row.start.coins) + ", Diamonds " +
                                          std::to_string(row.start.diamonds) + ", Gems " +
                                          std::to_string(row.start.gems) +
                                          "): no turn until some are spent"),
                      1);
        } else {
            // Only the charge has reached the stored coins at this point; the turn's prize is not
            // in them yet.
            EXPECT_EQ(Stored().coins, row.start.coins - 300);
        }
    }
    // The smallest coin prize is 100, so with 50 left every draw passes the limit and the balance
    // must stop at top.
    Visit(0, {top - 50, 0, 0});
    // Discards the lines logged so far, leaving only those of the prize to be searched.
    NewLog();
    Wallet().OnWinCoins();
    EXPECT_EQ(Held().coins, top);
    bool said = false;
    for (const auto& line : NewLog())
        said = said || line.find("Coins is at its limit") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
}  // namespace patrol
