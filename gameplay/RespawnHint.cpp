/*
 * Rewrites the label on its own object every frame from the mission's current state and remembers
 * nothing itself, so the hint goes as soon as one condition fails.
 */
#include "gameplay/RespawnHint.h"

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(RespawnHint, Component) {
    b.Field("respawnText", &RespawnHint::respawnText).Field("replayText", &RespawnHint::replayText);
}

void RespawnHint::OnFrame() {
    auto* label = Owner().GetComponent<Text>();
    if (!label) return;
    const PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    const Manager& m = Manager::Instance();
    const VehicleController* vehicle = c ? c->PlayerVehicle() : nullptr;
    const bool playing = c && c->levelStarted && !m.pause && !m.gameOver && !m.levelComplete;
    // A null vehicle, as in helicopter and animal missions, clears the text too.
    if (!playing || !vehicle || !vehicle->NeedsRespawn()) {
        label->text.clear();
        return;
    }
    // A missing button counts as hidden, giving the replay text.
    label->text = c->respawnBt && c->respawnBt->ActiveSelf() ? respawnText : replayText;
}

}  // namespace patrol
