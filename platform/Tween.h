#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

enum class EaseType { Linear, EaseOutBack, EaseInBack, EaseOutElastic };
enum class LoopType { None, Loop, PingPong };

// Maps linear progress t in [0, 1] to eased progress; 0 -> 0 and 1 -> 1 for every ease.
float Ease(EaseType ease, float t);

struct ScaleTweenArgs {
    Vector3 scale = Vector3::One();  // target
    float time = 1.f;                // s, one leg
    float delay = 0.f;               // s before the first leg
    bool isLocal = true;             // target is the local scale (else the world scale)
    LoopType loopType = LoopType::None;
    EaseType easeType = EaseType::Linear;
    // Operation sent as a message to `onCompleteTarget` (the tweened object when empty) at
    // the end of each leg; empty = none.
    std::string onComplete;
    Ref<SceneObject> onCompleteTarget;
};

// Scale tweens on the scaled clock. A new scale tween on an object replaces the one it had.
// The start value is read when the delay has passed.
class TweenSystem {
public:
    void ScaleTo(SceneObject& target, const ScaleTweenArgs& args);
    void Stop(const SceneObject& target);
    bool IsTweening(const SceneObject& target) const;
    void Advance(float dt);
    std::size_t Count() const { return tweens_.size(); }
    void Clear() { tweens_.clear(); }

private:
    struct Active {
        Ref<SceneObject> target;
        ScaleTweenArgs args;
        Vector3 from;
        Vector3 to;
        float delayLeft = 0.f;
        float elapsed = 0.f;
        bool started = false;
        bool done = false;
    };
    std::vector<Active> tweens_;
};

// Game-side spelling: `Tween::ScaleTo(obj, {...})` on the running engine.
namespace Tween {
void ScaleTo(SceneObject& target, const ScaleTweenArgs& args);
void Stop(const SceneObject& target);
}  // namespace Tween

}  // namespace patrol
