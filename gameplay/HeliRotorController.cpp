/*
 * Advances a spin angle by rate times frame time and writes it as a local rotation. The two angles
 * that do not spin are captured once in OnFirstFrame and turned into quaternions by
 * ComposeFixedTurns. SpunRotation reuses these and rebuilds them when OriginalRotate or RotateAxis
 * has changed, so both may be altered at run time.
 */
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
                // Held to 0..2 because the value is cast to Axis, and the switches below have no
                // case for other numbers.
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

namespace {
// A turn about a unit axis of the frame, degrees.
Quaternion Turn(float degrees, int axis) {
    // A unit quaternion stores the sine and cosine of half the angle: a 90 degree turn gives s and
    // c of about 0.707.
    const float half = degrees * 0.5f * Quaternion::kDegToRad;
    const float s = std::sin(half);
    const float c = std::cos(half);
    if (axis == 0) return {s, 0.f, 0.f, c};
    if (axis == 1) return {0.f, s, 0.f, c};
    return {0.f, 0.f, s, c};
}
}  // namespace

void HeliRotorController::ComposeFixedTurns() {
    // Records the inputs the turns were built from; SpunRotation compares against these to decide
    // whether to rebuild.
    composedFor_ = OriginalRotate;
    composedAxis_ = RotateAxis;
    const Vector3 o = OriginalRotate;
    switch (RotateAxis) {
        case Axis::X:
            // The full product is y * x * z, leftmost applied last. Spinning about x therefore
            // leaves the y turn on its left and the z turn on its right; the other cases split the
            // same product at their own axis.
            before_ = Turn(o.y, 1);
            after_ = Turn(o.z, 2);
            break;
        case Axis::Y:
            before_ = Quaternion::Identity();
            after_ = Turn(o.x, 0) * Turn(o.z, 2);
            break;
        case Axis::Z:
            before_ = Turn(o.y, 1) * Turn(o.x, 0);
            after_ = Quaternion::Identity();
            break;
    }
}

Quaternion HeliRotorController::SpunRotation(float degrees) {
    if (!(composedFor_ == OriginalRotate) || composedAxis_ != RotateAxis) ComposeFixedTurns();
    return before_ * Turn(degrees, static_cast<int>(RotateAxis)) * after_;
}

void HeliRotorController::OnFrame() {
    // The remainder keeps the angle below a full turn: 350 degrees plus 1200 degrees/s over 1/60 s
    // is 370, stored as 10.
    rotateDegree = std::fmod(rotateDegree + RotarSpeed() * Time::deltaTime(), 360.f);
    GetTransform().SetLocalRotation(SpunRotation(rotateDegree));
}

}  // namespace patrol
