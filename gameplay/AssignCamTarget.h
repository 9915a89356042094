#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SmoothFollow;

// Sits on a vehicle the player may control. Its first frame comes when the vehicle is switched
// on for the mission, so the chase camera ends up on whichever vehicle was chosen.
class AssignCamTarget : public Component {
    PATROL_COMPONENT(AssignCamTarget)

    Ref<SmoothFollow> cam;  // the chase camera to aim at this object's "CamTarget" child

    void OnEnabled() override;
    void OnFirstFrame() override;

private:
    bool aimed_ = false;  // once, on the first switch-on: later ones leave the camera alone
};

}  // namespace patrol
