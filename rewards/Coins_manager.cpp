#include "rewards/Coins_manager.h"

#include <string>

#include "core/StoredKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "rewards/FortuneWheelManager.h"
#include "rewards/MiniGamesAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Coins_manager, Component) {
    b.Field("coins", &Coins_manager::coins);
    b.Field("diamonds", &Coins_manager::diamonds);
    b.Field("Gems", &Coins_manager::Gems);
    b.Field("string1", &Coins_manager::string1);
    b.Field("string2", &Coins_manager::string2);
    b.Field("no", &Coins_manager::no);
    b.Op("TaptoSpin", &Coins_manager::TaptoSpin);
    b.Op("OnWinCoins", &Coins_manager::OnWinCoins);
    b.Op("OnWinDiamonds", &Coins_manager::OnWinDiamonds);
    b.Op("OnWin10Diamonds", &Coins_manager::OnWin10Diamonds);
    b.Op("OnWinGems", &Coins_manager::OnWinGems);
    b.Op("compare", &Coins_manager::compare);
    b.Op("NotEnoughCoins", &Coins_manager::NotEnoughCoins);
    b.Op("ActiveGame", &Coins_manager::ActiveGame);
}

void StoreBalance(std::string_view key, int value) {
    // The balance stays in the wallet either way; the store says why it could not keep it.
    if (const WriteResult written = Settings::SetInt(key, value); !written)
        Log::Error("Coins_manager: " + std::string(key) + " = " + std::to_string(value) +
                   " is not saved: " + written.error);
}

namespace {
void Show(const Ref<Text>& text, int value) {
    if (Text* t = text.Get()) t->text = std::to_string(value);
}
}  // namespace

void Coins_manager::OnCreated() {
    instance.value = this;
}

void Coins_manager::OnDestroyed() {
    if (instance.value == this) instance.value = nullptr;
}

void Coins_manager::OnFirstFrame() {
    const int count = static_cast<int>(Games.size());
    no = MiniGamesIndex.value != -1 ? MiniGamesIndex.value : Random::RangeInt(0, count - 1);
    ActiveGame();
    patrol::FortuneWheelManager* display = FortuneWheelManager.Get();
    if (Settings::GetInt(StoredKey::kFirstTime) != 0) {
        diamonds = Settings::GetInt(StoredKey::kDiamonds);
        coins = Settings::GetInt(StoredKey::kCoins);
        Gems = Settings::GetInt(StoredKey::kGems);
        if (display) {
            Show(display->CurrentCoinsText, coins);
            Show(display->Gems, Gems);
            Show(display->Diamonds, diamonds);
        }
    } else {
        // The grant is stored before the visit is marked, so a crash in between grants it
        // again rather than losing it.
        coins += kFirstVisitCoins;
        if (display) Show(display->CurrentCoinsText, coins);
        StoreBalance(StoredKey::kCoins, coins);
        StoreBalance(StoredKey::kFirstTime, 1);
    }
    PayPendingPrize();
}

void Coins_manager::ActiveGame() {
    if (no < 0 || no >= static_cast<int>(Games.size())) {
        Log::Error("Coins_manager: no mini-game at index " + std::to_string(no));
        return;
    }
    if (SceneObject* game = Games[static_cast<std::size_t>(no)].Get()) game->SetActive(true);
}

int Coins_manager::SpinCost() const {
    if (no == kSmallGameIndex) return kSmallGameCost;
    const patrol::FortuneWheelManager* display = FortuneWheelManager.Get();
    return display ? display->TurnCost : 300;
}

bool Coins_manager::CoversTurn(int cost) const {
    return coins >= kMinimumCoins && coins >= cost;
}

void Coins_manager::TaptoSpin() {
    // Callers check first; a spin the coins cannot pay is refused rather than owed.
    if (!CoversTurn(SpinCost())) {
        NotEnoughCoins();
        return;
    }
    Spend(SpinCost());
}

void Coins_manager::Spend(int amount) {
    Add(Currency::Coins, -amount);
}

void Coins_manager::Earn(int amount) {
    Add(Currency::Coins, amount);
}

void Coins_manager::Add(Currency currency, int amount) {
    patrol::FortuneWheelManager* d = FortuneWheelManager.Get();
    switch (currency) {
        case Currency::Coins:
            if (d) d->PreviousCoinsAmount = coins;
            coins = AddSaturated(coins, amount);
            StoreBalance(StoredKey::kCoins, coins);
            if (d) {
                d->CurrentCoinsAmount = coins;
                d->StartRoutine(d->UpdateCoinsAmount());
            }
            break;
        case Currency::Diamonds:
            if (d) d->PreviousAmountDiamonds = diamonds;
            diamonds = AddSaturated(diamonds, amount);
            StoreBalance(StoredKey::kDiamonds, diamonds);
            if (d) {
                d->CurrentAmountDiamonds = diamonds;
                d->StartRoutine(d->UpdateDiamondsAmount());
            }
            break;
        case Currency::Gems:
            if (d) d->PreviousAmountGems = Gems;
            Gems = AddSaturated(Gems, amount);
            StoreBalance(StoredKey::kGems, Gems);
            if (d) {
                d->CurrentAmountGems = Gems;
                d->StartRoutine(d->UpdateGemsAmount());
            }
            break;
    }
}

