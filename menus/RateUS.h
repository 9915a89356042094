#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Button;

// Put on a rating button: each click also asks the ad facade to open the rating page.
class RateUS : public Component {
    PATROL_COMPONENT(RateUS)

    Ref<Button> RateUSButton;  // the button on this object, found on the first frame

    // Adds the handler; the scene's own bindings on the button keep running too.
    void OnFirstFrame() override;
};

// Put on a more-apps button: each click also asks the ad facade to open the publisher's list.
class MoreGames : public Component {
    PATROL_COMPONENT(MoreGames)

    Ref<Button> MoreAppsButton;  // the button on this object, found on the first frame

    void OnFirstFrame() override;
};

}  // namespace patrol
