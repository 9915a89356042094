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
// Multiplies in 64 bits and clamps to the int range before narrowing, so a huge count cannot wrap:
// 50,000,000 at a rate of 50 is 2,500,000,000, which is cut to 2,147,483,647.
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
    if (static_cast<long long>(w->coins) + total_coins > std::numeric_limits<int>::max() ||
        total_coins == std::numeric_limits<int>::max()) {
        // The coins could not hold the exchange: the diamonds and gems stay as they are.
        w->PurseFull("the exchange is not made");
        return;
    }
    w->coins += total_coins;
    w->Gems = 0;
    w->diamonds = 0;
    // Coins, diamonds and gems change together or not at all.
    w->StoreBalances("the exchange");
    // What the exchange gave, not the balance it left: that is on the balance display.
    Show(showed_text, std::to_string(total_coins) + " Coins You Get After Exchanging");
    // The panel's counts are what is left to exchange: nothing.
    Show(Diamonds, "0");
    Show(Crystals, "0");
    if (patrol::FortuneWheelManager* display = FortuneWheelManager.Get()) {
        Show(display->CurrentCoinsText, std::to_string(w->coins));
        Show(display->Gems, "0");
        Show(display->Diamonds, "0");
    }
    RewardedVideo* video = Engine::Get().Scenes().FindFirst<RewardedVideo>();
    if (video) {
        Engine::Get().Ads().LoadRewardedVideo(RewardedVideo::RewardNo.value);
        Log::Info("Reload RewardedVideo Exchange");
        if (Button* button = video->ExchnageCoinsButton.Get()) button->interactable = false;
    }
    CustomAnalytics::logLevelStarted(std::string("Coins"), "Exchange");
}

}  // namespace patrol
