#pragma once

#include "platform/Component.h"
#include "platform/ProcessState.h"

namespace patrol {

// Components that ask the ad facade for one kind of ad when their object becomes active and
// hide it again when it goes inactive or is destroyed. Scenes attach them to screens, panels
// and icon areas.

// The corner of a big banner.
enum class BannerPostion { TopLeft = 0, TopRight = 1 };

// A menu screen reached by going back: an interstitial from the second arrival in a run on,
// and always the smart banner.
class BackToMainMenuAd : public Component {
    PATROL_COMPONENT(BackToMainMenuAd)
    static inline ProcessStatic<bool> isBack{false};  // set by the first enabling of the run
    void OnEnabled() override;
};

// A selection screen: interstitial, then the smart banner.
class SelectionSceneAds : public Component {
    PATROL_COMPONENT(SelectionSceneAds)
    void OnEnabled() override;
};

class ShowSmartBanner : public Component {
    PATROL_COMPONENT(ShowSmartBanner)
    void OnEnabled() override;
};

// A loading screen: the big banner in its corner instead of the icon ad; the banner goes with
// the screen.
class LoadingAd : public Component {
    PATROL_COMPONENT(LoadingAd)
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;  // scene reference
    void OnEnabled() override;
    void OnDestroyed() override;
};

// A panel over the game (pause, win, fail): an interstitial, and the big banner unless the
// scene shows a native ad; the icon ad hides while the panel is up.
class PanelAds : public Component {
    PATROL_COMPONENT(PanelAds)
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;  // scene reference
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

// The privacy panel: no banner or icon ad over the policy text.
class PrivacyPolicyAd : public Component {
    PATROL_COMPONENT(PrivacyPolicyAd)
    void OnEnabled() override;
    void OnDisabled() override;
};

// A native ad inside this object's screen rectangle.
class TandrelNativeAd : public Component {
    PATROL_COMPONENT(TandrelNativeAd)
    void OnEnabled() override;
    void OnDisabled() override;
};

// A more-apps icon inside this object's screen rectangle, on a fixed placement.
class MoreAppsAdIcon : public Component {
    PATROL_COMPONENT(MoreAppsAdIcon)
    int sceneIndex = 0;  // placement of the icon ad; scene reference
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace patrol
