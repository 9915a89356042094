#pragma once

#include <functional>

#include "platform/Component.h"

namespace patrol {

class SceneObject;

// The game's only door to the ad network. Scene-dependent requests use the build index of the
// active scene as their placement index ("refresh"); the big banners and the more-apps icons
// use fixed indices. The SDK's answers are never checked.
class TandrelAds : public Component {
    PATROL_COMPONENT(TandrelAds)

    bool userConsent = false;  // handed to the network at initialisation: the stored answer
    int SceneIndex = 0;        // placement of the scene-dependent requests; 0 until refreshed

    // The registered facade, or the first one found in the loaded scenes; a detached facade
    // when the search fails.
    static TandrelAds* Instance();

    void ShowInterstitial();
    void ShowSmartBanner();
    void HideBanner();
    void ShowBigBannerTopLeft();
    void ShowBigBannerTopRight();
    void ShowNativeAd(SceneObject* nativePanel);
    void HideNativeAd();
    void ShowAdIcon(SceneObject* adIcon);
    void HideAdIcon(SceneObject* adIcon);
    void MoreAppsShowAdIcon(SceneObject* adIcon, int sceneIndex);
    void MoreAppsHideAdIcon(SceneObject* adIcon, int sceneIndex);
    void ShowRewardedVideo();
    void LoadRewardedVideo();
    bool IsRewardedVideoAvailable();
    void RateUs();
    void MoreApps();
    void GetSceneIndex();
    void initializeAds();

    // The network's callbacks, called by name on the object that carries the facade. Each
    // logs "Native Callabcks " + its name; a completed rewarded video also unlocks the button
    // of the reward scene's open offer (coin exchange, free turn).
    void onAdsInitialization();
    void onInterstitialAdShown();
    void onInterstitialAdClicked();
    void onVideoAdShown();
    void onVideoAdClicked();
    void onRewardedVideoAdShown();
    void onRewardedVideoAdCompleted();
    void onRewardedVideoAdClick();
    void onPopupAdShown();
    void onNativeAdLoaded();
    void onNativeAdFailedToLoad();
    void onRewardedVideoCompleted();

    // Raised by onRewardedVideoAdCompleted right after its log line, on the main thread, in
    // the order of subscription. The reward scene's offers listen here, so the facade needs to
    // know nothing of them. A subscription ends with its component (or on Unsubscribe).
    static void SubscribeRewardedVideoCompleted(const Component& subscriber,
                                                std::function<void()> handler);
    static void UnsubscribeRewardedVideoCompleted(const Component& subscriber);

    void OnCreated() override;
    void OnFirstFrame() override;
};

}  // namespace patrol
