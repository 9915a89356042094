/*
 * Each frame totals the bound keys per axis into a fresh list, compares it with the previous
 * frame's list and writes the differences to the shared input.
 */
#include "platform/KeyboardAxes.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(KeyboardAxes, Component) {}

void KeyboardAxes::OnFrame() {
    Input& input = Engine::Get().Input();
    std::vector<Fed> now;
    for (const Binding& b : bindings) {
        auto it =
            std::find_if(now.begin(), now.end(), [&](const Fed& f) { return f.axis == b.axis; });
        // Entered even while its key is up, so a released axis still gets a total of 0 to write.
        if (it == now.end()) it = now.insert(now.end(), {b.axis, 0.f});
        if (input.Key(b.key)) it->value += b.value;
    }
    for (Fed& f : now) {
        f.value = std::clamp(f.value, -1.f, 1.f);
        auto was =
            std::find_if(fed_.begin(), fed_.end(), [&](const Fed& g) { return g.axis == f.axis; });
        const float before = was != fed_.end() ? was->value : 0.f;
        if (f.value != before) input.SetAxis(f.axis, f.value);
    }
    fed_ = std::move(now);
}

void KeyboardAxes::OnDisabled() {
    if (Engine* engine = Engine::TryGet())
        for (const Fed& f : fed_)
            if (f.value != 0.f) engine->Input().SetAxis(f.axis, 0.f);
    // With the list empty, the next frame compares against 0 and writes a still-held key again.
    fed_.clear();
}

}  // namespace patrol
