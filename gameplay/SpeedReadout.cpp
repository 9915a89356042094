#include "gameplay/SpeedReadout.h"

#include <cmath>
#include <string>

#include "gameplay/PoliceGamePlay.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(SpeedReadout, Component) {}

void SpeedReadout::OnFrame() {
    auto* text = Owner().GetComponent<Text>();
    if (!text) return;
    const PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    const VehicleController* vehicle =
        c && c->mainPlayer ? c->mainPlayer->GetComponent<VehicleController>() : nullptr;
    text->text =
        vehicle ? std::to_string(std::lround(std::abs(vehicle->SpeedKmh()))) + " km/h" : "";
}

}  // namespace patrol
