#include "gameplay/PanelBackdrop.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(PanelBackdrop, Component) {}

bool PanelBackdrop::Shown() const {
    // A panel on its way out (it no longer takes the pointer) leaves the screen unshaded.
    return std::any_of(panels.begin(), panels.end(), [](const Ref<SceneObject>& p) {
        if (!p || !p->ActiveInHierarchy()) return false;
        const auto* look = p->GetComponent<Image>();
        return !look || look->raycastTarget;
    });
}

// Sets the shade at once instead of waiting for the next frame step.
void PanelBackdrop::OnEnabled() {
    OnFrame();
}

void PanelBackdrop::OnFrame() {
    if (auto* shade = Owner().GetComponent<Image>()) shade->SetEnabled(Shown());
}

}  // namespace patrol
