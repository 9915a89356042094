/*
 * Turns UI shapes into triangle lists and works out where they lie on the screen. The Triangles
 * methods build points in the object's local frame, three to a triangle. UiFrameOf composes
 * position, rotation and scale from the canvas down to one object, and UiFrame::Apply carries a
 * local point through that result. Nothing is cached, so a call reflects the fields and transforms
 * as they are at that moment.
 */
#include "platform/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(UiSector, Graphic) {
    b.Field("innerRadius", &UiSector::innerRadius);
    b.Field("outerRadius", &UiSector::outerRadius);
    b.Field("startDegrees", &UiSector::startDegrees);
    b.Field("sweepDegrees", &UiSector::sweepDegrees);
}

PATROL_DEFINE_COMPONENT(UiPolygon, Graphic) {}

std::vector<Vector2> UiSector::Triangles() const {
    std::vector<Vector2> out;
    const float sweep = std::clamp(sweepDegrees, 0.f, 360.f);
    if (sweep <= 0.f || outerRadius <= innerRadius) return out;
    // The segment count follows the sweep, rounded up: at 96 per turn a 90 degree sector gets 24,
    // and a very thin one still gets 1.
    const int steps = std::max(
        1, static_cast<int>(std::ceil(static_cast<float>(segmentsPerTurn) * sweep / 360.f)));
    const float toRad = std::numbers::pi_v<float> / 180.f;
    auto at = [&](float r, int i) {
        const float a =
            (startDegrees + sweep * static_cast<float>(i) / static_cast<float>(steps)) * toRad;
        return Vector2{r * std::cos(a), r * std::sin(a)};
    };
    for (int i = 0; i < steps; ++i) {
        const Vector2 o0 = at(outerRadius, i), o1 = at(outerRadius, i + 1);
        if (innerRadius <= 0.f) {
            out.insert(out.end(), {Vector2{}, o0, o1});
        } else {
            const Vector2 i0 = at(innerRadius, i), i1 = at(innerRadius, i + 1);
            out.insert(out.end(), {i0, o0, o1, i0, o1, i1});
        }
    }
    return out;
}

std::vector<Vector2> UiPolygon::Triangles() const {
    std::vector<Vector2> out;
    // A fan around the first point, which fits a convex outline; n points give n - 2 triangles.
    // Writing the test as i + 1 < size keeps the unsigned size from wrapping when there are no
    // points.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        out.insert(out.end(), {points[0], points[i], points[i + 1]});
    return out;
}

Vector2 UiFrame::Apply(Vector2 local) const {
    const float c = std::cos(angle), s = std::sin(angle);
    const Vector2 v{local.x * scale.x, local.y * scale.y};
    return {centre.x + v.x * c - v.y * s, centre.y + v.x * s + v.y * c};
}

UiFrame UiFrameOf(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    const SceneObject* canvas = nullptr;
    for (const SceneObject* p = &object; p; p = p->Parent()) {
        if (p->GetComponent<Canvas>()) {
            canvas = p;
            break;
        }
        chain.push_back(p);
    }
    UiFrame frame;
    frame.centre = {Canvas::kReferenceWidth / 2.f, Canvas::kReferenceHeight / 2.f};
    if (canvas) {
        const Vector3 s = canvas->transform().localScale();
        frame.scale = {s.x, s.y};
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& t = (*it)->transform();
        const Vector3 p = t.localPosition();
        // The centre has to move before angle and scale change, because an object's offset is
        // measured in its parent's frame, not in its own.
        frame.centre = frame.Apply({p.x, p.y});
        const Vector3 r = t.localRotation().Rotate(Vector3::Right());
        frame.angle += std::atan2(r.y, r.x);
        const Vector3 s = t.localScale();
        frame.scale = {frame.scale.x * s.x, frame.scale.y * s.y};
    }
    return frame;
}

}  // namespace patrol
