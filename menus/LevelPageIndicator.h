#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Button;
class LevelController;
class Text;

// The level selection's page indicator: "Page 2 of 4" on `text` for the page the level strip
// shows, and the page arrows pressable only where there is a page to turn to, so that ">" no
// longer lights on the last page (nor "<" on the first).
class LevelPageIndicator : public Component {
    PATROL_COMPONENT(LevelPageIndicator)

    Ref<LevelController> levels;
    Ref<Text> text;
    Ref<Button> previous;
    Ref<Button> next;

    void OnFrame() override;
};

}  // namespace patrol
