/*
 * Publishes the component's gameid to the settings, from which GameFiles::PathOf builds its file
 * names.
 */
#include "services/GameId.h"

#include "core/StoredKeys.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(GameId, Component) {
    b.Field("gameid", &GameId::gameid);
}

void GameId::OnCreated() {
    Log::Info(gameid);
    Settings::SetString(StoredKey::kGameId, gameid);
}

}  // namespace patrol
