/*
 * Copies the scene's identifier into Settings, replacing the one stored by an earlier run.
 */
#include "services/GameId.h"

#include "platform/Log.h"
#include "platform/Settings.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(GameId, Component) {
    b.Field("gameid", &GameId::gameid);
}

void GameId::OnCreated() {
    Log::Info(gameid);
    Settings::SetString("GameId", gameid);
}

}  // namespace patrol
