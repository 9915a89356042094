#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// The start screen: the advertising-consent page while "ConsentAd" is 0 (first launch, or
// consent withdrawn), otherwise a 3 s splash; either way it then loads build index 1.
// States: consent (waiting for OK) -> splash (3 s) -> left.
class AdsConsentFirstController : public Component {
    PATROL_COMPONENT(AdsConsentFirstController)

    Ref<SceneObject> consentad_untickpanel;  // consent page, box not ticked (picture S1)
    Ref<SceneObject> consenttad_tickpanel;   // ticked overlay of the page (picture S2)
    Ref<SceneObject> UserSplash;             // splash page (splash picture)
    std::string imagePath1;                  // address being loaded; "" at creation
    std::string imagePath2;                  // reused for the splash, then for S2

    void OnFirstFrame() override;

    void On_tickbutton();
    void On_Untickbutton();
    void On_consentokbutton();
    // Accept and withdraw outside the consent page; withdrawing brings the page back at the
    // next launch.
    void On_consentokMainbutton();
    void On_withdraw();

private:
    Routine WaitForMainMenu();
};

}  // namespace patrol
