#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "rewards/PendingPrize.h"

namespace patrol {

struct AudioClip;
class Button;
class Text;

// The twelve-sector fortune wheel, turned by code, and the balance display of the reward
// scene. A spin costs TurnCost coins and one try, lasts kSpinSeconds on a quintic ease and
// stops on one of twelve angles 30 degrees apart, drawn before the spin.
class FortuneWheelManager : public Component {
    PATROL_COMPONENT(FortuneWheelManager)

    static constexpr float kSpinSeconds = 4.f;
    static constexpr float kFullTurns = 1800.f;  // degrees added to every spin (five turns)
    static constexpr int kSectors = 12;
    static constexpr float kCountUpSeconds = 0.5f;
    static constexpr float kDeltaSeconds = 1.f;   // how long CoinsDeltaText stays
    static constexpr int kOtherAnglePrize = 300;  // coins, for an angle outside the table

    // The sector stop angles and their prizes, in sector order.
    static constexpr std::array<int, kSectors> kSectorAngles = {30,  60,  90,  120, 150, 180,
                                                                210, 240, 270, 300, 330, 360};
    // The prize for a whole-number _startAngle after a spin (-30 ... -330, 0).
    static int PrizeForAngle(int startAngle);
    // Where a spin to `finalAngle` leaves _startAngle: the final angle modulo 360, sign kept.
    static float StopAngle(float finalAngle);
    // The quintic smooth-step: 0 at 0, 1 at 1, zero speed and acceleration at both ends.
    static float Ease(float t);

    // ---- balance display ----
    Ref<Text> CurrentCoinsText;  // the coin balance
    Ref<Text> Diamonds;          // the diamond balance
    Ref<Text> Gems;              // the gem balance
    int CurrentCoinsAmount = 0, PreviousCoinsAmount = 0;
    int CurrentAmountDiamonds = 0, PreviousAmountDiamonds = 0;
    int CurrentAmountGems = 0, PreviousAmountGems = 0;
    int TurnCost = 300;  // coins per spin
    int SpinCount = 0;   // spins and turns judged in this visit; spaces out interstitials

    // ---- wheel ----
    Ref<SceneObject> NotEnoughTries;  // shown when no try is left
    bool _isStarted = false;          // a spin is in progress
    std::vector<float> _sectorsAngles;
    float _finalAngle = 0.f;               // degrees, -2160 to -1830 once spun
    float _startAngle = 0.f;               // degrees; after a spin the final angle modulo 360
    float _currentLerpRotationTime = 0.f;  // s into the spin, 0 to kSpinSeconds
    Ref<Button> TurnButton;
    Ref<SceneObject> Circle;   // the wheel graphic, rotated about z
    Ref<Text> CoinsDeltaText;  // "-" + cost, "+" + prize, for kDeltaSeconds

    void TurnWheel();
    void RewardCoins(int awardCoins);
    void GiveAwardByAngle();

    // Timed routines, started by whoever changed the amounts.
    Routine UpdateCoinsAmount();
    Routine UpdateDiamondsAmount();
    Routine UpdateGemsAmount();
    Routine HideCoinsDelta();

    // "+" + amount in CoinsDeltaText for kDeltaSeconds, for coins that arrive without a spin.
    void ShowCoinsGain(int amount);

    // What a turn paid, in words, in TurnPrizeText for kPrizeSeconds: every game says it the
    // same way.
    static constexpr float kPrizeSeconds = 5.f;  // outlasts an interstitial's loading panel
    Ref<Text> TurnPrizeText;
    Ref<SceneObject> TurnPrizePanel;  // shown with the text when set (its backing)
    // Played with it through the AudioSource on this object: a prize, or none.
    std::shared_ptr<AudioClip> _PrizeSound, _NoPrizeSound;
    void ShowPrize(const std::vector<PrizePart>& prize);
    // "YOU WON 734 COINS + 10 GEMS", or "NO PRIZE THIS TIME".
    static std::string PrizeWords(const std::vector<PrizePart>& prize);

    // Coins a spin can be paid from: the wallet's balance (the display's when there is none).
    int CoinsHeld() const;

    void OnCreated() override;
    void OnFrame() override;

private:
    Routine CountUp(int FortuneWheelManager::*previous, int FortuneWheelManager::*current,
                    Ref<Text> FortuneWheelManager::*text);
    void ShowDelta(const std::string& text);
    Routine HidePrize(int shown);
    int prizeShown_ = 0;  // counts the prizes shown, so only the latest one's timer hides it
};

}  // namespace patrol
