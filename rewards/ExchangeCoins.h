#pragma once

#include "platform/Component.h"
#include "platform/ProcessState.h"

namespace patrol {

// The diamond-and-gem-to-coin exchange panel of the reward scene.
class ExchangeCoins : public Component {
    PATROL_COMPONENT(ExchangeCoins)

    // The exchange offer is open: true exactly while the panel is enabled. Process-wide.
    static inline ProcessStatic<bool> IsExchangeCoins{false};
};

}  // namespace patrol
