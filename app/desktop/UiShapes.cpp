#include "app/desktop/UiShapes.h"

#include <cmath>
#include <vector>

#include "app/desktop/UiPainter.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/UiShapes.h"

namespace patrol {

namespace {
// Whether a rotation about z turns the object or one of its ancestors below the canvas.
bool Turned(const SceneObject& o) {
    for (const SceneObject* p = &o; p && !p->GetComponent<Canvas>(); p = p->Parent()) {
        const Vector3 r = p->transform().localRotation().Rotate(Vector3::Right());
        if (std::abs(r.y) > 1e-5f || r.x < 0.f) return true;
    }
    return false;
}

// The shape's triangles, drawn as fans of three (the painter fills fans around a first point).
void Fill(UiPainter& painter, const std::vector<Vector2>& triangles, const UiFrame& frame,
          Color colour) {
    if (triangles.size() < 3) return;
    // A pie sector is a fan around its centre already: one call for the whole shape.
    std::vector<Vector2> fan{frame.Apply(triangles[0])};
    bool sharedCentre = true;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        sharedCentre = sharedCentre && triangles[i] == triangles[0];
    if (sharedCentre) {
        for (std::size_t i = 1; i < triangles.size(); i += 3)
            fan.push_back(frame.Apply(triangles[i]));
        fan.push_back(frame.Apply(triangles.back()));
        painter.Polygon(fan, colour);
        return;
    }
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        painter.Polygon({frame.Apply(triangles[i]), frame.Apply(triangles[i + 1]),
                         frame.Apply(triangles[i + 2])},
                        colour);
}
}  // namespace

bool DrawUiShapes(UiPainter& painter, SceneObject& o) {
    auto* sector = o.GetComponent<UiSector>();
    auto* polygon = o.GetComponent<UiPolygon>();
    const bool turned = Turned(o);
    if (!sector && !polygon && !turned) return false;
    const UiFrame frame = UiFrameOf(o);
    if (sector && sector->Enabled()) Fill(painter, sector->Triangles(), frame, sector->color);
    if (polygon && polygon->Enabled()) Fill(painter, polygon->Triangles(), frame, polygon->color);
    if (!turned) return true;
    const auto* rect = o.GetComponent<UiRect>();
    const Vector2 half = rect ? rect->size * 0.5f : Vector2{};
    if (auto* img = o.GetComponent<Image>(); img && img->Enabled() && half.x > 0.f)
        painter.Polygon({frame.Apply({-half.x, -half.y}), frame.Apply({half.x, -half.y}),
                         frame.Apply({half.x, half.y}), frame.Apply({-half.x, half.y})},
                        img->color);
    // Drawn upright where the turn puts it, fitted to its rectangle as an unturned text is.
    if (auto* t = o.GetComponent<Text>(); t && t->Enabled() && !t->text.empty()) {
        const float size = static_cast<float>(t->fontSize) * std::abs(frame.scale.y);
        if (half.x > 0.f)
            painter.FittedLabel(
                t->text, frame.centre.x, frame.centre.y, size,
                {half.x * 2.f * std::abs(frame.scale.x), half.y * 2.f * std::abs(frame.scale.y)},
                t->color);
        else
            painter.Label(t->text, frame.centre.x, frame.centre.y, size, t->color);
    }
    return true;
}

}  // namespace patrol
