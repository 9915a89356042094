#pragma once

// Internal to the physics module.

class btRaycastVehicle;

namespace patrol {

class VehicleController;

// The controller's raycast vehicle (null before its first step); benchmarks replay its wheels.
btRaycastVehicle* BulletVehicle(VehicleController& controller);

// Removes the controller's raycast vehicle from its world (its chassis body is leaving).
void DropVehicle(VehicleController& controller);

}  // namespace patrol
