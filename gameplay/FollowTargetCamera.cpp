/*
 * Closes a fraction of the remaining gap to the target on each physics step, in position and in
 * heading; without a target the rig stays put.
 */
#include "gameplay/FollowTargetCamera.h"

#include <algorithm>

#include "gameplay/LookAtTargetController.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(FollowTargetCamera, Component) {
    b.Field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce)
        .Field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce);
}

void FollowTargetCamera::OnPhysicsStep() {
    if (!Target) return;
    const Transform& target = Target->transform();
    Vector3 heading = target.Forward();
    heading.y = 0.f;
    // A target pointing straight up or down has no horizontal heading to normalise, so world
    // forward is used.
    const Vector3 look = heading.Length() > 0.f ? heading.Normalized() : Vector3::Forward();
    const float dt = Time::fixedDeltaTime();
    Transform& t = GetTransform();
    // A force of 5 with a 0.02 s step closes 0.1 of the gap; the clamp prevents overshoot.
    t.SetPosition(Vector3::Lerp(t.position(), target.position(),
                                std::clamp(PositionFolowForce * dt, 0.f, 1.f)));
    t.SetRotation(LookAtTargetController::Slerp(t.rotation(), Quaternion::LookRotation(look),
                                                RotationFolowForce * dt));
}

}  // namespace patrol
