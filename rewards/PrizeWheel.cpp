/*
 * Runs a prize wheel whose result is fixed before anything moves. StartSpinning() checks the
 * wallet and the tries and locks the touch areas. StartRound() then draws a slice, stores the
 * price and the prize through BeginTurn() and starts the Spin() routine, which acts out the drawn
 * target. Layout, draw and animation share one convention: the wheel's angle grows
 * counter-clockwise, and slices follow one another clockwise from the pointer. SettleTurn() closes
 * the turn after the wheel has stopped, so BeginTurn() has to come first.
 */
#include "rewards/PrizeWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/UiShapes.h"
#include "rewards/Coins_manager.h"
#include "rewards/MiniGame_Controller.h"
#include "rewards/TryManager.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(PrizeWheel_Reward, MiniGame_Reward) {
    b.Field("_RotateContent", &PrizeWheel_Reward::_RotateContent);
}

PATROL_DEFINE_COMPONENT(PrizeWheel, MiniGame) {
    b.Field("_RotateSelector", &PrizeWheel::_RotateSelector);
    b.Field("_AnchorSelectorToCenter", &PrizeWheel::_AnchorSelectorToCenter);
    b.Field("_Elements_EqualDistribution", &PrizeWheel::_Elements_EqualDistribution);
    b.Field("_Elements_Spread", &PrizeWheel::_Elements_Spread);
    b.Field("_CenterOnElement", &PrizeWheel::_CenterOnElement);
    b.Field("_Rotation_MinCycles", &PrizeWheel::_Rotation_MinCycles);
    b.Field("_Rotation_MaxCycles", &PrizeWheel::_Rotation_MaxCycles);
    b.Field("_Rotation_MinTime", &PrizeWheel::_Rotation_MinTime);
    b.Field("_Rotation_MaxTime", &PrizeWheel::_Rotation_MaxTime);
    b.Field("_SpeedUpTime", &PrizeWheel::_SpeedUpTime);
    b.Field("_Friction", &PrizeWheel::_Friction);
    b.Field("_TimeCollectReward", &PrizeWheel::_TimeCollectReward);
    b.Field("_TimeNewRound", &PrizeWheel::_TimeNewRound);
    b.Field("mForceReward", &PrizeWheel::mForceReward);
    b.Field("mSpinning", &PrizeWheel::mSpinning);
    // StartSpinning is overloaded, so the cast picks the form without an argument, the one that
    // checks the wallet and the tries.
    b.Op("StartSpinning", static_cast<void (PrizeWheel::*)()>(&PrizeWheel::StartSpinning));
    b.Op("EnableCol", &PrizeWheel::EnableCol);
}

void PrizeWheel_Reward::Show(SceneObject*) {}
void PrizeWheel_Reward::Hide() {}

namespace {
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

// Signed smallest difference from a to b, in [-180, 180).
float DeltaAngle(float a, float b) {
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by a full turn.
    // From 170 to -170: -160 becomes 200 and the result is 20, the short way round.
    float d = std::fmod(b - a + 180.f, 360.f);
    if (d < 0.f) d += 360.f;
    return d - 180.f;
}

// Reads the angle off the rotated x axis, so full turns are lost: 370 degrees reads as 10. Spin()
// therefore keeps its own running angle.
float ZDegrees(const Transform& t) {
    const Vector3 r = t.localRotation().Rotate(Vector3::Right());
    return std::atan2(r.y, r.x) * kRadToDeg;
}

// The standard elastic ease-out, from `from` back to 0 over the fraction u of its duration.
float ElasticBack(float from, float u, float period) {
    // A period of 0, the component's default, falls back to 0.3. Released at 35 degrees, the
    // pointer is at about -12.4 when u is 0.15, half a swing later.
    if (u >= 1.f) return 0.f;
    const float p = period > 0.f ? period : 0.3f;
    return from * std::pow(2.f, -10.f * u) * std::cos(u * 2.f * std::numbers::pi_v<float> / p);
}
}  // namespace

