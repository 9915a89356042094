#include <gtest/gtest.h>

#include <cmath>

#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/TargetPointer.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// A camera at the origin looking along +Z and a target 50 m away in a given direction: the
// arrow shows only while the target is outside the picture, and then points the way to it.
class TargetPointerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene([&](Scene& s) {
            s.CreateObject("Eye").AddComponent<Camera>().fieldOfView = 60.f;
            target = &s.CreateObject("Zone");
            pointer = &s.CreateObject("Arrow").AddComponent<TargetPointer>();
            pointer->targets.push_back(Ref<SceneObject>(*target));
        });
    }
    const TargetPointer& Look(float yawDegrees, float pitchDegrees) {
        const Quaternion turn = Quaternion::Euler(-pitchDegrees, yawDegrees, 0.f);
        target->transform().SetPosition(turn.Rotate(Vector3::Forward()) * 50.f);
        Frames(1);
        return *pointer;
    }
    SceneObject* target = nullptr;
    TargetPointer* pointer = nullptr;
};

TEST_F(TargetPointerTest, ShownOnlyOffScreenAndPointingTheWay) {
    struct Row {
        const char* name;
        float yaw, pitch;  // degrees from the camera's forward: + right, + up
        bool shown;
        float angle;  // degrees the arrow points when shown: 0 right, 90 up
    };
    const Row rows[] = {
        {"straight ahead", 0.f, 0.f, false, 0.f},
        {"a little right, in view", 20.f, 0.f, false, 0.f},
        {"a little up, in view", 0.f, 15.f, false, 0.f},
        // In the picture's height but far out of its width: one axis in view is not enough.
        {"turned 70 degrees away to the right", 70.f, 0.f, true, 0.f},
        {"turned 70 degrees away to the left", -70.f, 0.f, true, 180.f},
        {"high above, straight ahead", 0.f, 60.f, true, 90.f},
        {"straight behind", 180.f, 0.f, true, -90.f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TargetPointer& arrow = Look(row.yaw, row.pitch);
        EXPECT_EQ(arrow.shown, row.shown);
        if (row.shown && arrow.shown) {
            EXPECT_NEAR(std::remainder(arrow.angleDegrees - row.angle, 360.f), 0.f, 1.f);
        }
    }
}

// A view widened or narrowed while the arrow runs (a camera switch) takes the new picture's
// edges on the next frame: 25 degrees up is out of a 40 degree view, in a 60 degree one.
TEST_F(TargetPointerTest, FollowsTheCamerasFieldOfViewAsItChanges) {
    Camera& eye = *ActiveScene().Find("Eye")->GetComponent<Camera>();
    const struct {
        float fieldOfView;
        bool shown;
    } rows[] = {{60.f, false}, {40.f, true}, {60.f, false}, {40.f, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fieldOfView);
        eye.fieldOfView = row.fieldOfView;
        EXPECT_EQ(Look(0.f, 25.f).shown, row.shown);
    }
}

// A target in the picture but under a part of the HUD (a map in the top left corner) cannot be
// seen there: the arrow points to it as it would to one off screen.
TEST_F(TargetPointerTest, ATargetUnderTheHudIsPointedAt) {
    pointer->covered = {{{-1.f, 0.4f}, {-0.6f, 1.f}}};
    struct Row {
        const char* name;
        float yaw, pitch;
        bool shown;
    };
    const Row rows[] = {
        {"in view, clear of the map", -10.f, 5.f, false},
        {"in view, under the map", -38.f, 22.f, true},
        {"in view, below the map", -38.f, -10.f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TargetPointer& arrow = Look(row.yaw, row.pitch);
        EXPECT_EQ(arrow.shown, row.shown);
        if (arrow.shown) {
            EXPECT_GT(arrow.angleDegrees, 90.f);  // up and to the left
            EXPECT_LT(arrow.angleDegrees, 180.f);
        }
    }
}

}  // namespace
}  // namespace patrol
