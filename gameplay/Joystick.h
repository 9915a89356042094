#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace patrol {

// The on-screen stick. Its object is the knob: dragging moves it up to `MovementRange` pixels
// from where it rests on each axis, feeds the named virtual axes with the knob's offset over
// the range (-1 to 1), and publishes the offset itself in whole pixels in `h` and `v`.
// Releasing it (or hiding it) puts the knob back and both axes and offsets to zero.
class Joystick : public Component {
    PATROL_COMPONENT(Joystick)

    enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };

    int MovementRange = 100;  // px of knob travel from rest on each axis
    AxisOption axesToUse = AxisOption::Both;
    int h = 0;  // px, horizontal knob offset, -MovementRange to +MovementRange
    int v = 0;  // px, vertical knob offset (up is positive), same range
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    // Offset on one axis for a pointer `delta` px from rest: truncated towards zero to whole
    // pixels, then held within the travel.
    static int Offset(float delta, int movementRange);

    // Puts the knob at these offsets (held within the travel), as a drag there would: for other
    // controls that move the stick (the keyboard).
    void SetOffsets(int horizontal, int vertical);

    void OnEnabled() override;
    void OnDisabled() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    bool UsesHorizontal() const { return axesToUse != AxisOption::OnlyVertical; }
    bool UsesVertical() const { return axesToUse != AxisOption::OnlyHorizontal; }
    // Places the knob at rest + (h, v) and feeds the virtual axes from it.
    void Apply();
    // The knob's centre on the screen while at rest, in canvas pixels.
    Vector2 RestOnScreen() const;

    bool hasRest_ = false;
    Vector3 restLocal_;   // knob's local position at rest
    Vector2 restScreen_;  // knob's centre at rest, canvas pixels
};

}  // namespace patrol
