#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class Scene;
class Canvas;
class VehicleController;

// A material: a colour, named float properties and texture offsets. Shared by the renderers
// and images that use it, so an effect that changes it changes them all. The desktop renderer
// reads a few floats: "_Glow" (0 to 1, lit from within and pulsing: parking zones), "_Water"
// (1: a rippling, reflective surface), "_Ground" (1 grass, 2 asphalt: patches and grain) and
// "_Shine" (0 to 1, specular strength; default 0.25).
struct Material {
    std::string name;
    Color color;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vector2, std::less<>> textureOffsets;

    float GetFloat(std::string_view property) const;
    float GetFloat(std::string_view property, float fallback) const;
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
    // A modelled look the desktop draws in place of the plain shape, fitted to the same box of
    // `size` ("police-car", "tyre", ...; the desktop's model kit lists them). Empty: the plain
    // shape. Nothing but the drawing reads it; headless never builds the model.
    std::string model;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class RenderRegistry;
    std::size_t slot_ = 0;  // index in the registry's mesh list while registered
};

// A camera; the front-end renders through the active one with the highest depth.
class Camera : public Component {
    PATROL_COMPONENT(Camera)
    float fieldOfView = 60.f;  // degrees, vertical
    float nearClip = 0.3f;     // m
    float farClip = 1500.f;    // m
    int depth = 0;

    // The camera a frame is drawn through: the active one with the highest depth (the first
    // created of equals), or null.
    static Camera* Drawn(const Scene& scene);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class RenderRegistry;
    std::uint64_t serial_ = 0;  // creation order, for ties
};

// A directional light (the sun): it shines along its object's forward (+Z) axis.
class Light : public Component {
    PATROL_COMPONENT(Light)
    Color color;
    float intensity = 1.f;

    void OnEnabled() override;
    void OnDisabled() override;
};

// Rain falling around the camera while enabled; it also thickens the fog.
class RainFall : public Component {
    PATROL_COMPONENT(RainFall)
    int drops = 900;            // streaks in view at once
    float fallSpeed = 22.f;     // m/s
    float fogDensity = 0.012f;  // 1/m, replaces the scene's while it rains

    void OnEnabled() override;
    void OnDisabled() override;
};

// A soft dark disc on the ground below the object (vehicles, animals), sized in metres.
class BlobShadow : public Component {
    PATROL_COMPONENT(BlobShadow)
    Vector2 size{2.2f, 4.6f};  // m, across (x) and along (z) the object
    float groundY = 0.f;       // m, world height of the ground it falls on
    float opacity = 0.45f;     // 0 to 1

    void OnEnabled() override;
    void OnDisabled() override;
};

// Poses the drawn wheels of a vehicle from the vehicle controller on the same object after
// every frame, so they roll with the speed, steer with the steering angle and ride the
// suspension. `wheels` are front left, front right, rear left, rear right; each is a child
// object whose local X axis is the axle.
class VehicleWheels : public Component {
    PATROL_COMPONENT(VehicleWheels)
    std::array<Ref<SceneObject>, 4> wheels;  // scene references

    void OnAfterFrame() override;

private:
    Ref<VehicleController> vehicle_;  // found on the first frame that has one
};

// The drawn components of the loaded scene. Components add themselves when enabled (on an
// active object) and leave when disabled or destroyed, so the renderer and the pointer hit
// test never walk the scene; a frame touches only what is enabled. Pointers in the lists are
// valid until the component's OnDisabled.
class RenderRegistry {
public:
    // In creation order, so ties of depth or sorting order go to the first created.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    // In no particular order.
    const std::vector<MeshRenderer*>& Meshes() const { return meshes_; }
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<RainFall*>& Rain() const { return rain_; }
    const std::vector<BlobShadow*>& Shadows() const { return shadows_; }

    void Add(MeshRenderer& mesh);
    void Remove(MeshRenderer& mesh);
    void Add(Camera& camera);
    void Remove(const Camera& camera);
    void Add(Canvas& canvas, std::uint64_t serial);
    void Remove(const Canvas& canvas);
    void Add(Light& light);
    void Remove(const Light& light);
    void Add(RainFall& rain);
    void Remove(const RainFall& rain);
    void Add(BlobShadow& shadow);
    void Remove(const BlobShadow& shadow);

    // Creation serials for the ordered lists.
    std::uint64_t NextSerial() { return ++serial_; }

private:
    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;
    std::vector<std::uint64_t> canvasSerials_;  // parallel to canvases_
    std::vector<Light*> lights_;
    std::vector<RainFall*> rain_;
    std::vector<BlobShadow*> shadows_;
    std::uint64_t serial_ = 0;
};

// Scene-wide render settings: the sky, the ambient light and the fog.
namespace RenderSettings {
std::shared_ptr<Material> skybox();
void SetSkybox(std::shared_ptr<Material> sky);
Color ambientLight();  // added to every lit surface
void SetAmbientLight(Color ambient);
float fogDensity();  // 1/m, exponential fog towards the sky's horizon colour
void SetFogDensity(float density);
}  // namespace RenderSettings

}  // namespace patrol
