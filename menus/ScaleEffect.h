#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace patrol {

// Endless scale pulses: one ping-pong tween from the object's scene-set scale to a target,
// started on the first frame and ended only by the object's end.

// A springy pulse to full size, 0.5 s each way.
class ScaleBtnEffect : public Component {
    PATROL_COMPONENT(ScaleBtnEffect)
    static constexpr float kLegSeconds = 0.5f;
    void OnFirstFrame() override;
};

// A slow breathing to full size, 4 s each way.
class ScaleBtnEffect2 : public Component {
    PATROL_COMPONENT(ScaleBtnEffect2)
    static constexpr float kLegSeconds = 4.f;
    void OnFirstFrame() override;
};

// A steady pulse towards a chosen scale, 1 s each way.
class ScaleEffect : public Component {
    PATROL_COMPONENT(ScaleEffect)
    static constexpr float kLegSeconds = 1.f;
    Vector3 targetScale = Vector3::One();  // the scale the pulse moves to; scene reference
    void OnFirstFrame() override;
};

}  // namespace patrol
