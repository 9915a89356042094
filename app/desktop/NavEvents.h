#pragma once

union SDL_Event;

namespace patrol {

class Engine;
class FocusNav;

// A key or controller button going down, as focus navigation takes it: the arrows and the
// d-pad move focus where they drive nothing (FocusNav::Navigable); Enter, Space and the
// controller's A press the focused button. True when taken, so the game does not see it as
// well; everything else (and every release) is left to the game.
bool NavigateEvent(FocusNav& focus, Engine& engine, const SDL_Event& e);

}  // namespace patrol
