/*
 * Paints the minimap and the target arrow for a UI object that carries those components.
 * DrawMapOverlays looks the components up and passes the enabled ones to DrawMap and DrawArrow,
 * which turn their data into polygons, marks and text on the painter. The map is fitted to the
 * object's box, while the arrow uses the position stored in its own component.
 */
#include "app/desktop/MinimapDraw.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/desktop/UiPainter.h"
#include "platform/Minimap.h"
#include "platform/SceneObject.h"
#include "platform/TargetPointer.h"

namespace patrol {

namespace {

// The return after the switch covers a value that matches no enumerator.
Color LayerColor(Minimap::Layer layer) {
    switch (layer) {
        case Minimap::Layer::Road:
            return {0.55f, 0.56f, 0.6f, 0.95f};
        case Minimap::Layer::Water:
            return {0.2f, 0.5f, 0.95f, 0.95f};
        case Minimap::Layer::Carrier:
            return {0.95f, 0.75f, 0.2f, 1.f};
        case Minimap::Layer::Zone:
            return {0.2f, 1.f, 0.35f, 1.f};
        case Minimap::Layer::Traffic:
            return {1.f, 0.3f, 0.25f, 1.f};
        case Minimap::Layer::Player:
            return {1.f, 1.f, 1.f, 1.f};
    }
    return Color::White();
}

constexpr Color kZoneEdge{0.2f, 1.f, 0.35f, 1.f};
constexpr float kZoneDot = 7.f;       // canvas px, half size of the zone's mark at the map's edge
constexpr float kArrowLength = 34.f;  // canvas px
constexpr float kArrowWidth = 26.f;
constexpr Color kArrowColor{0.2f, 1.f, 0.35f, 0.95f};
constexpr Color kArrowShadow{0.f, 0.f, 0.f, 0.45f};
constexpr float kDistanceSize = 18.f;

void DrawMap(UiPainter& painter, const Minimap& map, const UiRect::Box& box) {
    const Vector2 centre = (box.min + box.max) * 0.5f;
    const Vector2 half = (box.max - box.min) * 0.5f;
    // Map points are relative to the box, with 0 at its centre and -1 and 1 at its edges. In a box
    // from x = 100 to 300, p.x = 0.5 lands at 200 + 0.5 * 100 = 250. Nothing is clipped here.
    auto place = [&](Vector2 p) {
        return Vector2{centre.x + p.x * half.x, centre.y + p.y * half.y};
    };
    // Shapes go to the painter in the order of Content, so that order decides which overlaps
    // which.
    for (const Minimap::Shape& shape : map.Content()) {
        std::vector<Vector2> points;
        points.reserve(shape.points.size());
        for (Vector2 p : shape.points) points.push_back(place(p));
        painter.Polygon(points, LayerColor(shape.layer));
    }
    // The zone beyond the map's reach: a mark on its edge, the way to go.
    if (auto zone = map.Zone(); zone && !zone->onMap) {
        const Vector2 at = place(zone->at);
        painter.Rect(at.x - kZoneDot, at.y - kZoneDot, at.x + kZoneDot, at.y + kZoneDot, kZoneEdge,
                     kZoneDot);
    }
}

void DrawArrow(UiPainter& painter, const TargetPointer& pointer) {
    if (!pointer.shown) return;
    const float a = pointer.angleDegrees * Quaternion::kDegToRad;
    // f points along the arrow, with angle 0 to the right, and side is f turned a quarter
    // anticlockwise.
    const Vector2 f{std::cos(a), std::sin(a)}, side{-f.y, f.x};
    auto arrow = [&](Vector2 at, Color color) {
        // Around the centre, the tip is 17 px ahead, the barbs are 17 px behind and 13 px to each
        // side, and the notch between them is 6.8 px behind.
        painter.Polygon({at + f * (kArrowLength * 0.5f),
                         at - f * (kArrowLength * 0.5f) + side * (kArrowWidth * 0.5f),
                         at - f * (kArrowLength * 0.2f),
                         at - f * (kArrowLength * 0.5f) - side * (kArrowWidth * 0.5f)},
                        color);
    };
    // The shadow goes first so that the arrow covers it.
    arrow(pointer.at + Vector2{2.f, -2.f}, kArrowShadow);
    arrow(pointer.at, kArrowColor);
    if (pointer.metres > 0.f) {
        // Sits 37.4 px behind the centre, clear of the 17 px tail, whichever way the arrow points.
        const Vector2 label = pointer.at - f * (kArrowLength * 1.1f);
        // Rounded to whole metres: 149.6 reads "150 m".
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
