#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/Settings.h"
#include "rewards/Coins_manager.h"
#include "rewards/FortuneWheelManager.h"
#include "rewards/PendingPrize.h"
#include "rewards/Spin_wheel_1.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

// The paid-turn games of the reward scene, by the control a player starts a turn with.
struct PaidGame {
    int index;
    const char* start;
    int cost;
};
constexpr PaidGame kGames[] = {
    {0, "FortuneWheel/SpinButton", 300}, {1, "PrizeWheel/SpinButton", 300},
    {2, "CoinsWheel/SpinButton", 300},   {3, "Chest0", 300},
    {4, "TwoReels/SpinButton", 50},      {5, "DiamondWheel/SpinButton", 300},
    {6, "LuckyWheel/SpinButton", 300},   {7, "StarWheel/SpinButton", 300},
};

constexpr const char* kPayLine = "Coins_manager: paying an unfinished turn: ";
constexpr test::Balances kStart{5000, 0, 0};

std::string Pending() {
    return Settings::GetString(StoredKey::kPendingPrize);
}

// Lines that speak of an owed turn.
int AboutOwedTurns(const std::vector<std::string>& log) {
    int n = 0;
    for (const auto& l : log)
        n += l.find("unfinished turn") != std::string::npos ||
                     l.find("PendingPrize") != std::string::npos
                 ? 1
                 : 0;
    return n;
}

class PendingPrizeTest : public test::RewardSceneFixture {
protected:
    void SetUp() override {
        RewardSceneFixture::SetUp();
        Relaunch(dir.Path());
    }
    // Long enough for any game's turn to stop, pay and re-arm.
    void FinishTurn() { Seconds(12.0); }

    // Expects `now` to be `before` with `owed` paid exactly once.
    static void ExpectPaid(const Balances& before, const std::vector<PrizePart>& owed,
                           const Balances& now) {
        int coinsMin = before.coins, coinsMax = before.coins;
        Balances exact = before;
        for (const PrizePart& p : owed) {
            switch (p.kind) {
                case PrizePart::Kind::Coins:
                case PrizePart::Kind::Refund:
                    coinsMin += p.amount;
                    coinsMax += p.amount;
                    break;
                case PrizePart::Kind::Diamonds:
                    exact.diamonds += p.amount;
                    break;
                case PrizePart::Kind::Gems:
                    exact.gems += p.amount;
                    break;
                case PrizePart::Kind::Operation:
                    if (p.operation == "OnWinCoins") {
                        coinsMin += Coins_manager::kCoinPrizeMin;
                        coinsMax += Coins_manager::kCoinPrizeMax;
                    }
                    if (p.operation == "OnWinDiamonds") exact.diamonds += 1;
                    if (p.operation == "OnWin10Diamonds") exact.diamonds += 10;
                    if (p.operation == "OnWinGems") exact.gems += 10;
                    break;
            }
        }
        EXPECT_GE(now.coins, coinsMin);
        EXPECT_LE(now.coins, coinsMax);
        EXPECT_EQ(now.diamonds, exact.diamonds);
        EXPECT_EQ(now.gems, exact.gems);
    }

    test::TempDir dir;
};

