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
    const VehicleController* vehicle = c ? c->PlayerVehicle() : nullptr;
    if (!vehicle) {
        text->text.clear();
        return;
    }
    // The figure changes a few times a second: the label is built again only then.
    const long kmh = std::lround(std::abs(vehicle->SpeedKmh()));
    if (!shown_ || kmh != shownKmh_) {
        label_ = std::to_string(kmh) + " km/h";
        shownKmh_ = kmh;
        shown_ = true;
    }
    if (text->text != label_) text->text = label_;
}

}  // namespace patrol
