/*
 * Polls the panel list each frame and matches the owner's image to it, so panels need not announce
 * their opening or closing.
 */
#include "gameplay/PanelBackdrop.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(PanelBackdrop, Component) {}

bool PanelBackdrop::Shown() const {
    return std::any_of(panels.begin(), panels.end(),
                       [](const Ref<SceneObject>& p) { return p && p->ActiveInHierarchy(); });
}

// Sets the shade at once instead of waiting for the next frame step.
void PanelBackdrop::OnEnabled() {
    OnFrame();
}

void PanelBackdrop::OnFrame() {
    if (auto* shade = Owner().GetComponent<Image>()) shade->SetEnabled(Shown());
}

}  // namespace patrol
