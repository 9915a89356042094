#pragma once

#include "platform/Component.h"

namespace patrol {

// The mode selection: five mode buttons, back and reward buttons, the banner, and an
// interstitial on arrival unless the level selection's back button asked to skip it.
class ModeSelection : public Component {
    PATROL_COMPONENT(ModeSelection)

    bool pressed = false;  // a mode press was accepted; further mode presses are ignored

    // Stores "Mode" = n and opens the level selection; only the first press counts.
    void OnClick(int n);
    void OnShowPanel();
    void OnClosePanel();
    void GotoMenu();
    void GotoSpin();

    // Time scale 1, audio on, the interstitial decision (Manager.notShowAd), then the banner.
    void OnFirstFrame() override;
};

}  // namespace patrol
