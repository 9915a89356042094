#pragma once

#include <optional>
#include <string_view>

namespace patrol {

class SceneManager;
class Scene;

// Build indices of the game's scenes.
enum class SceneId : int {
    Start = 0,
    MainMenu = 1,
    ModeSelection = 2,
    LevelSelection = 3,
    GamePlay = 4,
    SpinWheel = 5,
};

// Registers the six scenes under their names and build indices.
void RegisterScenes(SceneManager& scenes);
// The build index of a scene named by its name or by its index written in digits.
std::optional<int> FindScene(std::string_view nameOrIndex);

// One builder per scene (each in its own file).
void BuildStartScene(Scene& scene);
void BuildMainMenuScene(Scene& scene);
void BuildModeSelectionScene(Scene& scene);
void BuildLevelSelectionScene(Scene& scene);
void BuildGamePlayScene(Scene& scene);
void BuildSpinWheelScene(Scene& scene);

// The objects every scene carries: the ad facade (scene-set consent) and the currency facade.
void AddServiceObjects(Scene& scene);

}  // namespace patrol
