/*
 * Runs scale animations: a request becomes an entry in one list, and Advance moves the entries
 * along, applies the eased scale and sends the completion message at the end of a leg. Such a
 * message can call back into ScaleTo or Stop while the list is being walked. Stopping therefore
 * marks an entry done, and a sweep after the walk removes it; new entries are appended behind the
 * current index.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace patrol {

float Ease(EaseType ease, float t) {
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case EaseType::Linear:
            return t;
        case EaseType::EaseOutBack: {
            float u = t - 1.f;
            return u * u * ((kBack + 1.f) * u + kBack) + 1.f;
        }
        // Dips below 0 before it rises: t = 0.5 gives 0.25 * (1.35 - 1.70), about -0.09.
        case EaseType::EaseInBack:
            return t * t * ((kBack + 1.f) * t - kBack);
        case EaseType::EaseOutElastic: {
            // Both ends are pinned: at t = 1 the formula alone would stop near 1.0005 and leave
            // the scale slightly off its target.
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            constexpr float kPeriod = 0.3f;
            constexpr float kShift = kPeriod / 4.f;
            constexpr float kTwoPi = 6.28318530718f;
            return std::pow(2.f, -10.f * t) * std::sin((t - kShift) * kTwoPi / kPeriod) + 1.f;
        }
    }
    return t;
}

namespace {
// Whether some component on `receiver` registers `operation`.
bool Receives(const SceneObject& receiver, std::string_view operation) {
    for (const auto& c : receiver.Components())
        if (c->GetType().FindOperation(operation)) return true;
    return false;
}
}  // namespace

void TweenSystem::ScaleTo(SceneObject& target, const ScaleTweenArgs& args) {
    Stop(target);
    Active a;
    a.target = target;
    a.args = args;
    if (!args.onComplete.empty()) {
        const SceneObject& receiver = args.onCompleteTarget ? *args.onCompleteTarget.Get() : target;
        // Nothing could ever answer it: refused now, where the caller is.
        if (!Receives(receiver, args.onComplete)) {
            Log::Error("tween completion " + args.onComplete + " has no receiver on " +
                       receiver.Name());
            // Drops the message alone; the tween itself still runs.
            a.args.onComplete.clear();
        }
    }
    a.args.time = std::max(args.time, 0.f);
    a.delayLeft = std::max(args.delay, 0.f);
    tweens_.push_back(std::move(a));
}

void TweenSystem::Stop(const SceneObject& target) {
    // Marked, not erased, so the indices Advance is using stay valid when a completion handler
    // calls this.
    for (auto& t : tweens_)
        if (t.target.Get() == &target) t.done = true;
}

bool TweenSystem::IsTweening(const SceneObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Active& t) { return !t.done && t.target.Get() == &target; });
}

namespace {
Vector3 CurrentScale(SceneObject& o, bool local) {
    return local ? o.transform().localScale() : o.transform().lossyScale();
}
void ApplyScale(SceneObject& o, bool local, Vector3 s) {
    if (local || !o.transform().Parent()) {
        o.transform().SetLocalScale(s);
        return;
    }
    // The wanted world scale is divided by the parent's: world 2 under a parent of 4 needs local
    // 0.5. On an axis where the parent's scale is 0 the value is used undivided.
    Vector3 p = o.transform().Parent()->lossyScale();
    auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
    o.transform().SetLocalScale({div(s.x, p.x), div(s.y, p.y), div(s.z, p.z)});
}
}  // namespace

void TweenSystem::Advance(float dt) {
    // Index loop: a completion message may start new tweens (appended) or stop others.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].done) continue;
        SceneObject* obj = tweens_[i].target.Get();
        if (!obj) {
            tweens_[i].done = true;
            continue;
        }
        float step = dt;
        if (tweens_[i].delayLeft > 0.f) {
            tweens_[i].delayLeft -= step;
            if (tweens_[i].delayLeft > 0.f) continue;
            // The part of the frame left after the delay counts towards the leg: a delay of 0.1 s
            // and a dt of 0.25 s start it with 0.15 s elapsed.
            step = -tweens_[i].delayLeft;
            tweens_[i].delayLeft = 0.f;
        }
        if (!tweens_[i].started) {
            tweens_[i].started = true;
            tweens_[i].from = CurrentScale(*obj, tweens_[i].args.isLocal);
            tweens_[i].to = tweens_[i].args.scale;
        }
        tweens_[i].elapsed += step;
        Active& t = tweens_[i];
        float progress = t.args.time > 0.f ? std::min(t.elapsed / t.args.time, 1.f) : 1.f;
        // Unclamped, because the back and elastic eases leave the range 0 to 1 and a clamp would
        // flatten their overshoot.
        ApplyScale(*obj, t.args.isLocal,
                   Vector3::LerpUnclamped(t.from, t.to, Ease(t.args.easeType, progress)));
        if (progress < 1.f) continue;

        // Copied, and the entry's state settled, before the message goes out: a handler that
        // starts a tween may make the vector reallocate, after which `t` no longer refers to a
        // live entry.
        std::string message = t.args.onComplete;
        Ref<SceneObject> receiver = t.args.onCompleteTarget ? t.args.onCompleteTarget : t.target;
        switch (t.args.loopType) {
            case LoopType::None:
                t.done = true;
                break;
            case LoopType::Loop:
                t.elapsed = 0.f;
                break;
            case LoopType::PingPong:
                std::swap(t.from, t.to);
                t.elapsed = 0.f;
                break;
        }
        if (!message.empty())
            if (SceneObject* r = receiver.Get()) r->SendMessage(message);
    }
    std::erase_if(tweens_, [](const Active& t) { return t.done; });
}

void Tween::ScaleTo(SceneObject& target, const ScaleTweenArgs& args) {
    Engine::Get().Tweens().ScaleTo(target, args);
}
void Tween::Stop(const SceneObject& target) {
    Engine::Get().Tweens().Stop(target);
}

}  // namespace patrol
