/*
 * Loads a scene by build index, so the target follows the build's scene order, not a name.
 */
#include "menus/MiniGameIndex.h"

#include "platform/Engine.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(MiniGameIndex, Component) {
    b.Op("LoadScene", &MiniGameIndex::LoadScene);
}

void MiniGameIndex::LoadScene() {
    Engine::Get().Scenes().LoadScene(0);
}

}  // namespace patrol
