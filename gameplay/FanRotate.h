#pragma once

#include "platform/Component.h"

namespace patrol {

// Spins a part of the scenery (a fan, a wheel, a sign) about one of its own axes. The rate is
// per frame, so it turns faster on a faster screen: 1 degree a frame is 60 degrees/s at 60 fps.
class FanRotate : public Component {
    PATROL_COMPONENT(FanRotate)
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float speed = 0.f;          // degrees per frame
    Axis RotateAxis = Axis::X;  // local axis: X right, Y up, Z forward

    void OnFrame() override;
};

}  // namespace patrol
