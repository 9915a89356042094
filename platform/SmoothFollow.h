#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// A chase camera: stays `distance` behind the target's heading and `height` above it, easing
// its height and heading towards the target's, and always looks at the target. It moves after
// every other frame step, so it sees the pose the target ends the frame with. A new target is
// taken up at once (no swoop across the map when a mission starts); nothing moves while the
// target is empty or destroyed.
class SmoothFollow : public Component {
    PATROL_COMPONENT(SmoothFollow)

    Ref<SceneObject> target;      // what to follow
    float distance = 10.f;        // m behind the target, on the ground plane
    float height = 5.f;           // m above the target
    float heightDamping = 2.f;    // 1/s; larger catches up sooner
    float rotationDamping = 3.f;  // 1/s; larger swings behind the target sooner

    void OnAfterFrame() override;

    // Share of a gap closed in `seconds` by a damping rate: the same over one long frame as over
    // many short ones.
    static float DampFactor(float damping, float seconds);

private:
    Ref<SceneObject> followed_;  // target of the last move
    float yaw_ = 0.f;            // degrees, eased heading the camera trails
    float y_ = 0.f;              // m, eased world height of the camera
};

}  // namespace patrol
