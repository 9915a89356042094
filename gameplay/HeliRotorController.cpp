/*
 * Advances a spin angle by rate times frame time, wraps it and writes the matching local rotation.
 * The angles captured on the first frame supply the two fixed turns, so OnFirstFrame has to run
 * before OnFrame. SpunRotation caches on two levels: the fixed turns are composed again when the
 * placed angles or the axis change, and the last result is returned while the spin angle stays the
 * same.
 */
#include "gameplay/HeliRotorController.h"

#include <algorithm>
#include <bit>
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
                // Clamped before the cast, since a value outside the enum would match no case in
                // the switches: -1 becomes X and 7 becomes Z.
                r.RotateAxis = static_cast<Axis>(std::clamp(v, 0, 2));
            });
}

void HeliRotorController::SetRotarSpeed(float degreesPerSecond) {
    // At 80 degrees/s per unit of engine force, the main rotor reaches this ceiling at a force of
    // 37.5.
    _rotarSpeed = std::clamp(degreesPerSecond, 0.f, kMaxRotarSpeed);
}

void HeliRotorController::OnFirstFrame() {
    OriginalRotate = GetTransform().localRotation().EulerAngles();
}

Vector3 HeliRotorController::SpunAngles(float degrees) const {
    // The spin replaces the placed angle on its axis instead of adding to it.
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
    // A quaternion holds the half angle: 90 degrees about Y gives roughly {0, 0.707, 0, 0.707}.
    const float half = degrees * 0.5f * Quaternion::kDegToRad;
    const float s = std::sin(half);
    const float c = std::cos(half);
    if (axis == 0) return {s, 0.f, 0.f, c};
    if (axis == 1) return {0.f, s, 0.f, c};
    return {0.f, 0.f, s, c};
}
}  // namespace

void HeliRotorController::ComposeFixedTurns() {
    composedFor_ = OriginalRotate;
    composedAxis_ = RotateAxis;
    const Vector3 o = OriginalRotate;
    switch (RotateAxis) {
        case Axis::X:
            // The full product is y * x * z, with the rightmost turn acting first. Spinning about
            // x therefore leaves y on its left and z on its right; the other cases split the same
            // product around their own axis.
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
    turnsBefore_ = !(before_ == Quaternion::Identity());
    turnsAfter_ = !(after_ == Quaternion::Identity());
    // The cached rotation was built from the old fixed turns, so it must go even if the spin angle
    // has not changed.
    spunKnown_ = false;
}

Quaternion HeliRotorController::SpunRotation(float degrees) {
    // composedFor_ starts at values no real angle has, so the first call composes.
    if (!(composedFor_ == OriginalRotate) || composedAxis_ != RotateAxis) ComposeFixedTurns();
    const auto bits = std::bit_cast<std::uint32_t>(degrees);
    if (spunKnown_ && bits == spunFor_) return spun_;
    // A rotor placed square (most are) has no fixed turn to compose on that side.
    Quaternion q = Turn(degrees, static_cast<int>(RotateAxis));
    if (turnsBefore_) q = before_ * q;
    if (turnsAfter_) q = q * after_;
    spunKnown_ = true;
    spunFor_ = bits;
    spun_ = q;
    return q;
}

void HeliRotorController::OnFrame() {
    // For example, 350 plus a step of 48 gives 398 and wraps to 38. A long frame that adds 600
    // gives 950, which takes the fmod path to 230.
    const float turned = rotateDegree + RotarSpeed() * Time::deltaTime();
    // Within a turn past a whole one, the subtraction is fmod's exact answer without its call.
    rotateDegree = turned >= 0.f && turned < 720.f ? (turned >= 360.f ? turned - 360.f : turned)
                                                   : std::fmod(turned, 360.f);
    GetTransform().SetLocalRotation(SpunRotation(rotateDegree));
}

}  // namespace patrol
