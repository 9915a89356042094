#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// Shared by all the components here, since the order between different objects is what the tests
// compare. It also outlives the objects, so entries made during their destruction can still be
// read.
std::vector<std::string> gRecord;

// Records every hook it receives, with its object's name.
class Recorder : public Component {
    PATROL_COMPONENT(Recorder)
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDestroyed() override { Note("destroyed"); }
    void Ping() { Note("ping"); }
    void Tweened() { Note("tween-done"); }

    // Makes two entries in one frame: the first wait ends in the routine step of the next frame,
    // the second at the end of that same frame.
    Routine WaitAndNote() {
        co_await NextFrame();
        Note("routine");
        co_await EndOfFrame();
        Note("end-of-frame");
    }

private:
    void Note(const char* what) { gRecord.push_back(Owner().Name() + ":" + what); }
};

// Registered because both are reached by string: Ping through Invoke, Tweened through the tween's
// onComplete.
PATROL_DEFINE_COMPONENT(Recorder, Component) {
    b.Op("Ping", &Recorder::Ping);
    b.Op("Tweened", &Recorder::Tweened);
}

// Destroys its victim from inside the frame-hook traversal.
class Killer : public Component {
    PATROL_COMPONENT(Killer)
    Ref<SceneObject> victim;
    void OnFrame() override {
        // The handle reads empty right after Destroy, so the destruction is asked for once and
        // later frames skip this block.
        if (victim) {
            victim->Destroy();
            gRecord.push_back(victim ? "still-visible" : "gone");
        }
    }
};
PATROL_DEFINE_COMPONENT(Killer, Component) {}

// Brings a recorder of its own into the scene from its first-frame hook.
class Spawner : public Component {
    PATROL_COMPONENT(Spawner)
    void OnFirstFrame() override {
        Owner().GetScene().CreateObject("spawned").AddComponent<Recorder>();
    }
};
PATROL_DEFINE_COMPONENT(Spawner, Component) {}

class LifecycleTest : public test::EngineFixture {
protected:
    // A zero-length tween whose completion lands in the tween step of the next frame.
    void ScaledTweenTo(Recorder& r) {
        ScaleTweenArgs args;
        args.time = 0.f;
        args.onComplete = "Tweened";
        Tween::ScaleTo(r.Owner(), args);
    }
    void SetUp() override {
        EngineFixture::SetUp();
        // Cleared after the base set-up, so entries left by an earlier test or made during set-up
        // do not reach this one.
        gRecord.clear();
    }
    // Hands over the entries and leaves the list empty, so each call returns just what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(gRecord, {}); }
};

TEST_F(LifecycleTest, SceneLoadRunsCreatedThenEnabledThenFirstFrameInCreationOrder) {
    LoadScene([](Scene& s) {
        s.CreateObject("a").AddComponent<Recorder>();
        s.CreateObject("b").AddComponent<Recorder>();
    });
    // One frame of 1/60 s holds no whole physics step yet (0.0167 < 0.02).
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:created", "b:created", "a:enabled", "b:enabled",
                                                "a:first", "b:first", "a:frame", "b:frame",
                                                "a:after", "b:after"}));
    Frames(1);  // 0.033 s accumulated: one physics step, before the frame hooks
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:physics", "b:physics", "a:frame", "b:frame",
                                                "a:after", "b:after"}));
}

// The first-frame pass walks the components waiting at its start: one created by a first-frame
// hook waits for the next frame's pass, and those after its creator in the list are not skipped.
TEST_F(LifecycleTest, AComponentCreatedByAFirstFrameHookStartsOnTheNextFrame) {
    LoadScene([](Scene& s) {
        s.CreateObject("a").AddComponent<Recorder>();
        s.CreateObject("spawner").AddComponent<Spawner>();
        s.CreateObject("b").AddComponent<Recorder>();
    });
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a:created", "b:created", "a:enabled", "b:enabled",
                                        "a:first", "spawned:created", "spawned:enabled", "b:first",
                                        "a:frame", "b:frame", "a:after", "b:after"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "spawned:first", "a:physics", "b:physics", "spawned:physics", "a:frame",
                          "b:frame", "spawned:frame", "a:after", "b:after", "spawned:after"}));
}

