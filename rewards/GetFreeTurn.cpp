/*
 * Publishes through a process-wide flag whether the free-turn panel is enabled, and switches to
 * whatever scene index the caller passes to LoadScene.
 */
#include "rewards/GetFreeTurn.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(GetFreeTurn, Component) {
    b.Op("LoadScene", &GetFreeTurn::LoadScene);
}

void GetFreeTurn::OnEnabled() {
    IsGetFreeTurn.value = true;
    Log::Info("IsGetFreeTurn Enabled  True");
}

void GetFreeTurn::OnDisabled() {
    IsGetFreeTurn.value = false;
    Log::Info("IsGetFreeTurn   False");
}

void GetFreeTurn::LoadScene(int index) {
    Engine::Get().Scenes().LoadScene(index);
}

}  // namespace patrol
