#include "menus/RateUS.h"

#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "services/TandrelAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(RateUS, Component) {}
PATROL_DEFINE_COMPONENT(MoreGames, Component) {}

namespace {
// The facade is taken as it is now; the handler holds a checked handle, not the facade.
template <class Fn>
Ref<Button> AddFacadeHandler(SceneObject& owner, Fn call) {
    Button* button = owner.GetComponent<Button>();
    if (!button) return nullptr;
    Ref<TandrelAds> ads = TandrelAds::Instance();
    button->listeners.push_back([ads, call] {
        if (ads) call(*ads);
    });
    return button;
}
}  // namespace

void RateUS::OnFirstFrame() {
    RateUSButton = AddFacadeHandler(Owner(), [](TandrelAds& ads) { ads.RateUs(); });
}

void MoreGames::OnFirstFrame() {
    MoreAppsButton = AddFacadeHandler(Owner(), [](TandrelAds& ads) { ads.MoreApps(); });
}

}  // namespace patrol
