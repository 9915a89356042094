/*
 * Spins physics wheels to stops drawn beforehand and turns the sector under the detector into a
 * result. PhysicsWheelSpinner::Spin() plans each wheel's stop, charges the turn together with the
 * prize those stops give, and sets the wheels going with their detectors off. OnPhysicsStep()
 * halts a slow wheel on its planned angle and switches its detector on, whose contact then reaches
 * Spin_wheel_1::Judge() or PrioritiesWheel::Report(). The sector's tag links plan and result, so
 * both sides must read tags alike.
 */
#include "rewards/Spin_wheel_1.h"

#include <cmath>
#include <numbers>
#include <string_view>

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
// A contact without another object yields an empty tag, which Judge() and Report() handle like any
// other text.
std::string TagOf(const Collision2D& c) {
    return c.other ? c.other->Tag() : std::string();
}

// The interstitial spacing of the physics wheels, by mini-game index: after the results whose
// new count leaves `remainder` when divided by `divisor`.
struct Spacing {
    int no, divisor, remainder;
    bool logged;  // the error-level "Count " + no line first
};
// Index 2 asks for one after counts 3, 6 and 9; indices 5 and 7 after the odd counts 1, 3 and 5.
constexpr Spacing kSpacings[] = {{2, 3, 0, true}, {5, 2, 1, false}, {7, 2, 1, true}};

// An index without a row in the table shows nothing.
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

namespace {
// The detecting body has given its one result for this spin.
void StandDown(Component& detector) {
    // Further contacts would be judged as new results. PhysicsWheelSpinner::OnPhysicsStep()
    // switches its detectors back on after the next spin.
    for (Collider2D* c : detector.Owner().GetComponents<Collider2D>()) c->SetEnabled(false);
}
}  // namespace

// Must match the branches of Judge(): during a charged turn Judge() logs the result but leaves the
// payment to what was drawn here. The flags are tested separately, so a component with two of them
// set collects both prizes.
std::vector<PrizePart> Spin_wheel_1::PrizeFor(const std::string& tag) const {
    std::vector<PrizePart> prize;
    auto add = [&prize](std::string_view operation) {
        for (const PrizePart& p : Coins_manager::OperationPrize(operation)) prize.push_back(p);
    };
    if (random_spinwheel && tag == "Coins") add("OnWinCoins");
    if (diamonds_Spin_wheel) {
        if (tag == "10") add("OnWin10Diamonds");
        if (tag == "Diamonds") add("OnWinDiamonds");
        if (tag == "Jewels") add("OnWinGems");
        if (tag == "Coins") add("OnWinCoins");
    }
    // On this wheel any tag but "Empty" and "Coins" wins all three: coins, 10 diamonds and gems.
    // "Coins" wins coins alone, "Empty" nothing.
    if (WheelStar && tag != "Empty") {
        add("OnWinCoins");
        if (tag != "Coins") {
            add("OnWin10Diamonds");
            add("OnWinGems");
        }
    }
    return prize;
}

// Logs the outcome of the tag and pays it one of two ways: a turn in flight is settled with its
// stored prize, while without one the wallet's operations are called directly. Without a
// FortuneWheelManager the result is still paid, but no spin is counted and no interstitial
// follows.
void Spin_wheel_1::Judge(const std::string& tag) {
    FortuneWheelManager* display = Engine::Get().Scenes().FindFirst<FortuneWheelManager>(true);
    Coins_manager* wallet = Coins_manager::instance.value;
    Log::Info("Spin Count  " + std::to_string(display ? display->SpinCount : 0));
    Log::Info(tag);
    // A turn in flight drew its prize when it was charged: that is what it pays.
    const bool drawn = wallet && wallet->TurnInFlight();
    auto pay = [wallet, drawn](void (Coins_manager::*prize)()) {
        if (wallet && !drawn) (wallet->*prize)();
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
            Log::Info("You Won coins");
            pay(&Coins_manager::OnWinCoins);
            pay(&Coins_manager::OnWin10Diamonds);
            pay(&Coins_manager::OnWinGems);
        }
    }
    // `drawn` is true only with a wallet, so the pointer needs no test here.
    if (drawn) wallet->SettleTurn();
    StandDown(*this);
    if (!display) return;
    // Counted before the spacing test, which works on the new count: the first result is 1.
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

