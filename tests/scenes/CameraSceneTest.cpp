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

// The drawn parts under `root` that are switched on and drawn now, as boxes (`boxesOnly`: only
// those drawn as boxes; otherwise every shape by the box around it).
void AddDrawnParts(const SceneObject& root, bool boxesOnly, std::vector<Part>& out) {
    for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>())
        if (r->IsActiveAndEnabled() && (!boxesOnly || r->shape == MeshRenderer::Shape::Box)) {
            const Transform& t = r->Owner().transform();
            const Vector3 scale = t.lossyScale();
            out.push_back({&r->Owner(),
                           t.position(),
                           t.rotation(),
                           {r->size.x * scale.x * 0.5f, r->size.y * scale.y * 0.5f,
                            r->size.z * scale.z * 0.5f}});
        }
}

// Every drawn box of the carriers, and the target's column over the zone.
std::vector<Part> DrawnCarrierParts(const PoliceGamePlay& c) {
    std::vector<Part> out;
    for (const Ref<SceneObject>& carrier :
         {c.dummyLifter, c.dummyTruck, c.dummyBigTruck, c.dummyHeli})
        if (carrier && carrier->ActiveInHierarchy()) AddDrawnParts(*carrier, true, out);
    if (const SceneObject* column = c.parkingPoint->FindChild("Point")->FindChild("TargetMarker"))
        AddDrawnParts(*column, false, out);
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
// never covered by a carrier's drawn parts or the target's column. From every view but the
// driver's the vehicle itself is in sight; from the default view the zone too, once it is near;
// from the driver's view the way ahead, clear of the own car's roof and bonnet as well. That
// holds inside the enclosed trailer, whose roof opens while the vehicle is under it, on the
// lifter and in the helicopter's bay.
TEST_F(CameraSceneTest, NoViewIsCoveredByACarrierAlongAnyRoute) {
    constexpr float kClearAhead = 2.f;  // m of the driver's view that nothing may fill
    // Below the view's middle: from there up, three fifths of the picture.
    constexpr float kDriverLowRay = 8.f * Quaternion::kDegToRad;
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
            auto look = [&] {
                if (Manager::Instance().levelComplete || frame % 3 != 0) return;
                const SmoothFollow::View view = SmoothFollow::SessionView();
                const Vector3 eye = cam.position();
                std::vector<std::pair<const char*, Vector3>> sights;
                // The driver's view straight ahead, clear of the own car's roof too, and down
                // towards the lower edge of the picture.
                const Vector3 down =
                    (cam.Forward() * std::cos(kDriverLowRay) - cam.Up() * std::sin(kDriverLowRay));
                const Vector3 ahead = eye + cam.Forward() * kClearAhead;
                if (view == SmoothFollow::View::Driver) {
                    sights.push_back({"the way ahead", ahead});
                    sights.push_back({"the road ahead", eye + down * kClearAhead});
                } else
                    sights.push_back({"the vehicle", aim.position()});
                const Vector3 toZone = zone.position() - aim.position();
                if (view == SmoothFollow::View::CloseChase && toZone.Length() < 25.f &&
                    toZone.Dot(c.mainPlayer->transform().Forward()) > 0.f)
                    sights.push_back({"the zone", zone.position()});
                auto seen = [&](const Part& part, const char* what, Vector3 at) {
                    if (Crosses(part, eye, at) && covered++ == 0)
                        first = std::string(SmoothFollow::ViewName(view)) + " view at frame " +
                                std::to_string(frame) + ": " + what + " behind " +
                                part.object->Name();
                };
                for (const Part& part : DrawnCarrierParts(c))
                    for (const auto& [what, at] : sights) seen(part, what, at);
                // The own car by the boxes its parts are drawn in, which a bonnet does not fill:
                // only the middle of the view.
                std::vector<Part> own;
                if (view == SmoothFollow::View::Driver) AddDrawnParts(*c.mainPlayer, false, own);
                for (const Part& part : own) seen(part, "the way ahead", ahead);
            };
            // The view changes after a look, so that every look sees a camera already placed
            // for its view.
            auto check = [&] {
                ++frame;
                look();
                if (frame % 90 == 0)
                    SmoothFollow::SetSessionView(
                        SmoothFollow::NextView(SmoothFollow::SessionView()));
            };
            float seconds = 0.f;
            EXPECT_TRUE(test::DriveRoute(*engine, seconds, check));
            EXPECT_EQ(covered, 0) << first;
        }
}

// The glowing column over the zone, or over the helicopter's pad, guides from afar; close by it
// would stand in the picture, so it steps aside while the vehicle or the camera the picture is
// drawn from is near it.
TEST_F(CameraSceneTest, TheTargetColumnStandsAsideForAVehicleOrACameraNearIt) {
    struct Case {
        const char* name;
        int level;              // of mode 1: 1 drives, 6 flies
        float vehicleFromZone;  // m before the zone, along its heading
        bool cameraInColumn;    // the camera taken off its vehicle and put into the column
        bool drawn;
    };
    for (Case k :
         {Case{"far off", 1, 30.f, false, true}, Case{"vehicle near", 1, 6.f, false, false},
          Case{"camera in it", 1, 30.f, true, false},
          Case{"helicopter far off", 6, 60.f, false, true},
          Case{"helicopter on the pad", 6, 2.f, false, false}}) {
        SCOPED_TRACE(k.name);
        SetUp();
        PoliceGamePlay& c = Load(1, k.level);
        const bool flight = k.level == 6;
        const Transform& zone = c.parkingPoint->FindChild(flight ? "Point2" : "Point")->transform();
        auto& body = *c.mainPlayer->GetComponent<Rigidbody>();
        Vector3 at = zone.position() - zone.Forward() * k.vehicleFromZone;
        if (flight) at.y -= layout::kLandingZoneRise;  // standing on the pad
        body.SetPosition(at);
        if (k.cameraInColumn) {
            c.mCam->GetComponent<SmoothFollow>()->SetEnabled(false);
            c.mCam->transform().SetPosition(zone.position() + Vector3::Up() * 5.f);
        }
        Frames(2);
        const SceneObject& column = *zone.Owner().FindChild(flight ? "Beacon" : "TargetMarker");
        for (const MeshRenderer* r : column.GetComponentsInChildren<MeshRenderer>(true))
            EXPECT_EQ(r->Enabled(), k.drawn) << r->Owner().Name();
    }
}

}  // namespace
}  // namespace patrol
