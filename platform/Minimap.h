#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Transform;
class SceneObject;

// The HUD minimap: a top view centred on the tracked target.
class Minimap : public Component {
    PATROL_COMPONENT(Minimap)
    Ref<SceneObject> target;   // whose transform the map follows
    float viewMetres = 120.f;  // m across the map

    void SetTarget(Transform& t);
};

}  // namespace patrol
