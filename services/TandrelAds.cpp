/*
 * Passes the game's ad requests to the engine's ad network and takes the network's callbacks.
 * OnCreated registers the instance, then OnFirstFrame records the scene index and initialises the
 * network with the player's stored consent. Most requests refresh SceneIndex first, because the
 * network is told which scene asks. In the other direction, a completed rewarded video is passed
 * to a process-wide list of subscribers; the other callbacks are just logged.
 */
#include "services/TandrelAds.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/AdNetwork.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/RegisteredInstance.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(TandrelAds, Component) {
    b.Field("userConsent", &TandrelAds::userConsent);
    b.Field("SceneIndex", &TandrelAds::SceneIndex);
    b.Op("ShowInterstitial", &TandrelAds::ShowInterstitial);
    b.Op("ShowSmartBanner", &TandrelAds::ShowSmartBanner);
    b.Op("HideBanner", &TandrelAds::HideBanner);
    b.Op("ShowBigBannerTopLeft", &TandrelAds::ShowBigBannerTopLeft);
    b.Op("ShowBigBannerTopRight", &TandrelAds::ShowBigBannerTopRight);
    b.Op("HideNativeAd", &TandrelAds::HideNativeAd);
    b.Op("ShowRewardedVideo", &TandrelAds::ShowRewardedVideo);
    b.Op("LoadRewardedVideo", &TandrelAds::LoadRewardedVideo);
    b.Op("RateUs", &TandrelAds::RateUs);
    b.Op("MoreApps", &TandrelAds::MoreApps);
    b.Op("GetSceneIndex", &TandrelAds::GetSceneIndex);
    b.Op("initializeAds", &TandrelAds::initializeAds);
    b.Op("onAdsInitialization", &TandrelAds::onAdsInitialization);
    b.Op("onInterstitialAdShown", &TandrelAds::onInterstitialAdShown);
    b.Op("onInterstitialAdClicked", &TandrelAds::onInterstitialAdClicked);
    b.Op("onVideoAdShown", &TandrelAds::onVideoAdShown);
    b.Op("onVideoAdClicked", &TandrelAds::onVideoAdClicked);
    b.Op("onRewardedVideoAdShown", &TandrelAds::onRewardedVideoAdShown);
    b.Op("onRewardedVideoAdCompleted", &TandrelAds::onRewardedVideoAdCompleted);
    b.Op("onRewardedVideoAdClick", &TandrelAds::onRewardedVideoAdClick);
    b.Op("onPopupAdShown", &TandrelAds::onPopupAdShown);
    b.Op("onNativeAdLoaded", &TandrelAds::onNativeAdLoaded);
    b.Op("onNativeAdFailedToLoad", &TandrelAds::onNativeAdFailedToLoad);
    b.Op("onRewardedVideoCompleted", &TandrelAds::onRewardedVideoCompleted);
}

namespace {
// Looked up at each call, so no pointer to the network is held between calls.
AdNetwork& Network() {
    return Engine::Get().Ads();
}
}  // namespace

TandrelAds* TandrelAds::Instance() {
    return RegisteredInstance<TandrelAds>::Get();
}

// Registration happens at creation so that Instance() can serve first-frame hooks, which run after
// the creation hooks.
void TandrelAds::OnCreated() {
    RegisteredInstance<TandrelAds>::Register(*this);
}

void TandrelAds::OnFirstFrame() {
    Log::Info("TandrelAds: initializing the ad network");
    // Must come before initializeAds, which uses SceneIndex for the first rewarded video.
    GetSceneIndex();
    initializeAds();
}

void TandrelAds::initializeAds() {
    // The network's callbacks are messages to the object that carries this facade.
    if (SceneObject* o = OwnerOrNull()) Network().SetCallbackTarget(o);
    // Only a stored 1 counts as consent; a missing setting falls back to 0 and so to ads that are
    // not personalised.
    userConsent = Settings::GetInt(StoredKey::kPersonalisedAds, 0) == 1;
    // The network receives the consent as an argument here, so a setting changed later reaches it
    // when initializeAds runs again.
    Network().Initialize(userConsent);
    Network().LoadRewardedVideo(SceneIndex);
    HideBanner();
}

