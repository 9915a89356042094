/*
 * Translates held keys into positions of the on-screen lever and stick once per frame. The two
 * controls are handled independently, each with a flag that remembers a push by the keys. That
 * flag lets the return to rest be written once, on release or in OnDisabled, instead of
 * overwriting the control on idle frames.
 */
#include "gameplay/HeliKeyboard.h"

#include "gameplay/Joystick.h"
#include "gameplay/PointerDownCheck.h"
#include "platform/Input.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(HeliKeyboard, Component) {}

namespace {
bool Touched(const Ref<PointerDownCheck>& check) {
    const PointerDownCheck* c = check.Get();
    return c && c->pressing;
}
}  // namespace

void HeliKeyboard::OnFrame() {
    if (Slider* l = lever.Get(); l && !Touched(leverTouch)) {
        const bool up = Input::GetKey("Up");
        const bool down = Input::GetKey("Down");
        // Up and Down held together count as no key, so the lever goes back to its middle.
        if (up != down) {
            l->SetValue(up ? l->maxValue : l->minValue);
            movingLever_ = true;
        } else if (movingLever_) {
            l->SetValue((l->minValue + l->maxValue) * 0.5f);
            movingLever_ = false;
        }
    }
    if (Joystick* j = stick.Get(); j && !Touched(stickTouch)) {
        const int range = j->MovementRange;
        // Opposite keys cancel: D with A gives range - range = 0, while D with W gives a full
        // diagonal push.
        const int h = ((Input::GetKey("D") || Input::GetKey("Right")) ? range : 0) -
                      ((Input::GetKey("A") || Input::GetKey("Left")) ? range : 0);
        const int v = (Input::GetKey("W") ? range : 0) - (Input::GetKey("S") ? range : 0);
        if (h != 0 || v != 0) {
            j->SetOffsets(h, v);
            movingStick_ = true;
        } else if (movingStick_) {
            j->SetOffsets(0, 0);
            movingStick_ = false;
        }
    }
}

void HeliKeyboard::OnDisabled() {
    // Hidden with a key still down: nothing may stay pushed.
    if (movingLever_)
        if (Slider* l = lever.Get()) l->SetValue((l->minValue + l->maxValue) * 0.5f);
    if (movingStick_)
        if (Joystick* j = stick.Get()) j->SetOffsets(0, 0);
    movingLever_ = movingStick_ = false;
}

}  // namespace patrol
