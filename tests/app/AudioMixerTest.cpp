#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/desktop/AudioMixer.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/PhysicsModule.h"
#include "platform/SceneObject.h"
#include "scenes/SceneCatalogue.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

constexpr int kRate = 48000;

// The period of the sound in samples: after the autocorrelation first drops below zero, the
// shortest lag that repeats the sound nearly as well as the best one (down to 10 Hz).
int Period(const std::vector<float>& s) {
    // The lag must be smaller than the number of samples, or the unsigned n wraps round. Callers
    // pass 12000 samples and lags stay below 4800.
    auto correlation = [&](int lag) {
        double sum = 0.0;
        const auto n = s.size() - static_cast<std::size_t>(lag);
        for (std::size_t i = 0; i < n; ++i)
            sum += static_cast<double>(s[i]) * s[i + static_cast<std::size_t>(lag)];
        // The mean rather than the sum, so that long lags, which have fewer pairs to add up,
        // compare fairly with short ones.
        return sum / static_cast<double>(n);
    };
    // Steps over the peak around lag 0, where any smooth sound resembles itself and would look
    // like a very short period.
    int lag = 1;
    while (lag < kRate / 10 && correlation(lag) > 0.0) ++lag;
    std::vector<double> c(static_cast<std::size_t>(kRate / 10), 0.0);
    double best = 0.0;
    for (int l = lag; l < kRate / 10; ++l)
        best = std::max(best, c[static_cast<std::size_t>(l)] = correlation(l));
    // Multiples of the period match about as well as the period itself, so the best lag could be a
    // multiple. With a period of 600 samples, lags 600 and 1200 both score high, and the first to
    // reach 90 percent lies at or just before 600.
    for (int l = lag; l < kRate / 10; ++l)
        if (c[static_cast<std::size_t>(l)] >= best * 0.9) return l;
    // No lag qualified, for example because the correlation never fell to zero within the range.
    return 0;
}

double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    // The lower limit of 1 makes an empty buffer give 0 instead of dividing by zero.
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(s.size(), 1)));
}

class AudioMixerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene([this](Scene& s) {
            auto& source = s.CreateObject("Engine").AddComponent<AudioSource>();
            source.clip = std::make_shared<AudioClip>(
                AudioClip{"engine", 2.f, AudioClip::Voice::Engine, 80.f, 0.8f});
            source.loop = true;
            source.playOnAwake = true;
            engine_ = source;
        });
    }
    // A quarter second of the mix, after a frame of the game.
    std::vector<float> Mix() {
        Frames(1);
        std::vector<float> out(kRate / 4);
        mixer.Render(engine->Audio(), out);
        return out;
    }
    // Shared by all renders of a test, so each Mix goes on from the state the previous one left.
    AudioMixer mixer{kRate};
    Ref<AudioSource> engine_;
};

TEST_F(AudioMixerTest, EngineToneRisesWithPitchAndGlides) {
    ASSERT_TRUE(engine_->isPlaying());
    engine_->pitch = 1.f;
    const int idle = Period(Mix());
    engine_->pitch = 2.f;
    const int fast = Period(Mix());
    ASSERT_GT(idle, 0);
    // Twice the pitch means half the period: 600 and 300 samples would give exactly 2. The
    // tolerance covers Period stopping slightly before a peak.
    EXPECT_NEAR(static_cast<double>(idle) / fast, 2.0, 0.15)
        << "idle period " << idle << " samples, fast " << fast;
}

