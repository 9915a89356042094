/*
 * Connects the reward scene's buttons to scene loads, panel closing and analytics, asks for a big
 * banner on the first frame, and pays a coin prize whenever a GiveReward object is enabled. The
 * banner service, the wallet and the scene references are tested at each use, so a missing one
 * skips just its own step.
 */
#include "rewards/Handling.h"

#include <string>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "rewards/Coins_manager.h"
#include "services/CustomAnalytics.h"
#include "services/TandrelAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Handling, Component) {
    b.Op("swtich", &Handling::swtich);
    b.Op("swtichCancel", &Handling::swtichCancel);
    b.Op("on_go", &Handling::on_go);
}

PATROL_DEFINE_COMPONENT(GiveReward, Component) {}

void Handling::OnFirstFrame() {
    if (TandrelAds* ads = TandrelAds::Instance()) ads->ShowBigBannerTopLeft();
}

void Handling::swtich(int index) {
    Engine::Get().Scenes().LoadScene(index);
    if (Animator* a = anim.Get()) a->SetEnabled(true);
}

// Makes the same switch as swtich, but also logs the spin as cancelled.
void Handling::swtichCancel(int index) {
    Engine::Get().Scenes().LoadScene(index);
    if (Animator* a = anim.Get()) a->SetEnabled(true);
    CustomAnalytics::logLevelStarted(std::string("Spin"), "Cancel");
}

void Handling::on_go() {
    if (SceneObject* p = panel.Get()) p->SetActive(false);
    CustomAnalytics::logLevelStarted(std::string("Spin"), "GO");
}

void GiveReward::OnEnabled() {
    if (Coins_manager* wallet = Coins_manager::instance.value) wallet->OnWinCoins();
}

}  // namespace patrol
