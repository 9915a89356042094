#include "scenes/SceneCatalog.h"
#include "scenes/UiBuilder.h"

namespace patrol {

void BuildMainMenuScene(Scene& scene) {
    AddServiceObjects(scene);
    SceneObject& canvas = ui::Canvas(scene, "Canvas");
    ui::Label(scene, canvas, "Title", "MainMenu", {0.f, 250.f});
}

}  // namespace patrol