TEST_F(AudioMixerTest, VolumeMuteStopAndPauseSilence) {
    const double full = Rms(Mix());
    EXPECT_GT(full, 0.05);
    engine_->volume = 0.25f;
    EXPECT_LT(Rms(Mix()), full * 0.5);
    engine_->volume = 1.f;

    struct Case {
        const char* name;
        void (*apply)(AudioSource&, AudioSystem&);
        void (*undo)(AudioSource&, AudioSystem&);
    };
    const Case cases[] = {
        {"paused", [](AudioSource&, AudioSystem& a) { a.paused = true; },
         [](AudioSource&, AudioSystem& a) { a.paused = false; }},
        {"muted", [](AudioSource& s, AudioSystem&) { s.mute = true; },
         [](AudioSource& s, AudioSystem&) { s.mute = false; }},
        {"stopped", [](AudioSource& s, AudioSystem&) { s.Stop(); },
         [](AudioSource& s, AudioSystem&) { s.Play(); }},
        {"disabled", [](AudioSource& s, AudioSystem&) { s.SetEnabled(false); },
         [](AudioSource& s, AudioSystem&) {
             s.SetEnabled(true);
             s.Play();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply(*engine_, engine->Audio());
        Mix();  // the pause fades out over its first few hundredths of a second
        EXPECT_EQ(Rms(Mix()), 0.0);
        c.undo(*engine_, engine->Audio());
        EXPECT_GT(Rms(Mix()), 0.05);
    }
}

// The player's volumes: a looping chord is the music, the engine an effect; each follows its
// own volume, and 0 (mute, or a window without focus) silences it.
TEST_F(AudioMixerTest, MusicAndEffectsFollowTheirOwnVolumes) {
    auto& music = ActiveScene().CreateObject("Music").AddComponent<AudioSource>();
    music.clip =
        std::make_shared<AudioClip>(AudioClip{"music", 4.f, AudioClip::Voice::Chord, 220.f, 0.3f});
    music.loop = true;
    music.Play();
    Mix();
    struct Row {
        const char* name;
        float music, effects;
    };
    std::vector<double> level;
    for (const Row& r :
         {Row{"both", 1.f, 1.f}, Row{"music only", 1.f, 0.f}, Row{"effects only", 0.f, 1.f},
          Row{"effects at a quarter", 0.f, 0.25f}, Row{"silent", 0.f, 0.f}}) {
        SCOPED_TRACE(r.name);
        mixer.SetVolumes(r.music, r.effects);
        Mix();
        level.push_back(Rms(Mix()));
    }
    EXPECT_GT(level[1], 0.01);
    EXPECT_GT(level[2], 0.01);
    EXPECT_GT(level[0], std::max(level[1], level[2]));
    EXPECT_LT(level[3], level[2] * 0.5);
    EXPECT_EQ(level[4], 0.0);
}

// A pause lowers the sound over a few hundredths of a second and lifts it the same way: no
// sample jumps further than the tone itself moves from one sample to the next. A source that
// plays through the pause (a result's jingle) is heard while the rest is silent.
TEST_F(AudioMixerTest, APauseFadesInsteadOfClickingAndAJingleSoundsThroughIt) {
    auto chunk = [this] {
        std::vector<float> out(kRate / 100);  // 10 ms
        mixer.Render(engine->Audio(), out);
        return out;
    };
    auto steepest = [](const std::vector<float>& a, float before) {
        float worst = 0.f;
        for (float v : a) {
            worst = std::max(worst, std::abs(v - before));
            before = v;
        }
        return worst;
    };
    Frames(1);
    std::vector<float> playing;
    for (int i = 0; i < 10; ++i) playing = chunk();
    const float smooth = steepest(playing, playing.front());
    ASSERT_GT(smooth, 0.f);
    for (bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "pausing" : "resuming");
        AudioSystem::SetPaused(pause);
        float last = playing.back();
        float worst = 0.f;
        std::vector<float> faded;
        for (int i = 0; i < 6; ++i) {
            faded = chunk();
            worst = std::max(worst, steepest(faded, last));
            last = faded.back();
        }
        EXPECT_LE(worst, smooth * 1.5f);
        if (pause)
            EXPECT_EQ(Rms(faded), 0.0) << "silent once faded";
        else
            EXPECT_GT(Rms(faded), 0.05);
        playing = faded;
    }

    engine_->SetEnabled(false);
    auto& jingle = ActiveScene().CreateObject("Jingle").AddComponent<AudioSource>();
    jingle.clip =
        std::make_shared<AudioClip>(AudioClip{"jingle", 1.6f, AudioClip::Voice::Win, 523.f, 0.8f});
    jingle.ignoreListenerPause = true;
    AudioSystem::SetPaused(true);
    jingle.Play();
    EXPECT_GT(Rms(Mix()), 0.01);
    EXPECT_GT(jingle.playbackTime(), 0.f) << "its clip runs on through the pause";
}

// A clip played on its source (the result jingles) starts from its beginning too, from silence
// into its attack: joined where the game already had it, a frame in, it began with a click.
TEST_F(AudioMixerTest, APlayedClipStartsFromItsBeginningWithoutAClick) {
    engine_->Stop();
    auto& jingle = ActiveScene().CreateObject("Jingle").AddComponent<AudioSource>();
    jingle.clip =
        std::make_shared<AudioClip>(AudioClip{"jingle", 1.6f, AudioClip::Voice::Win, 523.f, 0.8f});
    std::vector<float> out(kRate / 100);
    mixer.Render(engine->Audio(), out);        // silence before it
    for (int round = 0; round < 2; ++round) {  // and when played again
        SCOPED_TRACE(round);
        jingle.Play();
        Frames(1);
        ASSERT_GT(jingle.playbackTime(), 0.01f) << "the game has it a frame in";
        mixer.Render(engine->Audio(), out);
        EXPECT_LT(std::abs(out.front()), 0.01f) << "no step into the first sample";
        float steepest = 0.f;
        for (std::size_t i = 1; i < out.size(); ++i)
            steepest = std::max(steepest, std::abs(out[i] - out[i - 1]));
        EXPECT_LT(steepest, 0.02f);
        EXPECT_GT(Rms(out), 0.001) << "it sounds";
        Frames(30);
        mixer.Render(engine->Audio(), out);
    }
}

// The music loop changes chord every two beats and goes round every 16 s: neither is heard as a
// click. The steepest step of the whole run is no steeper than within a chord.
TEST_F(AudioMixerTest, TheMusicChangesChordAndLoopsWithoutAClick) {
    engine_->clip =
        std::make_shared<AudioClip>(AudioClip{"music", 16.f, AudioClip::Voice::Chord, 220.f, 0.3f});
    engine_->Play();
    std::vector<float> piece(kRate / 60), all;
    for (int frame = 0; frame < 17 * 60; ++frame) {
        Frames(1);
        mixer.Render(engine->Audio(), piece);
        all.insert(all.end(), piece.begin(), piece.end());
    }
    auto steepest = [&](std::size_t from, std::size_t to) {
        float worst = 0.f;
        for (std::size_t i = from + 1; i < to; ++i)
            worst = std::max(worst, std::abs(all[i] - all[i - 1]));
        return worst;
    };
    float within = 0.f;  // inside the chords, away from where one gives way to the next
    for (std::size_t second = 1; second < 17; ++second)
        within = std::max(within,
                          steepest(second * kRate + kRate / 20, (second + 1) * kRate - kRate / 20));
    ASSERT_GT(within, 0.f);
    EXPECT_LE(steepest(kRate, all.size()), within * 1.1f);
}

TEST_F(AudioMixerTest, OneShotSoundsOnceOverTheLoop) {
    // With the loop stopped, whatever is heard can only be the coin.
    engine_->Stop();
    auto coin =
        std::make_shared<AudioClip>(AudioClip{"coin", 0.3f, AudioClip::Voice::Coin, 1400.f, 0.7f});
    engine_->PlayOneShot(coin);
    EXPECT_GT(Rms(Mix()), 0.01) << "the coin sounds";
    Frames(30);
    EXPECT_EQ(Rms(Mix()), 0.0) << "and is over after its length";
}

// A click shorter than one piece of the mix ends inside that piece: what follows it is silence,
// not the click's start played again.
TEST_F(AudioMixerTest, AOneShotEndsInsideOnePieceWithoutStartingAgain) {
    engine_->Stop();
    auto click = std::make_shared<AudioClip>(
        AudioClip{"click", 0.05f, AudioClip::Voice::Coin, 1400.f, 0.7f});
    engine_->PlayOneShot(click);
    const std::vector<float> mix = Mix();  // a quarter second: five times the click
    const auto end = static_cast<std::ptrdiff_t>(kRate * 0.05f) + 1;
    EXPECT_GT(Rms(std::vector<float>(mix.begin(), mix.begin() + end - 1)), 0.01) << "it sounds";
    EXPECT_EQ(Rms(std::vector<float>(mix.begin() + end, mix.end())), 0.0) << "then silence";
}

// A one-shot sounds from its start, although the game has moved it on by a frame before the
// mix first sees it: a 30 ms tick is heard whole (it began 17 ms in, all but silent).
TEST_F(AudioMixerTest, AShortOneShotSoundsFromItsStart) {
    engine_->Stop();
    auto tick = std::make_shared<AudioClip>(
        AudioClip{"tick", 0.03f, AudioClip::Voice::Click, 2400.f, 0.35f});
    engine_->PlayOneShot(tick);
    const std::vector<float> mix = Mix();
    const auto first = static_cast<std::ptrdiff_t>(kRate * 0.02f);
    EXPECT_GT(Rms(std::vector<float>(mix.begin(), mix.begin() + first)), 0.01);
    EXPECT_EQ(Rms(std::vector<float>(mix.begin() + static_cast<std::ptrdiff_t>(kRate * 0.03f) + 1,
                                     mix.end())),
              0.0)
        << "once";
}

// A sound device asks for what it has played, not for one frame's worth: some frames nothing,
// others two frames at once. The pieces must join into the same sound as one long render.
TEST_F(AudioMixerTest, PiecesOfAnyLengthJoinIntoOneUnbrokenSound) {
    engine_->clip =
        std::make_shared<AudioClip>(AudioClip{"music", 1.f, AudioClip::Voice::Chord, 330.f, 0.8f});
    engine_->Play();
    const double start = engine_->playbackTime();
    // The ten pieces add up to 8000 samples, an average of 800 per frame, or 60 frames a second at
    // this rate. Eight rounds make 64000 samples, which takes the one-second clip past its loop
    // point.
    const std::size_t pieces[] = {800, 0, 1600, 300, 1300, 0, 0, 2400, 800, 800};
    std::vector<float> joined;
    for (int round = 0; round < 8; ++round)
        for (std::size_t n : pieces) {
            std::vector<float> piece(n);
            mixer.Render(engine->Audio(), piece);
            joined.insert(joined.end(), piece.begin(), piece.end());
            // The game moves on after each piece, the empty ones included, so its clock and the
            // rendered sound keep drifting apart and meeting again.
            Frames(1);
        }
    ASSERT_GT(joined.size(), static_cast<std::size_t>(kRate)) << "past the loop point";

    // The same stretch in one call, from a source standing where the first piece began.
    test::EngineFixture::TearDown();
    // Builds a new scene and points engine_ at its new source, which is why the clip has to be set
    // again.
    SetUp();
    engine_->clip =
        std::make_shared<AudioClip>(AudioClip{"music", 1.f, AudioClip::Voice::Chord, 330.f, 0.8f});
    engine_->Play();
    ASSERT_EQ(engine_->playbackTime(), start);
    // The fixture's mixer has already played the pieces and would go on from there, so the
    // reference needs a fresh one.
    AudioMixer whole{kRate};
    std::vector<float> reference(joined.size());
    whole.Render(engine->Audio(), reference);
    // Equal but for a rounding of the clip time that lands a note's start one sample apart.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < joined.size(); ++i)
        if (std::abs(joined[i] - reference[i]) > 1e-4f) ++differing;
    // Of 64000 samples, fewer than 64 may differ.
    EXPECT_LT(differing, joined.size() / 1000) << "of " << joined.size() << " samples";

    // Played again from the start, it starts again rather than going on.
    Frames(30);
    std::vector<float> again(kRate / 10);
    // Moves the mixer on from the reference; these samples are overwritten by the render after the
    // restart, and only that one is compared.
    whole.Render(engine->Audio(), again);
    engine_->Stop();
    // No frame passes between Stop and Play, so the mixer has to notice the restart without ever
    // rendering the source as stopped.
    engine_->Play();
    whole.Render(engine->Audio(), again);
    differing = 0;
    for (std::size_t i = 0; i < again.size(); ++i)
        if (std::abs(again[i] - reference[i]) > 1e-4f) ++differing;
    EXPECT_LT(differing, again.size() / 1000);
}

TEST_F(AudioMixerTest, EveryVoiceMakesABoundedSound) {
    engine_->Stop();
    // Tries the values from 0 to Lose; a voice added after Lose is not covered until this limit
    // moves.
    for (int v = 0; v <= static_cast<int>(AudioClip::Voice::Lose); ++v) {
        SCOPED_TRACE(v);
        auto clip = std::make_shared<AudioClip>(
            AudioClip{"voice", 1.f, static_cast<AudioClip::Voice>(v), 440.f, 1.f});
        engine_->clip = clip;
        engine_->Play();
        const std::vector<float> out = Mix();
        EXPECT_GT(Rms(out), 0.005);
        // An assertion rather than an expectation, so a voice that is too loud reports one sample
        // and not thousands.
        for (float s : out) ASSERT_LE(std::abs(s), 1.f);
    }
}

// Every screen outside a mission plays its own music loop, the reward scene included.
class ScreenMusicTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstallPhysics();
        RegisterScenes(engine->Scenes());
    }
    // The screen's music alone: every other source of the scene is muted.
    AudioSource* OnlyMusic() {
        // Stays null when no live source belongs to an object named "ScreenMusic". The muting
        // applies to the sources present now, so call this again after each scene load.
        AudioSource* music = nullptr;
        for (const Ref<AudioSource>& r : engine->Audio().Sources())
            if (AudioSource* s = r.Get()) {
                s->mute = s->Owner().Name() != "ScreenMusic";
                if (!s->mute) music = s;
            }
        return music;
    }
    std::vector<float> Mix() {
        std::vector<float> out(kRate);
        mixer.Render(engine->Audio(), out);
        return out;
    }
    AudioMixer mixer{kRate};
};

