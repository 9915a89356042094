/*
 * Plays a spin from payment to prize and animates the scene's coin, diamond and gem amounts.
 * TurnWheel draws the stop angle first and gives the wallet the price together with the prize for
 * that angle. OnFrame then only turns the graphic towards the angle and, when the time is up, has
 * GiveAwardByAngle pay. With a wallet the balance lives there and the amounts here are for show;
 * without one, CurrentCoinsAmount is itself the balance. The stored prize and the announced one
 * agree because both come from StopAngle and PrizeForAngle.
 */
#include "rewards/FortuneWheelManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "rewards/Coins_manager.h"
#include "rewards/MiniGamesAds.h"
#include "rewards/TryManager.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(FortuneWheelManager, Component) {
    b.Field("CurrentCoinsAmount", &FortuneWheelManager::CurrentCoinsAmount);
    b.Field("PreviousCoinsAmount", &FortuneWheelManager::PreviousCoinsAmount);
    b.Field("CurrentAmountDiamonds", &FortuneWheelManager::CurrentAmountDiamonds);
    b.Field("PreviousAmountDiamonds", &FortuneWheelManager::PreviousAmountDiamonds);
    b.Field("CurrentAmountGems", &FortuneWheelManager::CurrentAmountGems);
    b.Field("PreviousAmountGems", &FortuneWheelManager::PreviousAmountGems);
    b.Field("TurnCost", &FortuneWheelManager::TurnCost);
    b.Field("SpinCount", &FortuneWheelManager::SpinCount);
    b.Field("_isStarted", &FortuneWheelManager::_isStarted);
    b.Field("_finalAngle", &FortuneWheelManager::_finalAngle);
    b.Field("_startAngle", &FortuneWheelManager::_startAngle);
    b.Field("_currentLerpRotationTime", &FortuneWheelManager::_currentLerpRotationTime);
    b.Op("TurnWheel", &FortuneWheelManager::TurnWheel);
    b.Op("GiveAwardByAngle", &FortuneWheelManager::GiveAwardByAngle);
    b.Op("RewardCoins", &FortuneWheelManager::RewardCoins);
}

// The cases are the exact whole angles that StopAngle leaves, so a change to kSectorAngles or
// kFullTurns needs matching cases here, or the angle drops to kOtherAnglePrize. Sector index 2,
// for example, has 90 degrees: the final angle is -(90 + 1800) = -1890, which stops at -90 and
// pays 700.
int FortuneWheelManager::PrizeForAngle(int startAngle) {
    // clang-format off
    switch (startAngle) {
        case -30:  return 100;
        case -60:  return 300;
        case -90:  return 700;
        case -120: return 100;
        case -150: return 200;
        case -180: return 900;
        case -210: return 100;
        case -240: return 300;
        case -270: return 500;
        case -300: return 100;
        case -330: return 200;
        case 0:    return 1000;
        default:   return kOtherAnglePrize;
    }
    // clang-format on
}

float FortuneWheelManager::StopAngle(float finalAngle) {
    return std::fmod(finalAngle, 360.f) + 0.f;  // -2160 stops at 0, not -0
}

// Multiplied out this is 6t^5 - 15t^4 + 10t^3. At half the time, t = 0.5 gives 0.125 * (0.5 * (3 -
// 15) + 10) = 0.5, so the wheel is also half-way along its path.
float FortuneWheelManager::Ease(float t) {
    return t * t * t * (t * (6.f * t - 15.f) + 10.f);
}

int FortuneWheelManager::CoinsHeld() const {
    if (const Coins_manager* wallet = Coins_manager::instance.value) return wallet->coins;
    return CurrentCoinsAmount;
}

void FortuneWheelManager::OnCreated() {
    // With both amounts equal there is nothing to count up yet; a later change counts from the
    // value shown here.
    PreviousCoinsAmount = CurrentCoinsAmount;
    if (Text* t = CurrentCoinsText.Get()) t->text = std::to_string(CurrentCoinsAmount);
    Time::SetTimeScale(1.f);
}

