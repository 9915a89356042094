#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace patrol {

// Clip-based animation: plays one named clip at a time, cross-fading to the next.
class Animation : public Component {
    PATROL_COMPONENT(Animation)
    std::vector<std::string> clips;  // clip names this object has
    std::string playing;             // current clip; empty = none

    // Fades to `clip` over `fadeSeconds`; an unknown clip name is logged and ignored.
    void CrossFade(const std::string& clip, float fadeSeconds = 0.3f);
    void Play(const std::string& clip) { CrossFade(clip, 0.f); }
    bool IsPlaying(const std::string& clip) const { return playing == clip; }
    float fadeLeft = 0.f;  // s of the running cross-fade
    std::string previous;  // clip being faded out

    void OnFrame() override;
};

// A state machine of named states driven by integer parameters. A transition fires when its
// parameter equals its value; it is taken from `from` (or from any state when empty).
class Animator : public Component {
    PATROL_COMPONENT(Animator)
    struct Transition {
        std::string from;
        std::string to;
        std::string parameter;
        int value = 0;
    };
    std::vector<std::string> states;
    std::vector<Transition> transitions;
    std::string state;  // current state; the first state when enabled

    void SetInteger(const std::string& parameter, int value);
    int GetInteger(const std::string& parameter) const;
    void Play(const std::string& stateName);

    void OnEnabled() override;
    void OnFrame() override;

private:
    void Evaluate();
    std::map<std::string, int> parameters_;
};

}  // namespace patrol
