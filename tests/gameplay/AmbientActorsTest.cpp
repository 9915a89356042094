#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "gameplay/Bird.h"
#include "gameplay/FanRotate.h"
#include "gameplay/Swarm.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class AmbientActorsTest : public test::EngineFixture {};

// Angle in degrees between where `axis`'s perpendicular `probe` started and where it is now.
float TurnedDegrees(const Transform& t, Vector3 probe) {
    // Assumes that the rotation began as identity, so the unrotated probe stands for the starting
    // direction. It must be of unit length and perpendicular to the turning axis.
    const Vector3 now = t.localRotation().Rotate(probe);
    // The clamp matters because rounding can push the dot product of unit vectors just past 1,
    // where acos gives NaN. The result lies between 0 and 180 and has no sign, so cases must turn
    // less than half a circle.
    return std::acos(std::clamp(now.Dot(probe), -1.f, 1.f)) / Quaternion::kDegToRad;
}

TEST_F(AmbientActorsTest, FanTurnsItsSpeedEveryFrameWhateverTheFrameRate) {
    struct Case {
        const char* name;
        float speed;  // degrees per frame
        FanRotate::Axis axis;
        int fps;
        float seconds;
        Vector3 probe;   // a direction the turn moves
        Vector3 fixed;   // the turning axis, which stays put
        float expected;  // degrees turned
    };
    // The first two cases differ only in frame rate: one second is 60 frames or 30, so the same
    // speed turns 60 or 30 degrees. The remaining cases cover the other axes.
    const Case cases[] = {
        {"1 a frame at 60 fps", 1.f, FanRotate::Axis::Y, 60, 1.f, Vector3::Forward(), Vector3::Up(),
         60.f},
        {"1 a frame at 30 fps", 1.f, FanRotate::Axis::Y, 30, 1.f, Vector3::Forward(), Vector3::Up(),
         30.f},
        {"about forward", 2.f, FanRotate::Axis::Z, 60, 0.5f, Vector3::Up(), Vector3::Forward(),
         60.f},
        {"about right", 0.5f, FanRotate::Axis::X, 60, 2.f, Vector3::Up(), Vector3::Right(), 60.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new engine, so no fan or scene is left from the case before.
        SetUp();
        FanRotate* fan = nullptr;
        LoadScene([&](Scene& s) {
            fan = &s.CreateObject("Fan").AddComponent<FanRotate>();
            fan->speed = c.speed;
            fan->RotateAxis = c.axis;
        });
        engine->RunFrames(static_cast<int>(c.seconds * static_cast<float>(c.fps)),
                          1.f / static_cast<float>(c.fps));
        // The load frame turned it once more.
        const Transform& t = fan->GetTransform();
        // The "about forward" case runs 0.5 * 60 = 30 frames at 2 degrees, which is 60, and the
        // load frame makes it 62.
        EXPECT_NEAR(TurnedDegrees(t, c.probe), c.expected + c.speed, 0.05f);
        // A direction along the turning axis must not move, which rules out a turn about a tilted
        // axis that happens to give the right angle.
        EXPECT_NEAR(t.localRotation().Rotate(c.fixed).Dot(c.fixed), 1.f, 1e-5f);
    }
}

// A fan told a new speed or axis while it turns takes it up on its next frame.
TEST_F(AmbientActorsTest, FanTakesUpANewSpeedOrAxisAtOnce) {
    FanRotate* fan = nullptr;
    LoadScene([&](Scene& s) {
        fan = &s.CreateObject("Fan").AddComponent<FanRotate>();
        fan->speed = 3.f;
        fan->RotateAxis = FanRotate::Axis::Y;
    });
    Transform& t = fan->GetTransform();
    struct Step {
        float speed;
        FanRotate::Axis axis;
        Vector3 probe;   // a direction the turn moves
        float expected;  // degrees over four frames
    };
    const Step steps[] = {
        {3.f, FanRotate::Axis::Y, Vector3::Forward(), 12.f},
        {-5.f, FanRotate::Axis::Y, Vector3::Forward(), 20.f},
        {-5.f, FanRotate::Axis::X, Vector3::Up(), 20.f},
        {0.f, FanRotate::Axis::X, Vector3::Up(), 0.f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.speed);
        fan->speed = step.speed;
        fan->RotateAxis = step.axis;
        t.SetLocalRotation(Quaternion::Identity());
        engine->RunFrames(4, 1.f / 60.f);
        EXPECT_NEAR(TurnedDegrees(t, step.probe), step.expected, 0.05f);
    }
}

TEST_F(AmbientActorsTest, SwarmCenterTurnsAtItsRateFromARandomHeading) {
    SwarmCenter* center = nullptr;
    LoadScene([&](Scene& s) {
        center = &s.CreateObject("SwarmCenter").AddComponent<SwarmCenter>();
        center->speed = 30.f;
    });
    // The heading starts at random, so only the difference from this reading can be checked.
    const float start = center->GetTransform().rotation().Yaw();
    Frames(60);
    float turned = center->GetTransform().rotation().Yaw() - start;
    // Undoes the wrap at a full circle: a start at 350 that ends at 20 gives -330, and adding 360
    // brings back the 30 degrees turned.
    if (turned < 0.f) turned += 360.f;
    EXPECT_NEAR(turned, 30.f, 0.1f);
}

TEST_F(AmbientActorsTest, SwarmOfNoBirdsStillBobs) {
    Swarm* swarm = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& o = s.CreateObject("Swarm");
        o.transform().SetPosition({10.f, 40.f, -5.f});
        swarm = &o.AddComponent<Swarm>();
        swarm->birdsCount = 0;
        swarm->amplitude = 3.f;
        swarm->speed = 90.f;
    });
    EXPECT_EQ(swarm->GetTransform().ChildCount(), 0);
    // The phase starts anywhere, so the centre of the bob is not known in advance. It is worked
    // back from this phase and the height beside it: a phase of 90 with a height of 43 gives 43 -
    // 3 = 40.
    const float phase = swarm->angle;
    const float y0 = swarm->GetTransform().position().y;
    float lowest = y0, highest = y0;
    // The height is sampled after every frame. At 1.5 degrees a frame a sample falls within 0.75
    // degrees of each peak, an error of about 0.0003 on an amplitude of 3, far inside the
    // tolerance.
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        lowest = std::min(lowest, swarm->GetTransform().position().y);
        highest = std::max(highest, swarm->GetTransform().position().y);
    }
    // Four seconds at 90 degrees/s: one whole bob, full amplitude either way of the centre.
    const float centre = y0 - std::sin(phase * Quaternion::kDegToRad) * 3.f;
    EXPECT_NEAR(highest, centre + 3.f, 0.05f);
    EXPECT_NEAR(lowest, centre - 3.f, 0.05f);
    EXPECT_NEAR(swarm->GetTransform().position().x, 10.f, 1e-4f);
    // It stands at its centre plus the offset it applied last (the phase has moved on since).
    EXPECT_NEAR(swarm->GetTransform().position().y - centre, swarm->lastPosition.y, 1e-3f);
}

