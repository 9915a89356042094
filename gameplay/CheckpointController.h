#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Checkpoint;
class LookAtTargetController;

// Runs an ordered chain of checkpoints: only the current one is visible and armed, and the
// guide arrow points at it; passing the last one hides the arrow.
class CheckpointController : public Component {
    PATROL_COMPONENT(CheckpointController)

    std::vector<Ref<Checkpoint>> CheckpointsList;  // in the order they must be passed
    Ref<LookAtTargetController> Arrow;
    Ref<Checkpoint> CurrentCheckpoint;  // empty before the first frame
    int CheckpointId = 0;               // index of CurrentCheckpoint in CheckpointsList

    void SetCurrentCheckpoint(Checkpoint& c);
    void CheckpointActivated();

    void OnFirstFrame() override;

private:
    void Disarm(Checkpoint& c);
};

}  // namespace patrol
