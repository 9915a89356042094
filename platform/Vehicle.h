#pragma once

#include <string>

#include "platform/Component.h"

namespace patrol {

// The driven vehicles' controller: a raycast vehicle on the object's Rigidbody with engine
// force, brakes, steering and a speed read-out. Input comes from the HUD hold buttons named
// "Gas", "Brake", "Right", "Left" and from the keys W/S/A/D and the arrows, but only while
// player control is on; otherwise the vehicle brakes to rest.
class VehicleController : public Component {
    PATROL_COMPONENT(VehicleController)

    enum class Kind { Car, Limousine, LifterTruck, Truck, BigTruck };
    Kind kind = Kind::Car;

    // Tuning, set from the kind by ApplyKind() (a scene may adjust afterwards).
    float maxEngineForce = 4000.f;  // N per driven wheel
    float maxBrakeForce = 120.f;    // N per wheel (Bullet units)
    float maxSteerDegrees = 32.f;
    float maxSpeedKmh = 90.f;
    float wheelRadius = 0.38f;      // m
    float halfTrack = 0.85f;        // m, wheel offset from the centre line
    float wheelBase = 2.6f;         // m, front to rear axle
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
    void ReadInput();
    bool playerControl_ = false;
    float throttle_ = 0.f;
    float steer_ = 0.f;
    float brake_ = 0.f;
    float manualThrottle_ = 0.f;
    float manualSteer_ = 0.f;
    float manualBrake_ = 0.f;
};

}  // namespace patrol
