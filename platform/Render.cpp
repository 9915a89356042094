/*
 * Keeps the registry of what there is to draw: components enter its lists when enabled and leave
 * them when disabled, so the raw pointers there rely on the disable hook running before a
 * component goes away. Cameras and canvases are kept sorted by serial, while lights, rain and
 * shadows stay in the order they were enabled. Vehicle wheels are posed here after the frame, and
 * the scene-wide sky, ambient light and fog live in one shared record behind RenderSettings.
 */
#include "platform/Render.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ProcessState.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(MeshRenderer, Component) {}
PATROL_DEFINE_COMPONENT(Camera, Component) {
    b.Field("depth", &Camera::depth);
    b.Field("fieldOfView", &Camera::fieldOfView);
}
PATROL_DEFINE_COMPONENT(Light, Component) {
    b.Field("intensity", &Light::intensity);
}
PATROL_DEFINE_COMPONENT(RainFall, Component) {
    b.Field("drops", &RainFall::drops);
    b.Field("fogDensity", &RainFall::fogDensity);
}
PATROL_DEFINE_COMPONENT(BlobShadow, Component) {
    b.Field("opacity", &BlobShadow::opacity);
}
PATROL_DEFINE_COMPONENT(VehicleWheels, Component) {}

void VehicleWheels::OnAfterFrame() {
    // The handle is looked up again whenever it reads empty, so a controller added late or
    // replaced is still found.
    if (!vehicle_) vehicle_ = Owner().GetComponent<VehicleController>();
    const VehicleController* vehicle = vehicle_.Get();
    if (!vehicle) return;
    std::array<VehicleController::WheelPose, 4> poses;
    const auto count = static_cast<std::size_t>(vehicle->LocalWheels(poses));
    const Transform& body = Owner().transform();
    for (std::size_t i = 0; i < wheels.size() && i < count; ++i) {
        SceneObject* w = wheels[i].Get();
        if (!w) continue;
        Transform& t = w->transform();
        // The poses are relative to the body, so they can be written directly only to its
        // immediate children. Under any other parent the same numbers would be read in the wrong
        // space, so they are converted to world space first.
        if (t.Parent() == &body) {
            t.SetLocalPosition(poses[i].position);
            t.SetLocalRotation(poses[i].rotation);
        } else {
            t.SetPositionAndRotation(body.TransformPoint(poses[i].position),
                                     body.rotation() * poses[i].rotation);
        }
    }
}

namespace {
RenderRegistry& Registry() {
    return Engine::Get().Render();
}

// Compares addresses, keeps the order of the remaining entries and does nothing when the item is
// absent. The cost is linear in the list's length.
template <class T>
void Erase(std::vector<T*>& list, const T& item) {
    std::erase(list, &item);
}
}  // namespace

void MeshRenderer::OnEnabled() {
    Registry().Add(*this);
}
void MeshRenderer::OnDisabled() {
    Registry().Remove(*this);
}

void Camera::OnCreated() {
    // Taken once at creation rather than on enabling, so a camera switched off and on returns to
    // its old place in the sorted list.
    serial_ = Registry().NextSerial();
}
void Camera::OnEnabled() {
    Registry().Add(*this);
}
void Camera::OnDisabled() {
    Registry().Remove(*this);
}

void Light::OnEnabled() {
    Registry().Add(*this);
}
void Light::OnDisabled() {
    Registry().Remove(*this);
}
void RainFall::OnEnabled() {
    Registry().Add(*this);
}
void RainFall::OnDisabled() {
    Registry().Remove(*this);
}
void BlobShadow::OnEnabled() {
    Registry().Add(*this);
}
void BlobShadow::OnDisabled() {
    Registry().Remove(*this);
}

Camera* Camera::Drawn(const Scene& /*scene*/) {
    Camera* best = nullptr;
    // The strict comparison lets the lowest serial win a tie: depths 0, 2, 2 pick the second
    // camera. With no camera enabled the result is null.
    for (Camera* c : Registry().Cameras())
        if (!best || c->depth > best->depth) best = c;
    return best;
}

