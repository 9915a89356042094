#include "platform/Animation.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Animation, Component) {
    b.Field("playing", &Animation::playing);
}
PATROL_DEFINE_COMPONENT(Animator, Component) {
    b.Field("state", &Animator::state);
}

void Animation::CrossFade(const std::string& clip, float fadeSeconds) {
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) {
        Log::Error("The animation state " + clip +
                   " could not be played because it couldn't be found!");
        return;
    }
    if (playing == clip) return;
    previous = playing;
    playing = clip;
    fadeLeft = std::max(fadeSeconds, 0.f);
}

void Animation::OnFrame() {
    if (fadeLeft > 0.f) {
        fadeLeft = std::max(0.f, fadeLeft - Time::deltaTime());
        if (fadeLeft == 0.f) previous.clear();
    }
}

void Animator::SetInteger(const std::string& parameter, int value) {
    parameters_[parameter] = value;
    Evaluate();
}

int Animator::GetInteger(const std::string& parameter) const {
    auto it = parameters_.find(parameter);
    return it != parameters_.end() ? it->second : 0;
}

void Animator::Play(const std::string& stateName) {
    if (std::find(states.begin(), states.end(), stateName) != states.end()) state = stateName;
}

void Animator::OnEnabled() {
    if (state.empty() && !states.empty()) state = states.front();
}

void Animator::OnFrame() {
    Evaluate();
}

void Animator::Evaluate() {
    if (!Enabled()) return;
    // At most one transition per evaluation, like a frame of a state machine.
    for (const auto& t : transitions)
        if ((t.from.empty() || t.from == state) && t.to != state &&
            GetInteger(t.parameter) == t.value) {
            state = t.to;
            return;
        }
}

}  // namespace patrol
