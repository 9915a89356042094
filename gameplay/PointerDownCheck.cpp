/*
 * Turns pointer events into a pressed flag, an optional scale change and a slider reset. The
 * slider is looked up once at creation, so one added later is not sprung back.
 */
#include "gameplay/PointerDownCheck.h"

#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(PointerDownCheck, Component) {
    b.Op("OnPress", &PointerDownCheck::OnPress)
        .Field("pressing", &PointerDownCheck::pressing)
        .Field("pressState", &PointerDownCheck::pressState);
}

void PointerDownCheck::OnCreated() {
    button = Owner().GetComponent<Button>();
    slider = Owner().GetComponent<Slider>();
}

void PointerDownCheck::OnPointerDown(const PointerEvent& /*e*/) {
    pressing = true;
    if (pressState) GetTransform().SetLocalScale(kPressedScale);
}

void PointerDownCheck::OnPointerUp(const PointerEvent& /*e*/) {
    pressing = false;
    if (pressState) GetTransform().SetLocalScale(Vector3::One());
    if (slider) slider->SetValue(0.5f);
}

// Sets the flag alone: unlike the pointer events, it neither scales the control nor moves the
// slider.
void PointerDownCheck::OnPress(bool isPressed) {
    pressing = isPressed;
}

}  // namespace patrol
