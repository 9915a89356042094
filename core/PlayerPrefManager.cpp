/*
 * Keeps the coin, diamond and gem balances in the stored settings. The component holds no copy of
 * them, so every instance reads and changes the same balances. Each one registers itself when
 * created, which is how Instance can find it.
 */
#include "core/PlayerPrefManager.h"

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/RegisteredInstance.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(PlayerPrefManager, Component) {
    b.Op("SetGameCoins", &PlayerPrefManager::SetGameCoins);
    b.Op("SetGameDiamonds", &PlayerPrefManager::SetGameDiamonds);
    b.Op("SetGameGems", &PlayerPrefManager::SetGameGems);
}

PlayerPrefManager* PlayerPrefManager::Instance() {
    return RegisteredInstance<PlayerPrefManager>::Get();
}

void PlayerPrefManager::OnCreated() {
    RegisteredInstance<PlayerPrefManager>::Register(*this);
}

void PlayerPrefManager::OnFirstFrame() {
    Log::Info("initialized PlayerPrefManager");
}

// Adds to the balance instead of replacing it, and a balance never stored counts as 0: with 100
// stored, 50 leaves 150 and -30 leaves 70.
void PlayerPrefManager::SetGameCoins(int coins) {
    Settings::SetInt("Coins", AddSaturated(Settings::GetInt("Coins", 0), coins));
}
void PlayerPrefManager::SetGameDiamonds(int diamond) {
    Settings::SetInt("Diamonds", AddSaturated(Settings::GetInt("Diamonds", 0), diamond));
}
void PlayerPrefManager::SetGameGems(int Gems) {
    Settings::SetInt("Gems", AddSaturated(Settings::GetInt("Gems", 0), Gems));
}
// Makes three separate additions, so an amount of 0 leaves that balance as it was.
void PlayerPrefManager::SetGameReward(int coins, int diamond, int Gems) {
    SetGameCoins(coins);
    SetGameDiamonds(diamond);
    SetGameGems(Gems);
}
int PlayerPrefManager::GetGameCoins() const {
    return Settings::GetInt("Coins", 0);
}
int PlayerPrefManager::GetGameDiamonds() const {
    return Settings::GetInt("Diamonds", 0);
}
int PlayerPrefManager::GetGameGems() const {
    return Settings::GetInt("Gems", 0);
}

}  // namespace patrol
