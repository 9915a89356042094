#pragma once

#include <optional>
#include <set>
#include <string>

struct SDL_KeyboardEvent;

namespace patrol {

class Engine;
enum class KeyAction;

// The keyboard as the player bound it: each key event is read by its physical position
// (scancode) and becomes the game key of the action bound there, so WASD stays under the same
// fingers on any layout. A rebinding the options screen waits for takes the next key instead.
// With toggled pedals a press latches a car's or truck's gas or brake until the next press.
class KeyBindings {
public:
    // Reads the key names of the player's layout from now on (needs SDL's video).
    static void UseLayoutNames();

    // A key down or up. Returns the action bound to the key when it is the desktop's own
    // (full screen, frame-rate counter), which the caller carries out; the game's keys are set
    // here.
    std::optional<KeyAction> Handle(const SDL_KeyboardEvent& e, Engine& engine);
    // Once a frame: latched pedals let go when the mission pauses, ends or is left, or the
    // driving controls go (the player gets out, the helicopter takes over).
    void Update(Engine& engine);
    // Every key the game holds from here is let go (the window lost the keyboard).
    void ReleaseAll(Engine& engine);

private:
    std::set<std::string> latched_;  // game keys held by a toggle press
};

}  // namespace patrol
