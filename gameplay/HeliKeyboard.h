#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Joystick;
class PointerDownCheck;
class Slider;

// The keyboard control panel of the helicopter: keys move the on-screen lever and stick, so the
// helicopter reads them as it reads a finger. Up / Down hold the lever at its top / bottom,
// W / S push the stick forward / back, A / D (or Left / Right) push it sideways. Let go, and
// each springs back as it would under a lifted finger. A control a finger is on is left to it.
class HeliKeyboard : public Component {
    PATROL_COMPONENT(HeliKeyboard)

    Ref<Slider> lever;
    Ref<PointerDownCheck> leverTouch;  // the lever's press check: a finger on it wins
    Ref<Joystick> stick;
    Ref<PointerDownCheck> stickTouch;

    void OnFrame() override;
    void OnDisabled() override;

private:
    bool movingLever_ = false;  // the keys hold the lever away from its middle
    bool movingStick_ = false;
};

}  // namespace patrol
