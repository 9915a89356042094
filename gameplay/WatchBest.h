#pragma once

#include "platform/Component.h"

namespace patrol {

// The level-complete panel's "Watch best": plays the kept best run of the mission just played
// in a fresh gameplay scene. A run that cannot be played is said on screen.
class WatchBest : public Component {
    PATROL_COMPONENT(WatchBest)

    void Watch();
};

}  // namespace patrol
