/*
 * Three components start their pulse through one shared helper and differ only in target scale,
 * leg length and easing. Nothing runs per frame here, as the tween does the work after the first
 * frame.
 */
#include "menus/ScaleEffect.h"

#include "platform/SceneObject.h"
#include "platform/Tween.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(ScaleBtnEffect, Component) {}
PATROL_DEFINE_COMPONENT(ScaleBtnEffect2, Component) {}
PATROL_DEFINE_COMPONENT(ScaleEffect, Component) {}

namespace {
void Pulse(SceneObject& self, Vector3 target, float legSeconds, EaseType ease) {
    ScaleTweenArgs args;
    args.scale = target;
    // The time covers one leg, so a leg of 0.5 s makes a full pulse of 1 s.
    args.time = legSeconds;
    args.isLocal = true;
    args.loopType = LoopType::PingPong;
    args.easeType = ease;
    Tween::ScaleTo(self, args);
}
}  // namespace

void ScaleBtnEffect::OnFirstFrame() {
    Pulse(Owner(), Vector3::One(), kLegSeconds, EaseType::EaseOutElastic);
}

void ScaleBtnEffect2::OnFirstFrame() {
    Pulse(Owner(), Vector3::One(), kLegSeconds, EaseType::Linear);
}

void ScaleEffect::OnFirstFrame() {
    Pulse(Owner(), targetScale, kLegSeconds, EaseType::Linear);
}

}  // namespace patrol
