/*
 * Shows an interstitial behind a loading panel: ShowInterstitial raises the canvas and the panel
 * at once, then a routine waits, requests the ad, waits again and puts both back.
 */
#include "rewards/MiniGamesAds.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "services/TandrelAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(MiniGamesAds, Component) {
    b.Op("ShowInterstitial", &MiniGamesAds::ShowInterstitial);
}

namespace {
void SetOrder(Component& self, int order) {
    if (auto* canvas = self.Owner().GetComponent<Canvas>()) canvas->sortingOrder = order;
}
}  // namespace

void ShowRewardInterstitial() {
    if (auto* ads = Engine::Get().Scenes().FindFirst<MiniGamesAds>()) ads->ShowInterstitial();
}

void MiniGamesAds::OnFirstFrame() {
    SetOrder(*this, kHiddenOrder);
    if (SceneObject* panel = loadingPanal.Get()) panel->SetActive(false);
}

void MiniGamesAds::ShowInterstitial() {
    if (SceneObject* panel = loadingPanal.Get()) panel->SetActive(true);
    SetOrder(*this, kShownOrder);
    StartRoutine(ShowBehindPanel());
}

Routine MiniGamesAds::ShowBehindPanel() {
    // The panel is up for 2.5 s before the ad is requested and 0.5 s after; without a TandrelAds
    // instance it still closes after both waits.
    co_await Wait(kBeforeAdSeconds);
    if (TandrelAds* ads = TandrelAds::Instance()) ads->ShowInterstitial();
    co_await Wait(kAfterAdSeconds);
    SetOrder(*this, kHiddenOrder);
    if (SceneObject* panel = loadingPanal.Get()) panel->SetActive(false);
}

}  // namespace patrol
