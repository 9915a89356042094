/*
 * Runs the added handlers whenever something enters the trigger; each further entry raises the
 * event again.
 */
#include "gameplay/Checkpoint.h"

#include <algorithm>

#include "platform/Log.h"

namespace patrol {

void CheckpointEvent::Remove(Key key) {
    std::erase_if(handlers_, [key](const Entry& e) { return e.key == key; });
}

void CheckpointEvent::Raise() const {
    // A handler removed during the run is still called this time; one added waits for the next
    // Raise.
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) e.handler();
}

PATROL_DEFINE_COMPONENT(Checkpoint, Component) {}

void Checkpoint::OnTriggerEntered(Collider&) {
    Log::Info("Activate");
    if (!CheckpointActivated.Empty()) CheckpointActivated.Raise();
}

}  // namespace patrol
