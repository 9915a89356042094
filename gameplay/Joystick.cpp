#include "gameplay/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Joystick, Component) {
    b.Field("MovementRange", &Joystick::MovementRange)
        .Field("h", &Joystick::h)
        .Field("v", &Joystick::v)
        .Field("horizontalAxisName", &Joystick::horizontalAxisName)
        .Field("verticalAxisName", &Joystick::verticalAxisName);
}

int Joystick::Offset(float delta, int movementRange) {
    const float range = static_cast<float>(std::max(0, movementRange));
    // Clamping the whole-pixel value to a whole-pixel range equals clamping first, which keeps
    // a far-off pointer from overflowing the int.
    return static_cast<int>(std::trunc(std::clamp(delta, -range, range)));
}

void Joystick::OnEnabled() {
    // The first enable sees the knob where the scene put it: that is its rest.
    if (hasRest_) return;
    hasRest_ = true;
    restLocal_ = GetTransform().localPosition();
}

void Joystick::OnDisabled() {
    // Hidden mid-drag: the finger can no longer release it, so release it here.
    if (h == 0 && v == 0) return;
    h = 0;
    v = 0;
    Apply();
}

Vector2 Joystick::RestOnScreen() const {
    const Vector3 now = GetTransform().localPosition();
    Vector2 centre{now.x, now.y};
    if (const auto* rect = Owner().GetComponent<UiRect>()) {
        const UiRect::Box box = rect->ScreenBox();
        centre = (box.min + box.max) * 0.5f;
    }
    // The knob may be off rest: step back by its offset (parents of the HUD are unscaled).
    return centre - Vector2{now.x - restLocal_.x, now.y - restLocal_.y};
}

void Joystick::OnPointerDown(const PointerEvent& /*e*/) {
    restScreen_ = RestOnScreen();
}

void Joystick::OnDrag(const PointerEvent& e) {
    const Vector2 delta = e.position - restScreen_;
    if (UsesHorizontal()) h = Offset(delta.x, MovementRange);
    if (UsesVertical()) v = Offset(delta.y, MovementRange);
    Apply();
}

void Joystick::SetOffsets(int horizontal, int vertical) {
    const int range = std::max(0, MovementRange);
    if (UsesHorizontal()) h = std::clamp(horizontal, -range, range);
    if (UsesVertical()) v = std::clamp(vertical, -range, range);
    Apply();
}

void Joystick::OnPointerUp(const PointerEvent& /*e*/) {
    h = 0;
    v = 0;
    Apply();
}

void Joystick::Apply() {
    GetTransform().SetLocalPosition(restLocal_ +
                                    Vector3{static_cast<float>(h), static_cast<float>(v), 0.f});
    Input& input = Engine::Get().Input();
    const float range = static_cast<float>(MovementRange);
    auto axis = [range](int offset) {
        return range > 0.f ? static_cast<float>(offset) / range : 0.f;
    };
    if (UsesHorizontal()) input.SetAxis(horizontalAxisName, axis(h));
    if (UsesVertical()) input.SetAxis(verticalAxisName, axis(v));
}

}  // namespace patrol
