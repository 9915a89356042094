/*
 * Exercises easing curves on their own and scale tweens running on a live scene object. The
 * fixture loads a panel scaled to zero and a separate controller object. Each tween test fills a
 * ScaleTweenArgs, passes it to Tween::ScaleTo and then advances the engine by frames or seconds,
 * because the scale changes as engine time passes. Results are read from the panel's scale and
 * from a listener component whose operation is called by name when a tween completes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

TEST(EaseTest, EndsAndMidpoints) {
    struct Row {
        const char* name;
        EaseType ease;
        float mid;  // value at t = 0.5
    };
    const Row rows[] = {
        {"linear", EaseType::Linear, 0.5f},
        // 1 + (s+1)(-0.5)^3 + s(-0.5)^2 with s = 1.70158
        {"easeOutBack", EaseType::EaseOutBack, 1.0876975f},
        // 0.25 * ((s+1) * 0.5 - s)
        {"easeInBack", EaseType::EaseInBack, -0.0876975f},
        // 2^-5 * sin((0.5 - 0.075) * 2pi / 0.3) + 1
        {"easeOutElastic", EaseType::EaseOutElastic, 1.015625f},
    };
    // The ends are checked as well as the middle because a curve may leave the 0 to 1 range on the
    // way, yet must still begin at 0 and finish at 1 for the tween to land on its target.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(Ease(r.ease, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(Ease(r.ease, 1.f), 1.f, 1e-6f);
        EXPECT_NEAR(Ease(r.ease, 0.5f), r.mid, 1e-4f);
    }
}

// Records its own owner's scale at each completion call. On the controller that leaves just the
// number of entries meaningful; placed on the panel itself, the entries also show where the tween
// stood when it reported.
class Listener : public Component {
    PATROL_COMPONENT(Listener)
    std::vector<Vector3> doneAt;
    void Done() { doneAt.push_back(Owner().transform().localScale()); }
};
PATROL_DEFINE_COMPONENT(Listener, Component) {
    // The string is what onComplete is matched against, so renaming it here without changing the
    // tests would leave their tweens without a receiver.
    b.Op("Done", &Listener::Done);
}

class TweenTest : public test::EngineFixture {
protected:
    SceneObject* panel = nullptr;
    Listener* controller = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene([this](Scene& s) {
            controller = &s.CreateObject("controller").AddComponent<Listener>();
            panel = &s.CreateObject("panel");
            panel->transform().SetLocalScale(Vector3::Zero());
        });
    }
    float ScaleX() const { return panel->transform().localScale().x; }
};

TEST_F(TweenTest, GrowsWithDelayAndCallsTheNamedOperationOnTheTargetObject) {
    ScaleTweenArgs a;
    a.scale = Vector3::One();
    a.time = 1.f;
    a.delay = 0.5f;
    a.easeType = EaseType::EaseOutBack;
    a.onComplete = "Done";
    a.onCompleteTarget = controller->Owner();
    Tween::ScaleTo(*panel, a);
    // The clock reaches 0.45 s, inside the delay, then 0.95 s, where the tween is 0.45 of the way
    // and the curve stands near 1.065, then 1.55 s, past the end at 0.5 + 1 s.
    Seconds(0.45);
    EXPECT_EQ(ScaleX(), 0.f) << "nothing moves during the delay";
    Seconds(0.5);
    EXPECT_GT(ScaleX(), 1.f) << "easeOutBack overshoots past the middle";
    EXPECT_TRUE(controller->doneAt.empty());
    Seconds(0.6);
    ASSERT_EQ(controller->doneAt.size(), 1u);
    EXPECT_EQ(ScaleX(), 1.f);
}

// The frame in which the delay runs out spends the rest of its time on the tween itself, so a
// tween ends at delay + time whatever the frame length.
TEST_F(TweenTest, TheFrameThatEndsTheDelayMovesTheTweenByWhatIsLeftOfIt) {
    ScaleTweenArgs a;
    a.scale = Vector3::One();
    a.time = 1.f;
    a.delay = 0.11f;  // ends 0.0067 s into the seventh frame of 1/60 s
    a.easeType = EaseType::Linear;
    Tween::ScaleTo(*panel, a);
    Frames(6);
    EXPECT_EQ(ScaleX(), 0.f);
    Frames(1);
    EXPECT_NEAR(ScaleX(), 7.f / 60.f - 0.11f, 1e-4f);
    Frames(23);
    EXPECT_NEAR(ScaleX(), 30.f / 60.f - 0.11f, 1e-4f);
}

TEST_F(TweenTest, PingPongGoesThereAndBackAndReportsEachLeg) {
    panel->transform().SetLocalScale(Vector3::One());
    // No onCompleteTarget is set below, so the completion goes to the tweened object, and this
    // listener sees the panel's scale.
    auto& own = panel->AddComponent<Listener>();
    ScaleTweenArgs a;
    a.scale = {1.2f, 1.2f, 1.2f};
    a.time = 0.5f;
    a.loopType = LoopType::PingPong;
    a.onComplete = "Done";
    Tween::ScaleTo(*panel, a);
    Seconds(0.51);
    ASSERT_EQ(own.doneAt.size(), 1u);
    EXPECT_NEAR(own.doneAt[0].x, 1.2f, 1e-5f);
    Seconds(0.5);
    ASSERT_EQ(own.doneAt.size(), 2u);
    EXPECT_NEAR(own.doneAt[1].x, 1.f, 1e-5f);
    // About 1.26 s in all, midway through the third leg, so the scale is strictly between the two
    // ends.
    Seconds(0.25);
    EXPECT_GT(ScaleX(), 1.f);
    EXPECT_LT(ScaleX(), 1.2f);
}

TEST_F(TweenTest, LoopRestartsFromTheStartValue) {
    ScaleTweenArgs a;
    a.scale = Vector3::One();
    a.time = 0.5f;
    a.loopType = LoopType::Loop;
    Tween::ScaleTo(*panel, a);
    Seconds(0.51);
    // Just after the restart at 0.5 s the scale is back near zero; a tween that had stopped at its
    // end would still read 1.
    Frames(1);
    EXPECT_LT(ScaleX(), 0.2f);
}

TEST_F(TweenTest, ANewScaleTweenReplacesTheRunningOne) {
    ScaleTweenArgs grow;
    grow.scale = Vector3::One();
    grow.time = 1.f;
    grow.onComplete = "Done";
    grow.onCompleteTarget = controller->Owner();
    Tween::ScaleTo(*panel, grow);
    Seconds(0.3);
    // The copy keeps the duration, callback and target, so a surviving first tween would add a
    // second entry to the same listener. By 1.4 s both would have ended, at 1.0 s and 1.3 s.
    ScaleTweenArgs shrink = grow;
    shrink.scale = Vector3::Zero();
    Tween::ScaleTo(*panel, shrink);
    Seconds(1.1);
    ASSERT_EQ(controller->doneAt.size(), 1u) << "only the replacing tween completes";
    EXPECT_EQ(ScaleX(), 0.f);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTween) {
    ScaleTweenArgs a;
    a.onComplete = "Done";
    a.onCompleteTarget = controller->Owner();
    Tween::ScaleTo(*panel, a);
    panel->Destroy();
    Seconds(1.5);
    EXPECT_TRUE(controller->doneAt.empty());
    EXPECT_EQ(engine->Tweens().Count(), 0u);
}

TEST_F(TweenTest, CompletionNoComponentAnswersIsRefusedWhenTheTweenStarts) {
    ScaleTweenArgs a;
    a.time = 0.1f;
    a.onComplete = "Missing";
    a.onCompleteTarget = controller->Owner();
    Tween::ScaleTo(*panel, a);
    // Checked before any frame is advanced, so the refusal has to come from ScaleTo itself and not
    // from the moment of completion.
    EXPECT_TRUE(Logged("tween completion Missing has no receiver on controller"));
    Seconds(0.2);
    // The arguments leave scale unset, so reaching 1 from the panel's zero also relies on the
    // default target scale.
    EXPECT_EQ(ScaleX(), 1.f) << "the tween itself still runs";
    EXPECT_TRUE(controller->doneAt.empty());
}

}  // namespace
}  // namespace patrol
