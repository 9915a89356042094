#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

constexpr float kStep = 0.05f;  // s per frame: keys fall on whole frames

// A clip swinging the child "Leg" forward by `degrees` about X at mid-clip and back.
AnimationClip Swing(const char* name, float degrees, float length, bool loop) {
    const Quaternion rest = Quaternion::Identity();
    // The pose peaks at half the length and is back at rest at the end, so a loop joins without a
    // jump. Walk, with 40 degrees over 1 s, passes 20 degrees and a height of 0.05 at 0.25 s.
    return {name,
            length,
            loop,
            {{"Leg",
              {{0.f, {}, rest},
               {length * 0.5f, {0.f, 0.1f, 0.f}, Quaternion::AngleAxis(degrees, Vector3::Right())},
               {length, {}, rest}}}}};
}

// A positive turn about X tips the forward vector towards negative y, hence the minus sign, which
// makes the result match the angle given to AngleAxis. Dividing by kDegToRad turns radians into
// degrees.
float PitchOf(const Transform& t) {
    const Vector3 f = t.localRotation().Rotate(Vector3::Forward());
    return -std::atan2(f.y, f.z) / Quaternion::kDegToRad;
}

class AnimationTest : public test::EngineFixture {
protected:
    void Build() {
        LoadScene([this](Scene& s) {
            SceneObject& dog = s.CreateObject("Dog");
            leg = &s.CreateObject("Leg", &dog);
            // The leg rests away from the origin so that a keyed position replacing the rest
            // differs from one added to it: 0.05 against -0.25 for y in the Walk test.
            leg->transform().SetLocalPosition({0.2f, -0.3f, 0.4f});
            tail = &s.CreateObject("Tail", &dog);
            anim = &dog.AddComponent<Animation>();
            anim->clips = {Swing("Walk", 40.f, 1.f, true), Swing("Kick", -80.f, 0.4f, false)};
            // Wag has no key that brings it back, so at each loop it jumps from 30 degrees to -30.
            AnimationClip wag{"Wag", 0.5f, true, {}};
            wag.tracks.push_back({"Tail",
                                  {{0.f, {}, Quaternion::AngleAxis(-30.f, Vector3::Up())},
                                   {0.5f, {}, Quaternion::AngleAxis(30.f, Vector3::Up())}}});
            anim->clips.push_back(wag);
        });
    }
    void Run(float seconds) {
        // Rounding matters because a quotient such as 0.25 / 0.05 may come out just under 5 in
        // floats, and truncating it would lose a frame.
        engine->RunFrames(static_cast<int>(std::lround(seconds / kStep)), kStep);
    }

    // The scene owns these objects. The pointers are null until Build has run, so a test must call
    // it before using them.
    Animation* anim = nullptr;
    SceneObject* leg = nullptr;
    SceneObject* tail = nullptr;
};

// Sampling finds the two keys around the time: before the first and after the last it holds
// them, on a key it is that key, and past two keys at one moment it goes on from the later.
TEST(PosePlayerTest, SampleFindsTheKeysAroundTheTime) {
    AnimationTrack track{"", {}};
    // x is ten times the time, except the second key at 2 s, which jumps to 25.
    const std::pair<float, float> keys[] = {{0.f, 0.f},  {1.f, 10.f}, {2.f, 20.f}, {2.f, 25.f},
                                            {3.f, 30.f}, {4.f, 40.f}, {5.f, 50.f}, {6.f, 60.f}};
    for (auto [time, x] : keys) track.keys.push_back({time, {x, 0.f, 0.f}, {}});
    const struct {
        float time;
        float x;
    } kCases[] = {{-1.f, 0.f}, {0.f, 0.f},    {0.5f, 5.f},    {1.f, 10.f}, {1.5f, 15.f},
                  {2.f, 20.f}, {2.5f, 27.5f}, {5.75f, 57.5f}, {6.f, 60.f}, {9.f, 60.f}};
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.time);
        Vector3 at;
        Quaternion turn;
        PosePlayer::Sample(track, row.time, at, turn);
        EXPECT_FLOAT_EQ(at.x, row.x);
    }
}

