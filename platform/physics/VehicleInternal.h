#pragma once

// Internal to the physics module.

namespace patrol {

class VehicleController;

// Removes the controller's raycast vehicle from its world (its chassis body is leaving).
void DropVehicle(VehicleController& controller);

}  // namespace patrol
