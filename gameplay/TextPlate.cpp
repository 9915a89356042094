#include "gameplay/TextPlate.h"

#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(TextPlate, Component) {}

void TextPlate::OnAfterFrame() {
    auto* plate = Owner().GetComponent<Image>();
    if (!plate) return;
    const Text* text = label.Get();
    const bool shown = text && text->IsActiveAndEnabled() && !text->text.empty();
    if (plate->Enabled() != shown) plate->SetEnabled(shown);
}

}  // namespace patrol
