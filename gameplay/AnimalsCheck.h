#pragma once

#include "platform/Component.h"

namespace patrol {

// Dress a carrier or a piece of scenery for the animal missions (stored "Mode" 5) on the
// first frame.

// Shows the child "Fence" in the animal mode; other modes keep it as placed.
class OnFence : public Component {
    PATROL_COMPONENT(OnFence)
    void OnFirstFrame() override;
};

// Shows the child "Animals" instead of "Cars" in the animal mode, and the reverse otherwise.
class AnimalsCheck : public Component {
    PATROL_COMPONENT(AnimalsCheck)
    void OnFirstFrame() override;
};

}  // namespace patrol
