#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/desktop/FocusNav.h"

union SDL_Event;

namespace patrol {

class Engine;

// A game controller through SDL's game-controller API, for the first pad plugged in. Its
// buttons, as the player bound them (by default below), become keys the game reads
// ("PadConfirm" A, "PadBack" B and Start, "PadCamera" Y) or presses of the HUD's animal buttons
// (X kick, right shoulder rear up, left shoulder stand) and the respawn button (Back). Each frame
// its sticks and triggers drive what is on screen: the triggers are gas and brake ("PadGas",
// "PadBrake") and the left stick steers as far as it is pushed (the "PadSteer" axis); in the flight
// the right stick works the lift lever and the left stick the helicopter's stick; an animal walks
// with the left stick (the "Horizontal" and "Vertical" axes). A stick only writes while it is
// pushed and once more when it comes back, so the touch controls keep working beside it.
class Gamepad {
public:
    Gamepad();
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Takes controller events (plugged in or out, buttons); others are ignored.
    void HandleEvent(const SDL_Event& e, Engine& engine);
    // Before each frame: the sticks and triggers into the game.
    void Apply(Engine& engine);

    // The d-pad button's direction, for moving focus on the menus; nothing for other buttons.
    static std::optional<NavDirection> DpadDirection(int button);
    // The left stick as it lies, right and up positive, -1 to 1 (0 without a controller).
    Vector2 LeftStick() const;

    bool Connected() const;
    const std::string& Name() const { return name_; }

private:
    void Open(int deviceIndex);

    struct Device;  // the open controller, in SDL's terms
    std::unique_ptr<Device> device_;
    std::string name_;
    bool leftStickWasOut_ = false;   // the left stick wrote last frame
    bool rightStickWasOut_ = false;  // the right stick wrote last frame
};

}  // namespace patrol
