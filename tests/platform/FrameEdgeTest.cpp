// The frame loop at its edges, where a fault shows as a countdown that runs during a pause or a
// panel that appears one frame early: next-frame waits, real-time waits while paused, held-back
// scene activation, and the first-frame hook of a component that starts disabled.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class Clocked : public Component {
    PATROL_COMPONENT(Clocked)
    std::vector<std::uint64_t> resumedAt;  // frame counts
    int firstFrames = 0;
    // Arms a single start: OnFrame clears it before starting the routine, so later frames start no
    // second one.
    bool startInFrameHook = false;

    void OnFirstFrame() override { ++firstFrames; }
    void OnFrame() override {
        if (!startInFrameHook) return;
        startInFrameHook = false;
        StartRoutine(AfterNextFrame());
    }
    Routine AfterNextFrame() {
        co_await NextFrame();
        resumedAt.push_back(Time::frameCount());
    }
    // Both branches end in the same push, so the size of resumedAt counts finished waits of either
    // kind.
    Routine After(float seconds, bool realtime) {
        if (realtime)
            co_await WaitRealtime(seconds);
        else
            co_await Wait(seconds);
        resumedAt.push_back(Time::frameCount());
    }
};
PATROL_DEFINE_COMPONENT(Clocked, Component) {}

// Notes the frame (counted from its scene's load) of every physics step it sees.
class StepCounter : public Component {
    PATROL_COMPONENT(StepCounter)
    std::uint64_t loadedAt = 0;
    std::vector<std::uint64_t> stepFrames;
    void OnPhysicsStep() override { stepFrames.push_back(Time::frameCount() - loadedAt); }
};
PATROL_DEFINE_COMPONENT(StepCounter, Component) {}

class FrameEdgeTest : public test::EngineFixture {
protected:
    Clocked* c = nullptr;
    void Build(bool enabled = true) {
        LoadScene([&](Scene& s) {
            c = &s.CreateObject("clocked").AddComponent<Clocked>();
            // Runs inside the scene build, so a component built disabled is already off when the
            // first frame comes.
            c->SetEnabled(enabled);
        });
    }
};

TEST_F(FrameEdgeTest, ANextFrameWaitStartedDuringTheFrameResumesInTheNextOne) {
    Build();
    c->startInFrameHook = true;
    Frames(1);
    // The frame hook of the frame just run started the routine. Routines are stepped after frame
    // hooks, so without the next-frame rule it could have resumed within this same count.
    const std::uint64_t started = Time::frameCount();
    EXPECT_TRUE(c->resumedAt.empty()) << "not in the routine step of the frame that started it";
    Frames(1);
    EXPECT_EQ(c->resumedAt, (std::vector<std::uint64_t>{started + 1}));
}

TEST_F(FrameEdgeTest, WhilePausedOnlyARealTimeWaitRunsOn) {
    struct Row {
        const char* name;
        bool realtime;
        bool resumedDuringPause;
    };
    const Row rows[] = {{"game-time wait", false, false}, {"real-time wait", true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Runs again for each row, on top of the call gtest makes. Build then sets c to a new
        // component, so resumedAt starts empty.
        SetUp();
        Build();
        Time::SetTimeScale(0.f);
        c->StartRoutine(c->After(0.5f, r.realtime));
        // The checks sit on both sides of the 0.5 s wait: 0.45 s is short of it, 0.55 s is past
        // it. At time scale 0 the game-time wait makes no progress at all.
        Seconds(0.45);
        EXPECT_TRUE(c->resumedAt.empty()) << "not before its half second";
        Seconds(0.1);
        EXPECT_EQ(!c->resumedAt.empty(), r.resumedDuringPause);
        Seconds(2.0);
        EXPECT_EQ(!c->resumedAt.empty(), r.resumedDuringPause);
        Time::SetTimeScale(1.f);
        // The game-time wait still needs its whole half second here, since the pause used up none
        // of it.
        Seconds(0.6);
        EXPECT_EQ(c->resumedAt.size(), 1u)
            << "each resumes once, the game-time one after the pause";
    }
}

TEST_F(FrameEdgeTest, AHeldBackBackgroundLoadWaitsUntilActivationIsAllowed) {
    engine->Scenes().Register(0, "Old", [](Scene& s) { s.CreateObject("old"); });
    engine->Scenes().Register(1, "New", [](Scene& s) { s.CreateObject("new"); });
    engine->Scenes().LoadScene(0);
    Frames(1);
    std::shared_ptr<AsyncLoad> load = engine->Scenes().LoadSceneAsync("New");
    // Cleared before any frame runs, so the load has no chance to activate early.
    load->allowSceneActivation = false;
    // Ten times the manager's own frame constant, so the flag alone is what keeps the old scene
    // active. Progress stands at 0.9 meanwhile.
    Frames(SceneManager::kBackgroundLoadFrames * 10);
    EXPECT_EQ(ActiveScene().Name(), "Old");
    EXPECT_FALSE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    load->allowSceneActivation = true;
    Frames(2);
    EXPECT_EQ(ActiveScene().Name(), "New");
    EXPECT_TRUE(load->isDone);
}

TEST_F(FrameEdgeTest, AComponentDisabledAtLoadHasItsFirstFrameOnlyOnceEnabled) {
    Build(false);
    Frames(5);
    EXPECT_EQ(c->firstFrames, 0);
    c->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(c->firstFrames, 1);
    // Switched off and on with no frame between; the first-frame hook must not be armed again.
    c->SetEnabled(false);
    c->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(c->firstFrames, 1) << "once in its life";
}

// Frames at 1/60 s hold five steps of 0.02 s in every six, so the frames an earlier scene ran
// leave part of a step behind; a new scene must not inherit it, or the same play takes its steps
// on other frames and ends differently after different missions.
TEST_F(FrameEdgeTest, ANewSceneStepsOnTheSameFramesWhateverRanBefore) {
    auto stepsAfter = [&](int framesBefore) {
        StartEngine();
        engine->Scenes().Register(0, "Before", [](Scene& s) { s.CreateObject("idle"); });
        engine->Scenes().Register(1, "After", [](Scene& s) {
            // Built inside the frame that loads it, which counts as its frame 0.
            s.CreateObject("counter").AddComponent<StepCounter>().loadedAt = Time::frameCount();
        });
        engine->Scenes().LoadScene(0);
        Frames(framesBefore);
        engine->Scenes().LoadScene(1);
        Frames(12);
        auto* counter = ActiveScene().FindFirst<StepCounter>();
        return counter->stepFrames;
    };
    const std::vector<std::uint64_t> fresh = stepsAfter(1);
    ASSERT_EQ(fresh.size(), 10u) << "twelve frames of 1/60 s hold ten steps";
    EXPECT_EQ(fresh.front(), 1u) << "the load frame's 1/60 s holds no whole step yet";
    for (int before : {2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(before);
        EXPECT_EQ(stepsAfter(before), fresh);
    }
}

}  // namespace
}  // namespace patrol