void FortuneWheelManager::TurnWheel() {
    // A second press in the frame of the first (the button only greys out on the next frame)
    // is not a second spin.
    if (_isStarted) return;
    // A scene without a TryManager puts no limit on the number of spins.
    TryManager* tries = Engine::Get().Scenes().FindFirst<TryManager>();
    if (tries && tries->Tries < 1) {
        if (SceneObject* panel = NotEnoughTries.Get()) panel->SetActive(true);
        return;
    }
    // ReadyForTurn itself shows the panel that explains a refusal. Without a wallet the displayed
    // amount is checked instead, and a refusal shows nothing.
    Coins_manager* wallet = Coins_manager::instance.value;
    // The coins are checked before the try is used: a refused spin costs nothing.
    if (wallet ? !wallet->ReadyForTurn(TurnCost) : CurrentCoinsAmount < TurnCost) return;
    if (tries) tries->OnSpin();

    _currentLerpRotationTime = 0.f;
    _sectorsAngles.assign(kSectorAngles.begin(), kSectorAngles.end());
    // Both bounds can be drawn: index 0 gives -(30 + 1800) = -1830 and index 11 gives -(360 +
    // 1800) = -2160. The full turns keep the spin long even when the drawn sector lies close to
    // where the wheel stands.
    const int k = Random::RangeInt(0, kSectors - 1);
    _isStarted = true;
    _finalAngle = -(_sectorsAngles[static_cast<std::size_t>(k)] + kFullTurns);
    // The price leaves the wallet, stored, not only the display; the prize it buys is stored
    // in the same commit, so a spin cut short still pays on the next visit.
    if (wallet) {
        wallet->BeginTurn(
            TurnCost,
            {pending_prize::Coins(PrizeForAngle(static_cast<int>(StopAngle(_finalAngle))))});
    } else {
        // The old amount has to be kept before the price comes off, because the count runs from
        // PreviousCoinsAmount to CurrentCoinsAmount.
        PreviousCoinsAmount = CurrentCoinsAmount;
        CurrentCoinsAmount -= TurnCost;
        StartRoutine(UpdateCoinsAmount());
    }
    ShowDelta("-" + std::to_string(TurnCost));
    StartRoutine(HideCoinsDelta());
}

void FortuneWheelManager::OnFrame() {
    // Taken before the end of a spin is handled below, so the button is still grey on the frame in
    // which the wheel stops and can come back on the next one.
    const bool ready = !_isStarted && CoinsHeld() >= TurnCost;
    if (Button* button = TurnButton.Get()) {
        button->interactable = ready;
        if (auto* graphic = button->Owner().GetComponent<Graphic>())
            graphic->color = {1.f, 1.f, 1.f, ready ? 1.f : 0.5f};
    }
    if (!_isStarted) return;

    _currentLerpRotationTime += Time::deltaTime();
    if (_currentLerpRotationTime > kSpinSeconds) {
        // Cutting the overshoot back makes t exactly 1 below, so this last frame puts the wheel on
        // its stop angle whatever the frame length. Later frames return early and leave the
        // rotation as it is.
        _currentLerpRotationTime = kSpinSeconds;
        _isStarted = false;
        // GiveAwardByAngle reads _startAngle, so this must come before the call. Replacing the
        // start does not disturb the drawing below: with e = 1 the angle comes out as _finalAngle.
        // The next spin begins here, so after a stop at -90 a spin to -1830 covers 1740 degrees.
        _startAngle = StopAngle(_finalAngle);
        GiveAwardByAngle();
        StartRoutine(HideCoinsDelta());
    }
    const float t = _currentLerpRotationTime / kSpinSeconds;
    const float e = std::clamp(Ease(t), 0.f, 1.f);
    const float angle = _startAngle + (_finalAngle - _startAngle) * e;
    if (SceneObject* circle = Circle.Get())
        circle->transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, angle));
}

void FortuneWheelManager::GiveAwardByAngle() {
    const int prize = PrizeForAngle(static_cast<int>(_startAngle));
    // The spin's prize was stored with its price; paying it clears that in the same commit.
    if (Coins_manager* wallet = Coins_manager::instance.value; wallet && wallet->TurnInFlight()) {
        // Putting the old amount back after the wallet call lets the display count up from what it
        // was before the prize. CountUp reads the member again on each frame, so this also reaches
        // a count that has already begun.
        const int previous = PreviousCoinsAmount;
        wallet->SettleTurn();
        PreviousCoinsAmount = previous;
        ShowDelta("+" + std::to_string(prize));
    } else {
        RewardCoins(prize);
    }
    // Tested before the increment: counting from 0, the interstitial comes with the first, third
    // and fifth turn, not the second.
    if (SpinCount % 2 == 0) {
        Log::Info("SpinCount   " + std::to_string(SpinCount));
        ShowRewardInterstitial();
    }
    ++SpinCount;
}

void FortuneWheelManager::RewardCoins(int awardCoins) {
    // The prize is paid into the wallet and stored; the display counts up to it as before.
    if (Coins_manager* wallet = Coins_manager::instance.value) {
        const int previous = PreviousCoinsAmount;
        wallet->Earn(awardCoins);
        PreviousCoinsAmount = previous;
    } else {
        CurrentCoinsAmount += awardCoins;
        StartRoutine(UpdateCoinsAmount());
    }
    ShowDelta("+" + std::to_string(awardCoins));
}

void FortuneWheelManager::ShowCoinsGain(int amount) {
    ShowDelta("+" + std::to_string(amount));
    StartRoutine(HideCoinsDelta());
}

