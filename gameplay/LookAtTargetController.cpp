/*
 * Turns its object after the frame step to face a target, either directly or by blending the
 * current rotation towards the wanted one.
 */
#include "gameplay/LookAtTargetController.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(LookAtTargetController, Component) {
    b.Field("smooth", &LookAtTargetController::smooth)
        .Field("damping", &LookAtTargetController::damping);
}

Quaternion LookAtTargetController::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0.f) {
        // A quaternion and its negation describe the same rotation, so flipping b on a negative
        // dot takes the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1.f - t, wb = t;
    // Close to parallel, sin(theta) nears zero and the divisions lose precision, so the linear
    // weights stay and the normalisation below corrects the length.
    if (dot < 0.9995f) {
        const float theta = std::acos(dot);
        const float s = std::sin(theta);
        wa = std::sin((1.f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                 a.w * wa + b.w * wb};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return len > 0.f ? Quaternion{q.x / len, q.y / len, q.z / len, q.w / len} : a;
}

void LookAtTargetController::OnAfterFrame() {
    if (!Target) return;
    Transform& t = GetTransform();
    const Quaternion look = Quaternion::LookRotation(Target->transform().position() - t.position());
    // At 60 frames per second a damping of 6 gives t = 0.1.
    t.SetRotation(smooth ? Slerp(t.rotation(), look, Time::deltaTime() * damping) : look);
}

}  // namespace patrol
