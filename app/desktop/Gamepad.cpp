/*
 * Keeps at most one SDL controller open and feeds it to the game by two routes. HandleEvent reacts
 * to SDL's events: it opens or closes the pad and turns a bound button into a game key or a press
 * of an on-screen button. Apply polls the sticks and triggers instead and writes their state to
 * the input, or to the on-screen stick and lever when those are shown. Both routes do nothing
 * without an open pad, and the two "was out" flags carry over from one Apply to the next so that a
 * stick at rest stops writing.
 */
#include "app/desktop/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "gameplay/Joystick.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerOptions.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

namespace {

constexpr float kStickDeadZone = 0.25f;  // share of the stick's travel ignored around its rest
constexpr float kTriggerThreshold = 0.2f;

float AxisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    // SDL's axes run from -32768 to 32767, so the far negative end comes out a hair beyond -1;
    // Stick caps that.
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.f;
}

// A stick's axis with its dead zone taken out: 0 at rest, +-1 at full travel.
float Stick(float v) {
    const float a = std::abs(v);
    if (a < kStickDeadZone) return 0.f;
    // What is left of the travel is stretched back to 0..1, so there is no jump at the dead zone's
    // edge: 0.25 gives 0, 0.625 gives 0.375 / 0.75 = 0.5, and -0.625 gives -0.5.
    return std::copysign(std::min((a - kStickDeadZone) / (1.f - kStickDeadZone), 1.f), v);
}

// Null when no scene is active, the name is not found, or the object or a parent of it is switched
// off.
SceneObject* Shown(Engine& engine, const char* name) {
    Scene* scene = engine.Scenes().Active();
    SceneObject* o = scene ? scene->Find(name) : nullptr;
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

// A hidden button is not pressed, so the pad can only do what the HUD offers at that moment.
void PressShown(Engine& engine, const char* name) {
    if (SceneObject* o = Shown(engine, name)) engine.Ui().Press(*o);
}

}  // namespace

// A null `pad` means none is open. `instance` keeps its old value after a disconnection, so `pad`
// has to be tested first.
struct Gamepad::Device {
    SDL_GameController* pad = nullptr;
    SDL_JoystickID instance = -1;
};

Gamepad::Gamepad() : device_(std::make_unique<Device>()) {
    // A failure is only logged: the object still works, it just has no pad to read.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info(std::string("game controllers unavailable: ") + SDL_GetError());
}

bool Gamepad::Connected() const {
    return device_->pad != nullptr;
}

Gamepad::~Gamepad() {
    // The pad is closed while the subsystem that owns it is still up.
    if (device_->pad) SDL_GameControllerClose(device_->pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<NavDirection> Gamepad::DpadDirection(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return NavDirection::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return NavDirection::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return NavDirection::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return NavDirection::Right;
        default:
            return std::nullopt;
    }
}

// Raw, without the dead zone that Apply takes out. SDL's Y grows downwards, hence the minus.
Vector2 Gamepad::LeftStick() const {
    SDL_GameController* pad = device_->pad;
    if (!pad) return {};
    return {AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTX), -AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTY)};
}

