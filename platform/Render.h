#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace patrol {

class Scene;

// A material: a colour, named float properties and texture offsets. Shared by the renderers
// and images that use it, so an effect that changes it changes them all.
struct Material {
    std::string name;
    Color color;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vector2, std::less<>> textureOffsets;

    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset) {
        textureOffsets[std::string(property)] = offset;
    }
};

// What a 3D object looks like: a primitive shape of the transform's size and a material.
class MeshRenderer : public Component {
    PATROL_COMPONENT(MeshRenderer)
    enum class Shape { Box, Sphere, Cylinder, Plane, Ramp };
    Shape shape = Shape::Box;
    Vector3 size = Vector3::One();  // m, before the transform's scale
    std::shared_ptr<Material> material = std::make_shared<Material>();
};

// A camera; the front-end renders through the active one with the highest depth.
class Camera : public Component {
    PATROL_COMPONENT(Camera)
    float fieldOfView = 60.f;  // degrees, vertical
    int depth = 0;

    // The camera a frame is drawn through: the active one with the highest depth (the first
    // of equals), or null.
    static Camera* Drawn(const Scene& scene);
};

class Light : public Component {
    PATROL_COMPONENT(Light)
    Color color;
    float intensity = 1.f;
};

// Scene-wide render settings: the sky.
namespace RenderSettings {
std::shared_ptr<Material> skybox();
void SetSkybox(std::shared_ptr<Material> sky);
}  // namespace RenderSettings

}  // namespace patrol
