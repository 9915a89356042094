#pragma once

#include <string>

#include "platform/Component.h"

namespace patrol {

// Stores the game's identifier as "GameId" when created, so the start and privacy screens can
// name their files. Sits in the first scene: creation hooks run before first-frame hooks.
class GameId : public Component {
    PATROL_COMPONENT(GameId)

    std::string gameid;  // the identifier; scene reference, "" by default

    void OnCreated() override;
};

}  // namespace patrol