// Requests that depend on the scene call this first; otherwise they would carry the index recorded
// at the last refresh, which may belong to a scene already left.
void TandrelAds::GetSceneIndex() {
    SceneIndex = Engine::Get().Scenes().ActiveBuildIndex();
}

void TandrelAds::ShowInterstitial() {
    GetSceneIndex();
    Log::Info("ShowInterstitial");
    Network().ShowInterstitial(SceneIndex);
}

void TandrelAds::ShowSmartBanner() {
    GetSceneIndex();
    // The banner on show is taken down before the new one is asked for. The call goes straight to
    // the network, so the log has no "HideBanner" line for it.
    Network().HideBanner();
    Log::Info("ShowSmartBanner");
    Network().ShowBanner(SceneIndex);
}

void TandrelAds::HideBanner() {
    Log::Info("HideBanner");
    Network().HideBanner();
}

// The argument is the fixed 1, not the scene index, so SceneIndex needs no refresh and the request
// is the same in each scene.
void TandrelAds::ShowBigBannerTopLeft() {
    Network().HideBanner();
    Log::Info("ShowBigBannerTopLeft");
    Network().ShowBanner(1);
}

// Differs from ShowBigBannerTopLeft in its fixed argument, 0 in place of 1.
void TandrelAds::ShowBigBannerTopRight() {
    Network().HideBanner();
    Log::Info("ShowBigBannerTopRight");
    Network().ShowBanner(0);
}

void TandrelAds::ShowNativeAd(SceneObject* nativePanel) {
    GetSceneIndex();
    Log::Info("ShowNativeAd");
    Network().ShowNativeAd(nativePanel, SceneIndex);
}

// No panel is named here: the network gets only the index of the scene active now, which differs
// from the one given to ShowNativeAd if the scene has changed since.
void TandrelAds::HideNativeAd() {
    GetSceneIndex();
    Log::Info("HideNativeAd");
    Network().HideNativeAd(SceneIndex);
}

void TandrelAds::ShowAdIcon(SceneObject* adIcon) {
    GetSceneIndex();
    Log::Info("ShowAdIcon");
    Network().ShowIconAd(adIcon, SceneIndex);
}

// Hiding destroys the icon ad in the network, so showing it again takes a new ShowAdIcon call.
void TandrelAds::HideAdIcon(SceneObject* adIcon) {
    GetSceneIndex();
    Log::Info("HideAdIcon");
    Network().DestroyIconAd(adIcon, SceneIndex);
}

// The caller chooses the index, and the SceneIndex field is neither used nor changed.
void TandrelAds::MoreAppsShowAdIcon(SceneObject* adIcon, int sceneIndex) {
    Log::Info("MoreAppsShowAdIcon");
    Network().ShowIconAd(adIcon, sceneIndex);
}

void TandrelAds::MoreAppsHideAdIcon(SceneObject* adIcon, int sceneIndex) {
    Log::Info("MoreAppsHideAdIcon");
    Network().DestroyIconAd(adIcon, sceneIndex);
}

void TandrelAds::ShowRewardedVideo() {
    GetSceneIndex();
    Log::Info("ShowRewardedVideo");
    Network().ShowRewardedVideo(SceneIndex);
}

void TandrelAds::LoadRewardedVideo() {
    GetSceneIndex();
    Log::Info("ShowRewardedVideo");  // the network's log text for both calls
    Network().LoadRewardedVideo(SceneIndex);
}

// Asks with a fresh index, the same one ShowRewardedVideo will send if the scene does not change
// in between.
bool TandrelAds::IsRewardedVideoAvailable() {
    GetSceneIndex();
    Log::Info("IsRewardedVideoAvailable");
    return Network().IsRewardedVideoAvailable(SceneIndex);
}

// The link comes from the network at each call and is not stored here.
void TandrelAds::RateUs() {
    Application::OpenURL(Network().RateUsLink());
    Log::Info("RateUs");
}

