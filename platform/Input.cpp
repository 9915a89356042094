/*
 * Keeps axis values and key states by name. A key's edge is recorded when its held state changes
 * and lasts until EndFrame, while the static getters ask the running engine's instance.
 */
#include "platform/Input.h"

#include "platform/Engine.h"

namespace patrol {

void Input::SetAxis(std::string_view axis, float value) {
    axes_[std::string(axis)] = value;
}

float Input::Axis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it != axes_.end() ? it->second : 0.f;
}

void Input::SetKey(std::string_view key, bool down) {
    std::string k(key);
    if (down) {
        // A repeated press of a held key, or a release of one not held, changes nothing and so
        // makes no edge.
        if (held_.insert(k).second) down_.insert(k);
    } else if (held_.erase(k)) {
        up_.insert(k);
    }
}

bool Input::Key(std::string_view key) const {
    return held_.find(key) != held_.end();
}
bool Input::KeyDown(std::string_view key) const {
    return down_.find(key) != down_.end();
}
bool Input::KeyUp(std::string_view key) const {
    return up_.find(key) != up_.end();
}

// Held keys are dropped without an up edge.
void Input::Clear() {
    axes_.clear();
    held_.clear();
    EndFrame();
}

float Input::GetAxis(std::string_view axis) {
    return Engine::Get().Input().Axis(axis);
}
bool Input::GetKey(std::string_view key) {
    return Engine::Get().Input().Key(key);
}
bool Input::GetKeyDown(std::string_view key) {
    return Engine::Get().Input().KeyDown(key);
}

}  // namespace patrol
