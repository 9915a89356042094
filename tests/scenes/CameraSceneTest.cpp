#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/Timer.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/SmoothFollow.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

class CameraSceneTest : public test::GamePlaySceneFixture {};

// A drawn part of a carrier: a box in the world.
struct Part {
    const SceneObject* object;
    Vector3 centre;
    Quaternion rotation;
    Vector3 half;
};

// Every drawn box of the carriers that is switched on and drawn now.
std::vector<Part> DrawnCarrierParts(const PoliceGamePlay& c) {
    std::vector<Part> out;
    for (const Ref<SceneObject>& carrier :
         {c.dummyLifter, c.dummyTruck, c.dummyBigTruck, c.dummyHeli})
        if (carrier && carrier->ActiveInHierarchy())
            for (const MeshRenderer* r : carrier->GetComponentsInChildren<MeshRenderer>())
                if (r->IsActiveAndEnabled() && r->shape == MeshRenderer::Shape::Box) {
                    const Transform& t = r->Owner().transform();
                    const Vector3 scale = t.lossyScale();
                    out.push_back({&r->Owner(),
                                   t.position(),
                                   t.rotation(),
                                   {r->size.x * scale.x * 0.5f, r->size.y * scale.y * 0.5f,
                                    r->size.z * scale.z * 0.5f}});
                }
    return out;
}

// Whether the segment from `a` to `b` passes through the part (its ends a little inside count).
bool Crosses(const Part& p, Vector3 a, Vector3 b) {
    const Quaternion inv = p.rotation.Conjugate();
    const Vector3 la = inv.Rotate(a - p.centre), d = inv.Rotate(b - a);
    float enter = 0.f, leave = 1.f;
    for (int i = 0; i < 3; ++i) {
        const float o = i == 0 ? la.x : (i == 1 ? la.y : la.z);
        const float v = i == 0 ? d.x : (i == 1 ? d.y : d.z);
        const float h = i == 0 ? p.half.x : (i == 1 ? p.half.y : p.half.z);
        if (std::abs(v) < 1e-6f) {
            if (std::abs(o) > h) return false;
            continue;
        }
        float t0 = (-h - o) / v, t1 = (h - o) / v;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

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
                auto hit = physics.Raycast(aim.position(), way.Normalized(), way.Length(), own);
                // A roof drawn see-through while the camera looks past it does not count.
                if (hit && hit->object->CompareTag(SmoothFollow::kSeeThroughTag)) hit.reset();
                if (hit) {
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

// Every road mission driven along its route, cycling the four views: what the camera shows is
// never covered by a carrier's drawn parts. From every view but the driver's the vehicle itself
// is in sight; from the default view the zone too, once it is near; from the driver's view the
// way ahead. That holds inside the enclosed trailer, whose roof opens while the vehicle is under
// it, on the lifter and in the helicopter's bay.
TEST_F(CameraSceneTest, NoViewIsCoveredByACarrierAlongAnyRoute) {
    constexpr float kClearAhead = 2.f;  // m of the driver's view that nothing may fill
    for (int mode = 1; mode <= 4; ++mode)
        for (int level : {1, 2, 3, 4, 5, 7, 8, 9, 10}) {
            SCOPED_TRACE(std::to_string(mode) + ":" + std::to_string(level));
            SetUp();
            PoliceGamePlay& c = Load(mode, level);
            c.StartLevel();
            const Transform& cam = c.mCam->transform();
            const Transform& aim = c.mainPlayer->FindChild("CamTarget")->transform();
            const Transform& zone = c.parkingPoint->FindChild("Point")->transform();
            int frame = 0, covered = 0;
            std::string first;
            auto check = [&] {
                if (++frame % 90 == 0)
                    SmoothFollow::SetSessionView(
                        SmoothFollow::NextView(SmoothFollow::SessionView()));
                if (Manager::Instance().levelComplete || frame % 3 != 0) return;
                const SmoothFollow::View view = SmoothFollow::SessionView();
                const Vector3 eye = cam.position();
                std::vector<std::pair<const char*, Vector3>> sights;
                if (view == SmoothFollow::View::Driver)
                    sights.push_back({"the way ahead", eye + cam.Forward() * kClearAhead});
                else
                    sights.push_back({"the vehicle", aim.position()});
                const Vector3 toZone = zone.position() - aim.position();
                if (view == SmoothFollow::View::CloseChase && toZone.Length() < 25.f &&
                    toZone.Dot(c.mainPlayer->transform().Forward()) > 0.f)
                    sights.push_back({"the zone", zone.position()});
                for (const Part& part : DrawnCarrierParts(c))
                    for (const auto& [what, at] : sights)
                        if (Crosses(part, eye, at) && covered++ == 0)
                            first = std::string(SmoothFollow::ViewName(view)) + " view at frame " +
                                    std::to_string(frame) + ": " + what + " behind " +
                                    part.object->Name();
            };
            float seconds = 0.f;
            EXPECT_TRUE(test::DriveRoute(*engine, seconds, check));
            EXPECT_EQ(covered, 0) << first;
        }
}

}  // namespace
}  // namespace patrol
