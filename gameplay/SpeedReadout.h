#pragma once

#include <string>

#include "platform/Component.h"

namespace patrol {

// The HUD's speed readout: the mission's road vehicle's speed in whole km/h on the Text of this
// object ("42 km/h"), every frame; empty for the helicopter and the animals, which have their
// own readouts or none.
class SpeedReadout : public Component {
    PATROL_COMPONENT(SpeedReadout)

    void OnFrame() override;

private:
    std::string label_;  // "<shownKmh_> km/h"
    long shownKmh_ = 0;
    bool shown_ = false;
};

}  // namespace patrol
