#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// A full-screen shade under the pause and result panels. While any of `panels` is switched on,
// the image on this object is shown and takes every pointer, so the HUD beneath (respawn,
// camera, pause, driving controls) cannot be pressed through the gaps around a panel. It sits
// first on the panels' canvas, so the panels themselves lie over it.
class PanelBackdrop : public Component {
    PATROL_COMPONENT(PanelBackdrop)

    std::vector<Ref<SceneObject>> panels;  // the panels that shade the HUD when shown

    // Whether one of the panels is up (the shade's state after the last frame).
    bool Shown() const;

    void OnEnabled() override;
    void OnFrame() override;
};

}  // namespace patrol