void Gamepad::Open(int deviceIndex) {
    // The first pad wins: while one is open, others plugged in are ignored.
    if (device_->pad || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    device_->pad = pad;
    // Later events name the pad by this instance id, not by the device index it was opened with.
    device_->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    const char* name = SDL_GameControllerName(pad);
    // SDL may have no name for a pad, and a std::string must not be built from null.
    name_ = name ? name : "game controller";
    Log::Info("game controller connected: " + name_);
}

void Gamepad::HandleEvent(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an "added" event `which` is a device index; in the "removed" and button events it
            // is an instance id.
            Open(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (device_->pad && e.cdevice.which == device_->instance) {
                SDL_GameControllerClose(device_->pad);
                device_->pad = nullptr;
                Log::Info("game controller disconnected: " + name_);
                // With the pad gone Apply returns early, so a trigger or stick held at that moment
                // would stay in force if it were not let go here.
                for (const char* key : {"PadGas", "PadBrake"}) engine.Input().SetKey(key, false);
                engine.Input().SetAxis("PadSteer", 0.f);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!device_->pad || e.cbutton.which != device_->instance) break;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            const int button = e.cbutton.button;
            PlayerOptions& options = PlayerOptions::Current();
            // The button that answers a CHANGE of the options screen does nothing else.
            if (BindingCapture& capture = BindingCapture::Current(); capture.pad) {
                // The d-pad moves the menu focus and cannot be bound: its presses, like any
                // button's release, are swallowed and the wait goes on.
                if (down && !DpadDirection(button)) {
                    options.BindPad(*capture.pad, button);
                    SaveCurrentOptions();
                    capture = {};
                }
                break;
            }
            const auto action = options.ActionOfPad(button);
            if (!action) break;
            Input& input = engine.Input();
            switch (*action) {
                case PadAction::Confirm:
                    input.SetKey("PadConfirm", down);
                    break;
                case PadAction::Back:
                case PadAction::Pause:
                    input.SetKey("PadBack", down);
                    break;
                case PadAction::Camera:
                    input.SetKey("PadCamera", down);
                    break;
                case PadAction::Kick:
                    // The HUD buttons act once, on the way down; the release means nothing to
                    // them.
                    if (down) PressShown(engine, "Kick");
                    break;
                case PadAction::Rear:
                    if (down) PressShown(engine, "Up");
                    break;
                case PadAction::Stand:
                    if (down) PressShown(engine, "Idle");
                    break;
                case PadAction::Respawn:
                    if (down) PressShown(engine, "RespawnButton");
                    break;
            }
            break;
        }
        default:
            break;
    }
}

void Gamepad::Apply(Engine& engine) {
    SDL_GameController* pad = device_->pad;
    if (!pad) return;
    Input& input = engine.Input();
    const float lx = Stick(AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTX));
    const float ly = -Stick(AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTY));  // up is positive
    const float ry = -Stick(AxisValue(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    // Written every frame, pressed or not, so easing a trigger back to 0.2 or less also lets the
    // key go.
    input.SetKey("PadGas", AxisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerThreshold);
    input.SetKey("PadBrake", AxisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerThreshold);
    // Steers as far as the stick is pushed, times the player's sensitivity.
    const float sensitivity =
        static_cast<float>(PlayerOptions::Current().steeringSensitivity) / 100.f;
    // At a sensitivity of 150 a stick at 0.8 asks for 1.2 and is held at 1; at 50 full travel
    // steers only 0.5.
    input.SetAxis("PadSteer", std::clamp(lx * sensitivity, -1.f, 1.f));

    // Comparing with exactly 0 works because Stick returns exactly 0 inside the dead zone.
    const bool leftOut = lx != 0.f || ly != 0.f;
    if (leftOut || leftStickWasOut_) {
        // The helicopter's stick, or an animal's walk.
        if (SceneObject* heli = Shown(engine, "HeliJoystick")) {
            if (auto* stick = heli->GetComponent<Joystick>()) {
                const auto range = static_cast<float>(stick->MovementRange);
                // The on-screen stick counts in whole steps of its own range: with a MovementRange
                // of 75, half travel gives 37, the fraction being dropped.
                stick->h = static_cast<int>(lx * range);
                stick->v = static_cast<int>(ly * range);
            }
        } else {
            input.SetAxis("Horizontal", lx);
            input.SetAxis("Vertical", ly);
        }
    }
    // Kept for the next frame's return to rest: readings of 0.4, 0, 0 write 0.4, then 0, then
    // nothing.
    leftStickWasOut_ = leftOut;

    const bool rightOut = ry != 0.f;
    if (rightOut || rightStickWasOut_)
        if (SceneObject* lever = Shown(engine, "LiftSlider"))
            if (auto* slider = lever->GetComponent<Slider>())
                slider->SetValue(0.5f + 0.5f * ry);  // released, the lever is neutral again
    rightStickWasOut_ = rightOut;
}

}  // namespace patrol