// Joins two power curves at s, the share of the time spent speeding up, where both give s, so the
// wheel doesn't jump. With 4 s, 0.2 s of speeding up and friction 5, s is 0.05; at t = 0.525 half
// the braking time is gone and progress is 0.05 + 0.95 * (1 - 0.5^5), about 0.97.
float PrizeWheel::SpinProgress(float t, float seconds, float speedUpSeconds, float friction) {
    t = std::clamp(t, 0.f, 1.f);
    const float s = seconds > 0.f ? std::clamp(speedUpSeconds / seconds, 0.f, 1.f) : 0.f;
    if (s > 0.f && t < s) return s * std::pow(t / s, friction);
    if (s >= 1.f) return 1.f;
    return s + (1.f - s) * (1.f - std::pow(1.f - (t - s) / (1.f - s), friction));
}

// The angle that shows the middle of slice 0, in the terms of CurrentAngle(). A turning wheel uses
// 0 because ApplyLayout() already builds the pointer's side into the slices; a turning pointer has
// to travel to that side, so Right gives 90.
float PrizeWheel::BaseAngle() const {
    if (!_RotateSelector) return 0.f;
    return 90.f * static_cast<float>(_SelectorDirection) + (_AnchorSelectorToCenter ? 180.f : 0.f);
}

// Takes the half widths of peg and pointer as seen from the centre, doubled for coming in and
// slipping past. The default sizes give 2 * atan(19 / 190), about 11.4 degrees. A result of 0
// switches off both the tilt in PegTilt() and the margin in ChooseTarget().
float PrizeWheel::PegMargin() const {
    const SceneObject* selector = _Selector.Get();
    if (mPegs.empty() || !selector || _AnchorSelectorToCenter || _PegRadius <= 0.f) return 0.f;
    const Vector3 p = selector->transform().localPosition();
    if (p.x == 0.f && p.y == 0.f) return 0.f;  // the pointer sits at the centre
    return 2.f * std::atan((_PegSize + _SelectorWidth) * 0.5f / _PegRadius) * kRadToDeg;
}

// Slice widths, pegs and target indices count along the list left here, so a change to it needs a
// new ApplyLayout().
void PrizeWheel::FilterRewards() {
    std::erase_if(mRewards, [](const Ref<MiniGame_Reward>& r) {
        return !r || !r->Owner().ActiveInHierarchy();
    });
}

void PrizeWheel::ApplyLayout() {
    MiniGame::ApplyLayout();
    mSliceWidths.clear();
    float total = 0.f;
    for (const auto& r : mRewards) total += r->Probability;
    const auto count = static_cast<float>(mRewards.size());
    for (const auto& r : mRewards)
        mSliceWidths.push_back(_Elements_EqualDistribution ? 360.f / count
                                                           : 360.f * r->Probability / total);
    // The pointer looks at screen angle `pointer`; slice i shows under it while the wheel's
    // rotation lies in [start_i, start_i + width_i], so it sits at local angles below that.
    const float pointer = 90.f - 90.f * static_cast<float>(_SelectorDirection);
    SceneObject* wheel = _PegPrefabParent ? _PegPrefabParent.Get() : _Wheel.Get();
    // Pegs are rebuilt when the number of slices changes; otherwise the loop below just moves the
    // existing ones to the new borders.
    if (wheel && mPegs.size() != mRewards.size()) {
        for (const auto& peg : mPegs)
            if (peg) peg->Destroy();
        mPegs.clear();
        for (std::size_t i = 0; i < mRewards.size(); ++i) {
            SceneObject& peg = wheel->GetScene().CreateObject("Peg" + std::to_string(i), wheel);
            peg.AddComponent<UiRect>().size = {_PegSize, _PegSize};
            auto& disc = peg.AddComponent<UiSector>();
            disc.outerRadius = _PegSize * 0.5f;
            disc.color = Color{0.95f, 0.95f, 0.98f, 1.f};
            mPegs.emplace_back(peg);
        }
    }
    // Slice 0 is centred on the pointer at rest, so it starts half a width before it.
    // Probabilities 1, 1 and 2 give widths of 90, 90 and 180 degrees and starts of -45, 45 and
    // 135.
    float start = mSliceWidths.empty() ? 0.f : -mSliceWidths[0] / 2.f;
    for (std::size_t i = 0; i < mRewards.size(); ++i) {
        const float w = mSliceWidths[i];
        const float centre = pointer - start - w / 2.f;
        SceneObject& o = mRewards[i]->Owner();
        o.transform().SetLocalPosition({0.f, 0.f, 0.f});
        // The content sits on the slice's own +y axis, which points at 90 degrees, hence the 90
        // taken off to turn it to `centre`.
        o.transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, centre - 90.f));
        if (auto* slice = dynamic_cast<PrizeWheel_Reward*>(mRewards[i].Get())) {
            if (SceneObject* content = slice->_Content.Get())
                content->transform().SetLocalPosition({0.f, _ContentRadius, 0.f});
            slice->_OnSliceFill.Invoke(w / 360.f);
        }
        if (i < mPegs.size() && mPegs[i]) {
            const float border = (pointer - start) / kRadToDeg;
            mPegs[i]->transform().SetLocalPosition(
                {_PegRadius * std::cos(border), _PegRadius * std::sin(border), 0.f});
        }
        start += w;
    }
}

