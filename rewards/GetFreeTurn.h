#pragma once

#include "platform/Component.h"
#include "platform/ProcessState.h"

namespace patrol {

// The panel that offers a free turn when no try is left.
class GetFreeTurn : public Component {
    PATROL_COMPONENT(GetFreeTurn)

    // The free-turn offer is open: true exactly while the panel is enabled. Process-wide.
    static inline ProcessStatic<bool> IsGetFreeTurn{false};

    // Loads the scene with this build index, replacing the current one.
    void LoadScene(int index);

    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace patrol
