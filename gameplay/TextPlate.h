#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Text;

// A dark plate behind a HUD label that the world shows through, so that white digits stay
// readable over a white or glowing thing behind them (the target's column lies straight ahead,
// right behind the timer). The image on this object shows only while `label` has text.
class TextPlate : public Component {
    PATROL_COMPONENT(TextPlate)

    Ref<Text> label;

    void OnAfterFrame() override;
};

}  // namespace patrol