void TandrelAds::MoreApps() {
    Log::Info("MoreApps");
    Application::OpenURL(Network().MoreAppsLink());
}

namespace {
// Gives the callback lines a common prefix, by which they can be found in the log.
void LogCallback(const char* name) {
    Log::Info(std::string("Native Callabcks ") + name);
}
}  // namespace

void TandrelAds::onAdsInitialization() {
    LogCallback("onAdsInitialization");
}
void TandrelAds::onInterstitialAdShown() {
    LogCallback("onInterstitialAdShown");
}
void TandrelAds::onInterstitialAdClicked() {
    LogCallback("onInterstitialAdClicked");
}
void TandrelAds::onVideoAdShown() {
    LogCallback("onVideoAdShown");
}
void TandrelAds::onVideoAdClicked() {
    LogCallback("onVideoAdClicked");
}
void TandrelAds::onRewardedVideoAdShown() {
    LogCallback("onRewardedVideoAdShown");
}
void TandrelAds::onRewardedVideoAdClick() {
    LogCallback("onRewardedVideoAdClick");
}
void TandrelAds::onPopupAdShown() {
    LogCallback("onPopupAdShown");
}
void TandrelAds::onNativeAdLoaded() {
    LogCallback("onNativeAdLoaded");
}
void TandrelAds::onNativeAdFailedToLoad() {
    LogCallback("onNativeAdFailedToLoad");
}
// Not to be confused with onRewardedVideoAdCompleted: this one logs and runs no subscriber's
// handler.
void TandrelAds::onRewardedVideoCompleted() {
    Log::Info("onRewardedVideoCompleted");
}

namespace {
// The Ref lets the list notice that a subscriber has been destroyed without having unsubscribed.
struct CompletionSubscription {
    Ref<const Component> subscriber;
    std::function<void()> handler;
};
// Returns the one list of the process by reference, so subscriptions do not depend on a particular
// TandrelAds instance.
std::vector<CompletionSubscription>& CompletionSubscriptions() {
    // Never destroyed: an engine that is itself a static (a fuzz harness) unloads its scene,
    // and so unsubscribes, after the function statics are gone.
    static auto* subscriptions = new ProcessStatic<std::vector<CompletionSubscription>>{{}};
    return subscriptions->value;
}
}  // namespace

void TandrelAds::SubscribeRewardedVideoCompleted(const Component& subscriber,
                                                 std::function<void()> handler) {
    // Nothing checks for duplicates: a component that subscribes twice has its handlers run twice
    // for each video.
    CompletionSubscriptions().push_back({Ref<const Component>(&subscriber), std::move(handler)});
}

void TandrelAds::UnsubscribeRewardedVideoCompleted(const Component& subscriber) {
    // Removes every entry of this subscriber and, in the same pass, those whose component no
    // longer exists. Calling it without a subscription does no harm.
    std::erase_if(CompletionSubscriptions(), [&](const CompletionSubscription& s) {
        return !s.subscriber || s.subscriber.Get() == &subscriber;
    });
}

void TandrelAds::onRewardedVideoAdCompleted() {
    LogCallback("onRewardedVideoAdCompleted");
    // The watched video only unlocks the favour; pressing the button grants it. Copied: a
    // handler may end its own subscription.
    auto& live = CompletionSubscriptions();
    // Entries of destroyed components go first, so the list does not grow with them. Of three
    // entries with one dead, two remain and are copied.
    std::erase_if(live, [](const CompletionSubscription& s) { return !s.subscriber; });
    // A handler that subscribes or unsubscribes changes the live list, which would invalidate a
    // loop running over it. A subscription added during the loop is first served by the next
    // video.
    const auto subscriptions = live;
    // The subscriber is tested again before each call, because an earlier handler may have
    // destroyed a later subscriber. One that was merely unsubscribed during the loop is still
    // called this time.
    for (const CompletionSubscription& s : subscriptions)
        if (s.subscriber) s.handler();
}

}  // namespace patrol
