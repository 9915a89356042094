/*
 * Turns SDL key events into game keys through the player's bindings. Handle first serves a waiting
 * rebinding, then hands the desktop's own actions back to the caller, then latches pedals or
 * passes the key on. The latched names are the only state kept between events; Update has to run
 * each frame to drop them once driving stops.
 */
#include "app/desktop/KeyBindings.h"

#include <SDL.h>

#include <array>
#include <string_view>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PlayerOptions.h"

namespace patrol {

namespace {

constexpr std::array<KeyAction, 4> kPedals = {KeyAction::W, KeyAction::S, KeyAction::Up,
                                              KeyAction::Down};

bool IsPedal(KeyAction a) {
    for (KeyAction p : kPedals)
        if (p == a) return true;
    return false;
}

bool IsDesktopAction(KeyAction a) {
    return a == KeyAction::Fps || a == KeyAction::Fullscreen;
}

// Empty when the layout has no key at that position.
std::string LayoutName(int scancode) {
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    const char* name = key == SDLK_UNKNOWN ? "" : SDL_GetKeyName(key);
    return name ? name : "";
}

bool MissionRunning() {
    const Manager& m = Manager::Instance();
    const PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    return c && c->levelStarted && !m.pause && !m.gameOver && !m.levelComplete;
}

// Pedals are a car's and a truck's: the helicopter's lever and an animal's walk stay held.
bool Driving() {
    const PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    // MissionRunning comes first because it also proves `c` is not null.
    return MissionRunning() && c->controlBt && c->controlBt->ActiveInHierarchy();
}

}  // namespace

void KeyBindings::UseLayoutNames() {
    SetKeyNamer(&LayoutName);
}

std::optional<KeyAction> KeyBindings::Handle(const SDL_KeyboardEvent& e, Engine& engine) {
    const bool down = e.type == SDL_KEYDOWN;
    int scancode = static_cast<int>(e.keysym.scancode);
    PlayerOptions& options = PlayerOptions::Current();
    BindingCapture& capture = BindingCapture::Current();
    if (capture.Waiting()) {
        // The key that answers a CHANGE does nothing else; Escape keeps the old binding.
        if (!down || e.repeat) return std::nullopt;
        if (capture.key && scancode != SDL_SCANCODE_ESCAPE) {
            options.BindKey(*capture.key, scancode);
            SaveCurrentOptions();
        }
        // While a pad button is awaited, other keys are swallowed and the wait goes on; Escape
        // ends either kind.
        if (capture.key || scancode == SDL_SCANCODE_ESCAPE) capture = {};
        return std::nullopt;
    }
    // Keypad Enter acts as whatever key Return is bound to, so it follows a rebinding.
    if (scancode == SDL_SCANCODE_KP_ENTER) scancode = options.Key(KeyAction::Return);
    const auto action = options.ActionOfKey(scancode);
    // Without the repeat test a held pedal key would latch and unlatch over and over.
    if (!action || e.repeat) return std::nullopt;
    if (IsDesktopAction(*action)) return down ? action : std::nullopt;
    const std::string name = KeyActionName(*action);
    if (options.togglePedals && IsPedal(*action) && Driving()) {
        if (!down) return std::nullopt;
        // Read before ReleaseAll empties the set: pressing the latched gas again just lets it go,
        // while pressing the brake swaps the two.
        const bool latch = !latched_.contains(name);
        // One pedal at a time: latching gas lets go of the brake and the other way round.
        ReleaseAll(engine);
        if (latch) {
            latched_.insert(name);
            engine.Input().SetKey(name, true);
        }
        return std::nullopt;
    }
    engine.Input().SetKey(name, down);
    return std::nullopt;
}

void KeyBindings::Update(Engine& engine) {
    // Otherwise a pedal latched before a pause would still be down afterwards.
    if (!latched_.empty() && (!Driving() || !PlayerOptions::Current().togglePedals))
        ReleaseAll(engine);
}

void KeyBindings::ReleaseAll(Engine& engine) {
    for (const std::string& key : latched_) engine.Input().SetKey(key, false);
    latched_.clear();
}

}  // namespace patrol
