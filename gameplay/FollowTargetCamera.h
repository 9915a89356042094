#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// A camera rig that trails its target on every physics step: it eases towards the target's
// position and turns to the target's heading, never pitching or rolling with it. The camera
// itself is a child of the rig, placed by the scene.
class FollowTargetCamera : public Component {
    PATROL_COMPONENT(FollowTargetCamera)

    Ref<SceneObject> Target;         // followed; set by the scene
    float PositionFolowForce = 0.f;  // 1/s, share of the gap closed per second of steps
    float RotationFolowForce = 0.f;  // 1/s, share of the turn made per second of steps

    void OnPhysicsStep() override;
};

}  // namespace patrol
