/*
 * Keeps a HUD plate in step with its label, resizing and shifting it when the text scale changes
 * and showing its image only while the label is active and has text. Each new scale is applied to
 * the first captured layout, so repeated changes don't accumulate.
 */
#include "gameplay/TextPlate.h"

#include <algorithm>

#include "platform/PlayerOptions.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(TextPlate, Component) {}

void TextPlate::OnAfterFrame() {
    auto* plate = Owner().GetComponent<Image>();
    auto* rect = Owner().GetComponent<UiRect>();
    Text* text = label.Get();
    if (!plate || !rect) return;
    const float scale =
        std::clamp(static_cast<float>(PlayerOptions::Current().uiScale) / 100.f, 1.f, 1.5f);
    if (scale != scale_) {
        // The clamp never yields 0, so 0 marks a layout not captured yet.
        if (scale_ == 0.f) {
            size_ = rect->size;
            at_ = GetTransform().localPosition();
            if (text) labelAt_ = text->GetTransform().localPosition();
        }
        scale_ = scale;
        rect->size = size_ * scale;
        const Vector3 push{pushRight * (scale - 1.f), 0.f, 0.f};
        GetTransform().SetLocalPosition(at_ + push);
        if (text) text->GetTransform().SetLocalPosition(labelAt_ + push);
    }
    const bool shown = text && text->IsActiveAndEnabled() && !text->text.empty();
    if (plate->Enabled() != shown) plate->SetEnabled(shown);
}

}  // namespace patrol
