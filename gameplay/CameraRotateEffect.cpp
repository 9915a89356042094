/*
 * Moves the camera along its own axes and then aims it at the parent from the new position. A
 * timer started on the first frame ends the backward part by setting a flag.
 */
#include "gameplay/CameraRotateEffect.h"

#include "platform/Engine.h"
#include "platform/PlayerOptions.h"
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
    // A player who asked for less camera motion gets a slow turn and no drift.
    const bool calm = PlayerOptions::Current().reduceCameraMotion;
    // At speed 4 and a frame of 0.02 s the slide is 0.08 m, or 0.02 m in calm mode.
    Vector3 p = t.position() + t.Right() * (speed * dt * (calm ? kCalmShare : 1.f));
    if (!stop && !calm) p -= t.Forward() * (kDriftSpeed * dt);
    t.SetPosition(p);
    if (target) t.SetRotation(Quaternion::LookRotation(target->transform().position() - p));
}

void CameraRotateEffect::StopIt() {
    stop = true;
}

}  // namespace patrol