// A sample that starts its search where the last one ended reads the same pose as a fresh one,
// whichever way the time went since: on a frame, a key further, round the loop, back, past the
// end, onto two keys at one moment.
TEST(PosePlayerTest, ASampleFromTheLastKeysEqualsAFreshOne) {
    AnimationTrack track{"", {}};
    for (int k = 0; k <= 40; ++k) {
        const float t = static_cast<float>(k) * 0.075f;
        track.keys.push_back({t, {t, -t, 2.f * t}, Quaternion::AngleAxis(9.f * t, Vector3::Up())});
    }
    track.keys.insert(track.keys.begin() + 20, track.keys[20]);  // two keys at one moment
    track.keys[21].position.x += 1.f;
    const float times[] = {0.f,  0.01f, 0.02f, 0.075f, 0.16f, 0.17f, 1.5f, 1.49f, 1.5f, 1.51f,
                           2.9f, 3.f,   3.2f,  0.03f,  0.03f, 2.2f,  0.f,  -1.f,  1.5f};
    std::size_t next = 1;
    for (float time : times) {
        SCOPED_TRACE(time);
        Vector3 fresh, kept;
        Quaternion freshTurn, keptTurn;
        PosePlayer::Sample(track, time, fresh, freshTurn);
        PosePlayer::Sample(track, time, kept, keptTurn, next);
        EXPECT_EQ(kept, fresh);
        EXPECT_EQ(keptTurn, freshTurn);
    }
}

TEST_F(AnimationTest, AClipPosesTheChildrenItNames) {
    Build();
    anim->Play("Walk");
    Run(0.25f);
    EXPECT_NEAR(PitchOf(leg->transform()), 20.f, 0.01f);
    EXPECT_NEAR(leg->transform().localPosition().y, 0.05f, 1e-5f);  // keyed, not the rest
    Run(0.25f);
    EXPECT_NEAR(PitchOf(leg->transform()), 40.f, 0.01f);
    Run(0.75f);  // looped round to a quarter again
    EXPECT_NEAR(PitchOf(leg->transform()), 20.f, 0.01f);
}

TEST_F(AnimationTest, AClipThatDoesNotLoopHoldsItsLastPose) {
    Build();
    anim->Play("Kick");
    Run(0.2f);
    EXPECT_NEAR(PitchOf(leg->transform()), -80.f, 0.01f);
    // 2.2 s in all is far beyond the clip's 0.4 s. Its last key is the rest rotation, so the held
    // pitch is 0, and the clip still counts as playing.
    Run(2.f);
    EXPECT_NEAR(PitchOf(leg->transform()), 0.f, 0.01f);
    EXPECT_EQ(anim->playing, "Kick");
}

TEST_F(AnimationTest, CrossFadeBlendsAndReturnsUntrackedPartsToRest) {
    Build();
    anim->Play("Wag");
    Run(0.1f);
    EXPECT_NEAR(tail->transform().localRotation().Yaw(), -30.f + 60.f * 0.2f, 0.5f);
    Run(0.15f);
    EXPECT_NEAR(tail->transform().localRotation().Yaw(), 0.f, 0.01f);
    anim->CrossFade("Walk", 0.5f);
    EXPECT_EQ(anim->previous, "Wag");
    Run(0.25f);  // halfway: the wag back at its start, half blended to rest; the walk at a quarter
    EXPECT_NEAR(tail->transform().localRotation().Yaw(), -15.f, 0.5f);
    EXPECT_NEAR(PitchOf(leg->transform()), 10.f, 0.5f);
    // 0.55 s in all exceeds the 0.5 s fade, so Wag is dropped. Walk has no track for the tail,
    // which must then be fully at rest.
    Run(0.3f);
    EXPECT_TRUE(anim->previous.empty());
    EXPECT_NEAR(tail->transform().localRotation().Yaw(), 0.f, 1e-3f);
    EXPECT_EQ(tail->transform().localPosition(), Vector3{});
}

TEST_F(AnimationTest, FadingToThePlayingClipChangesNothing) {
    Build();
    anim->Play("Walk");
    Run(0.25f);
    anim->CrossFade("Walk");
    EXPECT_TRUE(anim->previous.empty());
    Run(0.25f);
    // A restart at the CrossFade call would put the clip at 0.25 s here and give 20 degrees.
    EXPECT_NEAR(PitchOf(leg->transform()), 40.f, 0.01f);  // it did not restart
}

TEST_F(AnimationTest, UnknownClipIsLoggedAndIgnored) {
    Build();
    anim->Play("Walk");
    anim->CrossFade("Gallop");
    EXPECT_EQ(anim->playing, "Walk");
    EXPECT_TRUE(
        Logged("The animation state Gallop could not be played because it couldn't be found!"));
}

