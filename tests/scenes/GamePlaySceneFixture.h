#pragma once

#include "core/LevelProgress.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/PhysicsModule.h"
#include "platform/Settings.h"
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

}  // namespace patrol::test
