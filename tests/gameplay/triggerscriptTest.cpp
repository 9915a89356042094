/*
 * Checks what a named trigger volume sets off when a collider enters it. Each test builds a course
 * around one volume, lets a tagged car enter, and then reads the state of the sounds, bursts,
 * animators, fires and bridge body. The volume's name selects the effects and the collider's tag
 * decides whether anything happens. Most tests hand the entry to the script directly, while the
 * coin test drives the car through the volume so that the physics steps have to report it. Build
 * must run before the fixture's pointers are used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/triggerscript.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "tests/platform/PhysicsFixture.h"

namespace patrol {
namespace {

// A course with one volume wired to every kind of thing a volume can set off.
class TriggerscriptTest : public test::PhysicsFixture {
protected:
    // Calls SetUp again, so a test that loops over names gets a newly prepared fixture for each
    // one, on top of the SetUp that gtest ran before the test body. This keeps an effect set off
    // by one name from being seen under the next.
    void Build(const std::string& volumeName) {
        SetUp();
        LoadScene([&, this](Scene& s) {
            // Each sound and burst sits on its own object rather than on the volume, so it can
            // still be playing or active after the volume has switched itself off.
            auto sound = [&s](const char* name) -> AudioSource& {
                auto& a = s.CreateObject(name).AddComponent<AudioSource>();
                a.clip = std::make_shared<AudioClip>(AudioClip{name, 0.5f});
                return a;
            };
            auto hidden = [&s](const char* name, SceneObject* parent = nullptr) -> SceneObject& {
                SceneObject& o = s.CreateObject(name, parent);
                o.SetActive(false);
                return o;
            };
            // Each animated obstacle keeps its animator on an ancestor of the referenced part.
            auto animated = [&s](const char* name) -> SceneObject& {
                SceneObject& root = s.CreateObject(name);
                auto& a = root.AddComponent<Animator>();
                a.states = {"Move"};
                // Starts disabled so that an enabled animator after the entry can only come from
                // the script.
                a.SetEnabled(false);
                return s.CreateObject("Part", &root);
            };
            SceneObject& bridge = s.CreateObject("BridgeSection");
            bridge.transform().SetPosition({0.f, 3.f, 0.f});
            auto& deck = bridge.AddComponent<Rigidbody>();
            // The section starts kinematic and without gravity, so it hangs at height 3 until the
            // script releases it; the falling test checks that both flags have flipped.
            deck.SetKinematic(true);
            deck.SetUseGravity(false);
            bridge.AddComponent<BoxCollider>().size = {4.f, 0.3f, 4.f};
            bridgeBody = &deck;

            SceneObject& volume = Volume(s, "", {}, {2.f, 2.f, 2.f}, &bridge);
            volume.SetName(volumeName);
            script = &volume.AddComponent<triggerscript>();
            script->coinAudio = sound("CoinSound");
            script->checkpointClip = sound("RingSound");
            script->Hitparticle = hidden("CoinBurst");
            script->Hitparticle1 = hidden("RingBurst");
            script->bridgeAnimator = animated("Drawbridge");
            script->downPlank = animated("DownPlank");
            script->upPlank = animated("UpPlank");
            for (const char* fire : {"Fire1", "Fire2", "Fire3"})
                script->fireOpeners.push_back(hidden(fire));

            SceneObject& car = s.CreateObject("car");
            car.transform().SetPosition({0.f, 3.f, -10.f});
            car.AddComponent<Rigidbody>().SetKinematic(true);
            car.AddComponent<BoxCollider>().size = {1.8f, 1.2f, 4.f};
            carCollider = car.GetComponent<BoxCollider>();
        });
    }
    // The volume's entry report for a collider tagged `tag`.
    void Enter(const char* tag) {
        // Calls the handler directly, without a physics step, so the car's position does not
        // matter here and delayed effects are still pending when this returns.
        carCollider->Owner().SetTag(tag);
        script->OnTriggerEntered(*carCollider);
    }
    // Takes the referenced part, not the animated root. The part needs a parent that carries an
    // Animator, as the animated helper in Build arranges.
    bool AnimatorOn(const Ref<SceneObject>& part) {
        return part->Parent()->GetComponent<Animator>()->Enabled();
    }
    // True only when no opener is inactive: two out of three switched on still gives false, and an
    // empty list gives true.
    bool Fires() {
        for (const auto& f : script->fireOpeners)
            if (!f->ActiveSelf()) return false;
        return true;
    }

    // These point into the scene made by the latest Build, which sets all three again. Do not keep
    // a copy across another Build call.
    triggerscript* script = nullptr;
    Rigidbody* bridgeBody = nullptr;
    BoxCollider* carCollider = nullptr;
};

// One expected outcome, with everything off by default so that a case names only what it turns on.
// Designated initializers must follow the order of the fields here, so moving a field can break
// the case table.
struct Effects {
    bool coin = false;    // coin sound and burst
    bool ring = false;    // ring sound and burst
    bool gone = false;    // the volume switched itself off
    bool bridge = false;  // the bridge section falls 0.2 s later
    bool drawbridge = false;
    bool down = false;
    bool up = false;
    bool fires = false;
    bool laugh = false;  // the "Hahahaha" log line
};

// Keywords are matched anywhere in the name and do not exclude each other. "Coin_default_3"
// contains "default" and gives the coin effects, while "fireopener GoUpPlank default" gives the
// effects of all three keywords. The spelling "triiger" is the one that matches;
// "bridge_stick-trigger" sets off nothing.
TEST_F(TriggerscriptTest, KeywordsInTheVolumeNameChooseTheEffects) {
    struct Case {
        const char* name;
        Effects expected;
    };
    const Case cases[] = {
        {"Coin_default_3", {.coin = true, .gone = true}},
        {"Circle (2)", {.ring = true, .gone = true}},
        {"Circle default", {.coin = true, .ring = true, .gone = true}},
        {"bridge_stick-triiger", {.bridge = true}},
        {"bridgeAnimator", {.drawbridge = true}},
        {"GoDownPlank", {.down = true}},
        {"GoUpPlank", {.down = true, .up = true}},
        {"OffsetTrue", {.gone = true}},
        {"OffsetFalse", {.gone = true}},
        {"WaterColorQuad", {.laugh = true}},
        {"fireopener", {.fires = true}},
        {"fireopener GoUpPlank default",
         {.coin = true, .gone = true, .down = true, .up = true, .fires = true}},
        // Case-sensitive: none of these match.
        {"circle", {}},
        {"FireOpener", {}},
        {"Default", {}},
        {"bridge_stick-trigger", {}},
        {"Ramp", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.name);
        Enter("Player");
        const Effects& e = c.expected;
        EXPECT_EQ(script->coinAudio->isPlaying(), e.coin);
        EXPECT_EQ(script->Hitparticle->ActiveSelf(), e.coin);
        EXPECT_EQ(script->checkpointClip->isPlaying(), e.ring);
        EXPECT_EQ(script->Hitparticle1->ActiveSelf(), e.ring);
        // Only the volume's own active flag is read here; "Circle" and "OffsetTrue" clear it,
        // while "GoUpPlank" leaves it set.
        EXPECT_EQ(script->Owner().ActiveSelf(), !e.gone);
        EXPECT_EQ(AnimatorOn(script->bridgeAnimator), e.drawbridge);
        EXPECT_EQ(AnimatorOn(script->downPlank), e.down);
        EXPECT_EQ(AnimatorOn(script->upPlank), e.up);
        EXPECT_EQ(Fires(), e.fires);
        EXPECT_EQ(Logged("Hahahaha"), e.laugh);
        // The bridge effect is a delayed call looked up by its method name, so right after the
        // entry it shows as pending and not yet as a falling body.
        EXPECT_EQ(script->IsInvoking("bridgeRigidBody1"), e.bridge);
    }
}

TEST_F(TriggerscriptTest, OnlyThePlayerSetsTheCourseInMotion) {
    for (const char* name : {"default", "Circle", "bridge_stick-triiger", "GoUpPlank",
                             "bridgeAnimator", "OffsetTrue", "fireopener", "WaterColorQuad"}) {
        // The lowercase "player" is in the list because the tag comparison is case-sensitive.
        for (const char* tag : {"TrafficCar", "Untagged", "player"}) {
            SCOPED_TRACE(std::string(name) + " / " + tag);
            Build(name);
            Enter(tag);
            EXPECT_TRUE(script->Owner().ActiveSelf());
            EXPECT_FALSE(script->coinAudio->isPlaying());
            EXPECT_FALSE(script->checkpointClip->isPlaying());
            EXPECT_FALSE(AnimatorOn(script->downPlank));
            EXPECT_FALSE(AnimatorOn(script->upPlank));
            EXPECT_FALSE(AnimatorOn(script->bridgeAnimator));
            EXPECT_FALSE(Fires());
            EXPECT_FALSE(script->IsInvoking("bridgeRigidBody1"));
            EXPECT_FALSE(Logged("Hahahaha"));
        }
    }
}

TEST_F(TriggerscriptTest, BridgeSectionFallsAFifthOfASecondAfterTheEntry) {
    Build("bridge_stick-triiger");
    Enter("Player");
    // Nine steps of 0.02 s stop just short of the 0.2 s delay. Two more reach 0.22 s, by which
    // time the body must have been released.
    Steps(9);  // 0.18 s
    EXPECT_TRUE(bridgeBody->isKinematic());
    EXPECT_FLOAT_EQ(bridgeBody->position().y, 3.f);
    Steps(2);
    EXPECT_FALSE(bridgeBody->isKinematic());
    EXPECT_TRUE(bridgeBody->useGravity());
    // Another 0.5 s of simulation, in which the section must drop more than one unit from its
    // height of 3.
    Steps(25);
    EXPECT_LT(bridgeBody->position().y, 2.f);  // under physics, falling
}

TEST_F(TriggerscriptTest, ACoinIsCollectedOnceByDrivingThroughIt) {
    Build("default");
    SceneObject& car = carCollider->Owner();
    car.SetTag("Player");
    auto* body = car.GetComponent<Rigidbody>();
    // Drive the car through the volume and back again.
    for (int i = 0; i <= 40; ++i) {
        // Moves half a unit per physics step, from z = -10 at i = 0 through 0 at i = 20 to 10 at i
        // = 40, so the entry is found by the simulation and not by calling Enter.
        body->MovePosition({0.f, 3.f, -10.f + static_cast<float>(i) * 0.5f});
        Steps(1);
    }
    EXPECT_FALSE(script->Owner().ActiveSelf());
    EXPECT_TRUE(script->Hitparticle->ActiveSelf());
    // Clears the traces of the first pass; otherwise the checks after the return drive could not
    // tell an old burst or sound from a new one.
    script->Hitparticle->SetActive(false);
    script->coinAudio->Stop();
    for (int i = 40; i >= 0; --i) {
        body->MovePosition({0.f, 3.f, -10.f + static_cast<float>(i) * 0.5f});
        Steps(1);
    }
    // The coin is gone: no second sound or burst.
    EXPECT_FALSE(script->coinAudio->isPlaying());
    EXPECT_FALSE(script->Hitparticle->ActiveSelf());
}

TEST_F(TriggerscriptTest, EmptyFireOpenersAreFine) {
    Build("fireopener");
    // Must come after Build, which fills the list, and before the entry that walks it.
    script->fireOpeners.clear();
    Enter("Player");
    EXPECT_TRUE(script->Owner().ActiveSelf());
}

}  // namespace
}  // namespace patrol
