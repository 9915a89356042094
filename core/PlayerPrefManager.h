#pragma once

#include "platform/Component.h"

namespace patrol {

// Read and add operations for the three currency balances on top of the stored settings.
// One registered instance per process, looked up again once its object is destroyed.
class PlayerPrefManager : public Component {
    PATROL_COMPONENT(PlayerPrefManager)

    // The registered instance, or the first one found in the loaded scenes; empty when none
    // is loaded. When the search itself fails, a detached instance is created and returned.
    static PlayerPrefManager* Instance();

    // Each adds (a negative amount subtracts) to the stored balance; no clamping.
    void SetGameCoins(int coins);
    void SetGameDiamonds(int diamond);
    void SetGameGems(int Gems);
    void SetGameReward(int coins, int diamond, int Gems);
    int GetGameCoins() const;
    int GetGameDiamonds() const;
    int GetGameGems() const;

    void OnCreated() override;
    void OnFirstFrame() override;
};

}  // namespace patrol
