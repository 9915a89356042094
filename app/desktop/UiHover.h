#pragma once

#include "platform/Math.h"

namespace patrol {

class SceneObject;
class UiSystem;

// The control that a mouse resting at `p` (canvas px) lights up: the one a click there would
// reach, found by the same hit test, when it would act on it. Nothing for a disabled button, for
// a control covered by another graphic, or while a pointer is held down (the held control is
// drawn pressed instead).
SceneObject* HoverTarget(const UiSystem& ui, Vector2 p);

}  // namespace patrol
