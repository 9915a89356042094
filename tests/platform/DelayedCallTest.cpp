/*
 * Exercises calls made by name on a component, both delayed and repeating, using a small component
 * that logs each call to A or B with its game time. A test schedules calls, lets frames run so
 * that the due ones fire, then reads the log or the engine's count of pending calls. Set-up loads
 * the scene first, because scheduling needs a live component.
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

class Caller : public Component {
    PATROL_COMPONENT(Caller)
    std::vector<std::pair<std::string, double>> calls;  // name, scaled time
    void A() { calls.push_back({"A", Time::time()}); }
    void B() { calls.push_back({"B", Time::time()}); }
    void CancelA() { CancelInvoke("A"); }
};
// Invoke, CancelInvoke and SendMessage take strings, and these entries tie each string to a
// method. A name with no entry, such as NoSuchOperation below, is refused.
PATROL_DEFINE_COMPONENT(Caller, Component) {
    b.Op("A", &Caller::A);
    b.Op("B", &Caller::B);
    b.Op("CancelA", &Caller::CancelA);
}

class DelayedCallTest : public test::EngineFixture {
protected:
    Caller* c = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene([this](Scene& s) { c = &s.CreateObject("caller").AddComponent<Caller>(); });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [n, t] : c->calls) out.push_back(n);
        return out;
    }
};

TEST_F(DelayedCallTest, RunsByNameAfterTheDelayInDueOrder) {
    const double start = Time::time();
    // B goes in first but is due last, so the log shows due order rather than scheduling order.
    c->Invoke("B", 0.5f);
    c->Invoke("A", 0.25f);
    Seconds(0.2);
    EXPECT_TRUE(c->calls.empty());
    Seconds(0.3);
    ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_GE(c->calls[0].second - start, 0.25 - 1e-9);
    EXPECT_GE(c->calls[1].second - start, 0.5 - 1e-9);
    EXPECT_FALSE(c->IsInvoking("A"));
}

TEST_F(DelayedCallTest, CancelByNameLeavesTheOthers) {
    c->Invoke("A", 0.1f);
    c->Invoke("B", 0.1f);
    EXPECT_TRUE(c->IsInvoking("A"));
    c->CancelInvoke("A");
    EXPECT_FALSE(c->IsInvoking("A"));
    Seconds(0.2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
}

TEST_F(DelayedCallTest, ACallCanCancelALaterOneDueInTheSameFrame) {
    // Both calls are due at 0.1 s. CancelA was scheduled first, so it runs first and takes A out
    // of the same frame; it logs nothing itself, hence the empty log.
    c->Invoke("CancelA", 0.1f);
    c->Invoke("A", 0.1f);
    Seconds(0.2);
    EXPECT_TRUE(c->calls.empty());
}

TEST_F(DelayedCallTest, FollowsTheScaledClock) {
    Time::SetTimeScale(0.5f);
    c->Invoke("A", 1.f);
    Seconds(1.5);  // 0.75 s of game time
    EXPECT_TRUE(c->calls.empty());
    // 2.1 s at half speed is 1.05 s of game time, just past the 1 s delay.
    Seconds(0.6);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
    Time::SetTimeScale(0.f);
    c->Invoke("B", 0.01f);
    Seconds(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"})) << "a stopped clock runs no delayed call";
}

TEST_F(DelayedCallTest, RepeatingCallsKeepTheirRhythmUntilCancelled) {
    c->InvokeRepeating("A", 0.1f, 0.2f);
    Seconds(0.55);
    EXPECT_EQ(c->calls.size(), 3u);  // 0.1, 0.3, 0.5
    c->CancelInvoke();
    // Left running, the call would also have come at 0.7, 0.9, 1.1, 1.3 and 1.5 s.
    Seconds(1);
    EXPECT_EQ(c->calls.size(), 3u);
}

TEST_F(DelayedCallTest, UnknownNameIsLoggedAndTheGameGoesOn) {
    c->Invoke("NoSuchOperation", 0.f);
    c->Invoke("A", 0.f);
    Frames(1);
    EXPECT_TRUE(Logged("Trying to Invoke method: Caller.NoSuchOperation couldn't be called."));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
}

TEST_F(DelayedCallTest, UnknownNameIsRefusedWhenScheduled) {
    // No frame runs in this test, so the messages and the zero count come from the scheduling
    // calls themselves.
    c->Invoke("NoSuchOperation", 5.f);
    c->InvokeRepeating("AlsoMissing", 1.f, 1.f);
    EXPECT_EQ(engine->PendingCallCount(), 0u);
    EXPECT_TRUE(Logged("Trying to Invoke method: Caller.NoSuchOperation couldn't be called."));
    EXPECT_TRUE(Logged("Trying to Invoke method: Caller.AlsoMissing couldn't be called."));
}

TEST_F(DelayedCallTest, DestroyedTargetDropsItsCalls) {
    c->Invoke("A", 0.1f);
    c->Owner().Destroy();
    // Runs past the 0.1 s due time. The check then asks the engine, not c, whose object is
    // destroyed.
    Seconds(0.5);
    EXPECT_EQ(engine->PendingCallCount(), 0u);
}

TEST_F(DelayedCallTest, SendMessageReachesEveryComponentWithTheOperation) {
    auto& second = c->Owner().AddComponent<Caller>();
    EXPECT_TRUE(c->Owner().SendMessage("A"));
    EXPECT_EQ(c->calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);
    EXPECT_FALSE(c->Owner().SendMessage("Missing"));
}

}  // namespace
}  // namespace patrol
