#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Animator;

// The reward scene's navigation: scene switches, the go and cancel buttons, and the big
// banner shown when the scene starts.
class Handling : public Component {
    PATROL_COMPONENT(Handling)

    Ref<SceneObject> panel;  // closed by the go button; scene reference
    Ref<Animator> anim;      // enabled by the scene switches; scene reference

    void swtich(int index);
    void swtichCancel(int index);
    void on_go();

    void OnFirstFrame() override;
};

// Pays a free coin prize (the wallet's OnWinCoins) each time its object is activated.
class GiveReward : public Component {
    PATROL_COMPONENT(GiveReward)

    void OnEnabled() override;
};

}  // namespace patrol
