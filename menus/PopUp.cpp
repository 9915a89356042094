/*
 * Shows the panel and writes the message on each activation; a reference that is unset is skipped.
 */
#include "menus/PopUp.h"

#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(PopUp, Component) {
    b.Field("text_to_show", &PopUp::text_to_show);
}

void PopUp::OnEnabled() {
    if (pop_up_panel) pop_up_panel->SetActive(true);
    if (pop_up_text) pop_up_text->text = text_to_show;
}

}  // namespace patrol