// The no-lose test: a turn cut short (the game killed mid-spin, or the scene left) pays on the
// next visit exactly what the same turn pays when it runs to its end, once; the price stays
// paid, and no turn owes its price back.
TEST_F(PendingPrizeTest, ATurnCutShortPaysWhatItWouldHavePaid) {
    enum class Cut { Killed, LeftHome };
    for (const PaidGame& game : kGames)
        for (std::uint64_t seed : {3u, 8u, 15u, 21u})
            for (Cut cut : {Cut::Killed, Cut::LeftHome}) {
                SCOPED_TRACE(std::string(game.start) + " seed " + std::to_string(seed) +
                             (cut == Cut::Killed ? " killed" : " left home"));
                Relaunch(dir.Path());
                Settings::SetString(StoredKey::kPendingPrize, "");
                Visit(game.index, kStart, seed);
                Press(game.start);
                FinishTurn();
                const Balances whole = Stored();
                ASSERT_EQ(Pending(), "");

                Relaunch(dir.Path());
                Visit(game.index, kStart, seed);
                Press(game.start);
                Seconds(1.0);
                const Balances charged{kStart.coins - game.cost, 0, 0};
                const std::string owed = Pending();
                const auto parts = pending_prize::Parse(owed);
                ASSERT_TRUE(parts) << owed;
                EXPECT_EQ(owed.find("Refund"), std::string::npos) << owed;
                EXPECT_EQ(owed.find("OnWin"), std::string::npos) << owed;
                if (game.index != 3) {  // a chest pays as it opens
                    EXPECT_EQ(Stored(), charged);
                    ExpectPaid(charged, *parts, whole);
                }
                if (cut == Cut::Killed) {
                    Relaunch(dir.Path());  // torn down mid-turn: nothing unloads
                    OpenKeepingNews(game.index);
                } else {
                    Press("Home");
                    Frames(2);
                    OpenKeepingNews(game.index);
                }
                const auto log = NewLog();
                EXPECT_EQ(Held(), whole);
                EXPECT_EQ(Stored(), whole);
                EXPECT_EQ(Pending(), "");
                EXPECT_EQ(Count(log, kPayLine + owed), owed.empty() ? 0 : 1);

                Relaunch(dir.Path());
                OpenKeepingNews(game.index);
                EXPECT_EQ(Held(), whole) << "paid a second time";
                EXPECT_EQ(AboutOwedTurns(NewLog()), 0);
            }
}

// A turn that runs to its end pays exactly what it stored as owed when it was charged, and
// owes nothing afterwards; a new process on the same store pays nothing more.
TEST_F(PendingPrizeTest, ACompletedTurnPaysWhatItOwedAndNothingMore) {
    for (const PaidGame& game : kGames) {
        SCOPED_TRACE(game.start);
        Relaunch(dir.Path());
        Visit(game.index, kStart);
        const Balances charged{kStart.coins - game.cost, 0, 0};
        Press(game.start);
        const std::string owed = Pending();  // a chest has paid already as it opened
        const auto parts = pending_prize::Parse(owed);
        ASSERT_TRUE(parts);
        FinishTurn();
        EXPECT_EQ(Pending(), "");
        EXPECT_EQ(AboutOwedTurns(NewLog()), 0);
        if (game.index != 3) ExpectPaid(charged, *parts, Held());
        EXPECT_EQ(Stored(), Held());

        const Balances paid = Stored();
        Relaunch(dir.Path());
        OpenKeepingNews(game.index);
        EXPECT_EQ(Held(), paid);
        EXPECT_EQ(AboutOwedTurns(NewLog()), 0);
    }
}

