#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "app/desktop/AudioMixer.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

constexpr int kRate = 48000;

// Upward zero crossings per second of a lightly smoothed signal: it climbs with the tone.
double Crossings(const std::vector<float>& s) {
    int count = 0;
    float smooth = 0.f, last = 0.f;
    for (float v : s) {
        smooth += (v - smooth) * 0.2f;
        // Strictly below zero, then at or above it: a run of exact zeros counts once.
        if (last < 0.f && smooth >= 0.f) ++count;
        last = smooth;
    }
    // Scales the count to one second: 100 crossings in 24000 samples give 200.
    return count * static_cast<double>(kRate) / static_cast<double>(s.size());
}

class EngineSoundTest : public test::GamePlaySceneFixture {
protected:
    std::vector<float> Mix() {
        std::vector<float> out(kRate / 2);
        mixer.Render(engine->Audio(), out);
        return out;
    }
    // Only the player's engine: the music and the other sounds of the scene are muted.
    void OnlyEngineOf(SceneObject& player) {
        for (const Ref<AudioSource>& r : engine->Audio().Sources())
            if (AudioSource* s = r.Get()) s->mute = &s->Owner() != &player;
        // Must follow the loop, which clears mute on all of the player's own sources, including
        // this one.
        player.GetComponents<AudioSource>()[1]->mute = true;  // the tyres
    }
    AudioMixer mixer{kRate};
};

TEST_F(EngineSoundTest, TheEngineRisesWithSpeedAndAPausedGameIsSilent) {
    PoliceGamePlay& game = Load(1, 1, 2);
    game.StartLevel();
    Frames(30);
    SceneObject& car = *game.car1;
    OnlyEngineOf(car);
    const auto* vehicle = car.GetComponent<VehicleController>();
    const auto* sound = car.GetComponent<AudioSource>();
    ASSERT_TRUE(sound->isPlaying()) << "the engine idles once the mission starts";
    const float idlePitch = sound->pitch;
    const double idle = Crossings(Mix());

    engine->Input().SetKey("W", true);
    Seconds(3.0);
    ASSERT_GT(vehicle->SpeedKmh(), 20.f) << "the car should be under way";
    EXPECT_GT(sound->pitch, idlePitch + 0.3f);
    const double fast = Crossings(Mix());
    EXPECT_GT(fast, idle * 1.3) << "idle " << idle << " crossings/s, at speed " << fast;

    AudioSystem::SetPaused(true);
    Mix();  // the pause fades the sound out first
    for (float v : Mix()) ASSERT_EQ(v, 0.f);
}

// Loudness as a small speaker gives it back: the mix high-passed twice at about 150 Hz, so an
// engine that only rumbles below what a speaker can play counts as the silence it is.
struct SpeakerLevel {
    float hp1 = 0.f, in1 = 0.f, hp2 = 0.f, in2 = 0.f;
    double sum = 0.0, window = 0.0, quietest = 1e9;
    std::size_t count = 0, inWindow = 0;
    void Add(std::span<const float> samples) {
        for (float v : samples) {
            hp1 = 0.98f * (hp1 + v - in1);
            in1 = v;
            hp2 = 0.98f * (hp2 + hp1 - in2);
            in2 = hp1;
            const double e = static_cast<double>(hp2) * hp2;
            sum += e;
            window += e;
            ++count;
            if (++inWindow == kRate / 10) {  // the quietest tenth of a second
                quietest = std::min(quietest, std::sqrt(window / static_cast<double>(inWindow)));
                window = 0.0;
                inWindow = 0;
            }
        }
    }
    double Rms() const { return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0; }
};

// What a player hears of the engine through a drive: standing, under gas, coasting with no pedal,
// braking and standing again, each rendered in step with the frames as the sound output renders
// it. In no phase may the engine sink far below its own sound under gas, nor under the music:
// before, it fell 13 dB from gas to a coast, to 15 dB under the music.
TEST_F(EngineSoundTest, TheEngineIsHeardOverTheMusicWhetherDrivingCoastingOrBraking) {
    PoliceGamePlay& game = Load(1, 1, 2);
    game.StartLevel();
    Frames(30);
    SceneObject& car = *game.mainPlayer;
    auto listen = [&](const char* key, double seconds) {
        if (key) engine->Input().SetKey(key, true);
        SpeakerLevel level;
        std::vector<float> frame(kRate / 60);
        for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
            Frames(1);
            mixer.Render(engine->Audio(), frame);
            level.Add(frame);
        }
        if (key) engine->Input().SetKey(key, false);
        return level;
    };
    for (const Ref<AudioSource>& r : engine->Audio().Sources())
        if (AudioSource* s = r.Get()) s->mute = s->Owner().Name() != "BackgroundMusic";
    const double music = listen(nullptr, 1.0).Rms();
    ASSERT_GT(music, 0.0);
    OnlyEngineOf(car);
    struct Phase {
        const char* name;
        const char* key;
        double seconds;
    };
    const Phase phases[] = {{"standing", nullptr, 1.0},
                            {"gas", "W", 3.0},
                            {"coasting", nullptr, 2.0},
                            {"braking", "S", 0.8},
                            {"standing again", nullptr, 1.5}};
    std::vector<SpeakerLevel> heard;
    for (const Phase& p : phases) heard.push_back(listen(p.key, p.seconds));
    const double gas = heard[1].Rms();
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(phases[i].name);
        // At most 9 dB under its sound with the gas down, and 8 dB under the music.
        EXPECT_GT(heard[i].quietest, gas * 0.35) << "against " << gas << " under gas";
        EXPECT_GT(heard[i].quietest, music * 0.4) << "against the music's " << music;
    }
}

// A crash that loses the mission pauses the game's sound for the result; the crash itself rings
// out over that pause while the engine falls silent.
TEST_F(EngineSoundTest, ACrashThatLosesTheMissionIsHeardThroughThePause) {
    PoliceGamePlay& game = Load(1, 1, 2);
    game.StartLevel();
    Frames(10);
    SceneObject& car = *game.car1;
    Collision crash;
    crash.relativeVelocity = {0.f, 0.f, 12.f};
    car.GetComponent<ImpactSound>()->OnCollisionEntered(crash);
    game.GameOver();  // as the collision rules do for a car hit by traffic
    ASSERT_TRUE(AudioSystem::Paused());
    Frames(1);
    // Only the car: the loss's own jingle and the music are not what is listened for.
    for (const Ref<AudioSource>& r : engine->Audio().Sources())
        if (AudioSource* s = r.Get()) s->mute = &s->Owner() != &car;
    std::vector<float> first(kRate / 10);  // the pause fades the engine out meanwhile
    mixer.Render(engine->Audio(), first);
    std::vector<float> after(kRate / 10);
    mixer.Render(engine->Audio(), after);
    double sum = 0.0;
    for (float v : after) sum += static_cast<double>(v) * v;
    EXPECT_GT(sum / static_cast<double>(after.size()), 1e-4) << "the crash is heard";
    car.GetComponent<ImpactSound>()->source->SetEnabled(false);
    std::vector<float> rest(kRate / 10);
    mixer.Render(engine->Audio(), rest);
    for (float v : rest) ASSERT_EQ(v, 0.f) << "the engine itself is silent";
}

}  // namespace
}  // namespace patrol
