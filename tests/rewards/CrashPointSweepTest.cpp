#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/Settings.h"
#include "rewards/TryManager.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

// Each money action of the reward scene is run in a child process that is stopped dead right
// after its k-th store commit, for k = 1, 2, ... until the action runs out of commits. The next
// visit of the scene then settles the ledger, which must be the start, minus what the action
// charged, plus what it drew, each exactly once (or the start itself, when it was stopped
// before its charge reached the file): never a prize paid twice, lost, or paid without its
// price.
constexpr int kKilled = 9;  // the child's exit code when its commit hook stops it

class CrashPointSweepTest : public test::RewardSceneFixture {
public:
    // What the actions below play with.
    using EngineFixture::Frames;
    using EngineFixture::Seconds;
    using RewardSceneFixture::Press;
    using RewardSceneFixture::Tries;

protected:
    struct Action {
        const char* name;
        int game;
        Balances start;
        bool firstVisit;                                // the store has never seen the scene
        std::function<void(CrashPointSweepTest&)> run;  // from the opened scene to its end
    };

    // Writes the start of the action into a fresh store, with no engine left open on it.
    void Prepare(const Action& a, const std::filesystem::path& dir) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Relaunch(dir);
        if (!a.firstVisit) {
            Settings::SetInt(StoredKey::kFirstTime, 1);
            Settings::SetInt(StoredKey::kCoins, a.start.coins);
            Settings::SetInt(StoredKey::kDiamonds, a.start.diamonds);
            Settings::SetInt(StoredKey::kGems, a.start.gems);
        }
        engine.reset();
    }

    // Runs the action in a child stopped after its commit number `killAt` (0: never). True
    // when the hook stopped it, false when it ran to its end.
    bool RunChild(const Action& a, const std::filesystem::path& dir, std::uint64_t killAt) {
        const pid_t pid = fork();
        if (pid == 0) {
            Relaunch(dir);
            if (killAt > 0)
                Settings::SetCommitHook([killAt](std::uint64_t commit) {
                    if (commit == killAt) _exit(kKilled);
                });
            Open(a.game, kSeed);
            a.run(*this);
            engine.reset();
            _exit(HasFailure() ? 2 : 0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        EXPECT_TRUE(code == 0 || code == kKilled) << "the child failed, exit " << code;
        return code == kKilled;
    }

    // The balances the next visit settles on, checked to stay there on the visit after.
    Balances Settle(const Action& a, const std::filesystem::path& dir) {
        Relaunch(dir);
        Open(a.game, kSeed);
        const Balances settled = Held();
        EXPECT_EQ(Stored(), settled);
        EXPECT_EQ(Settings::GetString(StoredKey::kPendingPrize), "");
        Relaunch(dir);
        Open(a.game, kSeed);
        EXPECT_EQ(Held(), settled) << "paid again on the visit after";
        engine.reset();
        return settled;
    }

    static constexpr std::uint64_t kSeed = 15;
    test::TempDir temp;
};

void Spin(CrashPointSweepTest& t, const char* control);

TEST_F(CrashPointSweepTest, EveryMoneyActionSettlesOnceWhereverItIsStopped) {
    const Balances kStart{5000, 0, 0};
    auto turn = [](const char* control) {
        return [control](CrashPointSweepTest& t) { Spin(t, control); };
    };
    const std::vector<Action> actions = {
        {"fortune wheel", 0, kStart, false, turn("FortuneWheel/SpinButton")},
        {"prize wheel", 1, kStart, false, turn("PrizeWheel/SpinButton")},
        {"coin wheel", 2, kStart, false, turn("CoinsWheel/SpinButton")},
        {"a chest", 3, kStart, false, turn("Chest0")},
        {"the reels", 4, kStart, false, turn("TwoReels/SpinButton")},
        {"diamond wheel", 5, kStart, false, turn("DiamondWheel/SpinButton")},
        {"lucky wheel", 6, kStart, false, turn("LuckyWheel/SpinButton")},
        {"star wheel", 7, kStart, false, turn("StarWheel/SpinButton")},
        {"the exchange",
         0,
         {1000, 3, 5},
         false,
         [](CrashPointSweepTest& t) {
             t.Press("OpenExchange");
             t.Seconds(1.2);  // the video asked for at the start is ready
             t.Press("ExchangePanel/Box/WatchVideo");
             t.Seconds(3.2);
             t.Press("ExchangePanel/Box/ExchnageCoinsButton");
             t.Frames(2);
         }},
        {"a free turn, then its spin", 1, kStart, false,
         [](CrashPointSweepTest& t) {
             t.Tries().Tries = 0;
             t.Press("GetFreeTurn");
             t.Seconds(1.2);
             t.Press("FreeTurnPanel/Box/WatchVideo");
             t.Seconds(3.2);
             t.Press("FreeTurnButton");
             Spin(t, "PrizeWheel/SpinButton");
         }},
        {"the first visit's grant",
         0,
         {0, 0, 0},
         true,
         [](CrashPointSweepTest& t) { t.Frames(2); }},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        const auto dir = temp.Path() / "store";
        Prepare(a, dir);
        ASSERT_FALSE(RunChild(a, dir, 0));
        const Balances whole = Settle(a, dir);
        const Balances start = a.firstVisit ? Balances{} : a.start;
        EXPECT_NE(whole, start) << "the action changed no money";
        int stops = 0;
        for (std::uint64_t k = 1; k < 64; ++k) {
            SCOPED_TRACE("stopped after commit " + std::to_string(k));
            Prepare(a, dir);
            const bool stopped = RunChild(a, dir, k);
            const Balances settled = Settle(a, dir);
            EXPECT_TRUE(settled == whole || settled == start)
                << "settled on " << settled << ", not " << whole << " nor " << start;
            if (!stopped) break;
            ++stops;
        }
        EXPECT_GE(stops, 1) << "the action never committed";
    }
}

void Spin(CrashPointSweepTest& t, const char* control) {
    t.Press(control);
    t.Seconds(12.0);  // every game's turn has stopped, paid and re-armed by then
}

}  // namespace
}  // namespace patrol
