#pragma once

#include "platform/Component.h"

namespace patrol {

// On every object the player can control: water and traffic lose the mission, a stay in a
// "Finish" volume arms the parking bar of a road vehicle, and the helicopter or an animal
// reaching "Finish" completes the mission at once (the panel follows 6 s later).
class CollisionScript : public Component {
    PATROL_COMPONENT(CollisionScript)

    void OnTriggerEntered(Collider& other) override;
    void OnTriggerStaying(Collider& other) override;
    void OnTriggerExited(Collider& other) override;
    void OnCollisionEntered(const Collision& collision) override;

private:
    void CallLevelComplete();
    // The helicopter or an animal of the mission controller (they finish without the bar).
    bool FinishesWithoutBar() const;
    void Fail(const char* reason);  // reason: shown on the fail panel
};

}  // namespace patrol