TEST_F(AnimationTest, AnimatorPlaysItsStateClipsAndLeavesThemAtTheirEnd) {
    Animator* a = nullptr;
    SceneObject* plank = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& root = s.CreateObject("Planks");
        plank = &s.CreateObject("Leg", &root);
        a = &root.AddComponent<Animator>();
        a->states = {"Rest", "Lower", "Raise"};
        a->clips = {Swing("Lower", 60.f, 1.f, false)};
        // Rest gives way to Lower when Go is set to 1, and Lower gives way to Raise once its 1 s
        // clip has run out.
        a->transitions = {{"Rest", "Lower", "Go", 1, false}, {"Lower", "Raise", "", 0, true}};
        a->SetEnabled(false);
    });
    Run(1.f);
    EXPECT_EQ(a->state, "");  // never enabled: no state yet
    a->SetEnabled(true);
    // Both this state and the one after SetInteger are read with no frame in between, so the
    // changes happen inside the calls.
    EXPECT_EQ(a->state, "Rest");
    Run(0.5f);
    EXPECT_EQ(a->state, "Rest");
    a->SetInteger("Go", 1);
    EXPECT_EQ(a->state, "Lower");
    Run(0.5f);
    EXPECT_NEAR(PitchOf(plank->transform()), 60.f, 0.01f);
    // Lower has now run for 0.95 s, just short of its end; the next 0.1 s crosses it.
    Run(0.45f);
    EXPECT_EQ(a->state, "Lower");
    Run(0.1f);
    EXPECT_EQ(a->state, "Raise");
}

// A playing clip remembers which object each track moves; a track given another path, or a clip
// list rebuilt, is looked up again.
TEST_F(AnimationTest, ATrackRenamedOrAClipRebuiltMovesTheObjectItNamesNow) {
    Build();
    anim->Play("Walk");
    Run(0.25f);
    EXPECT_NEAR(PitchOf(leg->transform()), 20.f, 0.01f);
    anim->clips[0].tracks[0].path = "Tail";  // in place: same clip, same track list
    Run(0.25f);
    EXPECT_NEAR(PitchOf(tail->transform()), 40.f, 0.01f);
    EXPECT_NEAR(PitchOf(leg->transform()), 20.f, 0.01f) << "left where it was";
    anim->clips = {Swing("Walk", -30.f, 1.f, true)};  // a new list: the leg again, other keys
    Run(0.75f);                                       // round the loop to a quarter
    EXPECT_NEAR(PitchOf(leg->transform()), -15.f, 0.01f);
}

// The state machines pose their parts every frame by a shorter road than a lone sample: each
// frame, both wings stand exactly (bit for bit) where a fresh sample of the state's clip puts
// them, and a state that moves nothing leaves them where the last beat left them.
TEST_F(AnimationTest, AnimatorPosesEqualAFreshSampleOfTheStateClipEveryFrame) {
    Animator* a = nullptr;
    SceneObject* wings[2] = {nullptr, nullptr};
    LoadScene([&](Scene& s) {
        SceneObject& bird = s.CreateObject("Bird");
        a = &bird.AddComponent<Animator>();
        a->states = {"Wait", "Beat"};
        AnimationClip beat{"Beat", 0.7f, false, {}};
        for (int w = 0; w < 2; ++w) {
            const float side = w == 0 ? -1.f : 1.f;
            const char* name = w == 0 ? "Left" : "Right";
            wings[w] = &s.CreateObject(name, &bird);
            AnimationTrack t{name, {}};
            for (int k = 0; k <= 9; ++k) {
                const float at = 0.7f * static_cast<float>(k * k) / 81.f;  // uneven spacing
                t.keys.push_back({at,
                                  {side * 0.1f, 0.01f * static_cast<float>(k), 0.f},
                                  Quaternion::AngleAxis(side * (35.f * std::sin(7.f * at) + 3.f),
                                                        Vector3::Forward())});
            }
            beat.tracks.push_back(t);
        }
        a->clips = {{"Wait", 0.2f, false, {}}, beat};
        a->transitions = {{"Wait", "Beat", "", 0, true}, {"Beat", "Wait", "", 0, true}};
    });
    int beatFrames = 0, waitFrames = 0;
    for (int frame = 0; frame < 150; ++frame) {
        SCOPED_TRACE(frame);
        Vector3 p[2];
        Quaternion q[2];
        for (int w = 0; w < 2; ++w) {
            p[w] = wings[w]->transform().localPosition();
            q[w] = wings[w]->transform().localRotation();
        }
        engine->RunFrames(1, 1.f / 60.f);
        const bool beating = a->state == "Beat";
        ++(beating ? beatFrames : waitFrames);
        for (int w = 0; w < 2; ++w) {
            const auto track = static_cast<std::size_t>(w);
            if (beating)
                PosePlayer::Sample(a->clips[1].tracks[track],
                                   PosePlayer::ClipTime(a->clips[1], a->stateTime), p[w], q[w]);
            EXPECT_EQ(wings[w]->transform().localPosition(), p[w]);
            EXPECT_EQ(wings[w]->transform().localRotation(), q[w]);
        }
    }
    EXPECT_GT(beatFrames, 60);
    EXPECT_GT(waitFrames, 20);
}

