#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;
class Text;

// Shows a message panel with a fixed text every time its own object is activated.
class PopUp : public Component {
    PATROL_COMPONENT(PopUp)

    Ref<SceneObject> pop_up_panel;  // the panel to show; scene reference
    std::string text_to_show;       // the message; scene reference
    Ref<Text> pop_up_text;          // the panel's label that receives the message

    void OnEnabled() override;
};

}  // namespace patrol