TEST_F(LifecycleTest, FrameStepsRunInDocumentedOrder) {
    Recorder* r = nullptr;
    LoadScene([&](Scene& s) { r = &s.CreateObject("a").AddComponent<Recorder>(); });
    // Drops the entries of the load and its first frame, leaving the list to the single frame
    // under test.
    Take();
    // A delay of 0 does not call Ping here. It waits for the delayed-call step, which comes after
    // the frame hooks and before the routines.
    r->Invoke("Ping", 0.f);
    r->StartRoutine(r->WaitAndNote());
    ScaledTweenTo(*r);
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:physics", "a:frame", "a:ping", "a:routine",
                                                "a:tween-done", "a:after", "a:end-of-frame"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndEndsTheirRoutines) {
    SceneObject* parent = nullptr;
    Recorder* child = nullptr;
    LoadScene([&](Scene& s) {
        parent = &s.CreateObject("parent");
        child = &s.CreateObject("child", parent).AddComponent<Recorder>();
    });
    child->StartRoutine(child->WaitAndNote());
    Take();
    // The child's disabled hook runs inside this call, not in the next frame.
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child:disabled"}));
    EXPECT_FALSE(child->Owner().ActiveInHierarchy());
    // The child's own flag is untouched; only the combined state follows the parent. That is why
    // activating the parent alone brings the child back.
    EXPECT_TRUE(child->Owner().ActiveSelf());
    // The routine is ended, not suspended: no routine entry appears after the parent is active
    // again.
    EXPECT_EQ(child->RoutineCount(), 0u);
    Frames(2);
    EXPECT_TRUE(Take().empty()) << "no hooks and no routine while inactive";
    parent->SetActive(true);
    // Fourth frame since the load. 4/60 s holds three steps of 0.02 s, one each in the second,
    // third and fourth frame, so one physics entry is due here. No first entry comes, because the
    // child had it before.
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child:enabled", "child:physics", "child:frame",
                                                "child:after"}));
}

TEST_F(LifecycleTest, ObjectInactiveAtLoadIsCreatedOnFirstActivation) {
    SceneObject* panel = nullptr;
    LoadScene([&](Scene& s) {
        panel = &s.CreateObject("panel");
        panel->AddComponent<Recorder>();
        // Still inside the build, before any created hook has run, so the recorder added above
        // stays silent until its object is first activated.
        panel->SetActive(false);
    });
    EXPECT_TRUE(Take().empty());
    // Created and enabled both run inside this call; the first-frame hook waits for the next
    // frame.
    panel->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"panel:created", "panel:enabled"}));
    Frames(1);
    // Only the front entry matters: the first-frame hook comes ahead of the other hooks of that
    // frame.
    EXPECT_EQ(Take().front(), "panel:first");
}

TEST_F(LifecycleTest, DisableAndEnableComponent) {
    Recorder* r = nullptr;
    LoadScene([&](Scene& s) { r = &s.CreateObject("a").AddComponent<Recorder>(); });
    Take();
    r->SetEnabled(false);
    // This frame adds nothing between the two entries, and enabling again does not repeat created
    // or first.
    Frames(1);
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:disabled", "a:enabled"}));
}

TEST_F(LifecycleTest, DestroyDuringFrameIsDeferredAndHandlesReadEmptyAtOnce) {
    Ref<SceneObject> victim;
    LoadScene([&](Scene& s) {
        auto& k = s.CreateObject("killer").AddComponent<Killer>();
        SceneObject& v = s.CreateObject("victim");
        v.AddComponent<Recorder>();
        s.CreateObject("victim-child", &v).AddComponent<Recorder>();
        k.victim = v;
        // A second handle to the same object, held by the test, shows that handles outside the
        // killer read empty too.
        victim = v;
    });
    // The destroy happened inside the first OnFrame pass: the victims still got their
    // own hooks this frame up to the point of destruction, then disabled/destroyed.
    std::vector<std::string> got = Take();
    ASSERT_FALSE(victim);
    // Looks for presence only; the exact order around a destroy is compared in the hook-pass test
    // further down.
    auto find = [&](const std::string& s) {
        return std::find(got.begin(), got.end(), s) != got.end();
    };
    EXPECT_TRUE(find("gone"));
    EXPECT_TRUE(find("victim:disabled"));
    EXPECT_TRUE(find("victim:destroyed"));
    // The child was never named to Destroy; it goes with its parent.
    EXPECT_TRUE(find("victim-child:destroyed"));
    // The killer was created first, so its frame hook ran before the victim's turn came.
    EXPECT_FALSE(find("victim:frame")) << "a destroyed object gets no further frame hooks";
    EXPECT_EQ(ActiveScene().Find("victim"), nullptr);
    EXPECT_EQ(ActiveScene().Find("victim-child"), nullptr);
}

// Destroys its victim from inside the hook pass it is told to.
enum class KillIn { PhysicsStep, Frame, AfterFrame };
class HookKiller : public Component {
    PATROL_COMPONENT(HookKiller)
    Ref<SceneObject> victim;
    KillIn when = KillIn::Frame;
    void OnPhysicsStep() override { KillIf(KillIn::PhysicsStep); }
    void OnFrame() override { KillIf(KillIn::Frame); }
    void OnAfterFrame() override { KillIf(KillIn::AfterFrame); }

private:
    void KillIf(KillIn pass) {
        // Acts in the chosen pass alone, and once, since the handle is empty after the first
        // Destroy.
        if (pass != when || !victim) return;
        victim->Destroy();
        gRecord.push_back(victim ? "still-visible" : "gone");
    }
};
PATROL_DEFINE_COMPONENT(HookKiller, Component) {}