// Meshes come and go by the thousand (scenery switched per level): a swap with the last
// entry keeps both operations constant-time.
void RenderRegistry::Add(MeshRenderer& mesh) {
    mesh.slot_ = meshes_.size();
    meshes_.push_back(&mesh);
}

void RenderRegistry::Remove(MeshRenderer& mesh) {
    const std::size_t slot = mesh.slot_;
    // The slot is not cleared on removal, so it may be stale and now belong to another mesh. The
    // address check turns a repeated removal into a no-op.
    if (slot >= meshes_.size() || meshes_[slot] != &mesh) return;
    meshes_[slot] = meshes_.back();
    // The moved mesh must learn its new place: removing B from A, B, C, D puts D in slot 1 and
    // leaves A, D, C.
    meshes_[slot]->slot_ = slot;
    meshes_.pop_back();
}

void RenderRegistry::Add(Camera& camera) {
    auto at =
        std::upper_bound(cameras_.begin(), cameras_.end(), &camera,
                         [](const Camera* a, const Camera* b) { return a->serial_ < b->serial_; });
    cameras_.insert(at, &camera);
}
void RenderRegistry::Remove(const Camera& camera) {
    Erase(cameras_, camera);
}

void RenderRegistry::Add(Canvas& canvas, std::uint64_t serial) {
    auto at = std::upper_bound(canvasSerials_.begin(), canvasSerials_.end(), serial);
    // The index is taken before the insertion, which may invalidate the iterator. It keeps both
    // arrays parallel: adding serial 7 to 2, 5, 9 gives index 2 in each.
    const auto index = at - canvasSerials_.begin();
    canvasSerials_.insert(at, serial);
    canvases_.insert(canvases_.begin() + index, &canvas);
}
void RenderRegistry::Remove(const Canvas& canvas) {
    auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
    if (it == canvases_.end()) return;
    // The serial goes first because its position is computed from the iterator that the next erase
    // invalidates.
    canvasSerials_.erase(canvasSerials_.begin() + (it - canvases_.begin()));
    canvases_.erase(it);
}

void RenderRegistry::Add(Light& light) {
    lights_.push_back(&light);
}
void RenderRegistry::Remove(const Light& light) {
    Erase(lights_, light);
}
void RenderRegistry::Add(RainFall& rain) {
    rain_.push_back(&rain);
}
void RenderRegistry::Remove(const RainFall& rain) {
    Erase(rain_, rain);
}
void RenderRegistry::Add(BlobShadow& shadow) {
    shadows_.push_back(&shadow);
}
void RenderRegistry::Remove(const BlobShadow& shadow) {
    Erase(shadows_, shadow);
}

float Material::GetFloat(std::string_view property) const {
    return GetFloat(property, 0.f);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats.find(property);
    // The fallback stands in only for a missing property; a stored 0 is returned as 0.
    return it != floats.end() ? it->second : fallback;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textureOffsets.find(property);
    return it != textureOffsets.end() ? it->second : Vector2{};
}

namespace {
struct SceneLook {
    std::shared_ptr<Material> sky;
    Color ambient{0.38f, 0.40f, 0.46f, 1.f};
    float fogDensity = 0.0035f;
};
ProcessStatic<SceneLook>& Look() {
    // Built on the first call, so the defaults are in place however early a setting is read. The
    // sky starts out null.
    static ProcessStatic<SceneLook> look{SceneLook{}};
    return look;
}
}  // namespace

std::shared_ptr<Material> RenderSettings::skybox() {
    return Look().value.sky;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> sky) {
    Look().value.sky = std::move(sky);
}
Color RenderSettings::ambientLight() {
    return Look().value.ambient;
}
void RenderSettings::SetAmbientLight(Color ambient) {
    Look().value.ambient = ambient;
}
float RenderSettings::fogDensity() {
    return Look().value.fogDensity;
}
void RenderSettings::SetFogDensity(float density) {
    Look().value.fogDensity = density;
}

}  // namespace patrol
