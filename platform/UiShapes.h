#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Ui.h"

namespace patrol {

// Filled 2D shapes of the UI, drawn in their object's frame: centred on the object's rectangle
// and turned with every rotation about z up to the canvas (wheels, sectors, pegs, pointers).
// Sizes are canvas pixels before scaling.

// A ring sector (a pie slice when innerRadius is 0, a disc with a full sweep).
class UiSector : public Graphic {
    PATROL_COMPONENT(UiSector)
    float innerRadius = 0.f;     // px
    float outerRadius = 50.f;    // px
    float startDegrees = 0.f;    // counter-clockwise from the object's +x axis
    float sweepDegrees = 360.f;  // counter-clockwise extent
    int segmentsPerTurn = 96;    // smoothness of the arc

    // Triangles (three points each) in the object's local frame.
    std::vector<Vector2> Triangles() const;
};

// A convex polygon, points counter-clockwise in the object's local frame (px).
class UiPolygon : public Graphic {
    PATROL_COMPONENT(UiPolygon)
    std::vector<Vector2> points;

    std::vector<Vector2> Triangles() const;
};

// Where a UI object is drawn: its rectangle's centre on the screen, its rotation (radians,
// counter-clockwise) and scale composed up to its canvas, as UiRect and the 2D physics compose
// them.
struct UiFrame {
    Vector2 centre;
    float angle = 0.f;
    Vector2 scale{1.f, 1.f};
    Vector2 Apply(Vector2 local) const;
};
UiFrame UiFrameOf(const SceneObject& object);

}  // namespace patrol
