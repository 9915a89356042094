/*
 * Steps the chase view kept by SmoothFollow for the session, unless the mission is paused, lost or
 * won.
 */
#include "gameplay/CameraSwitch.h"

#include "core/Manager.h"
#include "platform/SmoothFollow.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(CameraSwitch, Component) {
    b.Op("NextView", &CameraSwitch::NextView);
}

void CameraSwitch::NextView() {
    const Manager& m = Manager::Instance();
    if (m.pause || m.gameOver || m.levelComplete) return;
    SmoothFollow::SetSessionView(SmoothFollow::NextView(SmoothFollow::SessionView()));
}

}  // namespace patrol
