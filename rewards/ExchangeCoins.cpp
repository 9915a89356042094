#include "rewards/ExchangeCoins.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/StoredKeys.h"
#include "platform/AdNetwork.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Ui.h"
#include "rewards/Coins_manager.h"
#include "rewards/FortuneWheelManager.h"
#include "rewards/RewardedVideo.h"
#include "services/CustomAnalytics.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(ExchangeCoins, Component) {
    b.Field("exchanged_diamonds", &ExchangeCoins::exchanged_diamonds);
    b.Field("exchanged_gems", &ExchangeCoins::exchanged_gems);
    b.Field("total_coins", &ExchangeCoins::total_coins);
    b.Op("onExchange", &ExchangeCoins::onExchange);
}

namespace {
int MultiplySaturated(int count, int rate) {
    const long long product = static_cast<long long>(count) * rate;
    return AddSaturated(
        0, static_cast<int>(std::clamp<long long>(product, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max())));
}

void Show(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->text = value;
}
}  // namespace

void ExchangeCoins::OnEnabled() {
    FortuneWheelManager = Engine::Get().Scenes().FindFirst<patrol::FortuneWheelManager>(true);
    if (const Coins_manager* w = Coins_manager::instance.value) {
        Show(Diamonds, std::to_string(w->diamonds));
        Show(Crystals, std::to_string(w->Gems));
    }
    IsExchangeCoins.value = true;
    Log::Info("IsExchangeCoins Enabled  True");
}

void ExchangeCoins::OnDisabled() {
    IsExchangeCoins.value = false;
    Log::Info("IsExchangeCoins   False");
}

void ExchangeCoins::onExchange() {
    Coins_manager* w = Coins_manager::instance.value;
    if (!w) {
        Log::Error("ExchangeCoins: no wallet in the loaded scene");
        return;
    }
    // An edited save can hold balances near the int limits: the sums stay at the limit.
    exchanged_diamonds = MultiplySaturated(w->diamonds, kCoinsPerDiamond);
    exchanged_gems = MultiplySaturated(w->Gems, kCoinsPerGem);
    total_coins = AddSaturated(exchanged_diamonds, exchanged_gems);
    w->coins = AddSaturated(w->coins, total_coins);
    // Coins first: a crash before the other two writes keeps the gems rather than losing them.
    StoreBalance(StoredKey::kCoins, w->coins);
    StoreBalance(StoredKey::kDiamonds, 0);
    StoreBalance(StoredKey::kGems, 0);
    Show(showed_text, std::to_string(w->coins) + " Coins You Get After Exchanging");
    if (patrol::FortuneWheelManager* display = FortuneWheelManager.Get()) {
        Show(display->CurrentCoinsText, std::to_string(w->coins));
        Show(display->Gems, "0");
        Show(display->Diamonds, "0");
    }
    w->Gems = 0;
    w->diamonds = 0;
    RewardedVideo* video = Engine::Get().Scenes().FindFirst<RewardedVideo>();
    if (video) {
        Engine::Get().Ads().LoadRewardedVideo(RewardedVideo::RewardNo.value);
        Log::Info("Reload RewardedVideo Exchange");
        if (Button* button = video->ExchnageCoinsButton.Get()) button->interactable = false;
    }
    CustomAnalytics::logLevelStarted(std::string("Coins"), "Exchange");
}

}  // namespace patrol
