#pragma once

#include "platform/Component.h"

namespace patrol {

// A button handler that loads the first scene of the build (build index 0).
class MiniGameIndex : public Component {
    PATROL_COMPONENT(MiniGameIndex)

    void LoadScene();
};

}  // namespace patrol
