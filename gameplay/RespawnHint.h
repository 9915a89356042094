#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;
class Text;

// The HUD hint for a vehicle that lies on its side, nose or roof: once the mission's vehicle has
// lain so for VehicleController::kRespawnHintSeconds while the mission is being played, the
// text on this object shows `respawnText`, or `replayText` when the mission has no respawn
// button (the big truck); otherwise it is empty.
class RespawnHint : public Component {
    PATROL_COMPONENT(RespawnHint)

    std::string respawnText = "Press Respawn";
    std::string replayText = "Stuck? Pause and press Replay";

    void OnFrame() override;
};

}  // namespace patrol
