#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace patrol {

// Spins a part of the scenery (a fan, a wheel, a sign) about one of its own axes. The rate is
// per frame, so it turns faster on a faster screen: 1 degree a frame is 60 degrees/s at 60 fps.
class FanRotate : public Component {
    PATROL_COMPONENT(FanRotate)
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float speed = 0.f;          // degrees per frame
    Axis RotateAxis = Axis::X;  // local axis: X right, Y up, Z forward

    void OnFrame() override;

private:
    // The turn of one frame, made again only when the speed or the axis changes (the speed
    // compared bit for bit: -0 turns the signs of a pose's zeros).
    bool turnMade_ = false;
    std::uint32_t turnSpeed_ = 0;
    Axis turnAxis_ = Axis::X;
    Quaternion turn_;
};

}  // namespace patrol
