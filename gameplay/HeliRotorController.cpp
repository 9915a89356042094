#include "gameplay/HeliRotorController.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(HeliRotorController, Component) {
    b.Field("_rotarSpeed", &HeliRotorController::_rotarSpeed)
        .Field("rotateDegree", &HeliRotorController::rotateDegree)
        .Property<float>(
            "RotarSpeed", [](const HeliRotorController& r) { return r.RotarSpeed(); },
            [](HeliRotorController& r, float v) { r.SetRotarSpeed(v); })
        .Property<int>(
            "RotateAxis",
            [](const HeliRotorController& r) { return static_cast<int>(r.RotateAxis); },
            [](HeliRotorController& r, int v) {
                r.RotateAxis = static_cast<Axis>(std::clamp(v, 0, 2));
            });
}

void HeliRotorController::SetRotarSpeed(float degreesPerSecond) {
    _rotarSpeed = std::clamp(degreesPerSecond, 0.f, kMaxRotarSpeed);
}

void HeliRotorController::OnFirstFrame() {
    OriginalRotate = GetTransform().localRotation().EulerAngles();
}

Vector3 HeliRotorController::SpunAngles(float degrees) const {
    Vector3 angles = OriginalRotate;
    switch (RotateAxis) {
        case Axis::X:
            angles.x = degrees;
            break;
        case Axis::Y:
            angles.y = degrees;
            break;
        case Axis::Z:
            angles.z = degrees;
            break;
    }
    return angles;
}

void HeliRotorController::OnFrame() {
    rotateDegree = std::fmod(rotateDegree + RotarSpeed() * Time::deltaTime(), 360.f);
    const Vector3 a = SpunAngles(rotateDegree);
    GetTransform().SetLocalRotation(Quaternion::Euler(a.x, a.y, a.z));
}

}  // namespace patrol
