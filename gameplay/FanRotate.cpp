/*
 * Applies one cached turn per frame to the object's local rotation, rebuilding the quaternion only
 * when its inputs change.
 */
#include "gameplay/FanRotate.h"

#include <bit>

#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(FanRotate, Component) {
    b.Field("speed", &FanRotate::speed);
}

void FanRotate::OnFrame() {
    const auto bits = std::bit_cast<std::uint32_t>(speed);
    if (!turnMade_ || turnSpeed_ != bits || turnAxis_ != RotateAxis) {
        const Vector3 axis = RotateAxis == Axis::Y   ? Vector3::Up()
                             : RotateAxis == Axis::Z ? Vector3::Forward()
                                                     : Vector3::Right();
        turn_ = Quaternion::AngleAxis(speed, axis);
        turnMade_ = true;
        turnSpeed_ = bits;
        turnAxis_ = RotateAxis;
    }
    Transform& t = GetTransform();
    // The turn goes on the right, so it acts about the part's own axis as already rotated, not the
    // parent's.
    t.SetLocalRotation(t.localRotation() * turn_);
}

}  // namespace patrol
