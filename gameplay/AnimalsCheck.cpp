/*
 * Each component tests once, on its first frame, whether the mission's mode is 5 and switches
 * named children of its owner to match; a child that is absent is skipped.
 */
#include "gameplay/AnimalsCheck.h"

#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(OnFence, Component) {}
PATROL_DEFINE_COMPONENT(AnimalsCheck, Component) {}

void OnFence::OnFirstFrame() {
    if (mission.mode != 5) return;
    if (SceneObject* fence = Owner().FindChild("Fence")) fence->SetActive(true);
}

void AnimalsCheck::OnFirstFrame() {
    const bool animals = mission.mode == 5;
    if (SceneObject* cars = Owner().FindChild("Cars")) cars->SetActive(!animals);
    if (SceneObject* set = Owner().FindChild("Animals")) set->SetActive(animals);
}

}  // namespace patrol