// Adds up parts of the same currency, with refunds counted as coins, and leaves out totals of 0.
// Coins 100, Refund 50 and Diamonds 1 give "YOU WON 150 COINS + 1 DIAMOND".
std::string FortuneWheelManager::PrizeWords(const std::vector<PrizePart>& prize) {
    int coins = 0, diamonds = 0, gems = 0;
    for (const PrizePart& p : prize) {
        if (p.kind == PrizePart::Kind::Coins || p.kind == PrizePart::Kind::Refund)
            coins += p.amount;
        if (p.kind == PrizePart::Kind::Diamonds) diamonds += p.amount;
        if (p.kind == PrizePart::Kind::Gems) gems += p.amount;
    }
    std::string words;
    auto add = [&](int n, const char* one, const char* many) {
        if (n <= 0) return;
        words += (words.empty() ? "" : " + ") + std::to_string(n) + " " + (n == 1 ? one : many);
    };
    add(coins, "COIN", "COINS");
    add(diamonds, "DIAMOND", "DIAMONDS");
    add(gems, "GEM", "GEMS");
    return words.empty() ? "NO PRIZE THIS TIME" : "YOU WON " + words;
}

void FortuneWheelManager::ShowPrize(const std::vector<PrizePart>& prize) {
    // The sound goes by the amounts, so a list holding only zero parts counts as no prize. It
    // plays before the text is looked up, so a display without TurnPrizeText is still heard.
    if (auto* audio = Owner().GetComponent<AudioSource>()) {
        bool won = false;
        for (const PrizePart& p : prize) won = won || p.amount > 0;
        audio->PlayOneShot(won ? _PrizeSound : _NoPrizeSound);
    }
    Text* t = TurnPrizeText.Get();
    if (!t) return;
    t->text = PrizeWords(prize);
    t->Owner().SetActive(true);
    if (SceneObject* panel = TurnPrizePanel.Get()) panel->SetActive(true);
    StartRoutine(HidePrize(++prizeShown_));
}

Routine FortuneWheelManager::HidePrize(int shown) {
    co_await Wait(kPrizeSeconds);
    // A newer prize has raised prizeShown_, and its own timer will do the hiding. If prize 1 is
    // shown at 0 s and prize 2 at 3 s, the timer of prize 1 ends at 5 s and does nothing, and
    // prize 2 stays until 8 s.
    if (shown != prizeShown_) co_return;
    if (SceneObject* panel = TurnPrizePanel.Get())
        panel->SetActive(false);
    else if (Text* t = TurnPrizeText.Get())
        t->Owner().SetActive(false);
}

void FortuneWheelManager::ShowDelta(const std::string& text) {
    if (Text* t = CoinsDeltaText.Get()) {
        t->text = text;
        t->Owner().SetActive(true);
    }
}

Routine FortuneWheelManager::HideCoinsDelta() {
    co_await Wait(kDeltaSeconds);
    if (Text* t = CoinsDeltaText.Get()) t->Owner().SetActive(false);
}

// Both amounts are read again on each frame, so a target that changes during the count is
// followed. From 1000 to 1300, the text shows 1150 after 0.25 s. The arithmetic is in double
// because the difference of two int balances could overflow an int. The previous amount moves only
// at the end, where the exact target is also written, since the last step of the loop falls short
// of it.
Routine FortuneWheelManager::CountUp(int FortuneWheelManager::*previous,
                                     int FortuneWheelManager::*current,
                                     Ref<Text> FortuneWheelManager::*text) {
    auto show = [this, text](int value) {
        if (Text* t = (this->*text).Get()) t->text = std::to_string(value);
    };
    float elapsed = 0.f;
    while (elapsed < kCountUpSeconds) {
        const double from = this->*previous, to = this->*current;
        show(static_cast<int>(from + (to - from) * static_cast<double>(elapsed / kCountUpSeconds)));
        elapsed += Time::deltaTime();
        co_await EndOfFrame();
    }
    this->*previous = this->*current;
    show(this->*current);
}

Routine FortuneWheelManager::UpdateCoinsAmount() {
    return CountUp(&FortuneWheelManager::PreviousCoinsAmount,
                   &FortuneWheelManager::CurrentCoinsAmount,
                   &FortuneWheelManager::CurrentCoinsText);
}

// The caller sets CurrentAmountDiamonds before starting this; if it equals the previous amount,
// the same number is simply rewritten until the time is up.
Routine FortuneWheelManager::UpdateDiamondsAmount() {
    return CountUp(&FortuneWheelManager::PreviousAmountDiamonds,
                   &FortuneWheelManager::CurrentAmountDiamonds, &FortuneWheelManager::Diamonds);
}

Routine FortuneWheelManager::UpdateGemsAmount() {
    return CountUp(&FortuneWheelManager::PreviousAmountGems,
                   &FortuneWheelManager::CurrentAmountGems, &FortuneWheelManager::Gems);
}

}  // namespace patrol
