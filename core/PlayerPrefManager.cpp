/*
 * Adds to and reads three currency balances that live in the settings store, so the component
 * itself holds no amounts. The Set methods add to the balance: SetGameCoins(50) on a stored 200
 * leaves 250. A missing key counts as 0.
 */
#include "core/PlayerPrefManager.h"

#include "core/StoredKeys.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/RegisteredInstance.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"

namespace patrol {

// Binds the three single-currency adders by name; SetGameReward and the getters are not part of
// the binding.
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

void PlayerPrefManager::SetGameCoins(int coins) {
    Settings::SetInt(StoredKey::kCoins,
                     AddSaturated(Settings::GetInt(StoredKey::kCoins, 0), coins));
}
void PlayerPrefManager::SetGameDiamonds(int diamond) {
    Settings::SetInt(StoredKey::kDiamonds,
                     AddSaturated(Settings::GetInt(StoredKey::kDiamonds, 0), diamond));
}
void PlayerPrefManager::SetGameGems(int Gems) {
    Settings::SetInt(StoredKey::kGems, AddSaturated(Settings::GetInt(StoredKey::kGems, 0), Gems));
}
// A reward in one currency passes 0 for the other two, which writes those balances back unchanged.
void PlayerPrefManager::SetGameReward(int coins, int diamond, int Gems) {
    SetGameCoins(coins);
    SetGameDiamonds(diamond);
    SetGameGems(Gems);
}
int PlayerPrefManager::GetGameCoins() const {
    return Settings::GetInt(StoredKey::kCoins, 0);
}
int PlayerPrefManager::GetGameDiamonds() const {
    return Settings::GetInt(StoredKey::kDiamonds, 0);
}
int PlayerPrefManager::GetGameGems() const {
    return Settings::GetInt(StoredKey::kGems, 0);
}

}  // namespace patrol