namespace {
void StorePending(std::string_view key, const std::string& value) {
    if (const WriteResult written = Settings::SetString(key, value); !written)
        Log::Error("Coins_manager: " + std::string(key) + " = \"" + value +
                   "\" is not saved: " + written.error);
}
}  // namespace

void Coins_manager::RecordPendingPrize(const std::vector<PrizePart>& prize) {
    // One turn is in flight at a time; anything older is paid, not overwritten.
    PayPendingPrize();
    if (!prize.empty()) StorePending(StoredKey::kPendingPrize, pending_prize::Format(prize));
}

void Coins_manager::ClearPendingPrize() {
    // Paid first, then cleared: a crash in between may pay twice, never lose the prize.
    if (!Settings::GetString(StoredKey::kPendingPrize).empty())
        StorePending(StoredKey::kPendingPrize, "");
}

void Coins_manager::PayPendingPrize() {
    const Settings& store = Engine::Get().Settings();
    const bool isText = store.KindOf(StoredKey::kPendingPrize) != 'i';
    const std::string value = isText ? store.GetStringValue(StoredKey::kPendingPrize)
                                     : std::to_string(store.GetIntValue(StoredKey::kPendingPrize));
    if (value.empty()) return;
    const auto parts = pending_prize::Parse(value);
    if (!parts) {
        // Kept where a person can read it, and out of the way of the next turn.
        std::string kept = Settings::GetString(StoredKey::kPendingPrizeBroken);
        kept += (kept.empty() ? "" : "\n") + value;
        StorePending(StoredKey::kPendingPrizeBroken, kept);
        StorePending(StoredKey::kPendingPrize, "");
        Log::Error(std::string("Coins_manager: ") + StoredKey::kPendingPrize + " \"" + value +
                   "\" is not a prize; not paid, kept in " + StoredKey::kPendingPrizeBroken);
        return;
    }
    Log::Info("Coins_manager: paying an unfinished turn: " + value);
    const int before = coins;
    for (const PrizePart& part : *parts) Pay(part);
    StorePending(StoredKey::kPendingPrize, "");
    // Said on screen as a spin's prize is, so the coins counting up have a reason.
    if (patrol::FortuneWheelManager* display = FortuneWheelManager.Get(); display && coins > before)
        display->ShowCoinsGain(coins - before);
}

void Coins_manager::Pay(const PrizePart& part) {
    switch (part.kind) {
        case PrizePart::Kind::Coins:
        case PrizePart::Kind::Refund:
            Add(Currency::Coins, part.amount);
            break;
        case PrizePart::Kind::Diamonds:
            Add(Currency::Diamonds, part.amount);
            break;
        case PrizePart::Kind::Gems:
            Add(Currency::Gems, part.amount);
            break;
        case PrizePart::Kind::Operation:
            if (part.operation == "OnWinCoins") OnWinCoins();
            if (part.operation == "OnWinDiamonds") OnWinDiamonds();
            if (part.operation == "OnWin10Diamonds") OnWin10Diamonds();
            if (part.operation == "OnWinGems") OnWinGems();
            break;
    }
}

void Coins_manager::OnWinCoins() {
    Add(Currency::Coins, Random::RangeInt(kCoinPrizeMin, kCoinPrizeMax));
}

void Coins_manager::OnWinDiamonds() {
    Log::Info("here diamonds");
    Add(Currency::Diamonds, 1);
}

void Coins_manager::OnWin10Diamonds() {
    Log::Info("here 10 diamonds");
    Add(Currency::Diamonds, 10);
}

void Coins_manager::OnWinGems() {
    Log::Info("here gems");
    Add(Currency::Gems, 10);
}

void Coins_manager::compare() {
    patrol::FortuneWheelManager* display = FortuneWheelManager.Get();
    const int spinCount = display ? display->SpinCount : 0;
    Log::Error("Count " + std::to_string(spinCount));
    if (string1 != string2) Log::Info("Better Luck Next Time");
    if (spinCount == 1 && no == kSmallGameIndex) {
        Log::Error("Count " + std::to_string(no));
        ShowRewardInterstitial();
    }
    if (string1 == string2) {
        if (string1 == "Jewels") {
            OnWinGems();
        } else if (string1 == "Coins") {
            OnWinCoins();
        } else if (string1 == "Gift") {
            switch (Random::RangeInt(0, 2)) {
                case 0:
                    OnWinCoins();
                    break;
                case 1:
                    OnWinGems();
                    break;
                default:
                    OnWinDiamonds();
                    break;
            }
        } else {
            OnWinCoins();
            OnWinGems();
            OnWinDiamonds();
        }
    }
    ClearPendingPrize();  // the reels' turn is judged
    if (display) ++display->SpinCount;
}

void Coins_manager::NotEnoughCoins() {
    if (SceneObject* panel = No_Enough_Coins.Get()) panel->SetActive(true);
}

}  // namespace patrol
