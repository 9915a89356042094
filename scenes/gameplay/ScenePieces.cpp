/*
 * Builds the small pieces the gameplay scene is put together from: materials, boxes, triggers,
 * inclines and cameras. The object builders create an object under an optional or given parent,
 * set its local pose, add components and return a reference, so the caller can attach children or
 * change settings. Group and Draw carry the shared steps, and the larger builders call them.
 * Positions are local, so moving a parent moves what was built under it.
 */
#include "scenes/gameplay/ScenePieces.h"

#include "gameplay/AssignCamTarget.h"
#include "gameplay/CameraRotateEffect.h"
#include "platform/Physics.h"
#include "platform/SmoothFollow.h"

namespace patrol::gameplay_scene {

std::shared_ptr<Material> Paint(Color c, std::string name) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->name = std::move(name);
    return m;
}

void Place(SceneObject& o, Vector3 position, float yaw) {
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalRotation(Quaternion::Euler(0.f, yaw, 0.f));
}

// The active flag is applied before returning, so with false the caller adds its components to an
// object that is already switched off.
SceneObject& Group(Scene& s, std::string name, SceneObject* parent, bool active) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.SetActive(active);
    return o;
}

MeshRenderer& Draw(SceneObject& o, MeshRenderer::Shape shape, Vector3 size, Color color) {
    auto& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    r.size = size;
    // Paint makes a new material on each call, so changing one drawn object's material, as the
    // water surface does, leaves the others alone.
    r.material = Paint(color);
    return r;
}

SceneObject& DrawnBox(Scene& s, std::string name, SceneObject* parent, Vector3 at, Vector3 size,
                      Color color, bool solid) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition(at);
    Draw(o, MeshRenderer::Shape::Box, size, color);
    if (solid) o.AddComponent<BoxCollider>().size = size;
    return o;
}

SceneObject& TriggerBox(Scene& s, std::string name, SceneObject* parent, Vector3 at, Vector3 size,
                        std::string tag) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition(at);
    o.SetTag(std::move(tag));
    auto& box = o.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return o;
}

SceneObject& Incline(Scene& s, std::string name, SceneObject* parent, Vector3 foot, float width,
                     float length, float height, bool active) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition(foot);
    auto& mesh = o.AddComponent<MeshCollider>();
    // The origin lies in the middle of the foot edge: a width of 4 gives x from -2 to 2.
    const float w = width * 0.5f;
    // Top surface overlapping the deck by half a metre, and the back face down to the ground.
    mesh.vertices = {{-w, 0.f, 0.f},
                     {w, 0.f, 0.f},
                     {w, height, length + 0.5f},
                     {-w, height, length + 0.5f},
                     {-w, 0.f, length + 0.5f},
                     {w, 0.f, length + 0.5f}};
    // The first two triangles form the slope and the last two the back face. Their index order
    // makes the slope's normal point up and the back's towards +z, so keep it when editing the
    // vertices.
    mesh.indices = {0, 2, 1, 0, 3, 2, 4, 5, 2, 4, 2, 3};
    // The drawn ramp is a child so that it can be shifted by half its height and length while the
    // parent's origin stays at the foot.
    SceneObject& look = s.CreateObject("Shape", &o);
    look.transform().SetLocalPosition({0.f, height * 0.5f, length * 0.5f});
    Draw(look, MeshRenderer::Shape::Ramp, {width, height, length}, kRampColor);
    o.SetActive(active);
    return o;
}

SceneObject& OrbitCamera(Scene& s, SceneObject& parent, float distance, float height) {
    SceneObject& cam = Group(s, "RotateCam", &parent, false);
    cam.transform().SetLocalPosition({0.f, height, -distance});
    auto& c = cam.AddComponent<Camera>();
    c.depth = 10;  // over the follow and animal cameras while the win is shown
    // Sideways speed in step with the radius: every vehicle is circled at the same slow rate.
    cam.AddComponent<CameraRotateEffect>().speed = distance * 0.3f;
    return cam;
}

// The camera reference is followed at once, so the camera rig has to exist before the player is
// built.
void AimCamera(SceneObject& player, const Ref<SceneObject>& camera) {
    player.AddComponent<AssignCamTarget>().cam = camera->GetComponent<SmoothFollow>();
}

SceneObject& CamTarget(Scene& s, SceneObject& parent, float height) {
    SceneObject& t = Group(s, "CamTarget", &parent);
    t.transform().SetLocalPosition({0.f, height, 0.f});
    return t;
}

}  // namespace patrol::gameplay_scene
