#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gameplay/CameraRotateEffect.h"
#include "platform/Engine.h"
#include "platform/PlayerOptions.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// Stands for the components that move the won vehicle: physics, a tow, a scripted roll. It
// moves last in the frame, after the camera has aimed.
class Shove : public Component {
    PATROL_COMPONENT(Shove)
    Vector3 velocity;      // m/s
    float turnRate = 0.f;  // degrees/s about the vertical
    void OnAfterFrame() override {
        Transform& t = GetTransform();
        const float dt = Time::deltaTime();
        t.SetPosition(t.position() + velocity * dt);
        t.SetRotation(Quaternion::AngleAxis(turnRate * dt, Vector3::Up()) * t.rotation());
    }
};
PATROL_DEFINE_COMPONENT(Shove, Component) {}

class CameraRotateEffectTest : public test::EngineFixture {
protected:
    void Build(float speed) {
        LoadScene([=, this](Scene& s) {
            SceneObject& car = s.CreateObject("car");
            car.transform().SetPosition({50.f, 0.f, -20.f});
            shove = &car.AddComponent<Shove>();
            SceneObject& cam = s.CreateObject("RotateCam", &car);
            cam.transform().SetLocalPosition({0.f, 3.f, -8.f});
            effect = &cam.AddComponent<CameraRotateEffect>();
            effect->speed = speed;
            cam.SetActive(false);
        });
    }
    Transform& Cam() { return effect->GetTransform(); }
    Transform& Car() { return shove->GetTransform(); }
    float Radius() { return Vector3::Distance(Cam().position(), Car().position()); }
    float AimError() {
        return 1.f - Cam().Forward().Dot((Car().position() - Cam().position()).Normalized());
    }
    // Where the camera stands around the car, in the car's own frame, degrees.
    float Bearing() {
        const Vector3 local = Car().InverseTransformPoint(Cam().position());
        return std::atan2(local.x, local.z) / Quaternion::kDegToRad;
    }

    Shove* shove = nullptr;
    CameraRotateEffect* effect = nullptr;
};

TEST_F(CameraRotateEffectTest, FirstFrameAimsAtTheParentAndSchedulesTheStop) {
    Build(2.f);
    Frames(10);
    EXPECT_FALSE(effect->target);  // nothing happens while the camera is off
    EXPECT_EQ(Cam().localPosition(), (Vector3{0.f, 3.f, -8.f}));
    effect->stop = true;  // whatever it was, the first frame starts the drift afresh
    effect->Owner().SetActive(true);
    Frames(1);
    EXPECT_EQ(effect->target.Get(), &shove->Owner());
    EXPECT_FALSE(effect->stop);
    EXPECT_TRUE(effect->IsInvoking("StopIt"));
    EXPECT_LT(AimError(), 1e-5f);
}

TEST_F(CameraRotateEffectTest, BacksAwayForFourPointTwoSecondsThenHoldsTheRadius) {
    Build(0.f);
    const float start = std::sqrt(3.f * 3.f + 8.f * 8.f);
    effect->Owner().SetActive(true);
    Seconds(4.0);
    EXPECT_FALSE(effect->stop);
    EXPECT_NEAR(Radius(), start + 1.05f * 4.f, 0.05f);
    Seconds(0.3);
    EXPECT_TRUE(effect->stop);
    const float widened = Radius();
    EXPECT_NEAR(widened, start + 1.05f * 4.2f, 0.05f);
    Seconds(5);
    EXPECT_NEAR(Radius(), widened, 1e-3f);
}

// With reduced camera motion the camera never backs away and turns a quarter as fast; the
// aim stays on the car.
TEST_F(CameraRotateEffectTest, ReducedMotionHoldsTheRadiusAndTurnsSlowly) {
    struct Row {
        bool calm;
        float radiusGrowth;  // m after 4.2 s
    };
    float turnedBy[2] = {};
    for (const Row& row : {Row{false, 1.05f * 4.2f}, Row{true, 0.f}}) {
        SCOPED_TRACE(row.calm ? "reduced" : "full");
        SetUp();
        PlayerOptions::Current().reduceCameraMotion = row.calm;
        Build(2.f);
        const float start = Radius();
        const float startBearing = Bearing();
        effect->Owner().SetActive(true);
        Seconds(1.0);
        turnedBy[row.calm] = std::abs(Bearing() - startBearing);
        Seconds(3.5);
        // Circling alone widens the radius a little; backing away widens it by metres.
        EXPECT_NEAR(Radius() - start, row.radiusGrowth, 0.6f);
        EXPECT_LT(AimError(), 1e-3f);
    }
    EXPECT_NEAR(turnedBy[1], turnedBy[0] * 0.25f, turnedBy[0] * 0.05f);
}

TEST_F(CameraRotateEffectTest, CirclesAndKeepsLookingAtAParentThatIsMovedAround) {
    Build(3.f);
    shove->velocity = {4.f, 0.f, 2.f};
    shove->turnRate = 25.f;
    effect->Owner().SetActive(true);
    Frames(1);
    const float startBearing = Bearing();
    for (int frame = 0; frame < 8 * 60; ++frame) {
        Frames(1);
        ASSERT_LT(AimError(), 1e-4f) << "frame " << frame;
    }
    EXPECT_GT(Vector3::Distance(Car().position(), {50.f, 0.f, -20.f}), 30.f);
    // Circling to its right: the bearing in the car's frame goes down (about 15 degrees a
    // second at this radius), whatever the car itself did.
    float turned = startBearing - Bearing();
    if (turned < 0.f) turned += 360.f;
    EXPECT_GT(turned, 60.f);
    EXPECT_LT(turned, 180.f);
}

}  // namespace
}  // namespace patrol
