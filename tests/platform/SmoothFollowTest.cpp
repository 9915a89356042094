#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.h"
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
        EXPECT_NEAR(Heading(d), 90.f - 90.f * std::exp(-3.f * 0.5f), 0.05f);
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

}  // namespace
}  // namespace patrol
