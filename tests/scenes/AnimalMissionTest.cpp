#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Manager.h"
#include "gameplay/Human_Controller1.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/Timer.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

using Action = UiSystem::PointerAction;

float FlatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

Vector2 Centre(const SceneObject& o) {
    const UiRect::Box box = o.GetComponent<UiRect>()->ScreenBox();
    return (box.min + box.max) * 0.5f;
}

// The animal missions of mode 5 played with the HUD only: the briefing's button, the stick
// and the action buttons, pressed and dragged as a finger would.
class AnimalMissionTest : public test::GamePlaySceneFixture {
protected:
    SceneObject& Control(std::string_view name) {
        SceneObject* o = ActiveScene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    void Press(std::string_view name) { engine->Ui().Press(Control(name)); }

    // Holds the stick pushed (dx, dy) px from its rest; lifted with Release().
    void Push(float dx, float dy) {
        if (!held_) {
            rest_ = Centre(Control("AnimalJoystick"));
            engine->Ui().QueuePointer(Action::Down, rest_, kFinger);
            held_ = true;
        }
        engine->Ui().QueuePointer(Action::Move, rest_ + Vector2{dx, dy}, kFinger);
    }
    void Release() {
        if (held_) engine->Ui().QueuePointer(Action::Up, rest_, kFinger);
        held_ = false;
    }

    // Walks the route with the stick like a careful player: turns on the spot when the way
    // lies well off to a side, runs on the long stretches and walks the last metres.
    bool WalkRoute(PoliceGamePlay& c, const std::vector<Vector3>& route, float limitSeconds,
                   float& seconds) {
        const Manager& m = Manager::Instance();
        std::size_t next = 1;
        int frames = 0;
        for (; frames < static_cast<int>(limitSeconds * 60.f) && !m.levelComplete && !m.gameOver;
             ++frames) {
            const Transform& t = c.mainPlayer->transform();
            const Vector3 p = t.position();
            while (next + 1 < route.size() && FlatDistance(route[next], p) < 1.f) ++next;
            Vector3 to = route[next] - p;
            to.y = 0.f;
            Vector3 forward = t.Forward();
            forward.y = 0.f;
            const Vector3 dir = to.Normalized();
            const float angle = std::atan2(dir.Dot(t.Right()), dir.Dot(forward.Normalized())) /
                                Quaternion::kDegToRad;
            const bool last = next + 1 == route.size();
            const float h = angle > 5.f ? 100.f : angle < -5.f ? -100.f : 0.f;
            float v = (last && to.Length() < 4.f) ? 40.f : 100.f;
            if (std::fabs(angle) > 40.f) v = 0.f;  // turn on the spot first
            Push(h, v);
            engine->Frame(1.f / 60.f);
        }
        Release();
        seconds = static_cast<float>(frames) / 60.f;
        return m.levelComplete;
    }

    static constexpr int kFinger = 7;
    bool held_ = false;
    Vector2 rest_;
};

constexpr int kAnimalLevels[] = {1, 2, 4, 5, 7, 8, 10};

TEST_F(AnimalMissionTest, EveryAnimalMissionIsWonWithTheStickAlone) {
    for (int level : kAnimalLevels) {
        SCOPED_TRACE("mode 5 level " + std::to_string(level));
        SetUp();
        PoliceGamePlay& c = Load(5, level);
        ASSERT_TRUE(c.mainPlayer == c.animal1 || c.mainPlayer == c.animal2);
        Press("Play");
        ASSERT_TRUE(c.levelStarted);
        ASSERT_TRUE(c.animalUI->ActiveInHierarchy());
        const float countdown = c.timerScript->time;
        float seconds = 0.f;
        EXPECT_TRUE(WalkRoute(c, layout::Route(5, level), countdown, seconds))
            << "at " << c.mainPlayer->transform().position().x << ","
            << c.mainPlayer->transform().position().y << ","
            << c.mainPlayer->transform().position().z << " after " << seconds << " s";
        EXPECT_LT(seconds, countdown * 0.5f);  // with time to spare for a less careful player
        std::printf("level %d won in %.1f s\n", level, static_cast<double>(seconds));
        Seconds(6.2);
        EXPECT_EQ(c.Phase(), "won");
    }
}

TEST_F(AnimalMissionTest, ButtonsPlayTheActionsOfTheWalkedAnimal) {
    PoliceGamePlay& c = Load(5, 2);  // the horse
    Press("Play");
    auto* horse = c.mainPlayer->GetComponent<Human_Controller1>();
    ASSERT_NE(horse, nullptr);
    SceneObject& foreLeg = *c.mainPlayer->FindChild("Body/FrontLeft");
    const Quaternion standing = foreLeg.transform().localRotation();

    Push(0.f, 100.f);
    Seconds(0.5);
    EXPECT_EQ(horse->Person->playing, "Run");
    EXPECT_TRUE(horse->_audiosource->isPlaying());
    EXPECT_FALSE(foreLeg.transform().localRotation() == standing);  // the legs swing
    Release();
    Frames(2);

    Press("Kick");
    EXPECT_EQ(horse->Person->playing, "Kick");
    EXPECT_EQ(horse->_audiosource->OneShots().size(), 1u);
    Seconds(1.1);
    EXPECT_EQ(horse->Person->playing, "Idle");
    EXPECT_FALSE(horse->_audiosource->Enabled());

    Press("Up");
    EXPECT_EQ(horse->Person->playing, "Up");
    EXPECT_TRUE(Logged("work"));
    Seconds(1.0);
    // Reared up: the body pivots at the hind legs, its front high.
    const Vector3 chest = c.mainPlayer->FindChild("Body/Head")->transform().position();
    EXPECT_GT(chest.y - c.mainPlayer->transform().position().y, 1.f);
    Seconds(1.8);
    EXPECT_EQ(horse->Person->playing, "Idle");

    Push(0.f, 30.f);
    Seconds(0.3);
    EXPECT_EQ(horse->Person->playing, "Walk");
    Release();
    Press("Idle");  // the mission controller's PlayIdle reaches the walked animal
    EXPECT_EQ(horse->Person->playing, "Idle");
    EXPECT_FALSE(horse->_audiosource->Enabled());
    // The dog, switched off in this mission, was left alone.
    EXPECT_EQ(c.animal1->GetComponent<Animation>()->playing, "Idle");
}

TEST_F(AnimalMissionTest, AtAKeyboardTheArrowKeysWalkTheDog) {
    PoliceGamePlay& c = Load(5, 1);  // straight up the ramp onto the trailer
    engine->Input().SetKey("Up", true);
    Seconds(2);
    EXPECT_LT(std::fabs(c.mainPlayer->transform().position().z - layout::Route(5, 1).front().z),
              0.01f);  // the briefing is up: the set is hidden, the keys do nothing
    Press("Play");
    Seconds(10);
    EXPECT_TRUE(Manager::Instance().levelComplete);
    engine->Input().SetKey("Up", false);
}

// The walk into a carrier is found as surely as a car's drive onto one: up the ramp, on line or
// a little off it, the mission notices; the carrier's walls stop an animal that runs at them
// from the side instead of letting it through, under the deck, where no zone finds it.
TEST_F(AnimalMissionTest, TheWalkIntoACarrierIsFoundAndItsWallsHoldTheAnimalOut) {
    struct Case {
        int level;
        float offset;  // m to the right of the way up the ramp
    };
    const Case ramps[] = {{1, 0.f},   {1, 0.7f}, {2, -0.7f}, {4, 0.7f}, {5, 0.f},
                          {5, -0.8f}, {5, 0.8f}, {7, -0.7f}, {8, 0.7f}};
    for (const Case& k : ramps) {
        SCOPED_TRACE("level " + std::to_string(k.level) + " offset " + std::to_string(k.offset));
        SetUp();
        PoliceGamePlay& c = Load(5, k.level);
        Press("Play");
        const std::vector<Vector3> route = layout::Route(5, k.level);
        ASSERT_GE(route.size(), 3u);
        const Vector3 zone = route.back();
        const Vector3 foot = route[route.size() - 3];
        Vector3 along = zone - foot;
        along.y = 0.f;
        along = along.Normalized();
        const Vector3 right = Vector3::Up().Cross(along) * -1.f;
        auto* body = c.mainPlayer->GetComponent<Rigidbody>();
        body->SetPosition(foot - along * 2.f + right * k.offset +
                          Vector3{0.f, c.mainPlayer->transform().position().y - foot.y, 0.f});
        body->SetRotation(Quaternion::AngleAxis(
            std::atan2(along.x, along.z) / Quaternion::kDegToRad, Vector3::Up()));
        Frames(2);
        Push(0.f, 100.f);
        for (int i = 0; i < 600 && !Manager::Instance().levelComplete; ++i) Frames(1);
        Release();
        EXPECT_TRUE(Manager::Instance().levelComplete)
            << "walked to " << c.mainPlayer->transform().position().x << ","
            << c.mainPlayer->transform().position().z;
    }

    // Running straight at the helicopter's side from the ground outside, and at its thin wall
    // from inside the bay (the zone moved off to the front, so the walk is not cut short).
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "from inside the bay" : "from outside");
        SetUp();
        PoliceGamePlay& c = Load(5, 5);
        Press("Play");
        const Vector3 zone = layout::Route(5, 5).back();
        if (inside) c.parkingPoint->transform().SetPosition(zone + Vector3{0.f, 0.f, 40.f});
        auto* body = c.mainPlayer->GetComponent<Rigidbody>();
        body->SetPosition(inside ? zone : Vector3{zone.x + 6.f, 0.4f, zone.z});
        body->SetRotation(Quaternion::AngleAxis(inside ? 90.f : -90.f, Vector3::Up()));
        Frames(2);
        Push(0.f, 100.f);
        Seconds(6);
        Release();
        EXPECT_FALSE(Manager::Instance().levelComplete);
        const float x = c.mainPlayer->transform().position().x;
        if (inside)
            EXPECT_LT(x, zone.x + 1.6f) << "went through the wall";
        else
            EXPECT_GT(x, zone.x + 1.5f) << "went through the wall";
    }
}

}  // namespace
}  // namespace patrol
