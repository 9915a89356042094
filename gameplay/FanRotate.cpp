/*
 * Multiplies the local rotation on the right by one step of `speed` degrees per frame; that order
 * keeps the turn about the object's own axis.
 */
#include "gameplay/FanRotate.h"

#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(FanRotate, Component) {
    b.Field("speed", &FanRotate::speed);
}

void FanRotate::OnFrame() {
    const Vector3 axis = RotateAxis == Axis::Y   ? Vector3::Up()
                         : RotateAxis == Axis::Z ? Vector3::Forward()
                                                 : Vector3::Right();
    Transform& t = GetTransform();
    t.SetLocalRotation(t.localRotation() * Quaternion::AngleAxis(speed, axis));
}

}  // namespace patrol
