#pragma once

#include "platform/Component.h"

namespace patrol {

// An icon ad inside this object's screen rectangle (under a UI canvas), reloaded every 8.5 s
// while enabled: 8 s shown, hidden, 0.5 s later shown again.
class TandrelIconAd : public Component {
    PATROL_COMPONENT(TandrelIconAd)

    static constexpr float kShownSeconds = 8.f;
    static constexpr float kHiddenSeconds = 0.5f;

    void OnEnabled() override { ShowIcon(); }
    void OnDisabled() override { HideIcon(); }

    // The enabling and disabling steps, which panels over the icon also use.
    void ShowIcon();
    void HideIcon();

private:
    Routine Refresh();
    RoutineId refresh_ = 0;
};

}  // namespace patrol
