#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

class StraightDriveTest : public test::GamePlaySceneFixture {};

// Every mission that parks a car or a limousine on a carrier, played by someone who never
// touches the steering: gas in pulses to a walking pace, the brake once the car is over the
// zone. From its start, and from up to 0.45 m to either side of it (where the outer wheel of the
// widest track runs over a kerb), the car must climb the ramp, stay on its wheels and win.
TEST_F(StraightDriveTest, EveryCarrierIsReachedFromItsStartWithoutSteering) {
    constexpr float kPaceKmh = 14.f;
    constexpr float kLimitSeconds = 40.f;
    for (int mode = 1; mode <= 4; ++mode)

        for (int level : {1, 2, 7, 8})
            for (float offset : {-0.45f, -0.35f, 0.f, 0.35f, 0.45f}) {
                SCOPED_TRACE(std::to_string(mode) + ":" + std::to_string(level) + " offset " +
                             std::to_string(offset));
                SetUp();
                PoliceGamePlay& c = Load(mode, level);
                SceneObject& car = *c.mainPlayer;
                auto& body = *car.GetComponent<Rigidbody>();
                auto& v = *car.GetComponent<VehicleController>();
                body.SetPosition(body.position() + car.transform().Right() * offset);
                c.StartLevel();
                const Transform& zone = c.parkingPoint->FindChild("Point")->transform();
                Input& keys = engine->Input();
                float lowestUp = 1.f;
                bool braking = false;
                for (int frame = 0; frame < static_cast<int>(kLimitSeconds * 60.f); ++frame) {
                    if (Manager::Instance().levelComplete) break;
                    const Transform& t = car.transform();
                    const float ahead = (zone.position() - t.position()).Dot(t.Forward());
                    braking = braking || ahead < 0.3f;
                    keys.SetKey("W", !braking && v.SpeedKmh() < kPaceKmh);
                    keys.SetKey("S", braking && v.SpeedKmh() > 0.5f);
                    engine->Frame(1.f / 60.f);
                    lowestUp = std::min(lowestUp, car.transform().Up().y);
                    if (std::getenv("TRACE") && frame % 15 == 0) {
                        const auto& q = car.transform();
                        std::printf("%d %.2f %.2f %.2f yaw %.1f up %.3f %.3f sp %.1f ahead %.2f\n",
                                    frame, q.position().x, q.position().y, q.position().z,
                                    q.rotation().Yaw(), q.Up().x, q.Up().z, v.SpeedKmh(), ahead);
                    }
                }
                keys.SetKey("W", false);
                keys.SetKey("S", false);
                EXPECT_TRUE(Manager::Instance().levelComplete)
                    << "stopped at " << car.transform().position().x << ", "
                    << car.transform().position().y << ", " << car.transform().position().z;
                EXPECT_GT(lowestUp, 0.9f) << "tipped on the way";
            }
}

// The first passenger stands solid in the front place: a player who keeps the gas on past the
// zone bumps into it instead of driving through it.
TEST_F(StraightDriveTest, APlayerWhoRunsPastTheZoneMeetsTheParkedPassenger) {
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        SetUp();
        PoliceGamePlay& c = Load(mode, 2);
        SceneObject* carrier = mode == 1   ? c.dummyLifter.Get()
                               : mode == 2 ? c.dummyTruck.Get()
                                           : c.dummyBigTruck.Get();
        SceneObject* parked = nullptr;
        for (const char* name : {"Car1", "Car11", "Car2", "Car22"})
            if (SceneObject* o = carrier->FindChild(name); o && o->ActiveSelf()) parked = o;
        ASSERT_NE(parked, nullptr);
        c.StartLevel();
        SceneObject& car = *c.mainPlayer;
        auto& v = *car.GetComponent<VehicleController>();
        const Vector3 ahead = carrier->transform().Forward();
        const float parkedBack = parked->transform().position().Dot(ahead) -
                                 parked->GetComponent<MeshRenderer>()->size.z * 0.5f;
        float furthest = -1e9f;
        for (int frame = 0; frame < 25 * 60; ++frame) {
            engine->Input().SetKey("W", v.SpeedKmh() < 14.f);
            engine->Frame(1.f / 60.f);
            furthest =
                std::max(furthest, car.transform().position().Dot(ahead) + v.chassisSize.z * 0.5f);
        }
        engine->Input().SetKey("W", false);
        EXPECT_LT(furthest, parkedBack + 0.2f) << "drove into the parked passenger";
        EXPECT_GT(car.transform().Up().y, 0.9f);
    }
}

}  // namespace
}  // namespace patrol
