#pragma once

#include "platform/Component.h"
#include "platform/ProcessState.h"
#include "platform/Ref.h"

namespace patrol {

class Button;

// The reward scene's rewarded-video offers. It asks the ad network directly, on the fixed
// placements 1 and 0. A completed video (the ad facade's completion event) makes the button of
// the open offer interactable; pressing it performs the favour.
class RewardedVideo : public Component {
    PATROL_COMPONENT(RewardedVideo)

    static constexpr int kFirstPlacement = 1;   // tried first
    static constexpr int kSecondPlacement = 0;  // the fallback

    // Placement (0 or 1) of the video shown last; reloaded after a favour. Process-wide.
    static inline ProcessStatic<int> RewardNo{0};

    Ref<Button> ExchnageCoinsButton;  // performs the coin exchange; scene reference
    Ref<Button> FreeTurnButton;       // grants the free turn; scene reference

    void OnShowRewardedVideo();
    // Named like the network's callbacks; they only log.
    void onRewardedVideoAdShown();
    void onRewardedVideoAdCompleted();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    // The facade's completion: unlocks the button of each open offer.
    void UnlockOpenOffers();
};

}  // namespace patrol
