/*
 * Connects each scene's build index and name to the function that builds it, and creates the
 * service objects that the scene builders share.
 */
#include "scenes/SceneCatalogue.h"

#include "core/PlayerPrefManager.h"
#include "platform/Engine.h"
#include "scenes/KeyShortcuts.h"
#include "services/ServicesInitial.h"
#include "services/TandrelAds.h"

namespace patrol {

// The index comes from SceneId but the name is a separate string, and the two differ for some
// scenes: MainMenu is registered as "PoliceMainMenu".
void RegisterScenes(SceneManager& scenes) {
    scenes.Register(static_cast<int>(SceneId::Start), "Start", BuildStartScene);
    scenes.Register(static_cast<int>(SceneId::MainMenu), "PoliceMainMenu", BuildMainMenuScene);
    scenes.Register(static_cast<int>(SceneId::ModeSelection), "PoliceModeSelection",
                    BuildModeSelectionScene);
    scenes.Register(static_cast<int>(SceneId::LevelSelection), "PoliceLevelSelection",
                    BuildLevelSelectionScene);
    scenes.Register(static_cast<int>(SceneId::GamePlay), "PoliceGamePlay", BuildGamePlayScene);
    scenes.Register(static_cast<int>(SceneId::SpinWheel), "SpinWheel", BuildSpinWheelScene);
}

// Meant to be called once per scene build: it creates four objects each time and does not look for
// existing ones.
void AddServiceObjects(Scene& scene) {
    SceneObject& ads = scene.CreateObject("TandrelAds");
    ads.AddComponent<TandrelAds>();  // its consent flag is the player's stored answer
    scene.CreateObject("PlayerPrefManager").AddComponent<PlayerPrefManager>();
    scene.CreateObject("ServicesInitial").AddComponent<ServicesInitial>();
    scene.CreateObject("KeyShortcuts").AddComponent<KeyShortcuts>();
}

}  // namespace patrol
