/*
 * Slides the camera and then turns it towards its parent each frame; the turn bends the next
 * sideways step into a circle. StopIt ends only the backward drift, so the circling goes on.
 */
#include "gameplay/CameraRotateEffect.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(CameraRotateEffect, Component) {
    b.Op("StopIt", &CameraRotateEffect::StopIt)
        .Invokes("StopIt")
        .Field("speed", &CameraRotateEffect::speed)
        .Field("stop", &CameraRotateEffect::stop);
}

void CameraRotateEffect::OnFirstFrame() {
    target = Owner().Parent();
    stop = false;
    Invoke("StopIt", kDriftSeconds);
}

void CameraRotateEffect::OnFrame() {
    Transform& t = GetTransform();
    const float dt = Time::deltaTime();
    Vector3 p = t.position() + t.Right() * (speed * dt);
    if (!stop) p -= t.Forward() * (kDriftSpeed * dt);
    t.SetPosition(p);
    // Aims from the new position, so the view matches where the camera now stands.
    if (target) t.SetRotation(Quaternion::LookRotation(target->transform().position() - p));
}

void CameraRotateEffect::StopIt() {
    stop = true;
}

}  // namespace patrol
