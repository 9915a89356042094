#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// The completion camera: a child of the won vehicle (or carrier), switched on when the mission
// is won. It slides sideways and re-aims at its parent every frame, so it circles it; for the
// first 4.2 s it also backs away, widening the circle by about 4.4 m.
class CameraRotateEffect : public Component {
    PATROL_COMPONENT(CameraRotateEffect)

    static constexpr float kDriftSpeed = 1.05f;   // m/s backwards while drifting
    static constexpr float kCalmShare = 0.25f;    // of `speed`, with reduced camera motion
    static constexpr float kDriftSeconds = 4.2f;  // s until "StopIt"

    float speed = 0.f;        // m/s sideways along its own right axis; set by the scene
    Ref<SceneObject> target;  // what it looks at: its parent, from its first frame on
    bool stop = false;        // the backward drift is over

    void OnFirstFrame() override;
    void OnFrame() override;
    void StopIt();
};

}  // namespace patrol
