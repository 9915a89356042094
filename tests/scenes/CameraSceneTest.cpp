#include <gtest/gtest.h>

#include <string>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/Timer.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/SmoothFollow.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

class CameraSceneTest : public test::GamePlaySceneFixture {};

// Every road mission driven along its route, the camera view changed every two seconds: the
// way from the vehicle's camera target to the camera is never blocked, so the camera is never
// inside a wall, a carrier's roof or the garage.
TEST_F(CameraSceneTest, TheChaseCameraIsNeverInsideGeometryAlongAnyRoute) {
    for (int mode = 1; mode <= 4; ++mode)
        for (int level : {1, 2, 3, 4, 5, 7, 8, 9, 10}) {
            SCOPED_TRACE(std::to_string(mode) + ":" + std::to_string(level));
            SetUp();
            PoliceGamePlay& c = Load(mode, level);
            c.StartLevel();
            const Transform& cam = c.mCam->transform();
            const Transform& aim = c.mainPlayer->FindChild("CamTarget")->transform();
            const Rigidbody* own = c.mainPlayer->GetComponent<Rigidbody>();
            PhysicsWorld& physics = *ActiveScene().Physics();
            int frame = 0, blocked = 0;
            std::string first;
            auto check = [&] {
                if (++frame % 120 == 0)
                    SmoothFollow::SetSessionView(
                        SmoothFollow::NextView(SmoothFollow::SessionView()));
                if (Manager::Instance().levelComplete) return;
                const Vector3 way = cam.position() - aim.position();
                if (way.Length() < 1e-3f) return;
                if (auto hit =
                        physics.Raycast(aim.position(), way.Normalized(), way.Length(), own)) {
                    if (blocked++ == 0)
                        first = std::string(SmoothFollow::ViewName(SmoothFollow::SessionView())) +
                                " view at frame " + std::to_string(frame) + ", behind " +
                                hit->object->Name();
                }
            };
            float seconds = 0.f;
            EXPECT_TRUE(test::DriveRoute(*engine, seconds, check));
            EXPECT_EQ(blocked, 0) << first;
        }
}

}  // namespace
}  // namespace patrol
