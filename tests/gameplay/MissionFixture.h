#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gameplay/PoliceGamePlay.h"
#include "platform/Scene.h"
#include "tests/support/EngineFixture.h"

namespace patrol::test {

// A small gameplay scene with every reference of the mission controller filled: each marker
// at its own position and heading, so a wrong array or index shows as a wrong place. The
// mission's neighbours (level selection, mode selection, main menu) are empty scenes.
void BuildMissionFixture(Scene& scene);

// Position of marker `index` of the named array in the fixture.
Vector3 FixtureMarkerPosition(std::string_view array, int index);

class MissionTest : public EngineFixture {
protected:
    void SetUp() override;
    // Stores the mission, loads the fixture (its first frame has run) and returns the controller.
    PoliceGamePlay& Start(int mode, int level);
    PoliceGamePlay& Controller() { return *PoliceGamePlay::gamePlayScript; }
    SceneObject& Object(std::string_view name);
    // Analytics events sent since the previous call.
    std::vector<std::string> Events();
    std::string SceneName() { return ActiveScene().Name(); }
};

}  // namespace patrol::test
