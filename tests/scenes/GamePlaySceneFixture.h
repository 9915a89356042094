#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/Autopilot.h"
#include "core/LevelProgress.h"
#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/PhysicsModule.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "scenes/SceneCatalogue.h"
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

// Plays the started mission with the autopilot, through the HUD's pedals and wheel buttons as a
// player would; `eachFrame` runs after every frame. True once the mission is won.
inline bool DriveRoute(Engine& engine, float& seconds,
                       const std::function<void()>& eachFrame = {}) {
    Autopilot pilot(engine, [&] {
        engine.Frame(1.f / 60.f);
        if (eachFrame) eachFrame();
    });
    const MissionResult r = pilot.PlayLoaded();
    seconds = r.seconds;
    return Manager::Instance().levelComplete;
}

}  // namespace patrol::test
