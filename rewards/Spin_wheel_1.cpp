/*
 * Runs prize wheels on physics: a spin throws the wheels, damping slows them, and the body under
 * the pointer at rest decides the result. PhysicsWheelSpinner switches the detectors off during
 * the turn and on again at rest, which lets their contact callbacks fire. Those callbacks pass the
 * touched object's tag to Judge, which pays through the wallet, or to Report, which hands a reel's
 * symbol to the wallet for comparison. The wallet is the shared Coins_manager instance, and the
 * code tolerates its absence.
 */
#include "rewards/Spin_wheel_1.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "rewards/Coins_manager.h"
#include "rewards/FortuneWheelManager.h"
#include "rewards/MiniGamesAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Spin_wheel_1, Component) {
    b.Field("random_spinwheel", &Spin_wheel_1::random_spinwheel);
    b.Field("diamonds_Spin_wheel", &Spin_wheel_1::diamonds_Spin_wheel);
    b.Field("WheelStar", &Spin_wheel_1::WheelStar);
}

PATROL_DEFINE_COMPONENT(PrioritiesWheel, Component) {
    b.Field("string1", &PrioritiesWheel::string1);
}

PATROL_DEFINE_COMPONENT(PhysicsWheelSpinner, Component) {
    b.Field("minSpeed", &PhysicsWheelSpinner::minSpeed);
    b.Field("maxSpeed", &PhysicsWheelSpinner::maxSpeed);
    b.Field("restSpeed", &PhysicsWheelSpinner::restSpeed);
    b.Field("chargesSpin", &PhysicsWheelSpinner::chargesSpin);
    b.Op("Spin", &PhysicsWheelSpinner::Spin);
}

namespace {
// A contact without another object yields an empty tag instead of a null access.
std::string TagOf(const Collision2D& c) {
    return c.other ? c.other->Tag() : std::string();
}

// The interstitial spacing of the physics wheels, by mini-game index: after the results whose
// new count leaves `remainder` when divided by `divisor`.
struct Spacing {
    int no, divisor, remainder;
    bool logged;  // the error-level "Count " + no line first
};
// Game 2 qualifies after counts 3, 6 and 9; games 5 and 7 qualify after the odd counts 1, 3 and 5.
// A game that has no row here gets no interstitial from this code.
constexpr Spacing kSpacings[] = {{2, 3, 0, true}, {5, 2, 1, false}, {7, 2, 1, true}};

void SpaceInterstitial(int no, int spinCount) {
    for (const Spacing& s : kSpacings) {
        if (s.no != no || spinCount % s.divisor != s.remainder) continue;
        if (s.logged) Log::Error("Count " + std::to_string(no));
        ShowRewardInterstitial();
    }
}
}  // namespace

void Spin_wheel_1::OnCollisionEntered2D(const Collision2D& collision) {
    Judge(TagOf(collision));
}

void Spin_wheel_1::OnTriggerEntered2D(Collider2D& other) {
    Judge(other.Owner().Tag());
}

// Each table flag is checked on its own, so a scene that sets two of them pays from both for one
// contact. The steps after the tables are ordered: the prize is paid, then the pending prize is
// cleared, then the count goes up. SpaceInterstitial therefore sees the new count, so the first
// result is tested as 1, not 0.
void Spin_wheel_1::Judge(const std::string& tag) {
    FortuneWheelManager* display = Engine::Get().Scenes().FindFirst<FortuneWheelManager>(true);
    Coins_manager* wallet = Coins_manager::instance.value;
    Log::Info("Spin Count  " + std::to_string(display ? display->SpinCount : 0));
    Log::Info(tag);
    auto pay = [wallet](void (Coins_manager::*prize)()) {
        if (wallet) (wallet->*prize)();
    };
    if (random_spinwheel) {
        if (tag == "Coins") {
            Log::Info("You Won Coins");
            pay(&Coins_manager::OnWinCoins);
        } else {
            Log::Info("Better Luck Next Time");
        }
    }
    if (diamonds_Spin_wheel) {
        if (tag == "10") {
            Log::Info("You Won");
            pay(&Coins_manager::OnWin10Diamonds);
        } else if (tag == "Diamonds") {
            Log::Info("You Won");
            pay(&Coins_manager::OnWinDiamonds);
        } else if (tag == "Jewels") {
            Log::Info("You Won");
            pay(&Coins_manager::OnWinGems);
        } else if (tag == "Coins") {
            Log::Info("You Won coins");
            pay(&Coins_manager::OnWinCoins);
        } else {
            Log::Info("Better Luck Next Time");
        }
    }
    if (WheelStar) {
        if (tag == "Empty") {
            Log::Info("Better Luck Next Time");
        } else if (tag == "Coins") {
            Log::Info("You Won coins");
            pay(&Coins_manager::OnWinCoins);
        } else {
            // Under WheelStar, any tag other than Empty and Coins pays all three currencies.
            Log::Info("You Won coins");
            pay(&Coins_manager::OnWinCoins);
            pay(&Coins_manager::OnWin10Diamonds);
            pay(&Coins_manager::OnWinGems);
        }
    }
    if (wallet) wallet->ClearPendingPrize();  // the turn has its result
    if (!display) return;
    ++display->SpinCount;
    if (wallet && Engine::Get().Scenes().FindFirst<MiniGamesAds>())
        SpaceInterstitial(wallet->no, display->SpinCount);
}