// The component with string1 set fills the wallet's first text and also schedules "compare"; the
// other just fills the second. The delay gives the other reel time to report before the two are
// compared.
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
    StandDown(*this);
}

// ---------------- the spinner ----------------

namespace {
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

// Signed difference a - b brought into [-180, 180).
float Wrap180(float degrees) {
    // The remainder can be negative, so it is lifted into [0, 360) before the half turn comes off:
    // 190 gives -170 and -190 gives 170.
    float d = std::fmod(degrees + 180.f, 360.f);
    if (d < 0.f) d += 360.f;
    return d - 180.f;
}

float ZDegrees(const Transform& t) {
    const Vector3 r = t.localRotation().Rotate(Vector3::Right());
    return std::atan2(r.y, r.x) * kRadToDeg;
}

struct WheelSector {
    std::string tag;
    float centre = 0.f;  // degrees on the wheel, counter-clockwise from its +x
};

// Collects the children that have a tag and a polygon with points; others can't be drawn. The
// child's position isn't used, so a sector's points have to be laid out around the wheel's centre.
std::vector<WheelSector> SectorsOf(const SceneObject& wheel) {
    std::vector<WheelSector> out;
    for (const Transform* child : wheel.transform().Children()) {
        const SceneObject& o = child->Owner();
        const auto* shape = o.GetComponent<PolygonCollider2D>();
        if (!shape || shape->points.empty() || o.Tag().empty()) continue;
        Vector2 sum;
        // The sum points the same way as the average of the points, so no division is needed. A
        // child turned by 90 whose points add up to (0, 3) has its centre at 180 degrees.
        for (const Vector2& p : shape->points) sum = sum + p;
        out.push_back({o.Tag(), ZDegrees(o.transform()) + std::atan2(sum.y, sum.x) * kRadToDeg});
    }
    return out;
}
}  // namespace

const std::string& PhysicsWheelSpinner::PlannedTag(std::size_t i) const {
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string kNone;
    return i < tags_.size() ? tags_[i] : kNone;
}

bool PhysicsWheelSpinner::Spinning() const {
    for (bool t : turning_)
        if (t) return true;
    return false;
}

// Draws a sector for wheel i and finds the starting speed that brings it under the detector.
// Returns false without a body, a detector or a usable sector; Spin() then gives that wheel a
// plain random speed and leaves it out of the prize.
bool PhysicsWheelSpinner::Plan(std::size_t i, std::string& tag, float& stop, float& speed) {
    Rigidbody2D* body = wheels[i].Get();
    const Collider2D* detector = i < detectors.size() ? detectors[i].Get() : nullptr;
    if (!body || !detector) return false;
    const std::vector<WheelSector> sectors = SectorsOf(body->Owner());
    if (sectors.empty()) return false;
    const Vector3 at =
        detector->Owner().transform().position() - body->Owner().transform().position();
    const float pointer = std::atan2(at.y, at.x) * kRadToDeg;
    // Treats the sectors as equally wide, so 8 of them span 45 degrees each; the offset below is a
    // share of that width.
    const float sweep = 360.f / static_cast<float>(sectors.size());
    const WheelSector& drawn = sectors[static_cast<std::size_t>(
        Random::RangeInt(0, static_cast<int>(sectors.size()) - 1))];
    const float offset = Random::RangeFloat(-kSectorMargin, kSectorMargin) * sweep;
    tag = drawn.tag;
    // The sector sits under the pointer when the wheel's turn plus its own angle is the
    // pointer's.
    const float target = pointer - drawn.centre + offset;
    // Clockwise, at about the random speed a hand would give it; then the speed is nudged
    // until the coasting copy stops on the target (the stop is proportional to the speed,
    // near enough for a few secant steps).
    speed = -Random::RangeFloat(minSpeed, maxSpeed);
    const float start = body->rotation();
    const float step = Time::fixedDeltaTime();
    float rest = body->CoastToRest(speed, restSpeed, step);
    constexpr int kTries = 8;
    for (int k = 0; k < kTries; ++k) {
        // The wheel turns clockwise, so a positive miss means it stopped too early. After a travel
        // of 1000 degrees with a miss of 20 the speed is multiplied by 1.02.
        const float miss = Wrap180(rest - target);  // degrees past (counter-clockwise of) it
        const float travel = start - rest;
        // A wheel that doesn't travel would make the correction divide by zero.
        if (std::abs(miss) < 0.01f || travel <= 0.f) break;
        speed *= (travel + miss) / travel;
        rest = body->CoastToRest(speed, restSpeed, step);
    }
    // Picks the target angle in the same full turn as the simulated stop, so the final snap is
    // tiny. With a target of 80 and a rest at -1000.3 the miss is -0.3 and the stop is -1000.
    stop = rest - Wrap180(rest - target);
    return true;
}