// One return from any state (the flock's birds go back to choosing so): every state that has
// played through takes it, and its own target, once played through, is not entered again.
TEST_F(AnimationTest, AReturnFromAnyStateLeavesEveryOtherStateAtItsEnd) {
    Animator* a = nullptr;
    LoadScene([&](Scene& s) {
        a = &s.CreateObject("Bird").AddComponent<Animator>();
        a->states = {"Choose", "Flap", "Glide"};
        a->clips = {
            {"Choose", 0.2f, false, {}}, {"Flap", 0.3f, false, {}}, {"Glide", 0.5f, false, {}}};
        a->transitions = {{"Choose", "Flap", "Num", 1, true},
                          {"Choose", "Glide", "Num", 2, true},
                          {"", "Choose", "", 0, true}};
    });
    const struct {
        int num;
        const char* state;
        float seconds;  // played through after this long (whole frames)
    } rows[] = {{1, "Flap", 0.3f}, {2, "Glide", 0.5f}, {1, "Flap", 0.3f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        a->SetInteger("Num", 0);
        Run(0.5f);  // past the end of "Choose": held there, its stateTime still growing
        EXPECT_EQ(a->state, "Choose");
        EXPECT_NEAR(a->stateTime, 0.5f, 0.2f);
        a->SetInteger("Num", row.num);
        EXPECT_EQ(a->state, row.state);
        a->SetInteger("Num", 0);
        Run(row.seconds - kStep);
        EXPECT_EQ(a->state, row.state);
        Run(kStep);
        EXPECT_EQ(a->state, "Choose");
    }
}

// While a state's clip plays, only the transitions that wait for its end wait: one on a
// parameter alone fires mid-clip, whichever comes first in the list.
TEST_F(AnimationTest, ATransitionOnAParameterAloneDoesNotWaitForTheClipsEnd) {
    const struct {
        int halt;  // the parameter, set after 0.3 s of the 1 s clip
        const char* at05;
        const char* at12;
    } rows[] = {{0, "Walk", "Rest"}, {1, "Stop", "Stop"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.halt);
        Animator* a = nullptr;
        LoadScene([&](Scene& s) {
            a = &s.CreateObject("Dog").AddComponent<Animator>();
            a->states = {"Walk", "Rest", "Stop"};
            a->clips = {Swing("Walk", 30.f, 1.f, false)};
            a->transitions = {{"Walk", "Rest", "", 0, true}, {"Walk", "Stop", "Halt", 1, false}};
        });
        Run(0.3f);
        a->SetInteger("Halt", row.halt);
        Run(0.2f);
        EXPECT_EQ(a->state, row.at05);
        Run(0.7f);
        EXPECT_EQ(a->state, row.at12);
    }
}

// Copies made while the scene runs (a flock's birds) get their animator switched on as it is
// added, before its states are filled in: it takes up its first state on its next frame.
TEST_F(AnimationTest, AnAnimatorGivenItsStatesAfterItWasSwitchedOnStartsInTheFirst) {
    LoadScene([](Scene& s) { s.CreateObject("Root"); });
    Run(0.1f);
    SceneObject& bird = ActiveScene().CreateObject("Bird");
    auto& a = bird.AddComponent<Animator>();
    a.states = {"Choose", "Flap"};
    a.transitions = {{"Choose", "Flap", "Num", 1, false}};
    Run(0.1f);
    EXPECT_EQ(a.state, "Choose");
    a.SetInteger("Num", 1);
    EXPECT_EQ(a.state, "Flap");
}

}  // namespace
}  // namespace patrol