// Takes the probabilities off x one by one until it drops below 0, while `angle` follows the start
// of the slice in hand. With probabilities 1, 1 and 2 and x = 1.5, slice 0 leaves 0.5 and slice 1
// leaves -0.5, so slice 1 is drawn. Equal distribution changes the widths but not the odds.
// Without rewards the index stays -1.
PrizeWheel::Target PrizeWheel::ChooseTarget(int forceReward) const {
    Target target;
    if (mRewards.empty()) return target;
    float total = 0.f;
    for (const auto& r : mRewards) total += r->Probability;
    // A forced draw starts above the total, so x can't fall below 0 and the index decides.
    float x = forceReward >= 0 ? total + 1.f : total * Random::RangeFloat(0.f, 1.f);
    const auto count = static_cast<float>(mRewards.size());
    auto width = [&](std::size_t i) {
        return 360.f * (_Elements_EqualDistribution ? 1.f : mRewards[i]->Probability) /
               (_Elements_EqualDistribution ? count : total);
    };
    const float margin = PegMargin();
    float angle = BaseAngle() - width(0) / 2.f;
    for (std::size_t i = 0; i < mRewards.size(); ++i) {
        x -= mRewards[i]->Probability;
        const float w = width(i);
        // The last slice catches the rest: an x equal to the total, or a forced index past the end
        // of the list.
        if (x < 0.f || static_cast<int>(i) == forceReward || i + 1 == mRewards.size()) {
            target.index = static_cast<int>(i);
            // Keeps a random stop clear of both borders, with room for the push back at the end of
            // Spin(), which can be as large as the margin. A 90 degree slice with a margin of 11.4
            // and no spread is hit between about 27.1 and 74.3 degrees after its start.
            target.angle = angle + margin +
                           (_CenterOnElement
                                ? w / 2.f
                                : Random::RangeFloat(0.2f, 0.8f) * (w - _Elements_Spread - margin));
            return target;
        }
        angle += w;
    }
    return target;
}

// The pointer's rotation is negated because it has to turn clockwise to pass the slices in the
// order in which a counter-clockwise wheel brings them.
float PrizeWheel::CurrentAngle() const {
    if (_RotateSelector) {
        const SceneObject* s = _Selector.Get();
        return s ? -ZDegrees(s->transform()) : 0.f;
    }
    const SceneObject* w = _Wheel.Get();
    return w ? ZDegrees(w->transform()) : 0.f;
}

void PrizeWheel::SetAngle(float degrees) {
    if (_RotateSelector) {
        if (SceneObject* s = _Selector.Get())
            s->transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, -degrees));
        return;
    }
    if (SceneObject* w = _Wheel.Get())
        w->transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, degrees));
    for (const auto& r : mRewards)
        if (auto* slice = dynamic_cast<PrizeWheel_Reward*>(r.Get());
            slice && !slice->_RotateContent)
            if (SceneObject* content = slice->_Content.Get()) {
                // Upright on screen whatever the wheel and the slice's own turn.
                const float own = ZDegrees(slice->Owner().transform());
                // The three rotations must add up to 0: with the wheel at 30 and the slice at -90,
                // the picture gets 60.
                content->transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, -degrees - own));
            }
}

