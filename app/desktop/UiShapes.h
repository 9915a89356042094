#pragma once

namespace patrol {

class SceneObject;
class UiPainter;

// Draws what the axis-aligned UI pass cannot: the filled shapes (UiSector, UiPolygon) and the
// images and texts that sit in a turned frame (a wheel's slices, labels and pegs), placed and
// turned with it; texts stay level so they read at any angle. Returns true when it drew the
// object's own graphics, so the caller skips its axis-aligned drawing of them (children are
// the caller's). Call between UiPainter::Begin and End.
bool DrawUiShapes(UiPainter& painter, SceneObject& object);

}  // namespace patrol