TEST_F(ScreenMusicTest, EveryScreenHasAMusicLoop) {
    double rewardRms = 0.0;
    for (SceneId id : {SceneId::Start, SceneId::MainMenu, SceneId::ModeSelection,
                       SceneId::LevelSelection, SceneId::SpinWheel}) {
        const int index = static_cast<int>(id);
        SCOPED_TRACE(*engine->Scenes().NameOf(index));
        engine->Scenes().LoadScene(index);
        Frames(2);
        AudioSource* music = OnlyMusic();
        ASSERT_NE(music, nullptr) << "no music on this screen";
        EXPECT_TRUE(music->isPlaying());
        EXPECT_TRUE(music->loop);
        const double rms = Rms(Mix());
        EXPECT_GT(rms, 0.01);
        if (id == SceneId::SpinWheel) rewardRms = rms;
    }
    // Also fails if the reward scene is ever dropped from the list above, since the value then
    // stays 0.
    ASSERT_GT(rewardRms, 0.0);
}

TEST_F(ScreenMusicTest, TheRewardSceneMusicLoopsAndPausesWithTheGame) {
    engine->Scenes().LoadScene(static_cast<int>(SceneId::SpinWheel));
    Frames(2);
    AudioSource* music = OnlyMusic();
    ASSERT_NE(music, nullptr);
    const float length = music->clip->length;
    Seconds(length + 1.0);
    ASSERT_EQ(music, OnlyMusic()) << "the same source plays on";
    EXPECT_TRUE(music->isPlaying()) << "past the end of its clip";
    EXPECT_LT(music->playbackTime(), 2.f) << "back near the start of the loop";
    EXPECT_GT(Rms(Mix()), 0.01);
    AudioSystem::SetPaused(true);
    Mix();
    EXPECT_EQ(Rms(Mix()), 0.0);
    AudioSystem::SetPaused(false);
    EXPECT_GT(Rms(Mix()), 0.01);
}

}  // namespace
}  // namespace patrol
