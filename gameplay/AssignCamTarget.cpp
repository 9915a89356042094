/*
 * Points the camera at the owner's "CamTarget" child once; without that child the target becomes
 * empty.
 */
#include "gameplay/AssignCamTarget.h"

#include "platform/SceneObject.h"
#include "platform/SmoothFollow.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(AssignCamTarget, Component) {}

void AssignCamTarget::OnFirstFrame() {
    if (!cam) return;
    cam->target = Owner().FindChild("CamTarget");
}

}  // namespace patrol
