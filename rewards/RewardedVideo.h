#pragma once

#include "platform/Component.h"
#include "platform/ProcessState.h"
#include "platform/Ref.h"

namespace patrol {

class Button;

// The reward scene's rewarded-video offers. A completed video (the ad facade's completion
// handler) makes the button of the open offer interactable; pressing it performs the favour.
class RewardedVideo : public Component {
    PATROL_COMPONENT(RewardedVideo)

    // Placement (0 or 1) of the video shown last; reloaded after a favour. Process-wide.
    static inline ProcessStatic<int> RewardNo{0};

    Ref<Button> ExchnageCoinsButton;  // performs the coin exchange; scene reference
    Ref<Button> FreeTurnButton;       // grants the free turn; scene reference
};

}  // namespace patrol
