#include "scenes/gameplay/ScenePieces.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

SceneObject& Modelled(SceneObject& o, const char* model) {
    o.GetComponent<MeshRenderer>()->model = model;
    return o;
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

namespace {

// A wheel that strays towards the side of a ramp or deck rides up a kerb whose face leans
// inwards; the suspension pushes along the face's normal, so the wheel is led back to the middle
// instead of dropping over the edge. The lane between the kerbs takes the widest track with play.
constexpr float kKerbFreeHalfWidth = 1.f;  // m, from the middle to a kerb's foot
constexpr float kKerbSlope = 0.35f;        // rise per metre across the kerb
constexpr float kKerbMaxHeight = 0.15f;    // m
constexpr float kKerbMinWidth = 0.1f;      // m; narrower sides get none
constexpr float kKerbLeadIn = 1.f;         // m over which a ramp's kerbs rise from nothing
constexpr Color kKerbColor{0.85f, 0.15f, 0.1f, 1.f};

}  // namespace

void Kerbs(Scene& s, SceneObject& parent, float width, float length, float rise, bool leadIn) {
    const float half = width * 0.5f;
    const float kerb = half - kKerbFreeHalfWidth;
    if (kerb < kKerbMinWidth || length <= 0.f) return;
    const float top = std::min(kerb * kKerbSlope, kKerbMaxHeight);
    SceneObject& o = s.CreateObject("Kerbs", &parent);
    auto& mesh = o.AddComponent<MeshCollider>();
    // Rows across the way at z: each side's foot on the surface and its outer top edge.
    const float slope = rise / length;
    std::vector<std::pair<float, float>> rows;  // z, kerb height
    if (leadIn && length > kKerbLeadIn)
        rows = {{0.f, 0.f}, {kKerbLeadIn, top}, {length, top}};
    else
        rows = {{0.f, top}, {length, top}};
    for (const auto& [z, h] : rows) {
        const float y = z * slope;
        mesh.vertices.push_back({-half, y + h, z});
        mesh.vertices.push_back({-half + kerb, y, z});
        mesh.vertices.push_back({half - kerb, y, z});
        mesh.vertices.push_back({half, y + h, z});
    }
    for (int r = 0; r + 1 < static_cast<int>(rows.size()); ++r)
        for (int side : {0, 2}) {
            const int a = r * 4 + side, b = a + 1, c = a + 5, d = a + 4;
            mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
        }
    const float along = std::hypot(length, rise);
    const float pitch = -std::atan2(rise, length) / Quaternion::kDegToRad;
    for (float side : {-1.f, 1.f}) {
        SceneObject& look = s.CreateObject("Kerb", &o);
        look.transform().SetLocalPosition(
            {side * (half - kerb * 0.5f), rise * 0.5f + top * 0.25f, length * 0.5f});
        look.transform().SetLocalRotation(Quaternion::Euler(pitch, 0.f, 0.f));
        Draw(look, MeshRenderer::Shape::Box, {kerb, top * 0.5f, along}, kKerbColor);
    }
}

SceneObject& Incline(Scene& s, std::string name, SceneObject* parent, Vector3 foot, float width,
                     float length, float height, bool active) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition(foot);
    auto& mesh = o.AddComponent<MeshCollider>();
    const float w = width * 0.5f;
    // Top surface overlapping the deck by half a metre, and the back face down to the ground.
    mesh.vertices = {{-w, 0.f, 0.f},
                     {w, 0.f, 0.f},
                     {w, height, length + 0.5f},
                     {-w, height, length + 0.5f},
                     {-w, 0.f, length + 0.5f},
                     {w, 0.f, length + 0.5f}};
    mesh.indices = {0, 2, 1, 0, 3, 2, 4, 5, 2, 4, 2, 3};
    SceneObject& look = s.CreateObject("Shape", &o);
    look.transform().SetLocalPosition({0.f, height * 0.5f, length * 0.5f});
    Draw(look, MeshRenderer::Shape::Ramp, {width, height, length}, kRampColor).model = "ramp";
    Kerbs(s, o, width, length + 0.5f, height, true);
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
