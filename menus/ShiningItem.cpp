/*
 * Animates two material floats from a routine that lives only while the component is enabled.
 * Enabling finds the image and starts the routine, and disabling stops it by the stored id, so a
 * later enable does not leave two running.
 */
#include "menus/ShiningItem.h"

#include <algorithm>
#include <memory>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(ShiningItem, Component) {
    b.Field("shiningTime", &ShiningItem::shiningTime);
    b.Field("width", &ShiningItem::width);
    b.Field("Max", &ShiningItem::Max);
    b.Field("Min", &ShiningItem::Min);
}

void ShiningItem::OnEnabled() {
    sr = Owner().GetComponent<Image>();
    if (!sr) return;
    // The band needs a material of its own to write to.
    if (!sr->material) sr->material = std::make_shared<Material>();
    shine_ = StartRoutine(Shine());
}

void ShiningItem::OnDisabled() {
    if (shine_ != 0) StopRoutine(shine_);
    shine_ = 0;
}

Routine ShiningItem::Shine() {
    while (sr) {
        float elapsed = 0.f;
        sr->material->SetFloat("_Width", width);
        // The test uses the time before this frame is added, so the last pass overshoots and is
        // clamped to exactly Max: with 0.4 s frames and a 1 s sweep, t is 0.4, 0.8, then 1. A
        // shiningTime of 0 still gets one pass, at t = 1.
        while (elapsed <= shiningTime) {
            elapsed += Time::deltaTime();
            const float t = shiningTime > 0.f ? std::clamp(elapsed / shiningTime, 0.f, 1.f) : 1.f;
            // Checked again because the image may have gone while the routine was suspended.
            if (!sr) co_return;
            sr->material->SetFloat("_TimeController", Min + (Max - Min) * t);
            co_await NextFrame();
        }
        co_await Wait(kHoldSeconds);
        if (!sr) co_return;
        sr->material->SetFloat("_Width", 0.f);
    }
}

}  // namespace patrol
