/*
 * Gives the mesh a material of its own on the first frame and shifts that material's texture every
 * frame. Without a renderer there is no material, and the frame step does nothing.
 */
#include "menus/TexRepeat.h"

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(TexRepeat, Component) {
    b.Field("speed", &TexRepeat::speed);
}

void TexRepeat::OnFirstFrame() {
    auto* renderer = Owner().GetComponent<MeshRenderer>();
    if (!renderer) return;
    // A copy, so other objects sharing the material keep still.
    mat = renderer->material ? std::make_shared<Material>(*renderer->material)
                             : std::make_shared<Material>();
    renderer->material = mat;
}

void TexRepeat::OnFrame() {
    if (!mat) return;
    // Taken from the total time, not added up per frame, so the frame rate has no effect: speed
    // 0.5 at 4 s gives 2.
    mat->SetTextureOffset("_MainTex", {speed * static_cast<float>(Time::time()), 0.f});
}

}  // namespace patrol
