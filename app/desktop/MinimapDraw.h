#pragma once

#include "platform/Ui.h"

namespace patrol {

class SceneObject;
class UiPainter;

// Paints what a UI object shows beside its image: the minimap's top view inside its rectangle
// and the target arrow at the screen's edge. Objects with neither are left alone; an object
// scaled to nothing (the HUD hidden) paints nothing.
void DrawMapOverlays(UiPainter& painter, const SceneObject& object, const UiRect::Box& box);

}  // namespace patrol
