/*
 * An animal on a ground plate is driven by stick axes, flags, keys and its own actions, and its
 * movement, turning, clip and sound are checked. SetUp builds the scene, lets the animal settle
 * and calls up(), so tests begin on Idle with the audio source disabled. Movement input takes
 * effect when a physics step runs, through Steps or a long enough Frame. Kick and _downstate
 * change clip and sound at once, and the animal falls back to idle when their wait is over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "gameplay/Human_Controller1.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "tests/platform/PhysicsFixture.h"

namespace patrol {
namespace {

// The tables below give speeds and turns as multiples of these two: a run of 1.8 is 3.6 m/s, and a
// turn of -1 is 90 degrees/s to the left.
constexpr float kMoveSpeed = 2.f;   // m/s
constexpr float kTurnSpeed = 90.f;  // degrees/s

// Holds the one animal of the scene. Person and _audiosource are not assigned in SetUp; the
// component finds them itself, so Clip() and Source() work only once it has run.
class Human_Controller1Test : public test::PhysicsFixture {
protected:
    // Several tests call this again for each row, which gives them a new animal with its flags
    // clear, back at the start and facing +z.
    void SetUp() override {
        PhysicsFixture::SetUp();
        LoadScene([this](Scene& s) {
            Ground(s);
            SceneObject& dog = s.CreateObject("animal1");
            dog.SetTag("Player");
            dog.transform().SetPosition({0.f, 0.4f, 0.f});
            auto& body = dog.AddComponent<Rigidbody>();
            // Keeps contacts from turning the body, so the yaw the tests measure comes from the
            // controller.
            body.freezeRotation = true;
            body.mass = 30.f;
            auto& capsule = dog.AddComponent<CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 0.8f;
            s.CreateObject("Legs", &dog);
            auto& clips = dog.AddComponent<Animation>();
            // The names are those the tests compare Clip() with.
            for (const char* name : {"Walk", "Run", "Idle", "Kick", "Up"})
                clips.clips.push_back({name, 1.f, true, {}});
            auto& source = dog.AddComponent<AudioSource>();
            // With this set, enabling the source is enough to start its clip, which the footstep
            // test relies on.
            source.playOnAwake = true;
            human = &dog.AddComponent<Human_Controller1>();
            human->moveSpeed = kMoveSpeed;
            human->turnSpeed = kTurnSpeed;
            human->walk = std::make_shared<AudioClip>(AudioClip{"walk", 0.6f});
            human->kick = std::make_shared<AudioClip>(AudioClip{"kick", 0.4f});
            human->_up = std::make_shared<AudioClip>(AudioClip{"up", 0.8f});
            source.clip = human->walk;  // what plays when the first step enables it
        });
        Steps(30);  // settle on the ground
        // Puts the clip on Idle and disables the source, so a test sees only the changes it causes
        // itself.
        human->up();
    }
    // The axes keep their values until set again, so one call holds the stick over any number of
    // steps. Note the order: vertical comes first.
    void Stick(float vertical, float horizontal) {
        engine->Input().SetAxis("Vertical", vertical);
        engine->Input().SetAxis("Horizontal", horizontal);
    }
    Transform& Body() { return human->GetTransform(); }
    const std::string& Clip() { return human->Person->playing; }
    AudioSource& Source() { return *human->_audiosource; }

    Human_Controller1* human = nullptr;
};

TEST_F(Human_Controller1Test, FirstFrameFindsItsParts) {
    EXPECT_NE(human->Person, nullptr);
    EXPECT_NE(human->rb, nullptr);
    EXPECT_NE(human->_audiosource, nullptr);
    EXPECT_EQ(Clip(), "Idle");
    EXPECT_FALSE(Source().Enabled());
}

TEST_F(Human_Controller1Test, StickPicksSpeedClipAndTurn) {
    struct Case {
        const char* name;
        float vertical;
        float horizontal;
        float speed;  // along the heading, in units of moveSpeed
        float turn;   // in units of turnSpeed
        const char* clip;
    };
    // Both limits are exclusive: running needs more than 0.5 forward and turning more than 0.8
    // sideways. Backwards has a single speed whatever the push, and any turn shows the walk clip,
    // even at running speed.
    const Case cases[] = {
        {"no input stands", 0.f, 0.f, 0.f, 0.f, "Idle"},
        {"a nudge walks", 0.05f, 0.f, 1.f, 0.f, "Walk"},
        {"half way still walks", 0.5f, 0.f, 1.f, 0.f, "Walk"},
        {"just past half runs", 0.51f, 0.f, 1.8f, 0.f, "Run"},
        {"full forward runs", 1.f, 0.f, 1.8f, 0.f, "Run"},
        {"slightly back walks back at full speed", -0.1f, 0.f, -1.f, 0.f, "Walk"},
        {"full back walks back", -1.f, 0.f, -1.f, 0.f, "Walk"},
        {"0.8 left does not turn", 0.f, -0.8f, 0.f, 0.f, "Idle"},
        {"0.81 left turns left", 0.f, -0.81f, 0.f, -1.f, "Walk"},
        {"0.8 right does not turn", 0.f, 0.8f, 0.f, 0.f, "Idle"},
        {"0.81 right turns right", 0.f, 0.81f, 0.f, 1.f, "Walk"},
        {"a turn while running shows the walk", 1.f, 1.f, 1.8f, 1.f, "Walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh animal for each row, so that start, heading and yaw are not affected by the row
        // before.
        SetUp();
        const Vector3 start = Body().position();
        const Vector3 heading = Body().Forward();
        const float yaw = Body().rotation().Yaw();
        Stick(c.vertical, c.horizontal);
        constexpr int kSteps = 10;
        Steps(kSteps);
        const float seconds = kSteps * Clock::kFixedStep;
        // A turning animal leaves its starting heading, by 18 degrees in these 0.2 s, so the
        // distance along that heading would not give its speed. Rows that turn are checked by yaw
        // and clip.
        if (c.turn == 0.f) {
            const float along = (Body().position() - start).Dot(heading);
            EXPECT_NEAR(along / seconds, c.speed * kMoveSpeed, 0.02f);
        }
        EXPECT_NEAR((Body().rotation().Yaw() - yaw) / seconds, c.turn * kTurnSpeed, 0.5f);
        EXPECT_EQ(Clip(), c.clip);
        EXPECT_LT(std::fabs(Body().position().y - start.y), 0.02f);  // on the ground throughout
        Stick(0.f, 0.f);
    }
}

TEST_F(Human_Controller1Test, FlagsActLikeInputs) {
    struct Case {
        const char* name;
        // A pointer to the flag lets one loop set a different member in each row.
        bool Human_Controller1::*flag;
        float speed;
        float turn;
    };
    // The sign of turn is that of the stick table, positive to the right, so the left flag gives
    // +1 and the right flag -1.
    const Case cases[] = {
        {"forward", &Human_Controller1::forward, 1.f, 0.f},
        {"backward", &Human_Controller1::backward, -1.f, 0.f},
        {"left turns right", &Human_Controller1::left, 0.f, 1.f},
        {"right turns left", &Human_Controller1::right, 0.f, -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Vector3 start = Body().position();
        const float yaw = Body().rotation().Yaw();
        human->*c.flag = true;
        Steps(10);
        const float seconds = 10 * Clock::kFixedStep;
        // Measured along z because the animal starts unturned; a turn on the spot should leave
        // this near zero.
        EXPECT_NEAR((Body().position() - start).z / seconds, c.speed * kMoveSpeed, 0.05f);
        EXPECT_NEAR((Body().rotation().Yaw() - yaw) / seconds, c.turn * kTurnSpeed, 0.5f);
    }
}

TEST_F(Human_Controller1Test, KeysTurnOneStepPerPress) {
    const float yaw = Body().rotation().Yaw();
    engine->Input().SetKey("A", true);
    // One frame as long as a physics step delivers the press and runs the step that uses it: 90
    // degrees/s for 0.02 s is 1.8 degrees to the left.
    engine->Frame(Clock::kFixedStep);
    EXPECT_NEAR(Body().rotation().Yaw() - yaw, -kTurnSpeed * Clock::kFixedStep, 0.01f);
    Steps(5);  // held, not pressed again: no more turning
    EXPECT_NEAR(Body().rotation().Yaw() - yaw, -kTurnSpeed * Clock::kFixedStep, 0.01f);
    engine->Input().SetKey("A", false);
}

// At a frame rate above the physics rate some frames run no step; a press in one of them still
// turns the animal, once, on the next step.
TEST_F(Human_Controller1Test, APressInAFrameWithoutAPhysicsStepIsNotLost) {
    // There is no SetUp between the keys, so each pass measures from the yaw the last one left: A
    // turns 1.8 degrees left, then D turns the same amount back.
    for (auto [key, sign] : {std::pair{"A", -1.f}, std::pair{"D", 1.f}}) {
        SCOPED_TRACE(key);
        const float yaw = Body().rotation().Yaw();
        const float oneStep = sign * kTurnSpeed * Clock::kFixedStep;
        // Two frames that share the time to the next step: the press falls in the first.
        const auto half =
            static_cast<float>(Clock::kFixedStep - engine->Clock().accumulator) * 0.5f;
        engine->Input().SetKey(key, true);
        // Covers only half the time left to the next step, so no step runs and the yaw must not
        // change yet.
        engine->Frame(half);
        // Released before any step has run, so the turn can come only from a press that was
        // remembered.
        engine->Input().SetKey(key, false);
        EXPECT_NEAR(Body().rotation().Yaw(), yaw, 0.01f);
        // The extra hundredth carries the clock past the step despite rounding. With 0.02 s to go
        // the frames are 0.01 and 0.0101 s, which is enough for one step and far from a second.
        engine->Frame(half * 1.01f);  // the step the press waited for
        EXPECT_NEAR(Body().rotation().Yaw() - yaw, oneStep, 0.01f);
        Steps(3);  // and only that one
        EXPECT_NEAR(Body().rotation().Yaw() - yaw, oneStep, 0.01f);
    }
}

TEST_F(Human_Controller1Test, WalkingPlaysTheFootstepLoop) {
    Stick(0.3f, 0.f);
    Steps(1);
    EXPECT_TRUE(Source().Enabled());
    EXPECT_TRUE(Source().isPlaying());  // started by being enabled
    EXPECT_EQ(Source().clip, human->walk);
    // The footsteps play at half pitch; a kick sets it back to 1.
    EXPECT_FLOAT_EQ(Source().pitch, 0.5f);
    EXPECT_TRUE(Source().loop);
    // The walk stores the stick's forward value in axis, which is why the run below is tried with
    // a different one.
    EXPECT_NEAR(human->axis, 0.3f, 1e-6f);
    Stick(0.9f, 0.f);
    Steps(1);
    EXPECT_FLOAT_EQ(human->axis, 0.3f);  // running does not record it
}

TEST_F(Human_Controller1Test, KickThenWalkRestartsStepsAndIdlesAfterOneSecond) {
    // Called directly and checked before any step, as the clip and sound must change at once.
    human->Kick();
    EXPECT_EQ(Clip(), "Kick");
    EXPECT_TRUE(human->checksound);
    EXPECT_TRUE(Source().Enabled());
    EXPECT_EQ(Source().clip, human->kick);
    EXPECT_FLOAT_EQ(Source().pitch, 1.f);
    EXPECT_FALSE(Source().loop);
    // The kick sound is played as a one-shot besides being set as the source's clip.
    ASSERT_EQ(Source().OneShots().size(), 1u);
    EXPECT_EQ(Source().OneShots().front().clip, human->kick);

    Stick(0.3f, 0.f);
    Steps(1);
    EXPECT_FALSE(human->checksound);  // the footstep loop restarted from its beginning
    EXPECT_EQ(Source().clip, human->walk);
    EXPECT_TRUE(Source().isPlaying());
    EXPECT_EQ(Clip(), "Walk");

    // Still walking when the kick's wait runs out: cut back to idle and silenced.
    int step = 1;
    // The count starts at 1 for the walking step above. The limit of 100 steps, 2 s, ends the loop
    // if idle never comes, and the check below then fails.
    while (Clip() != "Idle" && step < 100) {
        Steps(1);
        ++step;
    }
    // The wait may end a step early or late: 49 to 51 steps pass, and the extra hundredth absorbs
    // rounding.
    EXPECT_NEAR(static_cast<float>(step) * Clock::kFixedStep, 1.0f, Clock::kFixedStep * 1.01f);
    EXPECT_FALSE(Source().Enabled());
    Steps(1);  // the next step walks on
    EXPECT_EQ(Clip(), "Walk");
    EXPECT_TRUE(Source().Enabled());
}

// Walking back does switch the source to the looping footsteps, but unlike walking forward it
// leaves checksound set after a kick.
TEST_F(Human_Controller1Test, BackwardsDoesNotRestartTheLoop) {
    human->Kick();
    Stick(-0.5f, 0.f);
    Steps(1);
    EXPECT_TRUE(human->checksound);
    EXPECT_EQ(Source().clip, human->walk);
    EXPECT_TRUE(Source().loop);
}

TEST_F(Human_Controller1Test, RearUpLogsAndIdlesAfterItsWait) {
    human->_downstate();
    EXPECT_TRUE(Logged("work"));
    EXPECT_EQ(Clip(), "Up");
    EXPECT_TRUE(human->checksound);
    EXPECT_EQ(Source().clip, human->_up);
    EXPECT_FALSE(Source().loop);
    // The wait is pinned from both sides: still rearing after 134 steps, idle after 136, which is
    // 2.72 s.
    Steps(134);  // 2.68 s
    EXPECT_EQ(Clip(), "Up");
    EXPECT_TRUE(Source().Enabled());
    Steps(2);
    EXPECT_EQ(Clip(), "Idle");
    EXPECT_FALSE(Source().Enabled());
}

// The footsteps go with the feet: they stop on the step the animal stands still, start again
// from the top when it moves, and a turn on the spot keeps them; an action's sound is not cut.
TEST_F(Human_Controller1Test, FootstepsStopWhenItStandsStill) {
    struct Case {
        const char* name;
        float vertical, horizontal;
        bool stepping;
    };
    const Case cases[] = {
        {"walking", 0.3f, 0.f, true},
        {"standing", 0.f, 0.f, false},
        {"running", 0.9f, 0.f, true},
        {"standing again", 0.f, 0.f, false},
        {"backwards", -0.4f, 0.f, true},
        {"a weak sideways push", 0.f, 0.5f, false},
        {"turning on the spot", 0.f, -0.9f, false},
    };
    // The rows run on one animal without SetUp, because each depends on the one before. Turning on
    // the spot is silent here since it follows standing still; the same turn straight after a walk
    // keeps the steps, as checked below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stick(c.vertical, c.horizontal);
        Steps(2);
        EXPECT_EQ(Source().Enabled() && Source().isPlaying(), c.stepping);
    }
    Stick(0.3f, 0.f);
    Steps(10);
    Stick(0.f, -0.9f);  // turning on the spot straight from a walk: the feet still step
    Steps(2);
    EXPECT_TRUE(Source().Enabled());
    EXPECT_LT(Source().playbackTime(), 1.f);

    Stick(0.f, 0.f);
    Steps(2);
    human->Kick();
    // 0.2 s is well inside the kick's one-second wait, so the source must still be on and hold the
    // kick clip.
    Steps(10);  // standing through the kick: its sound is not cut short
    EXPECT_TRUE(Source().Enabled());
    EXPECT_EQ(Source().clip, human->kick);
}

// Letting go of the stick stops the sound but not the clip; only up() brings the clip back to
// Idle.
TEST_F(Human_Controller1Test, UpStandsStillAndSilences) {
    Stick(0.3f, 0.f);
    Steps(3);
    Stick(0.f, 0.f);
    Steps(3);
    EXPECT_EQ(Clip(), "Walk");  // standing still keeps the last clip
    human->up();
    EXPECT_EQ(Clip(), "Idle");
    EXPECT_FALSE(Source().Enabled());
}

TEST_F(Human_Controller1Test, NeverTipsOver) {
    for (const Vector3 tilt :
         {Vector3{25.f, 40.f, 0.f}, Vector3{0.f, -120.f, 30.f}, Vector3{-60.f, 170.f, -45.f}}) {
        SCOPED_TRACE(tilt.x);
        SetUp();
        const Quaternion tipped = Quaternion::Euler(tilt.x, tilt.y, tilt.z);
        // The tilt is forced on after SetUp has settled the animal, and a single physics step must
        // undo it.
        Body().SetRotation(tipped);
        engine->Frame(Clock::kFixedStep);
        const Quaternion q = Body().rotation();
        // The height of the turned up vector is the cosine of the lean, so this tolerance allows
        // about a quarter of a degree.
        EXPECT_NEAR(q.Rotate(Vector3::Up()).y, 1.f, 1e-5f);
        // Righting must remove the lean but keep the heading, which is taken from the tipped
        // rotation itself.
        EXPECT_NEAR(q.Yaw(), tipped.Yaw(), 0.01f);
    }
}

}  // namespace
}  // namespace patrol
