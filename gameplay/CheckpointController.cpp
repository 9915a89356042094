/*
 * Steps through CheckpointsList by index. OnFirstFrame hides the listed checkpoints and passes the
 * first to SetCurrentCheckpoint, which moves the subscription and the arrow over to it. An
 * activation comes back through CheckpointActivated, which raises the index and repeats the
 * handover.
 */
#include "gameplay/CheckpointController.h"

#include "gameplay/Checkpoint.h"
#include "gameplay/LookAtTargetController.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(CheckpointController, Component) {
    b.Op("CheckpointActivated", &CheckpointController::CheckpointActivated)
        .Field("CheckpointId", &CheckpointController::CheckpointId);
}

void CheckpointController::OnFirstFrame() {
    if (CheckpointsList.empty()) return;
    for (const Ref<Checkpoint>& c : CheckpointsList)
        if (c) c->Owner().SetActive(false);
    CheckpointId = 0;
    if (CheckpointsList.front()) SetCurrentCheckpoint(*CheckpointsList.front());
}

void CheckpointController::Disarm(Checkpoint& c) {
    c.Owner().SetActive(false);
    c.CheckpointActivated.Remove(this);
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint& c) {
    if (CurrentCheckpoint) Disarm(*CurrentCheckpoint);
    CurrentCheckpoint = &c;
    // The handler keeps a Ref and tests it before the call, so an activation that outlives the
    // controller does nothing.
    Ref<CheckpointController> self = this;
    c.CheckpointActivated.Add(this, [self] {
        if (self) self->CheckpointActivated();
    });
    if (Arrow) Arrow->Target = &c.Owner();
    c.Owner().SetActive(true);
}

void CheckpointController::CheckpointActivated() {
    ++CheckpointId;
    // With three entries the third activation raises the index from 2 to 3, which ends the chain.
    if (CheckpointId >= static_cast<int>(CheckpointsList.size())) {
        if (CurrentCheckpoint) Disarm(*CurrentCheckpoint);
        if (Arrow) Arrow->Owner().SetActive(false);
        return;
    }
    if (Checkpoint* next = CheckpointsList[static_cast<std::size_t>(CheckpointId)].Get())
        SetCurrentCheckpoint(*next);
}

}  // namespace patrol