void PrioritiesWheel::OnCollisionEntered2D(const Collision2D& collision) {
    Report(TagOf(collision));
}

void PrioritiesWheel::OnTriggerEntered2D(Collider2D& other) {
    Report(other.Owner().Tag());
}

// The reel with string1 set stores its symbol and schedules the wallet's "compare" by name; the
// other reel only stores string2. The one-second delay gives that other reel time to report before
// the comparison.
void PrioritiesWheel::Report(const std::string& tag) {
    Log::Info(tag);
    Coins_manager* wallet = Coins_manager::instance.value;
    if (string1) {
        Log::Info("True");
        if (wallet) {
            wallet->string1 = tag;
            wallet->Invoke("compare", kCompareDelaySeconds);
        }
    } else {
        if (wallet) wallet->string2 = tag;
        Log::Info("else  False");
    }
}

bool PhysicsWheelSpinner::Spinning() const {
    for (bool t : turning_)
        if (t) return true;
    return false;
}

void PhysicsWheelSpinner::Spin() {
    if (Spinning()) return;
    if (chargesSpin) {
        Coins_manager* wallet = Coins_manager::instance.value;
        if (!wallet || !wallet->CoversTurn(wallet->SpinCost())) {
            if (wallet) wallet->NotEnoughCoins();
            return;
        }
        // Where the wheel stops is not known yet: until it has, the turn owes its price back.
        wallet->RecordPendingPrize({pending_prize::Refund(wallet->SpinCost())});
        wallet->TaptoSpin();
    }
    // One flag per wheel, all false at first. A wheel without a body keeps false, so it can't hold
    // Spinning() true and block the next spin.
    turning_.assign(wheels.size(), false);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        if (i < detectors.size())
            if (Collider2D* d = detectors[i].Get()) d->SetEnabled(false);
        if (Rigidbody2D* body = wheels[i].Get()) {
            // The minus sign turns all wheels the same way. Each draws its own speed, between 1440
            // and 2160 degrees per second by default.
            body->SetAngularVelocity(-Random::RangeFloat(minSpeed, maxSpeed));
            turning_[i] = true;
        }
    }
}

// Damping takes off a share of the speed at each step and so doesn't reach an exact zero;
// restSpeed decides when a wheel counts as stopped. At the default 6, a wheel at -5.9 degrees per
// second is halted, while one at -6 turns on.
void PhysicsWheelSpinner::OnPhysicsStep() {
    for (std::size_t i = 0; i < turning_.size() && i < wheels.size(); ++i) {
        Rigidbody2D* body = wheels[i].Get();
        if (!turning_[i] || !body) continue;
        if (std::abs(body->angularVelocity()) >= restSpeed) continue;
        // At rest: the detecting body now meets the one sector under it on the next step.
        body->SetAngularVelocity(0.f);
        turning_[i] = false;
        if (i < detectors.size())
            if (Collider2D* d = detectors[i].Get()) d->SetEnabled(true);
    }
}

void PhysicsWheelSpinner::OnFrame() {
    if (SceneObject* o = spinButton.Get())
        if (auto* button = o->GetComponent<Button>()) button->interactable = !Spinning();
}

}  // namespace patrol
