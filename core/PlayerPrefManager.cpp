#include "core/PlayerPrefManager.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(PlayerPrefManager, Component) {
    b.Op("SetGameCoins", &PlayerPrefManager::SetGameCoins);
    b.Op("SetGameDiamonds", &PlayerPrefManager::SetGameDiamonds);
    b.Op("SetGameGems", &PlayerPrefManager::SetGameGems);
}

Ref<PlayerPrefManager>& PlayerPrefManager::_instance() {
    static ProcessStatic<Ref<PlayerPrefManager>> instance{nullptr};
    return instance.value;
}

std::unique_ptr<PlayerPrefManager>& PlayerPrefManager::Detached() {
    static std::unique_ptr<PlayerPrefManager> detached;
    static const bool registered = [] {
        RegisterProcessReset([] { detached.reset(); });
        return true;
    }();
    (void)registered;
    return detached;
}

namespace {
// The search of the loaded scenes; it fails when there is no scene system to search.
PlayerPrefManager* SearchLoadedScenes() {
    Engine* engine = Engine::TryGet();
    if (!engine || !engine->Scenes().Active())
        throw std::runtime_error("no scene is loaded to search for PlayerPrefManager");
    return engine->Scenes().FindFirst<PlayerPrefManager>();
}
}  // namespace

PlayerPrefManager* PlayerPrefManager::Instance() {
    auto& instance = _instance();
    if (!instance) {
        try {
            instance = SearchLoadedScenes();
        } catch (const std::exception& e) {
            Log::Error(e.what());
            Detached() = std::make_unique<PlayerPrefManager>();
            instance = Detached().get();
        }
    }
    return instance.Get();
}

void PlayerPrefManager::OnCreated() {
    auto& instance = _instance();
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        Destroy(Owner());
}

void PlayerPrefManager::OnFirstFrame() {
    Log::Info("initialized PlayerPrefManager");
}

void PlayerPrefManager::SetGameCoins(int coins) {
    Settings::SetInt("Coins", Settings::GetInt("Coins", 0) + coins);
}
void PlayerPrefManager::SetGameDiamonds(int diamond) {
    Settings::SetInt("Diamonds", Settings::GetInt("Diamonds", 0) + diamond);
}
void PlayerPrefManager::SetGameGems(int Gems) {
    Settings::SetInt("Gems", Settings::GetInt("Gems", 0) + Gems);
}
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
