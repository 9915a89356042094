#pragma once

// Internal to the physics module.

class btRaycastVehicle;
class btVector3;

namespace patrol {

class VehicleController;

// The controller's raycast vehicle (null before its first step); benchmarks replay its wheels.
btRaycastVehicle* BulletVehicle(VehicleController& controller);

// Removes the controller's raycast vehicle from its world (its chassis body is leaving).
void DropVehicle(VehicleController& controller);

// The chassis forces the controller adds before each step, from what the last step left in the
// wheels; the bare-physics benchmark applies the very same. ApplyChassisSupport: the righting
// moment of the low centre of mass, the anti-roll bars on the ground and the damped roll and
// pitch in the air; returns whether the body lies tipped. ApplySlopeHold: gravity along the
// ground cancelled up to the tyres' grip, for a braked vehicle standing on a slope, when
// HoldsOnSlope says so (forces in N, speed in km/h).
bool ApplyChassisSupport(btRaycastVehicle& vehicle, const btVector3& gravity, float chassisHeight,
                         float mass, float dt);
void ApplySlopeHold(btRaycastVehicle& vehicle, const btVector3& gravity, float mass);
bool HoldsOnSlope(float engineForce, float brakeForce, float speedKmh);

}  // namespace patrol
