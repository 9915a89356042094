#pragma once

#include "platform/Component.h"

namespace patrol {

// The HUD's camera button: each press moves the driven vehicles' chase camera on to the next
// view (close chase, far chase, top, driver); the choice holds for the rest of the session. A
// press under the pause panel or after the mission is decided changes nothing.
class CameraSwitch : public Component {
    PATROL_COMPONENT(CameraSwitch)

    void NextView();
};

}  // namespace patrol
