#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// The guide arrow: after every other frame step it turns towards `Target`, gradually or at once.
class LookAtTargetController : public Component {
    PATROL_COMPONENT(LookAtTargetController)

    Ref<SceneObject> Target;  // what to point at; nothing happens while empty
    bool smooth = true;       // turn gradually instead of snapping
    float damping = 6.f;      // 1/s, turning rate factor of the smooth mode

    void OnAfterFrame() override;

    // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
};

}  // namespace patrol