TEST_F(AmbientActorsTest, SwarmFillsItsBoxWithBirds) {
    Swarm* swarm = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& o = s.CreateObject("Swarm");
        o.transform().SetPosition({0.f, 50.f, 0.f});
        swarm = &o.AddComponent<Swarm>();
        swarm->bird = {"Bird", [](SceneObject&) {}};
        swarm->birdsCount = 25;
        swarm->swarmRadius = 12.f;
        swarm->birdsDistance = 2.f;
    });
    // Asserted before the loop, which would pass without checking anything if no birds had been
    // made.
    ASSERT_EQ(swarm->GetTransform().ChildCount(), 25);
    for (Transform* bird : swarm->GetTransform().Children()) {
        const Vector3 p = bird->position() - swarm->GetTransform().position();
        // The box reaches from the swarm's own position towards positive x, y and z, so offsets
        // run from 0 to the radius and are not centred on the swarm. The small margin allows for
        // float rounding.
        for (float v : {p.x, p.y, p.z}) {
            EXPECT_GE(v, -1e-4f);
            EXPECT_LE(v, 12.f + 1e-4f);
        }
        EXPECT_EQ(bird->Owner().Name(), "Bird");
    }
}

TEST_F(AmbientActorsTest, SwarmWithNoSpacingStacksItsBirdsOnItself) {
    // A spacing of zero leaves no room to spread into (rather than dividing by it).
    Swarm* swarm = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& o = s.CreateObject("Swarm");
        o.transform().SetPosition({3.f, 20.f, 4.f});
        swarm = &o.AddComponent<Swarm>();
        swarm->bird = {"Bird", [](SceneObject&) {}};
        swarm->birdsCount = 3;
        // The radius stays well above zero, so only the missing spacing can be what keeps the
        // birds together.
        swarm->swarmRadius = 10.f;
        swarm->birdsDistance = 0.f;
    });
    ASSERT_EQ(swarm->GetTransform().ChildCount(), 3);
    for (Transform* bird : swarm->GetTransform().Children())
        EXPECT_EQ(bird->position(), swarm->GetTransform().position());
}