// The tilt grows from 0 where a peg first touches to the maximum where it slips off; a peg
// straight under the pointer gives half of it, 17.5 degrees. When several pegs touch, the largest
// push counts.
float PrizeWheel::PegTilt(float wheelAngle) const {
    const float half = PegMargin() / 2.f;
    if (half <= 0.f) return 0.f;
    const float pointer = 90.f - 90.f * static_cast<float>(_SelectorDirection);
    float tilt = 0.f;
    for (const auto& peg : mPegs) {
        if (!peg) continue;
        const Vector3 p = peg->transform().localPosition();
        const float at = std::atan2(p.y, p.x) * kRadToDeg + wheelAngle;
        const float d = DeltaAngle(pointer, at);
        // A peg that reached the pointer pushes it along until it slips past.
        if (d > -half && d <= half)
            tilt = std::max(tilt, kMaxSelectorTilt * (d + half) / (2.f * half));
    }
    return tilt;
}

// The checks come before the lock, so a refused press leaves the touch areas as they were. This
// path needs a wallet, whereas StartRound() also runs without one.
void PrizeWheel::StartSpinning() {
    Coins_manager* wallet = Coins_manager::instance.value;
    if (!wallet || !wallet->ReadyForTurn(wallet->SpinCost())) return;
    TryManager* tries = Engine::Get().Scenes().FindFirst<TryManager>();
    if (tries && tries->Tries < 1) {
        if (SceneObject* panel = NoEnoughTries.Get()) panel->SetActive(true);
        return;
    }
    if (mSpinning) return;  // nothing to start, nothing to charge
    for (const auto& c : coll)
        if (Collider2D* collider = c.Get()) collider->SetEnabled(false);
    Invoke("EnableCol", kLockSeconds);
    // The turn is charged once, when it starts, together with the slice it draws.
    mForceReward = -1;
    TryPlayingRound();
    // Spin() sets mSpinning at its head, so a round that StartRound() turned down uses up no try.
    if (mSpinning && tries) tries->OnSpin();
}

// Skips the checks and the touch lock of the other overload; a negative index means a random draw.
void PrizeWheel::StartSpinning(int forceReward) {
    mForceReward = forceReward;
    TryPlayingRound();
}

void PrizeWheel::EnableCol() {
    for (const auto& c : coll)
        if (Collider2D* collider = c.Get()) collider->SetEnabled(true);
}

void PrizeWheel::StartRound() {
    if (mSpinning || mRewards.empty()) return;
    const Target target = ChooseTarget(mForceReward);
    // The forced index serves one draw, even if the wallet then refuses the turn.
    mForceReward = -1;
    // The slice is drawn now, and its prize with it; the price and that prize are stored in
    // one commit and the prize is paid when the wheel has stopped.
    if (Coins_manager* wallet = Coins_manager::instance.value) {
        // Filled under the same condition under which Spin() executes the reward, so a wheel that
        // doesn't collect is charged with an empty prize.
        std::vector<PrizePart> prize;
        if (_TimeCollectReward >= 0.f && target.index >= 0 &&
            target.index < static_cast<int>(mRewards.size()))
            if (const MiniGame_Reward* reward =
                    mRewards[static_cast<std::size_t>(target.index)].Get())
                for (const PrizePart& op : reward->WalletPrize())
                    for (const PrizePart& p : Coins_manager::OperationPrize(op.operation))
                        prize.push_back(p);
        // A refusal ends the round before the start event and before any movement.
        if (!wallet->BeginTurn(wallet->SpinCost(), prize)) return;
    }
    _OnStartSpinning.Invoke();
    StartRoutine(Spin(target));
}

