/*
 * Projects the first active target through the drawn camera and, when it is out of view, places an
 * arrow for it. The target's position is taken into the camera's axes, then into shares of the
 * half screen, and last stretched along that direction to the edge of a band. Results stay in
 * public fields; `shown` is cleared first and set only at the end, so the position and angle count
 * only while it is true.
 */
#include "platform/TargetPointer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/Minimap.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(TargetPointer, Component) {
    b.Field("shown", &TargetPointer::shown)
        .Field("angleDegrees", &TargetPointer::angleDegrees)
        .Field("metres", &TargetPointer::metres);
}

void TargetPointer::OnAfterFrame() {
    shown = false;
    const SceneObject* target = nullptr;
    for (const Ref<SceneObject>& t : targets)
        if (t && t->ActiveInHierarchy()) {
            target = t.Get();
            break;
        }
    const Camera* camera = Camera::Drawn(Owner().GetScene());
    if (!target || !camera) return;
    const Vector3 p = target->transform().position();
    const SceneObject* player = from.Get();
    if (!player)
        if (const SceneObject* parent = Owner().Parent())
            if (const auto* map = parent->GetComponent<Minimap>()) player = map->target.Get();
    // Runs before the on-screen test, so the distance stays current while no arrow shows. Height
    // is ignored: 3 m east, 4 m north and 50 m up gives 5 m.
    if (player) {
        const Vector3 d = p - player->transform().position();
        metres = std::hypot(d.x, d.z);
    }
    const Transform& eye = camera->Owner().transform();
    const Quaternion q = eye.rotation();
    const Vector3 rel = p - eye.position();
    const Vector3 local{rel.Dot(q.Rotate(Vector3::Right())), rel.Dot(q.Rotate(Vector3::Up())),
                        rel.Dot(q.Rotate(Vector3::Forward()))};
    if (std::bit_cast<std::uint32_t>(camera->fieldOfView) !=
        std::bit_cast<std::uint32_t>(tanFov_)) {
        tanFov_ = camera->fieldOfView;
        tanHalfFov_ = std::tan(camera->fieldOfView * Quaternion::kDegToRad * 0.5f);
    }
    const float tanY = tanHalfFov_;
    const float aspect = Canvas::kReferenceWidth / Canvas::kReferenceHeight;
    Vector2 screen;  // share of the half screen, +x right, +y up
    // The division by depth needs a target in front of the eye; at zero or negative depth it would
    // blow up or mirror the direction.
    if (local.z > 1e-3f) {
        screen = {local.x / (local.z * tanY * aspect), local.y / (local.z * tanY)};
        const bool underHud = std::any_of(covered.begin(), covered.end(), [&](const Cover& c) {
            return screen.x >= c.min.x && screen.x <= c.max.x && screen.y >= c.min.y &&
                   screen.y <= c.max.y;
        });
        if (!underHud && std::abs(screen.x) <= kOnScreen && std::abs(screen.y) <= kOnScreen) return;
    } else {
        // Behind the camera: point the way to turn, downwards when it is straight behind.
        screen = {local.x, std::min(local.y, 0.f)};
        if (std::abs(screen.x) < 1e-3f && std::abs(screen.y) < 1e-3f) screen = {0.f, -1.f};
    }
    // Out from the centre along the way to the target, to the edge of the band.
    float scale = 1e9f;
    // The nearest edge wins: (2, 0.5) with limits of 0.86 gives min(0.43, 1.72), so the arrow
    // stands at (0.86, 0.215).
    if (screen.x > 0.f) scale = std::min(scale, bandMax.x / screen.x);
    if (screen.x < 0.f) scale = std::min(scale, bandMin.x / screen.x);
    if (screen.y > 0.f) scale = std::min(scale, bandMax.y / screen.y);
    if (screen.y < 0.f) scale = std::min(scale, bandMin.y / screen.y);
    screen = screen * scale;
    shown = true;
    at = {Canvas::kReferenceWidth * 0.5f * (1.f + screen.x),
          Canvas::kReferenceHeight * 0.5f * (1.f + screen.y)};
    // Half-screen shares are stretched by the aspect ratio, so the angle is taken in pixels.
    angleDegrees =
        std::atan2(screen.y * Canvas::kReferenceHeight, screen.x * Canvas::kReferenceWidth) /
        Quaternion::kDegToRad;
}

}  // namespace patrol
