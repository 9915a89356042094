#pragma once

#include "platform/Math.h"

union SDL_Event;

namespace patrol {

class Engine;
class FocusNav;
class StickRepeat;

// A key or controller button going down, as focus navigation takes it: the arrows and the
// d-pad move focus where they drive nothing (FocusNav::Navigable); Enter, Space and the
// controller's A press the focused button. True when taken, so the game does not see it as
// well; everything else (and every release) is left to the game.
bool NavigateEvent(FocusNav& focus, Engine& engine, const SDL_Event& e);

// One frame of the controller's left stick (right and up positive): steps of focus where the
// arrows are free; where it drives (or `blocked`, under a full-screen ad) no step, and none
// saved up for when a panel opens under the still-pushed stick.
void NavigateByStick(FocusNav& focus, StickRepeat& steps, Engine& engine, Vector2 stick, float dt,
                     bool blocked);

}  // namespace patrol
