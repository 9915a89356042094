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

}  // namespace
}  // namespace patrol
