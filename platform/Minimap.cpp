#include "platform/Minimap.h"

#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Minimap, Component) {
    b.Field("viewMetres", &Minimap::viewMetres);
}

void Minimap::SetTarget(Transform& t) {
    target = t.Owner();
}

}  // namespace patrol
