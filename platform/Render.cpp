#include "platform/Render.h"

#include "platform/ProcessState.h"
#include "platform/Scene.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(MeshRenderer, Component) {}
PATROL_DEFINE_COMPONENT(Camera, Component) {
    b.Field("depth", &Camera::depth);
}
PATROL_DEFINE_COMPONENT(Light, Component) {
    b.Field("intensity", &Light::intensity);
}

Camera* Camera::Drawn(const Scene& scene) {
    Camera* best = nullptr;
    for (Camera* c : scene.FindAll<Camera>())
        if (!best || c->depth > best->depth) best = c;
    return best;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it != floats.end() ? it->second : 0.f;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textureOffsets.find(property);
    return it != textureOffsets.end() ? it->second : Vector2{};
}

namespace {
ProcessStatic<std::shared_ptr<Material>>& Sky() {
    static ProcessStatic<std::shared_ptr<Material>> sky{nullptr};
    return sky;
}
}  // namespace

std::shared_ptr<Material> RenderSettings::skybox() {
    return Sky().value;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> sky) {
    Sky().value = std::move(sky);
}

}  // namespace patrol