// Whatever the store holds when the scene opens: a prize is paid once through the wallet (with
// the wallet's own lines); anything else is reported in one line, kept aside and not paid.
TEST_F(PendingPrizeTest, AStoredValueIsPaidOnceOrKeptAside) {
    struct Row {
        const char* stored;
        bool prize;
        Balances after;  // exact, or the coins a lower bound with OnWinCoins
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"Coins 700", true, {1700, 2, 3}, {}},
        {"Refund 50", true, {1050, 2, 3}, {}},
        {"Diamonds 3; Gems 20", true, {1000, 5, 23}, {}},
        {"OnWinGems", true, {1000, 2, 13}, {"here gems"}},
        {"OnWin10Diamonds;OnWinDiamonds",
         true,
         {1000, 13, 3},
         {"here 10 diamonds", "here diamonds"}},
        {"OnWinCoins", true, {1100, 2, 3}, {}},
        {"garbage", false, {}, {}},
        {"Coins", false, {}, {}},
        {"Coins -5", false, {}, {}},
        {"Coins 12x", false, {}, {}},
        {"Coins 99999999999", false, {}, {}},
        {"Gems 1000001", false, {}, {}},
        {"OnWinCoins;", false, {}, {}},
        {"OnWinCoins; TaptoSpin", false, {}, {}},
        {"coins 700", false, {}, {}},
    };
    const Balances before{1000, 2, 3};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        Relaunch(dir.Path());
        Settings::SetString(StoredKey::kPendingPrize, row.stored);
        Settings::SetString(StoredKey::kPendingPrizeBroken, "");
        Settings::SetInt("first_time", 1);
        Settings::SetInt("Coins", before.coins);
        Settings::SetInt("Diamonds", before.diamonds);
        Settings::SetInt("Gems", before.gems);
        OpenKeepingNews(0);
        const auto log = NewLog();
        EXPECT_EQ(Pending(), "");
        if (row.prize) {
            EXPECT_EQ(Count(log, kPayLine + std::string(row.stored)), 1);
            for (const auto& line : row.lines) EXPECT_EQ(Count(log, line), 1) << line;
            const int gained = Held().coins - before.coins;
            EXPECT_EQ(Shown("CoinsDeltaText"), gained > 0);
            if (gained > 0) {
                EXPECT_EQ(TextOf("CoinsDeltaText"), "+" + std::to_string(gained));
            }
            if (std::string(row.stored) == "OnWinCoins") {
                EXPECT_GE(Held().coins, 1100);
                EXPECT_LE(Held().coins, 2499);
            } else {
                EXPECT_EQ(Held(), row.after);
            }
            EXPECT_EQ(Settings::GetString(StoredKey::kPendingPrizeBroken), "");
        } else {
            EXPECT_EQ(Held(), before);
            EXPECT_FALSE(Shown("CoinsDeltaText"));
            EXPECT_EQ(Count(log, std::string("E Coins_manager: PendingPrize \"") + row.stored +
                                     "\" is not a prize; not paid, kept in PendingPrizeBroken"),
                      1);
            EXPECT_EQ(Settings::GetString(StoredKey::kPendingPrizeBroken), row.stored);
        }
        EXPECT_EQ(Stored(), Held());

        // The next visit pays nothing more and reports nothing again.
        const Balances settled = Stored();
        Relaunch(dir.Path());
        OpenKeepingNews(0);
        EXPECT_EQ(Held(), settled);
        EXPECT_EQ(AboutOwedTurns(NewLog()), 0);
    }
}

// Broken values from several visits are all kept, one a line, and the game plays on.
TEST_F(PendingPrizeTest, BrokenValuesAreAllKeptAndPlayGoesOn) {
    Settings::SetString(StoredKey::kPendingPrize, "first");
    Visit(0, kStart);
    Settings::SetString(StoredKey::kPendingPrize, "second");
    Open(0);
    EXPECT_EQ(Settings::GetString(StoredKey::kPendingPrizeBroken), "first\nsecond");
    EXPECT_EQ(Held(), kStart);
    Press("FortuneWheel/SpinButton");
    Seconds(FortuneWheelManager::kSpinSeconds + 0.1);
    EXPECT_EQ(Pending(), "");
    EXPECT_GT(Stored().coins, kStart.coins - 300);
}

// What an unfinished turn paid is said as the scene opens, over the welcome panel the player
// has not closed yet (drawn later, so on top), and under the dialogs a turn can open.
TEST_F(PendingPrizeTest, AnUnfinishedTurnPaidOnOpeningIsSaidOverTheWelcome) {
    Settings::SetString(StoredKey::kPendingPrize, "Diamonds 10");
    Settings::SetInt(StoredKey::kPendingTurn, 5);
    Visit(5, kStart);
    ASSERT_TRUE(Shown("WelcomePanel"));
    ASSERT_TRUE(Shown("TurnPrize"));
    EXPECT_EQ(TextOf("TurnPrize/Text"), "YOU WON 10 DIAMONDS");
    const int banner = Object("TurnPrize").transform().SiblingIndex();
    EXPECT_GT(banner, Object("WelcomePanel").transform().SiblingIndex());
    EXPECT_LT(banner, Object("No_Enough_Coins").transform().SiblingIndex());
}

TEST_F(PendingPrizeTest, AStoredNumberIsNotAPrize) {
    Settings::SetInt(StoredKey::kPendingPrize, 700);
    Visit(0, kStart);
    EXPECT_EQ(Held(), kStart);
    EXPECT_EQ(Settings::GetString(StoredKey::kPendingPrizeBroken), "700");
}

}  // namespace
}  // namespace patrol
