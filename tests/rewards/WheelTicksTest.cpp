#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "rewards/FortuneWheelManager.h"
#include "rewards/PendingPrize.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

// The reward scene's sounds, heard as the audio model plays them: each game's turn clicks,
// ticks as its sectors pass, stops with a thump and ends on a jingle (or the no-prize tune);
// a chest creaks open. The scene's music goes on under all of them.
class RewardSoundsTest : public test::RewardSceneFixture {
protected:
    // Every sound started in the next `seconds`, by clip name: one-shots and played clips.
    std::map<std::string, int> Listen(double seconds) {
        std::map<std::string, int> heard;
        std::map<const AudioSource*, bool> wasPlaying;
        const int frames = static_cast<int>(seconds * 60.0);
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            for (const Ref<AudioSource>& ref : engine->Audio().Sources()) {
                const AudioSource* s = ref.Get();
                if (!s) continue;
                for (const auto& shot : s->OneShots())
                    if (shot.position <= kFrame * 1.01f) ++heard[shot.clip->name];
                const bool playing = s->isPlaying() && s->clip && !s->loop;
                if (playing && !wasPlaying[s] && s->playbackTime() <= kFrame * 1.01f)
                    ++heard[s->clip->name];
                wasPlaying[s] = playing;
            }
        }
        return heard;
    }
};

TEST_F(RewardSoundsTest, EveryTurnClicksTicksStopsAndSaysItsPrize) {
    struct Row {
        int game;
        const char* start;
        const char* tick;  // what ticks as the sectors pass; null: nothing turns
    };
    const Row rows[] = {
        {0, "FortuneWheel/SpinButton", "wheel_tick"}, {1, "PrizeWheel/SpinButton", "peg_tick"},
        {2, "CoinsWheel/SpinButton", "wheel_tick"},   {3, "Chest0", nullptr},
        {4, "TwoReels/SpinButton", "wheel_tick"},     {5, "DiamondWheel/SpinButton", "wheel_tick"},
        {6, "LuckyWheel/SpinButton", "peg_tick"},     {7, "StarWheel/SpinButton", "wheel_tick"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        Visit(row.game, {5000, 0, 0});
        Press("WelcomePanel/Box/Go");
        engine->Ui().Press(Object(row.start));
        auto heard = Listen(12.0);
        EXPECT_EQ(heard["button_click"], 1) << "the press clicks once";
        if (row.tick) {
            EXPECT_GE(heard[row.tick], 5);
            EXPECT_GE(heard["wheel_stop"], 1);
        } else {
            EXPECT_EQ(heard["chest_open"], 1);
        }
        EXPECT_EQ(heard["prize_jingle"] + heard["no_prize"], 1);
        EXPECT_TRUE(engine->Scenes()
                        .Active()
                        ->Find("ScreenMusic")
                        ->GetComponent<AudioSource>()
                        ->isPlaying());
    }
}

// Every game the same way: its price on screen before the turn, and after it, in one banner,
// what the turn paid (the wheels and reels showed only the balance counting up, a won chest a
// blank box).
TEST_F(RewardSoundsTest, EveryGameShowsItsPriceAndThenItsPrize) {
    struct Row {
        int game;
        const char* group;
        const char* start;
        int cost;
    };
    const Row rows[] = {
        {0, "FortuneWheel", "FortuneWheel/SpinButton", 300},
        {1, "PrizeWheel", "PrizeWheel/SpinButton", 300},
        {2, "CoinsWheel", "CoinsWheel/SpinButton", 300},
        {3, "TreasureHunt", "Chest0", 300},
        {4, "TwoReels", "TwoReels/SpinButton", 50},
        {5, "DiamondWheel", "DiamondWheel/SpinButton", 300},
        {6, "LuckyWheel", "LuckyWheel/SpinButton", 300},
        {7, "StarWheel", "StarWheel/SpinButton", 300},
    };
    for (const Row& row : rows)
        for (std::uint64_t seed : {2u, 5u, 9u}) {
            SCOPED_TRACE(std::string(row.group) + " seed " + std::to_string(seed));
            Visit(row.game, {5000, 0, 0}, seed);
            EXPECT_EQ(TextOf(std::string(row.group) + "/PriceText"),
                      "PRICE  " + std::to_string(row.cost) + " COINS");
            EXPECT_FALSE(Shown("TurnPrize"));
            Press(row.start);
            std::string said;
            for (int f = 0; f < 60 * 12 && said.empty(); ++f) {
                if (Shown("TurnPrize")) said = TextOf("TurnPrize/Text");
                Frames(1);
            }
            Seconds(2.0);  // the reels are judged a second after they stop
            const Balances now = Held();
            const std::string paid = FortuneWheelManager::PrizeWords(
                {pending_prize::Coins(now.coins - (5000 - row.cost)),
                 pending_prize::Diamonds(now.diamonds), pending_prize::Gems(now.gems)});
            EXPECT_EQ(said, paid);
        }
}

TEST(PrizeWordsTest, APrizeIsSaidInWords) {
    using pending_prize::Coins;
    using pending_prize::Diamonds;
    using pending_prize::Gems;
    const std::pair<std::vector<PrizePart>, const char*> rows[] = {
        {{}, "NO PRIZE THIS TIME"},
        {{Coins(0)}, "NO PRIZE THIS TIME"},
        {{Coins(734)}, "YOU WON 734 COINS"},
        {{Coins(1)}, "YOU WON 1 COIN"},
        {{Diamonds(1)}, "YOU WON 1 DIAMOND"},
        {{Coins(100), Diamonds(10), Gems(10)}, "YOU WON 100 COINS + 10 DIAMONDS + 10 GEMS"},
        {{Gems(10), Coins(5), Coins(5)}, "YOU WON 10 COINS + 10 GEMS"},
    };
    for (const auto& [prize, words] : rows)
        EXPECT_EQ(FortuneWheelManager::PrizeWords(prize), words);
}

}  // namespace
}  // namespace patrol