// The destruction is flushed when the hook pass that asked for it ends: the objects after the
// killer still get that pass, the victim gets no later step (delayed call, routine, hook) of
// the same frame, and nothing waits for the end of the frame.
TEST_F(LifecycleTest, ADestroyInsideAHookPassIsFlushedWhenThatPassEnds) {
    // Creation order is a, killer, b, c. In the pass of the kill, b therefore misses its own hook
    // while c still gets one, and b's disabled and destroyed entries close the pass. In the last
    // row ping and routine come before the kill and are kept, but b's end-of-frame entry never
    // comes.
    const struct {
        const char* name;
        KillIn when;
        std::vector<std::string> frame;
    } kCases[] = {
        {"physics step",
         KillIn::PhysicsStep,
         {"a:physics", "gone", "c:physics", "b:disabled", "b:destroyed", "a:frame", "c:frame",
          "a:after", "c:after"}},
        {"frame",
         KillIn::Frame,
         {"a:physics", "b:physics", "c:physics", "a:frame", "gone", "c:frame", "b:disabled",
          "b:destroyed", "a:after", "c:after"}},
        {"after frame",
         KillIn::AfterFrame,
         {"a:physics", "b:physics", "c:physics", "a:frame", "b:frame", "c:frame", "b:ping",
          "b:routine", "a:after", "gone", "c:after", "b:disabled", "b:destroyed"}},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.name);
        Recorder* victim = nullptr;
        LoadScene([&](Scene& s) {
            s.CreateObject("a").AddComponent<Recorder>();
            auto& killer = s.CreateObject("killer").AddComponent<HookKiller>();
            victim = &s.CreateObject("b").AddComponent<Recorder>();
            s.CreateObject("c").AddComponent<Recorder>();
            killer.victim = victim->Owner();
            killer.when = row.when;
            killer.SetEnabled(false);  // armed once the scene's first frame is behind it
        });
        ActiveScene().Find("killer")->GetComponent<HookKiller>()->SetEnabled(true);
        // The pending call and the routine are bait: if a later step still reached b after the
        // kill, b:ping or b:routine would show up in the list.
        victim->Invoke("Ping", 0.f);
        victim->StartRoutine(victim->WaitAndNote());  // NextFrame, then EndOfFrame
        Take();
        Frames(1);  // 2/60 s accumulated: one physics step
        EXPECT_EQ(Take(), row.frame);
        Frames(1);
        // Searching backwards from position 0 can match only at the start, so the result is 0
        // exactly when the entry belongs to b.
        for (const std::string& hook : Take())
            EXPECT_NE(hook.rfind("b:", 0), 0u) << hook << " after b was destroyed";
        EXPECT_EQ(ActiveScene().Find("b"), nullptr);
    }
}

TEST_F(LifecycleTest, SceneChangeDisablesAndDestroysEverything) {
    LoadScene([](Scene& s) { s.CreateObject("a").AddComponent<Recorder>(); }, 0, "one");
    Take();
    engine->Scenes().Register(1, "two",
                              [](Scene& s) { s.CreateObject("b").AddComponent<Recorder>(); });
    engine->Scenes().LoadScene("two");
    // The change asked for above is carried out while this frame runs; the old scene is taken down
    // before the new one is built.
    Frames(1);
    auto got = Take();
    ASSERT_GE(got.size(), 4u);
    // Only the first four entries are compared, as the hooks of the new scene's own first frame
    // may follow them.
    EXPECT_EQ((std::vector<std::string>(got.begin(), got.begin() + 4)),
              (std::vector<std::string>{"a:disabled", "a:destroyed", "b:created", "b:enabled"}));
    EXPECT_EQ(engine->Scenes().Active()->Name(), "two");
}

// Notes the active scene's build index when it is disabled (placement components ask the
// active scene for their placement index as they go).
class IndexOnDisable : public Component {
    PATROL_COMPONENT(IndexOnDisable)
    void OnDisabled() override {
        gRecord.push_back("disabled in " +
                          std::to_string(Engine::Get().Scenes().ActiveBuildIndex()));
    }
};
PATROL_DEFINE_COMPONENT(IndexOnDisable, Component) {}

TEST_F(LifecycleTest, UnloadHooksStillSeeTheirOwnSceneAsActive) {
    LoadScene([](Scene& s) { s.CreateObject("a").AddComponent<IndexOnDisable>(); }, 3, "three");
    engine->Scenes().Register(4, "four", [](Scene&) {});
    engine->Scenes().LoadScene(4);
    Frames(1);
    // The index must still be 3, not 4: the active scene switches only after the old scene's
    // disabled hooks have run.
    EXPECT_EQ(Take(), (std::vector<std::string>{"disabled in 3"}));
}

}  // namespace
}  // namespace patrol
