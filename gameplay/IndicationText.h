#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Text;

// The hint of the first missions: blinks red and white every second and hides itself 10 s
// after its first frame (briefing time included). Switched on again after it has hidden itself
// (the mission starting after a long briefing), it hides again 10 s later.
class IndicationText : public Component {
    PATROL_COMPONENT(IndicationText)

    void OnFirstFrame() override;
    void OnEnabled() override;

private:
    void RedIt();
    void WhiteIt();
    void FalseThis();

    Ref<Text> text;  // the text on this object, looked up on the first frame
};

}  // namespace patrol
