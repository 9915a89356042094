#pragma once

#include <string_view>

#include "app/desktop/MeshKit.h"
#include "platform/Math.h"

namespace patrol {

// The modelled looks a MeshRenderer may name, each built for the box of the renderer's size (m)
// so that what is drawn stands where the collider is. Vehicles: "police-car" (the box is the
// body below the windows; cabin, light bar and livery sit on it), "car" (the same, no police
// marks), "police-car-whole" and "car-whole" (the whole car inside the box: carried and
// traffic cars), "limousine" (body only) with "limo-cabin" (its painted cabin),
// "limousine-whole", "truck" (cab, flatbed and skirts), "truck-cab", "load-cars",
// "load-limos", "load-animals" (an enclosed slatted box), "helicopter", "heli-nose",
// "heli-hull", "tyre" (a cylinder shape's box: tread, sidewalls, rim). Carrier parts: "deck",
// "rail", "ramp" (a ramp shape's box), "fence". Animals and soft things: "rounded".
// The world: "road-marks" and "edge-marks" (a piece of a road's markings), "pavement" (kerb on
// local +x), "street-light" (arm along +z), "building", "tree", "bush", "zebra", "garage-front",
// "helipad". False when the name is not one of them (the plain shape is drawn instead). `coarse`:
// the same look with the fewest triangles (no windows, joints or lettering), for far away and for
// the shadow map.
bool BuildModel(std::string_view name, Vector3 size, kit::MeshBuilder& out, bool coarse = false);

}  // namespace patrol
