#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace patrol {

// Spins one rotor of the helicopter about one of its local axes, at the rate the helicopter's
// engine force sets; the other two angles stay as the scene placed them.
class HeliRotorController : public Component {
    PATROL_COMPONENT(HeliRotorController)

    enum class Axis { X = 0, Y = 1, Z = 2 };
    static constexpr float kMaxRotarSpeed = 3000.f;  // degrees/s

    Axis RotateAxis = Axis::Y;  // local axis of the spin; set by the scene
    float _rotarSpeed = 0.f;    // degrees/s, 0 to kMaxRotarSpeed
    float rotateDegree = 0.f;   // degrees, the current spin angle, 0 to 360
    Vector3 OriginalRotate;     // degrees, local Euler angles at the first frame

    float RotarSpeed() const { return _rotarSpeed; }
    // Stores the rate held within 0 to kMaxRotarSpeed.
    void SetRotarSpeed(float degreesPerSecond);

    void OnFirstFrame() override;
    void OnFrame() override;
    // The local Euler angles for a spin angle: OriginalRotate with the spin axis replaced.
    Vector3 SpunAngles(float degrees) const;
    // The local rotation for a spin angle: Euler(SpunAngles(degrees)).
    Quaternion SpunRotation(float degrees);

private:
    // Euler angles turn about z, then x, then y: the two fixed turns on either side of the spin
    // are composed once, so a frame makes one turn and two products.
    void ComposeFixedTurns();
    Quaternion before_;  // applied after the spin (the turns above it in the order)
    Quaternion after_;   // applied before the spin
    bool turnsBefore_ = false, turnsAfter_ = false;  // not the identity
    Vector3 composedFor_{-1e9f, -1e9f, -1e9f};
    Axis composedAxis_ = Axis::Y;
    // The last rotation given, for a rotor standing still (an engine off) to give again.
    bool spunKnown_ = false;
    std::uint32_t spunFor_ = 0;  // bits of its spin angle
    Quaternion spun_;
};

}  // namespace patrol
