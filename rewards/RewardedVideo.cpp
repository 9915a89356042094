/*
 * Shows a rewarded video from one of two ad placements and re-enables the button of whichever
 * favour is open once the ad facade reports completion. Showing and rewarding meet only in that
 * event: OnEnabled subscribes to it and OnDisabled unsubscribes, so a video that completes while
 * the component is disabled unlocks nothing here.
 */
#include "rewards/RewardedVideo.h"

#include "platform/AdNetwork.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "rewards/ExchangeCoins.h"
#include "rewards/GetFreeTurn.h"
#include "services/TandrelAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(RewardedVideo, Component) {
    b.Op("OnShowRewardedVideo", &RewardedVideo::OnShowRewardedVideo);
    b.Op("onRewardedVideoAdShown", &RewardedVideo::onRewardedVideoAdShown);
    b.Op("onRewardedVideoAdCompleted", &RewardedVideo::onRewardedVideoAdCompleted);
}

namespace {
AdNetwork& Network() {
    return Engine::Get().Ads();
}
}  // namespace

void RewardedVideo::OnEnabled() {
    RewardNo.value = 0;
    Network().LoadRewardedVideo(kFirstPlacement);
    TandrelAds::SubscribeRewardedVideoCompleted(*this, [this] { UnlockOpenOffers(); });
}

void RewardedVideo::OnDisabled() {
    TandrelAds::UnsubscribeRewardedVideoCompleted(*this);
}

// Availability is asked again after the load requests, so the choice rests on the state at that
// moment. With placement 1 not ready, it is requested and placement 0 is shown if it can be. With
// neither ready, nothing is shown and the player has to ask again.
void RewardedVideo::OnShowRewardedVideo() {
    if (!Network().IsRewardedVideoAvailable(kFirstPlacement)) {
        Network().LoadRewardedVideo(kFirstPlacement);
    } else if (!Network().IsRewardedVideoAvailable(kSecondPlacement)) {
        Network().LoadRewardedVideo(kSecondPlacement);
        RewardNo.value = 0;
    }
    if (Network().IsRewardedVideoAvailable(kFirstPlacement)) {
        Network().ShowRewardedVideo(kFirstPlacement);
        RewardNo.value = 1;
    } else if (Network().IsRewardedVideoAvailable(kSecondPlacement)) {
        Network().ShowRewardedVideo(kSecondPlacement);
        RewardNo.value = 0;
    }
}

void RewardedVideo::onRewardedVideoAdShown() {
    Log::Info("Native Callabcks onRewardedVideoAdShown");
}

void RewardedVideo::onRewardedVideoAdCompleted() {
    Log::Info("Native Callabcks onRewardedVideoAdCompleted");
}

// The two flags are tested independently, so one completion can unlock both buttons, and neither
// flag is cleared here.
void RewardedVideo::UnlockOpenOffers() {
    if (ExchangeCoins::IsExchangeCoins.value)
        if (Button* button = ExchnageCoinsButton.Get()) {
            button->interactable = true;
            Log::Info("Native Callabcks onRewardedVideoAdCompleted ExchnageCoinsButton Active");
        }
    if (GetFreeTurn::IsGetFreeTurn.value)
        if (Button* button = FreeTurnButton.Get()) {
            button->interactable = true;
            Log::Info("Native Callabcks onRewardedVideoAdCompleted FreeTurnButton Active");
        }
}

}  // namespace patrol
