/*
 * Drives coroutines owned by a component and checks when they resume and when their frames are
 * destroyed. SetUp places one Runner in a new scene; the tests start its routines, move time on
 * with Frames or Seconds, and compare the steps the routines pushed. A guard local raises and
 * lowers a counter, so the death of a suspended frame shows at once, without waiting for a resume.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// Counts live routine frames through a guard local, so a test sees frames being destroyed.
struct Guard {
    // The counter must outlive the routine frame, since the destructor writes through this
    // pointer.
    int* live;
    explicit Guard(int* l) : live(l) { ++*live; }
    ~Guard() { --*live; }
};

class Runner : public Component {
    PATROL_COMPONENT(Runner)
    std::vector<std::string> steps;
    int liveFrames = 0;

    // Everything up to the co_await runs inside StartRoutine; the rest runs on a later frame, even
    // for 0 seconds.
    Routine Timed(float seconds) {
        Guard g(&liveFrames);
        steps.push_back("start");
        co_await Wait(seconds);
        steps.push_back("waited");
    }
    Routine TimedRealtime(float seconds) {
        steps.push_back("start");
        co_await WaitRealtime(seconds);
        steps.push_back("waited");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            steps.push_back("frame " + std::to_string(Time::frameCount()));
        }
    }
    Routine Forever() {
        Guard g(&liveFrames);
        while (true) co_await Wait(0.1f);
    }
    // Takes a counter from outside the component, because liveFrames goes away with the Runner and
    // could not be read after a destroy.
    Routine Counted(int* live) {
        Guard g(live);
        while (true) co_await NextFrame();
    }
    Routine Spawner() {
        co_await NextFrame();
        // The nested start runs Timed to its wait before it returns, so "start" is pushed ahead of
        // "spawned".
        StartRoutine(Timed(0.f));
        steps.push_back("spawned");
    }
};
PATROL_DEFINE_COMPONENT(Runner, Component) {}

class RoutineTest : public test::EngineFixture {
protected:
    Runner* r = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene([this](Scene& s) { r = &s.CreateObject("runner").AddComponent<Runner>(); });
    }
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceAndResumesAfterScaledSeconds) {
    r->StartRoutine(r->Timed(0.5f));
    EXPECT_EQ(r->steps, (std::vector<std::string>{"start"}));
    Time::SetTimeScale(2.f);
    Seconds(0.2);  // 0.4 s game time
    EXPECT_EQ(r->steps.size(), 1u);
    // 0.26 s at double speed is 0.52 s of game time, past the 0.5 s wait.
    Seconds(0.06);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"start", "waited"}));
    EXPECT_EQ(r->RoutineCount(), 0u);
}

// A real-time wait started in a pause (a panel's countdown while the game stands still) counts
// wall seconds from then, although the game's clock has fallen behind during the pause.
TEST_F(RoutineTest, ARealtimeWaitStartedInAPauseCountsFromItsStart) {
    Seconds(1.0);
    Time::SetTimeScale(0.f);
    Seconds(2.0);  // the game clock stands; the wall clock is 2 s ahead of it now
    r->StartRoutine(r->TimedRealtime(0.5f));
    Seconds(0.45);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"start"})) << "not yet half a second";
    Seconds(0.1);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"start", "waited"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    // Read before the start: the first resume comes in the frame after, f0 + 1, and the last two
    // of the five frames find the loop finished.
    const auto f0 = Time::frameCount();
    r->StartRoutine(r->Frames(3));
    Frames(5);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"frame " + std::to_string(f0 + 1),
                                                  "frame " + std::to_string(f0 + 2),
                                                  "frame " + std::to_string(f0 + 3)}));
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrameNotTheSameOne) {
    r->StartRoutine(r->Timed(0.f));
    EXPECT_EQ(r->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(r->steps.size(), 2u);
}

struct EndCase {
    const char* name;
    void (*end)(Runner&);
};

TEST_F(RoutineTest, EndsWithItsOwnerAndDestroysTheFrame) {
    const EndCase cases[] = {
        {"stop all", [](Runner& x) { x.StopAllRoutines(); }},
        {"deactivate object", [](Runner& x) { x.Owner().SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A deactivated object starts no routine, so a row placed after one that deactivates needs
        // it switched on again.
        r->Owner().SetActive(true);
        r->StartRoutine(r->Forever());
        ASSERT_EQ(r->liveFrames, 1);
        c.end(*r);
        // Checked before a frame runs: the ending call itself must destroy the suspended frame.
        EXPECT_EQ(r->liveFrames, 0);
        Frames(3);
        EXPECT_EQ(r->RoutineCount(), 0u);
    }
}

TEST_F(RoutineTest, DestroyingTheObjectDestroysTheRoutineFrame) {
    int outside = 0;
    r->StartRoutine(r->Counted(&outside));
    ASSERT_EQ(outside, 1);
    r->Owner().Destroy();
    EXPECT_EQ(outside, 0) << "the frame's locals are gone with the component";
    Frames(2);
    EXPECT_EQ(ActiveScene().Find("runner"), nullptr);
}

TEST_F(RoutineTest, ARoutineMayStartAnotherWhileRunning) {
    r->StartRoutine(r->Spawner());
    Frames(1);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"start", "spawned"}));
    // Timed(0) was started during the frame before, so its zero wait ends in this one.
    Frames(1);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"start", "spawned", "waited"}));
}

TEST_F(RoutineTest, IdsStartAfreshInAFreshProcess) {
    const RoutineId first = r->StartRoutine(r->Forever());
    const RoutineId second = r->StartRoutine(r->Forever());
    EXPECT_NE(first, 0u);
    EXPECT_EQ(second, first + 1);
    // SetUp replaces r as well, so the last start is made on a new Runner.
    SetUp();  // a fresh process and scene
    EXPECT_EQ(r->StartRoutine(r->Forever()), first);
}

TEST_F(RoutineTest, InactiveObjectStartsNoRoutine) {
    r->Owner().SetActive(false);
    EXPECT_EQ(r->StartRoutine(r->Timed(0.1f)), 0u);
    EXPECT_TRUE(r->steps.empty());
}

}  // namespace
}  // namespace patrol
