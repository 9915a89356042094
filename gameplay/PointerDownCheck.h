#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Button;
class Slider;

// Press feedback for an on-screen control: records whether a finger is on it and, when the
// scene asks, shrinks it while pressed. On a slider it is also the spring: a release anywhere
// puts the slider back to its middle, 0.5. The control's own click handling is untouched.
class PointerDownCheck : public Component {
    PATROL_COMPONENT(PointerDownCheck)

    static constexpr Vector3 kPressedScale{0.9f, 0.9f, 1.f};

    Ref<Button> button;       // the button on the same object, if any (kept, not used)
    Ref<Slider> slider;       // the slider on the same object, if any: sprung back on release
    bool pressing = false;    // a pointer is down on the control
    bool pressState = false;  // shrink the control while pressed

    void OnCreated() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // For scene bindings; bound by name as an int operation (non-zero = pressed).
    void OnPress(bool isPressed);
};

}  // namespace patrol
