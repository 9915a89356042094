#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class Text;

// A dark plate behind a HUD label that the world shows through, so that white digits stay
// readable over a white or glowing thing behind them (the target's column lies straight ahead,
// right behind the timer). The image on this object shows only while `label` has text. The
// player's larger text sizes draw the label larger: the plate grows with them, and with
// `pushRight` it and its label move right by that many pixels per unit of growth, keeping clear
// of a plate to their left that grows too.
class TextPlate : public Component {
    PATROL_COMPONENT(TextPlate)

    Ref<Text> label;
    float pushRight = 0.f;  // px

    void OnAfterFrame() override;

private:
    float scale_ = 0.f;  // the text scale the plate was last sized for (0: not yet)
    Vector2 size_;       // the plate's size at the normal text size
    Vector3 at_, labelAt_;
};

}  // namespace patrol
