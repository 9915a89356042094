#include "app/desktop/NavEvents.h"

#include <SDL.h>

#include <optional>

#include "app/desktop/FocusNav.h"
#include "app/desktop/Gamepad.h"
#include "platform/PlayerOptions.h"

namespace patrol {

namespace {

// The arrow keys by position: the same on every layout, whatever they are bound to in a mission.
std::optional<NavDirection> ArrowDirection(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_UP:
            return NavDirection::Up;
        case SDL_SCANCODE_DOWN:
            return NavDirection::Down;
        case SDL_SCANCODE_LEFT:
            return NavDirection::Left;
        case SDL_SCANCODE_RIGHT:
            return NavDirection::Right;
        default:
            return std::nullopt;
    }
}

// True means that focus was free to move, even if Move finds no button that way.
bool Navigate(FocusNav& focus, Engine& engine, std::optional<NavDirection> direction) {
    if (!direction || !FocusNav::Navigable(engine)) return false;
    focus.Move(engine, *direction);
    return true;
}

}  // namespace

bool NavigateEvent(FocusNav& focus, Engine& engine, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            const SDL_Scancode key = e.key.keysym.scancode;
            // A held arrow walks on at the keyboard's repeat rate, once the ring is up: an arrow
            // held down for the driving when a panel opened does not start it. A held Enter
            // presses once.
            const auto direction = ArrowDirection(key);
            if (direction && e.key.repeat && !focus.Focused()) return FocusNav::Navigable(engine);
            if (Navigate(focus, engine, direction)) return true;
            const PlayerOptions& o = PlayerOptions::Current();
            const int bound = static_cast<int>(key);
            const bool confirm = key == SDL_SCANCODE_KP_ENTER ||
                                 bound == o.Key(KeyAction::Return) ||
                                 bound == o.Key(KeyAction::Space);
            return confirm && !e.key.repeat && focus.Activate(engine);
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (Navigate(focus, engine, Gamepad::DpadDirection(e.cbutton.button))) return true;
            return PlayerOptions::Current().ActionOfPad(e.cbutton.button) == PadAction::Confirm &&
                   focus.Activate(engine);
        default:
            return false;
    }
}

void NavigateByStick(FocusNav& focus, StickRepeat& steps, Engine& engine, Vector2 stick, float dt,
                     bool blocked) {
    // Hold notes where the stick is pushed, so one still held over when navigation frees up does
    // not step at once.
    if (blocked || !FocusNav::Navigable(engine)) {
        steps.Hold(stick.x, stick.y);
        return;
    }
    if (const auto step = steps.Update(stick.x, stick.y, dt)) focus.Move(engine, *step);
}

}  // namespace patrol
