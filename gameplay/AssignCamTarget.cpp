#include "gameplay/AssignCamTarget.h"

#include "platform/SceneObject.h"
#include "platform/SmoothFollow.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(AssignCamTarget, Component) {}

void AssignCamTarget::OnEnabled() {
    // Switched on for the mission inside another component's first frame, this object's own first
    // frame only comes a frame later; aiming now lets the camera take its place before the first
    // picture is drawn, instead of showing it from where the scene was built.
    if (aimed_) return;
    OnFirstFrame();
    if (cam && cam->target) cam->Settle();
}

void AssignCamTarget::OnFirstFrame() {
    aimed_ = true;
    if (!cam) return;
    cam->target = Owner().FindChild("CamTarget");
}

}  // namespace patrol
