#pragma once

#include "platform/Component.h"
#include "platform/ProcessState.h"
#include "platform/Ref.h"

namespace patrol {

class FortuneWheelManager;
class Text;

// The diamond-and-gem-to-coin exchange panel of the reward scene: after a watched video, all
// diamonds and gems become coins.
class ExchangeCoins : public Component {
    PATROL_COMPONENT(ExchangeCoins)

    static constexpr int kCoinsPerDiamond = 50;
    static constexpr int kCoinsPerGem = 20;

    // The exchange offer is open: true exactly while the panel is enabled. Process-wide.
    static inline ProcessStatic<bool> IsExchangeCoins{false};

    Ref<Text> Diamonds;     // the diamonds to be exchanged, as the panel opened
    Ref<Text> Crystals;     // the gems to be exchanged, as the panel opened
    Ref<Text> showed_text;  // the result of the exchange
    Ref<patrol::FortuneWheelManager> FortuneWheelManager;  // looked up when the panel opens

    void onExchange();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    int exchanged_diamonds = 0;  // coins, of the last exchange
    int exchanged_gems = 0;      // coins
    int total_coins = 0;         // coins
};

}  // namespace patrol
