/*
 * Turns the enabling, disabling and destruction of scene objects into ad requests. The components
 * hold almost no state and pass their requests to the facade returned by Ads(), skipping them when
 * it is null. The icon ad is looked up separately among the loaded scenes, so hiding or showing it
 * does not depend on the facade.
 */
#include "services/AdPlacements.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "services/TandrelAds.h"
#include "services/TandrelIconAd.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(BackToMainMenuAd, Component) {}
PATROL_DEFINE_COMPONENT(SelectionSceneAds, Component) {}
PATROL_DEFINE_COMPONENT(ShowSmartBanner, Component) {}
PATROL_DEFINE_COMPONENT(LoadingAd, Component) {}
PATROL_DEFINE_COMPONENT(PanelAds, Component) {}
PATROL_DEFINE_COMPONENT(PrivacyPolicyAd, Component) {}
PATROL_DEFINE_COMPONENT(TandrelNativeAd, Component) {}
PATROL_DEFINE_COMPONENT(MoreAppsAdIcon, Component) {
    b.Field("sceneIndex", &MoreAppsAdIcon::sceneIndex);
}

namespace {
// The facade every scene with placements carries; null only while it is being torn down, when
// the request has nowhere to go.
TandrelAds* Ads() {
    return TandrelAds::Instance();
}

// Returns null both when no engine is running and when no loaded scene has such a component, so
// callers test the result.
template <class T>
T* FindLoaded() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->Scenes().FindFirst<T>() : nullptr;
}

void HideIconAd() {
    if (TandrelIconAd* icon = FindLoaded<TandrelIconAd>()) icon->HideIcon();
}
void ShowIconAdAgain() {
    if (TandrelIconAd* icon = FindLoaded<TandrelIconAd>()) icon->ShowIcon();
}

void ShowBigBanner(BannerPostion corner) {
    TandrelAds* ads = Ads();
    if (!ads) return;
    // Any corner other than TopRight falls to the top left.
    if (corner == BannerPostion::TopRight)
        ads->ShowBigBannerTopRight();
    else
        ads->ShowBigBannerTopLeft();
}
}  // namespace

// The flag is read before it is set, so an enabling that finds it false shows just the smart
// banner, and the next one adds the interstitial. It is set even when the facade is null.
void BackToMainMenuAd::OnEnabled() {
    if (TandrelAds* ads = Ads()) {
        if (isBack.value) ads->ShowInterstitial();
        ads->ShowSmartBanner();
    }
    isBack.value = true;
}

void SelectionSceneAds::OnEnabled() {
    if (TandrelAds* ads = Ads()) {
        ads->ShowInterstitial();
        ads->ShowSmartBanner();
    }
}

void ShowSmartBanner::OnEnabled() {
    if (TandrelAds* ads = Ads()) ads->ShowSmartBanner();
}

void LoadingAd::OnEnabled() {
    ShowBigBanner(BigBannerPostion);
    HideIconAd();
}

// The banner goes on destruction, so merely disabling the object leaves it up.
void LoadingAd::OnDestroyed() {
    if (TandrelAds* ads = Ads()) ads->HideBanner();
}

void PanelAds::OnEnabled() {
    HideIconAd();
    // A loaded native ad takes the place of the big banner, but the interstitial is requested
    // either way.
    if (!FindLoaded<TandrelNativeAd>()) ShowBigBanner(BigBannerPostion);
    if (TandrelAds* ads = Ads()) ads->ShowInterstitial();
}

void PanelAds::OnDisabled() {
    if (TandrelAds* ads = Ads()) ads->ShowSmartBanner();
    ShowIconAdAgain();
    Log::Info("PanelAds OnDisable " + Owner().Name());
}

// OnDisabled brings the icon back, so a panel that is destroyed hides it once more.
void PanelAds::OnDestroyed() {
    HideIconAd();
    Log::Info("PanelAds OnDestroy " + Owner().Name());
}

void PrivacyPolicyAd::OnEnabled() {
    if (TandrelAds* ads = Ads()) ads->HideBanner();
    HideIconAd();
}

void PrivacyPolicyAd::OnDisabled() {
    if (TandrelAds* ads = Ads()) ads->ShowSmartBanner();
    ShowIconAdAgain();
}

void TandrelNativeAd::OnEnabled() {
    if (TandrelAds* ads = Ads()) ads->ShowNativeAd(&Owner());
    Log::Info("TandrelNativeAd OnEnable " + Owner().Name());
}

void TandrelNativeAd::OnDisabled() {
    if (TandrelAds* ads = Ads()) ads->HideNativeAd();
    Log::Info("TandrelNativeAd OnDisable " + Owner().Name());
}

// Showing and hiding pass the same owner and sceneIndex, so sceneIndex should not change while the
// object is enabled.
void MoreAppsAdIcon::OnEnabled() {
    if (TandrelAds* ads = Ads()) ads->MoreAppsShowAdIcon(&Owner(), sceneIndex);
    Log::Info("MoreAppsAdIcon OnEnable " + Owner().Name());
}

void MoreAppsAdIcon::OnDisabled() {
    if (TandrelAds* ads = Ads()) ads->MoreAppsHideAdIcon(&Owner(), sceneIndex);
    Log::Info("MoreAppsAdIcon OnDisable " + Owner().Name());
}

}  // namespace patrol