Routine PrizeWheel::Spin(Target target) {
    mSpinning = true;
    const float initial = CurrentAngle();
    float delta = DeltaAngle(initial, target.angle);
    // The wheel turns forward, so a target behind it is reached the long way: from 100 to 40 is
    // -60, which becomes 300.
    if (delta < 0.f) delta += 360.f;
    // Rounded up to whole turns, because a fraction would move the stop off the target. A draw of
    // 2.3 gives 3 turns, 1080 degrees on top of delta.
    const float cycles = std::ceil(Random::RangeFloat(_Rotation_MinCycles, _Rotation_MaxCycles));
    const float total = delta + 360.f * cycles;
    const float seconds = Random::RangeFloat(_Rotation_MinTime, _Rotation_MaxTime);
    const float end = initial + total;
    AudioSource* audio = Owner().GetComponent<AudioSource>();

    float tilt = 0.f, released = 0.f, releasedAt = 0.f;
    bool touching = false;
    // Bends the pointer while a peg pushes it and lets it swing back from the last tilt
    // afterwards. `touching` limits the sound to one per contact rather than one per frame.
    auto swing = [&](float wheelAngle, float now) {
        const float pushed = PegTilt(wheelAngle);
        if (pushed > 0.f) {
            if (!touching && audio && !_Sound_KnotCollision.empty()) {
                const int pick =
                    Random::RangeInt(0, static_cast<int>(_Sound_KnotCollision.size()) - 1);
                audio->volume = Random::RangeFloat(_Sound_KnotCollision_MinVolume,
                                                   _Sound_KnotCollision_MaxVolume);
                audio->PlayOneShot(_Sound_KnotCollision[static_cast<std::size_t>(pick)]);
            }
            touching = true;
            tilt = pushed;
        } else {
            if (touching) {
                released = tilt;
                releasedAt = now;
            }
            touching = false;
            const float duration = std::max(_SelectorElasticDuration, 1e-3f);
            tilt = ElasticBack(released, (now - releasedAt) / duration, _SelectorElasticPeriod);
        }
        // A turning pointer gets its rotation from SetAngle(), which a tilt here would overwrite.
        if (SceneObject* s = _Selector.Get(); s && !_RotateSelector)
            s->transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, tilt));
    };

    const auto start = static_cast<float>(Time::time());
    while (true) {
        const float now = static_cast<float>(Time::time());
        const float t = seconds > 0.f ? (now - start) / seconds : 1.f;
        float angle = initial + SpinProgress(t, seconds, _SpeedUpTime, _Friction) * total;
        // The curve flattens towards its end, so the last half degree is cut short. With friction
        // 5, a spin of 1130 degrees ends with about a fifth of its braking time left.
        const bool done = end - angle < kSnapDegrees;
        if (done) angle = end;
        SetAngle(angle);
        swing(angle, now);
        if (done) break;
        co_await NextFrame();
    }
    if (_Selector && !mPegs.empty() && !_RotateSelector) {
        // The pointer pushes the wheel back by as much as it is still bent.
        const float back = -PegMargin() * std::clamp(tilt / kMaxSelectorTilt, 0.f, 1.f);
        const auto from = static_cast<float>(Time::time());
        while (true) {
            const float now = static_cast<float>(Time::time());
            const float t = (now - from) / kTurnBackSeconds;
            const float angle =
                end + back * SpinProgress(t, kTurnBackSeconds, kTurnBackSpeedUp, _Friction);
            SetAngle(angle);
            swing(angle, now);
            if (t >= 1.f) break;
            co_await NextFrame();
        }
    }
    mSpinning = false;
    _OnFinishSpinning.Invoke(target.index);
    if (_TimeCollectReward > 0.f) co_await Wait(_TimeCollectReward);
    if (_TimeCollectReward >= 0.f && target.index >= 0 &&
        target.index < static_cast<int>(mRewards.size()))
        if (MiniGame_Reward* reward = mRewards[static_cast<std::size_t>(target.index)].Get())
            reward->Execute(*this, &reward->Owner());
    // Stands outside the collect test, so a turn with a negative _TimeCollectReward is closed as
    // well.
    if (Coins_manager* wallet = Coins_manager::instance.value) wallet->SettleTurn();
    if (_TimeNewRound >= 0.f)
        if (_Controller) {
            if (_TimeNewRound > 0.f) co_await Wait(_TimeNewRound);
            // Fetched again because the controller may be gone after the wait.
            if (MiniGame_Controller* controller = _Controller.Get())
                controller->OnReadyForNextRound();
        }
}

}  // namespace patrol
