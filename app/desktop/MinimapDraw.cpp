#include "app/desktop/MinimapDraw.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/desktop/MeshBatches.h"
#include "app/desktop/UiPainter.h"
#include "platform/Minimap.h"
#include "platform/SceneObject.h"
#include "platform/TargetPointer.h"

namespace patrol {

namespace {

// `safe`: the colour-blind palette, where the zone is sky blue and the water a darker blue.
Color LayerColor(Minimap::Layer layer, bool safe) {
    switch (layer) {
        case Minimap::Layer::Road:
            return {0.55f, 0.56f, 0.6f, 0.95f};
        case Minimap::Layer::Water:
            return safe ? Color{0.05f, 0.2f, 0.5f, 0.95f} : Color{0.2f, 0.5f, 0.95f, 0.95f};
        case Minimap::Layer::Carrier:
            return {0.95f, 0.75f, 0.2f, 1.f};
        case Minimap::Layer::Zone:
            return safe ? kSafeTarget : Color{0.2f, 1.f, 0.35f, 1.f};
        case Minimap::Layer::Traffic:
            return {1.f, 0.3f, 0.25f, 1.f};
        case Minimap::Layer::Player:
            return {1.f, 1.f, 1.f, 1.f};
    }
    return Color::White();
}

constexpr float kZoneDot = 7.f;       // canvas px, half size of the zone's mark at the map's edge
constexpr float kArrowLength = 34.f;  // canvas px
constexpr float kArrowWidth = 26.f;
constexpr Color kArrowShadow{0.f, 0.f, 0.f, 0.45f};
constexpr float kDistanceSize = 18.f;
constexpr Color kHalo{1.f, 1.f, 1.f, 1.f};
constexpr Color kCore{0.08f, 0.08f, 0.1f, 0.9f};
constexpr float kHaloPx = 3.f;   // canvas px the zone's white rim stands out
constexpr float kCrossPx = 5.f;  // canvas px, half the arm of the cross on the zone

Vector2 Centre(const std::vector<Vector2>& points) {
    Vector2 c{};
    for (Vector2 p : points) c = c + p;
    return points.empty() ? c : c * (1.f / static_cast<float>(points.size()));
}

// The outline grown or shrunk about its centre: by `px` canvas px, then by `scale`.
std::vector<Vector2> Around(const std::vector<Vector2>& points, float scale, float px) {
    const Vector2 c = Centre(points);
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (Vector2 p : points) {
        const Vector2 d = p - c;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const float grow = length > 0.f ? (length * scale + px) / length : 0.f;
        out.push_back(c + d * grow);
    }
    return out;
}

// Each kind of mark has a shape of its own, so that none is told by colour alone: the zone a
// white rim and a white cross, a carrier a dark core, traffic plain.
void DrawShape(UiPainter& painter, const Minimap::Shape& shape,
               const std::vector<Vector2>& points) {
    const Color fill = LayerColor(shape.layer, painter.SafePalette());
    if (shape.layer == Minimap::Layer::Zone) {
        painter.Polygon(Around(points, 1.f, kHaloPx), kHalo);
        painter.Polygon(points, fill);
        const Vector2 c = Centre(points);
        painter.Rect(c.x - kCrossPx, c.y - 1.f, c.x + kCrossPx, c.y + 1.f, kHalo);
        painter.Rect(c.x - 1.f, c.y - kCrossPx, c.x + 1.f, c.y + kCrossPx, kHalo);
        return;
    }
    painter.Polygon(points, fill);
    if (shape.layer == Minimap::Layer::Carrier) painter.Polygon(Around(points, 0.45f, 0.f), kCore);
}

void DrawMap(UiPainter& painter, const Minimap& map, const UiRect::Box& box) {
    const Vector2 centre = (box.min + box.max) * 0.5f;
    const Vector2 half = (box.max - box.min) * 0.5f;
    auto place = [&](Vector2 p) {
        return Vector2{centre.x + p.x * half.x, centre.y + p.y * half.y};
    };
    for (const Minimap::Shape& shape : map.Content()) {
        std::vector<Vector2> points;
        points.reserve(shape.points.size());
        for (Vector2 p : shape.points) points.push_back(place(p));
        DrawShape(painter, shape, points);
    }
    // The zone beyond the map's reach: a ringed mark on its edge, the way to go.
    if (auto zone = map.Zone(); zone && !zone->onMap) {
        const Vector2 at = place(zone->at);
        const float r = kZoneDot + kHaloPx;
        painter.Rect(at.x - r, at.y - r, at.x + r, at.y + r, kHalo, r);
        painter.Rect(at.x - kZoneDot, at.y - kZoneDot, at.x + kZoneDot, at.y + kZoneDot,
                     LayerColor(Minimap::Layer::Zone, painter.SafePalette()), kZoneDot);
    }
}

void DrawArrow(UiPainter& painter, const TargetPointer& pointer) {
    if (!pointer.shown) return;
    const float a = pointer.angleDegrees * Quaternion::kDegToRad;
    const Vector2 f{std::cos(a), std::sin(a)}, side{-f.y, f.x};
    auto arrow = [&](Vector2 at, Color color) {
        painter.Polygon({at + f * (kArrowLength * 0.5f),
                         at - f * (kArrowLength * 0.5f) + side * (kArrowWidth * 0.5f),
                         at - f * (kArrowLength * 0.2f),
                         at - f * (kArrowLength * 0.5f) - side * (kArrowWidth * 0.5f)},
                        color);
    };
    arrow(pointer.at + Vector2{2.f, -2.f}, kArrowShadow);
    Color colour = LayerColor(Minimap::Layer::Zone, painter.SafePalette());
    colour.a = 0.95f;
    arrow(pointer.at, colour);
    if (pointer.metres > 0.f) {
        const Vector2 label = pointer.at - f * (kArrowLength * 1.1f);
        painter.Label(std::to_string(static_cast<int>(std::lround(pointer.metres))) + " m", label.x,
                      label.y, kDistanceSize, Color::White());
    }
}

}  // namespace

void DrawMapOverlays(UiPainter& painter, const SceneObject& object, const UiRect::Box& box) {
    // A box under one pixel either way also hides the arrow, although the arrow never uses the
    // box.
    if (box.max.x - box.min.x < 1.f || box.max.y - box.min.y < 1.f) return;
    if (const auto* map = object.GetComponent<Minimap>(); map && map->Enabled())
        DrawMap(painter, *map, box);
    if (const auto* pointer = object.GetComponent<TargetPointer>(); pointer && pointer->Enabled())
        DrawArrow(painter, *pointer);
}

}  // namespace patrol
