#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/LevelProgress.h"
#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/PhysicsModule.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Vehicle.h"
#include "scenes/SceneCatalog.h"
#include "tests/support/EngineFixture.h"

namespace patrol::test {

// The game's own gameplay scene, with real physics, built for one mission.
class GamePlaySceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstallPhysics();
        RegisterScenes(engine->Scenes());
    }
    // Stores the mission the way the level selection does, loads the scene and runs `frames`
    // frames (the first applies the load and builds the mission).
    PoliceGamePlay& Load(int mode, int level, int frames = 1) {
        Settings::SetInt("Mode", mode);
        Settings::SetInt(LevelProgress::KeysFor(mode)->currentLevelKey, level);
        engine->Scenes().LoadScene("PoliceGamePlay");
        Frames(frames);
        return *PoliceGamePlay::gamePlayScript;
    }
};

inline float GroundDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Drives the player's vehicle along the mission's route with its own pedals and wheel, the
// way a careful player would: full throttle between waypoints, waiting for traffic to pass,
// slowing into the zone. `eachFrame` runs after every frame. True once the mission is won.
inline bool DriveRoute(Engine& engine, PoliceGamePlay& c, const std::vector<Vector3>& route,
                       float limitSeconds, float& seconds,
                       const std::function<void()>& eachFrame = {}) {
    auto* vehicle = c.mainPlayer->GetComponent<VehicleController>();
    std::size_t next = 1;
    int frames = 0;
    const Manager& m = Manager::Instance();
    for (; frames < static_cast<int>(limitSeconds * 60.f) && !m.levelComplete && !m.gameOver;
         ++frames) {
        Transform& t = c.mainPlayer->transform();
        const Vector3 p = t.position();
        while (next + 1 < route.size() && GroundDistance(route[next], p) < 3.f) ++next;
        Vector3 to = route[next] - p;
        to.y = 0.f;
        const float distance = to.Length();
        Vector3 forward = t.Forward();
        forward.y = 0.f;
        const Vector3 dir = to.Normalized();
        const float angle = std::atan2(dir.Dot(t.Right()), dir.Dot(forward.Normalized()));
        const bool last = next + 1 == route.size();
        const float want = last ? std::min(12.f, distance * 3.f) : 25.f;  // km/h
        const float speed = vehicle->SpeedKmh();
        float throttle = speed < want ? 1.f : 0.f;
        float brake = speed > want + 3.f ? 1.f : 0.f;
        // Yield: wait while traffic is near the stretch just ahead.
        const Vector3 lookAhead = p + forward.Normalized() * 12.f;
        for (SceneObject* car : c.Owner().GetScene().FindAllWithTag("TrafficCar"))
            if (GroundDistance(car->transform().position(), lookAhead) < 30.f) {
                throttle = 0.f;
                brake = 1.f;
            }
        if (last && distance < 0.6f) {
            throttle = 0.f;
            brake = 1.f;
        }
        vehicle->SetDriveInput(throttle, std::clamp(angle * 2.f, -1.f, 1.f), brake);
        engine.Frame(1.f / 60.f);
        if (eachFrame) eachFrame();
    }
    seconds = static_cast<float>(frames) / 60.f;
    return m.levelComplete;
}

}  // namespace patrol::test
