/*
 * Shows an icon ad on the owning object through TandrelAds and renews it with a timed routine.
 * ShowIcon starts the routine and HideIcon ends it, with refresh_ holding its id in between.
 */
#include "services/TandrelIconAd.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "services/TandrelAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(TandrelIconAd, Component) {
    b.Op("ShowIcon", &TandrelIconAd::ShowIcon);
    b.Op("HideIcon", &TandrelIconAd::HideIcon);
}

void TandrelIconAd::ShowIcon() {
    if (TandrelAds* ads = TandrelAds::Instance()) ads->ShowAdIcon(&Owner());
    // Ends the loop of an earlier ShowIcon; without this, two loops would hide and show the same
    // icon out of step.
    StopRoutine(refresh_);
    refresh_ = StartRoutine(Refresh());
    Log::Info("TandrelIconAd ShowIcon " + Owner().Name());
}

void TandrelIconAd::HideIcon() {
    if (TandrelAds* ads = TandrelAds::Instance()) ads->HideAdIcon(&Owner());
    StopRoutine(refresh_);
    refresh_ = 0;
    Log::Info("TandrelIconAd HideIcon " + Owner().Name());
}

// Waits first because ShowIcon has already put the icon up.
Routine TandrelIconAd::Refresh() {
    while (true) {
        co_await Wait(kShownSeconds);
        if (TandrelAds* ads = TandrelAds::Instance()) ads->HideAdIcon(&Owner());
        co_await Wait(kHiddenSeconds);
        if (TandrelAds* ads = TandrelAds::Instance()) ads->ShowAdIcon(&Owner());
    }
}

}  // namespace patrol
