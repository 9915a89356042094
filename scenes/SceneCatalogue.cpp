/*
 * Keeps one table that ties each scene's build index and name to the function that builds it.
 * RegisterScenes hands its rows to the scene manager and FindScene searches the same rows, so a
 * scene that can be found is also one that gets registered. AddServiceObjects is separate from the
 * table: scene builders call it to create the shared service objects.
 */
#include "scenes/SceneCatalogue.h"

#include <string>

#include "core/PlayerPrefManager.h"
#include "platform/Engine.h"
#include "scenes/KeyShortcuts.h"
#include "services/ServicesInitial.h"
#include "services/TandrelAds.h"

namespace patrol {

namespace {
// A SceneId without a row of this type in the table is neither registered nor found.
struct SceneEntry {
    SceneId id;
    std::string_view name;
    void (*build)(Scene&);
};
// clang-format off
constexpr SceneEntry kScenes[] = {
    {SceneId::Start,          "Start",                BuildStartScene},
    {SceneId::MainMenu,       "PoliceMainMenu",       BuildMainMenuScene},
    {SceneId::ModeSelection,  "PoliceModeSelection",  BuildModeSelectionScene},
    {SceneId::LevelSelection, "PoliceLevelSelection", BuildLevelSelectionScene},
    {SceneId::GamePlay,       "PoliceGamePlay",       BuildGamePlayScene},
    {SceneId::SpinWheel,      "SpinWheel",            BuildSpinWheelScene},
};
// clang-format on
}  // namespace

void RegisterScenes(SceneManager& scenes) {
    for (const SceneEntry& e : kScenes)
        scenes.Register(static_cast<int>(e.id), std::string(e.name), e.build);
}

// Matches the whole text, case included, and parses no number: "PoliceGamePlay" and "4" both give
// 4, while "04", "policegameplay" and an empty text give nullopt.
std::optional<int> FindScene(std::string_view nameOrIndex) {
    for (const SceneEntry& e : kScenes) {
        const int index = static_cast<int>(e.id);
        if (e.name == nameOrIndex || std::to_string(index) == nameOrIndex) return index;
    }
    return std::nullopt;
}

// Objects that use ActivateOnFirstFrame must be created after the ad facade's, so a builder that
// has them calls this first.
void AddServiceObjects(Scene& scene) {
    SceneObject& ads = scene.CreateObject("TandrelAds");
    ads.AddComponent<TandrelAds>();  // its consent flag is the player's stored answer
    scene.CreateObject("PlayerPrefManager").AddComponent<PlayerPrefManager>();
    scene.CreateObject("ServicesInitial").AddComponent<ServicesInitial>();
    scene.CreateObject("KeyShortcuts").AddComponent<KeyShortcuts>();
}

}  // namespace patrol
