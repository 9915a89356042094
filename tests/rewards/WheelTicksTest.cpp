#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/Audio.h"
#include "platform/Engine.h"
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

}  // namespace
}  // namespace patrol
