/*
 * Checks how a camera rig trails its target in fixed physics steps. Build places the target at
 * (10, 20, 30) and leaves the rig at the origin; the two forces set how much of the position gap
 * and the heading gap each step closes. Setting one force to zero lets a test look at the other
 * alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/FollowTargetCamera.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "tests/platform/PhysicsFixture.h"

namespace patrol {
namespace {

class FollowTargetCameraTest : public test::PhysicsFixture {
protected:
    void Build(Quaternion targetRotation, float positionForce, float rotationForce) {
        LoadScene([=, this](Scene& s) {
            target = &s.CreateObject("heli");
            target->transform().SetLocalPosition({10.f, 20.f, 30.f});
            target->transform().SetLocalRotation(targetRotation);
            rig = &s.CreateObject("HeliCameraRig").AddComponent<FollowTargetCamera>();
            rig->Target = target;
            rig->PositionFolowForce = positionForce;
            rig->RotationFolowForce = rotationForce;
        });
    }
    Transform& Rig() { return rig->GetTransform(); }
    SceneObject* target = nullptr;
    FollowTargetCamera* rig = nullptr;
};

TEST_F(FollowTargetCameraTest, EachStepClosesItsShareOfTheGap) {
    Build(Quaternion::Identity(), 5.f, 0.f);
    Steps(1);  // 5 x 0.02: a tenth of the way
    EXPECT_NEAR(Vector3::Distance(Rig().position(), {1.f, 2.f, 3.f}), 0.f, 1e-4f);
    // Each step leaves nine tenths of the gap, so after 300 more the rest is far below the
    // tolerance.
    Steps(300);
    EXPECT_NEAR(Vector3::Distance(Rig().position(), target->transform().position()), 0.f, 1e-3f);
}

TEST_F(FollowTargetCameraTest, TurnsToTheHeadingWithoutPitchOrRoll) {
    struct Case {
        const char* name;
        Quaternion target;
        float heading;  // degrees the rig ends up facing
    };
    const Case cases[] = {
        {"level, east", Quaternion::Euler(0.f, 90.f, 0.f), 90.f},
        {"nose down and banked", Quaternion::Euler(20.f, -45.f, -30.f), -45.f},
        {"straight down: world forward", Quaternion::Euler(90.f, 60.f, 0.f), 0.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        Build(k.target, 0.f, 3.f);
        Rig().SetRotation(Quaternion::Euler(0.f, 170.f, 0.f));
        Steps(400);
        const Vector3 e = Rig().rotation().EulerAngles();
        EXPECT_NEAR(e.x, 0.f, 1e-2f);
        EXPECT_NEAR(e.z, 0.f, 1e-2f);
        EXPECT_NEAR(e.y, k.heading, 0.1f);
    }
}

// Both forces are non-zero, so only the missing target can keep the rig still.
TEST_F(FollowTargetCameraTest, WithoutATargetItStaysPut) {
    Build(Quaternion::Identity(), 5.f, 5.f);
    rig->Target = nullptr;
    Rig().SetPosition({1.f, 2.f, 3.f});
    Steps(10);
    EXPECT_EQ(Rig().position(), (Vector3{1.f, 2.f, 3.f}));
}

}  // namespace
}  // namespace patrol