// A bird whose animator chooses among three wing clips and comes back to "NewAnim" after each.
class BirdTest : public test::EngineFixture {
protected:
    // Sets up an animator in which the number in "AnimNum" picks the wing state to enter from
    // "NewAnim": 1 leads to "Glide", which then leads back. The bird writes that number.
    void Build(int animCount) {
        LoadScene([=, this](Scene& s) {
            SceneObject& o = s.CreateObject("Bird");
            o.transform().SetPosition({0.f, 30.f, 0.f});
            animator = &o.AddComponent<Animator>();
            animator->states = {"NewAnim", "Flap", "Glide", "Soar"};
            animator->clips = {{"NewAnim", 0.2f, false, {}},
                               {"Flap", 0.5f, false, {}},
                               {"Glide", 0.5f, false, {}},
                               {"Soar", 0.5f, false, {}}};
            const char* wings[] = {"Flap", "Glide", "Soar"};
            for (int i = 0; i < 3; ++i) {
                animator->transitions.push_back({"NewAnim", wings[i], "AnimNum", i, true});
                animator->transitions.push_back({wings[i], "NewAnim", "", 0, true});
            }
            bird = &o.AddComponent<Bird>();
            bird->animCount = animCount;
            bird->amplitudeY = 0.5f;
            bird->speedY = 45.f;
        });
    }
    Animator* animator = nullptr;
    Bird* bird = nullptr;
};

TEST_F(BirdTest, PicksEveryNumberUpToAnimCountOncePerVisit) {
    // The count is inclusive: 2 allows 0, 1 and 2, which matches the three wing states that Build
    // wires up.
    Build(2);
    std::set<int> chosen;
    int visits = 0;
    bool inNew = animator->IsInState("NewAnim");
    // One minute of frames. A round through clips of 0.2 and 0.5 seconds takes about 0.7 seconds,
    // so roughly 85 visits fit, well above the 50 asked for below.
    for (int i = 0; i < 60 * 60; ++i) {
        Frames(1);
        const bool nowNew = animator->IsInState("NewAnim");
        // Counts only the frame on which the state is entered; the bird stays there for several
        // frames, and each stay must count once.
        if (nowNew && !inNew) ++visits;
        inNew = nowNew;
        chosen.insert(animator->GetInteger("AnimNum"));
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));
    int lines = 0;
    for (const auto& line : engine->Log().Lines())
        if (line.text.rfind("Bird anim: ", 0) == 0) {
            ++lines;
            // The prefix "Bird anim: " is 11 characters long, so the number starts at index 11.
            const int n = std::stoi(line.text.substr(11));
            EXPECT_GE(n, 0);
            EXPECT_LE(n, 2);
        }
    // One choice per return to "NewAnim" (the very first visit came before the bird armed).
    EXPECT_GE(visits, 50);
    EXPECT_NEAR(lines, visits, 1);
}

TEST_F(BirdTest, WobblesAboutWhereItWasPut) {
    Build(2);
    EXPECT_EQ(bird->angleX, std::floor(bird->angleX));  // whole degrees (no speed on x)
    // The bird moves only by the change of its offset: position minus offset stays put.
    const float rest = bird->GetTransform().position().y - bird->lastPosition.y;
    float lowest = 1e9f, highest = -1e9f;
    // 480 frames at 0.75 degrees each make 360, so both the crest and the trough are passed
    // whatever the starting phase.
    for (int i = 0; i < 8 * 60; ++i) {  // one whole period at 45 degrees/s
        Frames(1);
        const float y = bird->GetTransform().position().y;
        EXPECT_NEAR(y - bird->lastPosition.y, rest, 1e-4f);
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    // From trough to crest is twice the amplitude of 0.5, hence 1.
    EXPECT_NEAR(highest - lowest, 1.f, 0.01f);
    // Build gives the bird an amplitude and a speed on y alone, so x has to stay where it was put.
    EXPECT_FLOAT_EQ(bird->GetTransform().position().x, 0.f);
}

}  // namespace
}  // namespace patrol
