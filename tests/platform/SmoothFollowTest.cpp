#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/SceneObject.h"
#include "platform/SmoothFollow.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// Drives its object forward along its heading at a fixed speed, like a car on a straight road.
class Cruise : public Component {
    PATROL_COMPONENT(Cruise)
    float speed = 0.f;  // m/s
    void OnFrame() override {
        Transform& t = GetTransform();
        t.SetPosition(t.position() + t.Forward() * (speed * Time::deltaTime()));
    }
};
PATROL_DEFINE_COMPONENT(Cruise, Component) {}

float Heading(Vector3 v) {
    return std::atan2(v.x, v.z) / Quaternion::kDegToRad;
}

class SmoothFollowTest : public test::EngineFixture {
protected:
    void Build() {
        LoadScene([this](Scene& s) {
            SceneObject& car = s.CreateObject("car");
            cruise = &car.AddComponent<Cruise>();
            SceneObject& cam = s.CreateObject("cam");
            follow = &cam.AddComponent<SmoothFollow>();
            follow->target = car;
            follow->distance = 10.f;
            follow->height = 4.f;
            follow->heightDamping = 2.f;
            follow->rotationDamping = 3.f;
        });
    }
    Transform& Car() { return cruise->GetTransform(); }
    Transform& Cam() { return follow->GetTransform(); }
    // Horizontal distance between camera and car.
    float Behind() {
        const Vector3 d = Car().position() - Cam().position();
        return std::hypot(d.x, d.z);
    }
    // How far the camera's line of sight misses the car, as 1 - cos of the angle.
    float AimError() {
        return 1.f - Cam().Forward().Dot((Car().position() - Cam().position()).Normalized());
    }

    Cruise* cruise = nullptr;
    SmoothFollow* follow = nullptr;
};

TEST_F(SmoothFollowTest, TakesUpANewTargetAtOnceBehindAndAbove) {
    Build();
    // The first frame placed it: straight behind the car's heading, at the full height.
    EXPECT_NEAR(Cam().position().x, 0.f, 1e-4f);
    EXPECT_NEAR(Cam().position().y, 4.f, 1e-4f);
    EXPECT_NEAR(Cam().position().z, -10.f, 1e-4f);
    EXPECT_LT(AimError(), 1e-5f);
}

TEST_F(SmoothFollowTest, SwingsInBehindATargetThatTurnsAndDrivesOff) {
    Build();
    Car().SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));  // now heading east
    Car().SetPosition({0.f, 1.f, 0.f});
    cruise->speed = 15.f;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The trailing distance on the ground never stretches, and it never loses sight.
        ASSERT_NEAR(Behind(), 10.f, 1e-3f);
        ASSERT_LT(AimError(), 1e-4f);
    }
    // Four seconds on: settled straight behind and above the car.
    const Vector3 d = Car().position() - Cam().position();
    EXPECT_NEAR(Heading(d), 90.f, 0.5f);
    EXPECT_NEAR(Cam().position().y, Car().position().y + 4.f, 0.01f);
    EXPECT_GT(Car().position().x, 55.f);
}

