#pragma once

#include "core/MissionIdentity.h"
#include "platform/Component.h"

namespace patrol {

// Dress a carrier or a piece of scenery for the animal missions (mode 5) on the first frame;
// the scene builder hands each the mission it builds.

// Shows the child "Fence" in the animal mode; other modes keep it as placed.
class OnFence : public Component {
    PATROL_COMPONENT(OnFence)
    MissionIdentity mission;
    void OnFirstFrame() override;
};

// Shows the child "Animals" instead of "Cars" in the animal mode, and the reverse otherwise.
class AnimalsCheck : public Component {
    PATROL_COMPONENT(AnimalsCheck)
    MissionIdentity mission;
    void OnFirstFrame() override;
};

}  // namespace patrol
