#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Ui.h"

namespace patrol {

// A scene-set list of handlers: bindings to named operations (as on a button) and handlers set
// by code, which also receive the event's arguments. Raising it runs the bindings first, then
// the handlers, each in the order added.
template <class... Args>
class EventList {
public:
    void AddBinding(SceneObject& target, std::string component, std::string operation,
                    std::optional<int> argument = std::nullopt) {
        bindings.push_back(
            {Ref<SceneObject>(target), std::move(component), std::move(operation), argument});
    }
    void AddListener(std::function<void(Args...)> handler) {
        listeners.push_back(std::move(handler));
    }

    // Copies first: a handler may load a scene or change this list.
    void Invoke(Args... args) const {
        auto bound = bindings;
        auto handlers = listeners;
        for (const Binding& b : bound) CallBinding(b);
        for (const auto& h : handlers) h(args...);
    }

    // Handlers the scene bound by name (code-set handlers are not counted).
    std::size_t BoundCount() const { return bindings.size(); }
    bool Empty() const { return bindings.empty() && listeners.empty(); }

    std::vector<Binding> bindings;
    std::vector<std::function<void(Args...)>> listeners;
};

}  // namespace patrol
