/*
 * Looks up the child once, then sets its active state every frame from the current speed. The
 * speed comes through a virtual method, so a subclass can supply another source.
 */
#include "menus/ParticlesOnOff.h"

#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(ParticlesOnOff, Component) {}

bool ParticlesOnOff::ShowsAt(float speedKmh) {
    // The sign is dropped, so reversing at -0.6 shows the particles too.
    return std::abs(speedKmh) > kMinSpeed;
}

void ParticlesOnOff::OnFirstFrame() {
    p = Owner().FindChild("Particles");
}

void ParticlesOnOff::OnFrame() {
    if (p) p->SetActive(ShowsAt(VehicleSpeed()));
}

float ParticlesOnOff::VehicleSpeed() const {
    const auto* vehicle = Owner().GetComponent<VehicleController>();
    return vehicle ? vehicle->SpeedKmh() : 0.f;
}

}  // namespace patrol
