#include "gameplay/PoliceGamePlay.h"
#include "scenes/SceneCatalogue.h"
#include "scenes/gameplay/ScenePieces.h"

namespace patrol {

void BuildGamePlayScene(Scene& scene) {
    using namespace gameplay_scene;
    AddServiceObjects(scene);
    SceneObject& controllerObject = scene.CreateObject("GamePlay");
    auto& c = controllerObject.AddComponent<PoliceGamePlay>();
    // The one read of the mission from the store; every piece below takes it from `c`.
    c.mission = MissionIdentity::FromStore();

    BuildCameras(scene, c);
    BuildWorld(scene, c);
    BuildCarriers(scene, c);
    BuildPlayers(scene, c);
    BuildMarkers(scene, c);
    BuildHurdles(scene, c);
    BuildStunts(scene, c);
    BuildTraffic(scene);
    BuildAmbient(scene);
    BuildHud(scene, c);
}

}  // namespace patrol
