/*
 * Takes the player from a mode button to the level selection, handing over the chosen mode through
 * the stored settings. Manager's notShowAd carries the advert decision between scenes: the way
 * back from the level selection sets it, and this screen reads it on arrival.
 */
#include "menus/ModeSelection.h"

#include <string>

#include "core/LevelProgress.h"
#include "core/Manager.h"
#include "core/StoredKeys.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Settings.h"
#include "services/CustomAnalytics.h"
#include "services/TandrelAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(ModeSelection, Component) {
    b.Field("pressed", &ModeSelection::pressed);
    b.Op("OnClick", &ModeSelection::OnClick);
    b.Op("OnShowPanel", &ModeSelection::OnShowPanel);
    b.Op("OnClosePanel", &ModeSelection::OnClosePanel);
    b.Op("GotoMenu", &ModeSelection::GotoMenu);
    b.Op("GotoSpin", &ModeSelection::GotoSpin);
}

void ModeSelection::OnFirstFrame() {
    Time::SetTimeScale(1.f);
    AudioSystem::SetPaused(false);
    pressed = false;
    TandrelAds* ads = TandrelAds::Instance();
    if (!ads) return;
    // The flag is only read here. OnClick and GotoMenu clear it, while GotoSpin leaves it as it
    // stands.
    if (!Manager::Instance().notShowAd) ads->ShowInterstitial();
    ads->ShowSmartBanner();
}

void ModeSelection::OnClick(int n) {
    // Tested before anything is stored, so a second press cannot replace the mode already chosen.
    if (pressed) return;
    pressed = true;
    // A mis-set button is stored as it is; the level selection then does nothing with it.
    Settings::SetInt(StoredKey::kMode, n);
    // A number outside the modes goes unreported, but the next scene still loads.
    if (n >= 1 && n <= LevelProgress::kModes)
        CustomAnalytics::logLevelStarted("Mission" + std::to_string(n), "");
    Manager::Instance().notShowAd = false;
    Engine::Get().Scenes().LoadScene("PoliceLevelSelection");
}

void ModeSelection::OnShowPanel() {
    if (TandrelAds* ads = TandrelAds::Instance()) ads->HideBanner();
}

void ModeSelection::OnClosePanel() {
    if (TandrelAds* ads = TandrelAds::Instance()) ads->ShowSmartBanner();
}

void ModeSelection::GotoMenu() {
    CustomAnalytics::logLevelStarted(std::string("Mission_Back"), "");
    Manager::Instance().notShowAd = false;
    Engine::Get().Scenes().LoadScene("PoliceMainMenu");
}

void ModeSelection::GotoSpin() {
    CustomAnalytics::logLevelStarted(std::string("Mission_Spin"), "");
    Engine::Get().Scenes().LoadScene("SpinWheel");
}

}  // namespace patrol