// The eased part of the follow closes the same share of the gap in the same game time, however
// that time is cut into frames.
TEST_F(SmoothFollowTest, EasingDoesNotDependOnTheFrameRate) {
    for (int fps : {20, 30, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        SetUp();
        Build();
        Car().SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
        Car().SetPosition({0.f, 3.f, 0.f});
        engine->RunFrames(fps / 2, 1.f / static_cast<float>(fps));  // half a second
        const Vector3 d = Car().position() - Cam().position();
        // Turned where it stands: the heading is followed three times as closely as at speed.
        EXPECT_NEAR(Heading(d), 90.f - 90.f * std::exp(-9.f * 0.5f), 0.05f);
        EXPECT_NEAR(Cam().position().y, 7.f - 3.f * std::exp(-2.f * 0.5f), 1e-3f);
    }
}

TEST_F(SmoothFollowTest, StaysPutWithoutATargetAndTakesUpTheNextOne) {
    Build();
    SceneObject& car = cruise->Owner();
    car.Destroy();
    Frames(1);
    const Vector3 parked = Cam().position();
    Frames(30);
    EXPECT_EQ(Cam().position(), parked);

    SceneObject& other = ActiveScene().CreateObject("other");
    other.transform().SetPosition({100.f, 0.f, 50.f});
    other.transform().SetRotation(Quaternion::Euler(0.f, 180.f, 0.f));  // heading south
    follow->target = other;
    Frames(1);
    EXPECT_NEAR(Cam().position().x, 100.f, 1e-3f);
    EXPECT_NEAR(Cam().position().y, 4.f, 1e-3f);
    EXPECT_NEAR(Cam().position().z, 60.f, 1e-3f);
}

// Each view from the same car: where the camera stands and which way it looks.
TEST_F(SmoothFollowTest, EachViewHasItsPlaceAndTheChoiceHoldsForTheSession) {
    using View = SmoothFollow::View;
    struct Row {
        View view;
        float behind;    // m on the ground
        float above;     // m over the car
        float lookDown;  // least downward share of the line of sight
    };
    const Row rows[] = {
        {View::CloseChase, 10.f, 4.f, 0.3f},
        {View::FarChase, 17.f, 6.4f, 0.3f},
        {View::Top, 2.5f, 32.f, 0.9f},
        {View::Driver, 0.f, 0.f, 0.05f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(SmoothFollow::ViewName(row.view));
        SetUp();
        SmoothFollow::SetSessionView(row.view);
        Build();
        follow->followsSessionView = true;
        Frames(2);
        EXPECT_EQ(follow->CurrentView(), row.view);
        EXPECT_NEAR(Behind(), row.behind, 1e-3f);
        EXPECT_NEAR(Cam().position().y - Car().position().y, row.above, 1e-3f);
        EXPECT_LT(Cam().Forward().y, -row.lookDown * 0.99f);
        if (row.view != View::Driver) {
            EXPECT_LT(AimError(), 1e-4f);
        }
        // The way it looks is the car's way.
        EXPECT_GT(Cam().Forward().z, 0.f);
    }
    // A camera that does not take the session's view stays the close chase.
    SmoothFollow::SetSessionView(View::Top);
    Build();
    Frames(2);
    EXPECT_EQ(follow->CurrentView(), View::CloseChase);
    EXPECT_NEAR(Behind(), 10.f, 1e-3f);
    // The choice outlives the scene, but not the game.
    Build();
    EXPECT_EQ(SmoothFollow::SessionView(), View::Top);
    ResetProcess();
    EXPECT_EQ(SmoothFollow::SessionView(), View::CloseChase);
    EXPECT_EQ(SmoothFollow::NextView(View::Driver), View::CloseChase);
}

// A car bumping over a kerb pitches and rolls: the camera keeps trailing the way it drives.
TEST_F(SmoothFollowTest, BumpsDoNotSwingItSideways) {
    Build();
    Frames(1);
    const float x = Cam().position().x;
    for (int frame = 0; frame < 60; ++frame) {
        const float bump = (frame % 10 < 5 ? 1.f : -1.f) * 20.f;
        Car().SetRotation(Quaternion::Euler(bump, 0.f, bump));
        Frames(1);
        ASSERT_NEAR(Cam().position().x, x, 0.05f) << "frame " << frame;
    }
}

// With real geometry: walls and roofs between the car and where the camera would stand.
class SmoothFollowClearanceTest : public SmoothFollowTest {
protected:
    void SetUp() override {
        InstallPhysics();
        SmoothFollowTest::SetUp();
    }
};

TEST_F(SmoothFollowClearanceTest, PullsInFrontOfWallsAndRoofsAndEasesBackOut) {
    struct Row {
        const char* name;
        Vector3 at, size;  // of the obstacle, m
    };
    const Row rows[] = {
        {"wall behind", {0.f, 2.f, -6.f}, {12.f, 8.f, 0.4f}},
        {"trailer roof", {0.f, 2.5f, -4.f}, {4.f, 0.3f, 16.f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Build();
        SceneObject& wall = ActiveScene().CreateObject("Wall");
        wall.transform().SetPosition(row.at);
        wall.AddComponent<BoxCollider>().size = row.size;
        Frames(2);
        PhysicsWorld& physics = *ActiveScene().Physics();
        const Vector3 eye = Cam().position();
        const Vector3 way = eye - Car().position();
        EXPECT_FALSE(physics.Raycast(Car().position(), way.Normalized(), way.Length()))
            << "nothing between the car and the camera";
        EXPECT_LT(Behind(), 9.f);
        EXPECT_LT(AimError(), 1e-4f);
        wall.SetActive(false);
        Frames(1);
        EXPECT_LT(Behind(), 9.f) << "eases out, does not jump";
        Frames(240);
        EXPECT_NEAR(Behind(), 10.f, 0.05f);
    }
}

}  // namespace
}  // namespace patrol
