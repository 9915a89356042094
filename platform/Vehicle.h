#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace patrol {

// The driven vehicles' controller: a raycast vehicle on the object's Rigidbody with engine
// force, brakes, steering and a speed read-out. Steering, throttle and brake ease towards the
// input (steering gentler with speed), and the chassis is kept on its wheels on ramp edges. Input
// comes from the HUD hold buttons named "Gas", "Brake", "Right", "Left" and from the keys W/S/A/D
// and the arrows, but only while player control is on; otherwise the vehicle brakes to rest. With
// no input at all the hand brake holds it, so a vehicle parked on a slope or a carrier's deck stays
// there.
//
// The chassis is the Rigidbody on the same object with its solid colliders; when the object
// has none, the controller adds a Rigidbody and a BoxCollider of `chassisSize` when created.
// The controller owns the chassis mass (`chassisMass` is written to the Rigidbody). The object's
// origin is the centre of mass; wheels hang below the chassis box, rear wheels drive.
class VehicleController : public Component {
    PATROL_COMPONENT(VehicleController)

    enum class Kind { Car, Limousine, LifterTruck, Truck, BigTruck };
    Kind kind = Kind::Car;

    // Tuning, set from the kind by ApplyKind() (a scene may adjust afterwards).
    float maxEngineForce = 4000.f;  // N per driven wheel
    float maxBrakeForce = 120.f;    // N per wheel (Bullet units)
    float maxSteerDegrees = 32.f;
    float maxSpeedKmh = 90.f;
    float wheelRadius = 0.38f;              // m
    float halfTrack = 0.85f;                // m, wheel offset from the centre line
    float wheelBase = 2.6f;                 // m, front to rear axle
    float chassisMass = 1200.f;             // kg
    Vector3 chassisSize{1.8f, 1.1f, 4.4f};  // m, the box added when the object has no collider
    float maxReverseKmh = 20.f;
    // Sets the tuning above from the kind. Creation applies `kind` unless ApplyKind ran before.
    void ApplyKind(Kind k);

    bool PlayerControl() const { return playerControl_; }
    void SetPlayerControl(bool on);

    // Speed along the heading, km/h (negative when reversing).
    float SpeedKmh() const;
    float speed() const { return SpeedKmh(); }

    // Direct input for the autopilot and tests, used while player control is on and no HUD or
    // key input is active: throttle -1 (reverse) to 1, steer -1 (left) to 1 (right), brake 0-1.
    void SetDriveInput(float throttle, float steer, float brake);
    float Throttle() const { return throttle_; }
    float Steer() const { return steer_; }
    float Brake() const { return brake_; }

    // Seconds the vehicle has lain on its side, nose or roof at rest; 0 while on its wheels.
    // From kRespawnHintSeconds on, the player is told to respawn.
    float TippedSeconds() const { return tippedSeconds_; }
    static constexpr float kRespawnHintSeconds = 3.f;
    bool NeedsRespawn() const { return tippedSeconds_ >= kRespawnHintSeconds; }

    // Wheel poses for drawing, front left, front right, rear left, rear right; empty until the
    // vehicle's first physics step.
    struct WheelPose {
        Vector3 position;     // world, wheel centre
        Quaternion rotation;  // world, steering and spin included
        bool grounded = false;
    };
    std::vector<WheelPose> Wheels() const;
    // The same poses relative to the vehicle's own object (its drawn wheels are its children),
    // written into `out` without an allocation; returns how many (0 before the first step).
    int LocalWheels(std::array<WheelPose, 4>& out) const;

    // Process-wide: whether skid marks are drawn (switched off after level 6).
    static bool SkidMarksEnabled();
    static void SetSkidMarks(bool draw);

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    struct Impl;
    Impl* impl = nullptr;

private:
    void ReadInput(float speedKmh);
    void HoldOnSlope(class Rigidbody& body);
    void CounterPitch(class Rigidbody& body, float speed /* m/s */, float dt);
    void KeepOnWheels(float dt);
    bool kindApplied_ = false;
    bool playerControl_ = false;
    float throttle_ = 0.f;
    float steer_ = 0.f;
    float brake_ = 0.f;
    float manualThrottle_ = 0.f;
    float manualSteer_ = 0.f;
    float manualBrake_ = 0.f;
    float tippedSeconds_ = 0.f;
    int heldPedal_ = 0;         // 1 gas, -1 brake, 0 neither or both, as last read
    bool pedalBraked_ = false;  // the held pedal has braked the vehicle against its motion
    float standingHeld_ = 0.f;  // s the held pedal has kept the stopped vehicle on the brake
};

}  // namespace patrol
