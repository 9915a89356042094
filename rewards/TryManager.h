#pragma once

#include "platform/Component.h"

namespace patrol {

// The tries left in this visit of the reward scene. A spin uses one try, counted 1 s after it
// ("BoolTrue"); spins within that second share the try. A free turn restores IntialTries.
class TryManager : public Component {
    PATROL_COMPONENT(TryManager)

    static constexpr float kCountDelaySeconds = 1.f;

    int Tries = 0;        // tries left; the wheels refuse to spin below 1
    int IntialTries = 0;  // granted at the start of a visit and by a free turn; scene reference

    void OnSpin();
    void BoolTrue();
    void ResetTries();

    void OnFirstFrame() override;

private:
    bool once = true;  // false during the second between a spin and its counting
};

}  // namespace patrol
