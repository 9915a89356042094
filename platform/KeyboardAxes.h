#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace patrol {

// Feeds virtual axes from held keys, the way an on-screen stick feeds them from a finger: an
// axis is the sum of its held keys' values, clamped to -1..1. It writes an axis only when that
// sum changes, so a stick dragged meanwhile keeps the axis until a key goes down or up. Switched
// off (its controls hidden), it puts back to zero what it set.
class KeyboardAxes : public Component {
    PATROL_COMPONENT(KeyboardAxes)
    struct Binding {
        std::string key;   // the input layer's key name ("W", "Up", ...)
        std::string axis;  // the virtual axis it pushes
        float value = 0.f;
    };
    std::vector<Binding> bindings;

    void OnFrame() override;
    void OnDisabled() override;

private:
    struct Fed {
        std::string axis;
        float value = 0.f;  // last written
    };
    std::vector<Fed> fed_;
};

}  // namespace patrol
