/*
 * Resolves a canvas point to the object its hit test result belongs to, then withholds it when its
 * button is not interactable.
 */
#include "app/desktop/UiHover.h"

#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

SceneObject* HoverTarget(const UiSystem& ui, Vector2 p) {
    if (ui.PointersDown() > 0) return nullptr;
    SceneObject* target = UiSystem::Receiver(ui.HitTest(p));
    if (!target) return nullptr;
    if (const auto* button = target->GetComponent<Button>(); button && !button->interactable)
        return nullptr;
    return target;
}

}  // namespace patrol