// Plans first, charges second, turns last. A refused charge therefore leaves the wheels still, and
// a prize is stored before its result can be seen. With chargesSpin off, no wallet is needed.
void PhysicsWheelSpinner::Spin() {
    if (Spinning()) return;
    Coins_manager* wallet = Coins_manager::instance.value;
    if (chargesSpin && (!wallet || !wallet->ReadyForTurn(wallet->SpinCost()))) return;
    // Where every wheel stops, and so what the turn pays, is drawn before anything turns.
    std::vector<float> speeds(wheels.size(), 0.f);
    stops_.assign(wheels.size(), 0.f);
    tags_.assign(wheels.size(), std::string());
    planned_.assign(wheels.size(), false);
    std::vector<bool>& planned = planned_;
    for (std::size_t i = 0; i < wheels.size(); ++i)
        planned[i] = Plan(i, tags_[i], stops_[i], speeds[i]);
    if (chargesSpin) {
        std::vector<PrizePart> prize;
        std::string first, second;
        // A detector with a Spin_wheel_1 brings its own prize. Reels don't pay singly: their two
        // tags are gathered and priced together after the loop.
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            const Collider2D* d = i < detectors.size() ? detectors[i].Get() : nullptr;
            if (!d || !planned[i]) continue;
            if (const auto* judge = d->Owner().GetComponent<Spin_wheel_1>()) {
                for (const PrizePart& p : judge->PrizeFor(tags_[i])) prize.push_back(p);
            } else if (const auto* reel = d->Owner().GetComponent<PrioritiesWheel>()) {
                (reel->string1 ? first : second) = tags_[i];
            }
        }
        // One tag is enough to ask for the pair; a reel without a plan leaves its side empty.
        if (!first.empty() || !second.empty())
            for (const PrizePart& p : Coins_manager::PairPrize(first, second)) prize.push_back(p);
        if (!wallet->BeginTurn(wallet->SpinCost(), prize)) return;
    }
    turning_.assign(wheels.size(), false);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        // Off while the wheel turns, or the sectors passing by would be judged.
        if (i < detectors.size())
            if (Collider2D* d = detectors[i].Get()) d->SetEnabled(false);
        if (Rigidbody2D* body = wheels[i].Get()) {
            // Negative is clockwise, the direction Plan() counts on.
            body->SetAngularVelocity(planned[i] ? speeds[i]
                                                : -Random::RangeFloat(minSpeed, maxSpeed));
            turning_[i] = true;
        }
    }
}

// Each wheel comes to rest on its own. The order matters: the wheel is stopped and set to its
// angle before its detector goes on, so the contact comes from the planned sector.
void PhysicsWheelSpinner::OnPhysicsStep() {
    for (std::size_t i = 0; i < turning_.size() && i < wheels.size(); ++i) {
        if (!turning_[i]) continue;
        Rigidbody2D* body = wheels[i].Get();
        if (!body) continue;
        if (std::abs(body->angularVelocity()) >= restSpeed) continue;
        // At rest, where it was drawn to stop (its coasting copy stopped there too): the
        // detecting body now meets the one sector under it on the next step.
        body->SetAngularVelocity(0.f);
        // Takes up the small miss the speed search left over; a wheel without a plan stays where
        // it stopped.
        if (i < planned_.size() && planned_[i]) body->SetRotation(stops_[i]);
        turning_[i] = false;
        if (i < detectors.size())
            if (Collider2D* d = detectors[i].Get()) d->SetEnabled(true);
    }
}

// Follows Spinning() frame by frame, so the button comes back once the last wheel rests, and
// Spin() needn't touch it.
void PhysicsWheelSpinner::OnFrame() {
    if (SceneObject* o = spinButton.Get())
        if (auto* button = o->GetComponent<Button>()) button->interactable = !Spinning();
}

}  // namespace patrol
