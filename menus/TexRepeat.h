#pragma once

#include <memory>

#include "platform/Component.h"

namespace patrol {

struct Material;

// Scrolls the texture of this object's mesh sideways at a constant speed on the scaled clock;
// a frozen time scale stops it.
class TexRepeat : public Component {
    PATROL_COMPONENT(TexRepeat)

    float speed = 0.f;              // texture offset per s of game time; scene reference
    std::shared_ptr<Material> mat;  // this object's own copy of its renderer's material

    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace patrol
