#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SmoothFollow.h"

namespace patrol {

// The keys the game reads, by the names it reads them with (platform/Input.h), and the desktop's
// own keys. Each is bound to one physical key position: a USB HID scancode as SDL numbers it, so
// the keys sit under the same fingers whatever the layout prints on them.
enum class KeyAction {
    W,         // accelerate, fly forward, run
    S,         // brake and reverse, fly back, walk back
    A,         // steer or turn left
    D,         // steer or turn right
    Up,        // accelerate, more engine, run
    Down,      // brake and reverse, less engine, walk back
    Left,      // steer or turn left
    Right,     // steer or turn right
    C,         // next camera view
    Space,     // start the mission, press the panel's first button
    Return,    // the same as Space
    Escape,    // pause, close, back
    Controls,  // the controls page during a mission
    Fps,       // frame-rate counter on or off
    Fullscreen,
};
inline constexpr std::size_t kKeyActions = 15;

// Game-controller buttons that can be moved to another button; SDL's button numbers.
enum class PadAction {
    Confirm,  // "PadConfirm"
    Back,     // "PadBack": pause, close, back
    Pause,    // "PadBack" as well (a second button for it)
    Camera,   // "PadCamera"
    Kick,     // the animal's kick
    Rear,     // the animal's rear up
    Stand,    // the animal stands still
    Respawn,  // the HUD's respawn button
};
inline constexpr std::size_t kPadActions = 8;

// Everything a player can set on the options screen. Plain values: the desktop applies them,
// the headless game keeps the defaults so that scripts never depend on a player's file.
struct PlayerOptions {
    // Sound, percent 0-100.
    int masterVolume = 100;
    int musicVolume = 80;
    int effectsVolume = 100;
    bool mute = false;
    // Display.
    bool fullscreen = false;
    int windowWidth = 1280;  // px, the last windowed size
    int windowHeight = 720;  // px
    int uiScale = 100;       // percent of the fitted UI, 100-150
    bool shadows = true;     // sun shadow map (blob shadows only when off)
    // The world's edges smoothed. Auto: with a graphics card, not on a software renderer,
    // where the pass costs more than a frame can spare.
    enum class SmoothEdges { Auto, On, Off };
    SmoothEdges smoothEdges = SmoothEdges::Auto;
    int rainDensity = 100;  // percent of the drops drawn, 0-100
    bool fpsCounter = false;
    // Controls.
    std::array<int, kKeyActions> keys = DefaultKeys();  // scancode per KeyAction
    std::array<int, kPadActions> pad = DefaultPad();    // button per PadAction
    int steeringSensitivity = 100;                      // percent of the pad's steer, 50-200
    // Camera.
    SmoothFollow::View startView = SmoothFollow::View::CloseChase;  // a mission's first view
    // Assists.
    bool colourBlind = false;         // a palette told apart under the common colour blindness
    bool togglePedals = false;        // a key press latches gas or brake until pressed again
    bool reduceCameraMotion = false;  // no orbit or drift of the completion camera, no shake
    bool ghost = true;                // the best run's ghost car beside the player's

    static std::array<int, kKeyActions> DefaultKeys();
    static std::array<int, kPadActions> DefaultPad();

    int Key(KeyAction a) const { return keys[static_cast<std::size_t>(a)]; }
    int Pad(PadAction a) const { return pad[static_cast<std::size_t>(a)]; }
    // The action bound to a scancode, if any.
    std::optional<KeyAction> ActionOfKey(int scancode) const;
    std::optional<PadAction> ActionOfPad(int button) const;
    // Binds `scancode` to `a`; an action that held it before takes `a`'s old key, so no key
    // is left doing two things and no action is left without one.
    void BindKey(KeyAction a, int scancode);
    void BindPad(PadAction a, int button);

    bool operator==(const PlayerOptions&) const = default;

    // The options of this process: defaults until the desktop loads the player's file. Reset
    // with the process state.
    static PlayerOptions& Current();
};

// The file the current options are saved to; none (the default, and headless) saves nothing,
// so scripts and tests never touch a player's file.
void SetOptionsFile(std::filesystem::path file);
// Saves the current options to that file; a failure is logged once per kind of error.
void SaveCurrentOptions();

// A binding waiting for the player's next key or controller button (the options screen's
// CHANGE); the desktop delivers it. At most one waits at a time.
struct BindingCapture {
    std::optional<KeyAction> key;
    std::optional<PadAction> pad;
    bool Waiting() const { return key || pad; }
    static BindingCapture& Current();
};

// The name a player's keyboard prints on a key position. The desktop asks the keyboard layout;
// without one, the US layout's names.
using KeyNamer = std::string (*)(int scancode);
void SetKeyNamer(KeyNamer namer);
std::string KeyLabel(int scancode);
std::string PadButtonLabel(int button);  // "A", "B", "Start", "LB", ...

// Names in the options file and on screen.
const char* KeyActionName(KeyAction a);  // "W", ..., "Controls", "Fps", "Fullscreen"
const char* PadActionName(PadAction a);  // "Confirm", "Back", ...

struct OptionsRead {
    PlayerOptions options;
    std::vector<std::string> problems;  // one per line that could not be used, with its number
};

// Reads the text of an options file; what it cannot use keeps its default and is named in
// `problems`. Never fails.
OptionsRead ParseOptions(std::string_view text);
std::string FormatOptions(const PlayerOptions& options);

// $XDG_CONFIG_HOME/patrol-haul/options.conf (an absolute XDG_CONFIG_HOME only), else
// ~/.config/patrol-haul/options.conf.
std::filesystem::path DefaultOptionsPath();

// Reads the player's file. A missing file gives the defaults quietly; a damaged one is logged
// in one error line naming what could not be read, and kept aside as `<file>.bad` before the
// next save replaces it. With `problem`, that line is put there instead of logged, for a caller
// that reads the file before the game's log is open.
PlayerOptions LoadOptions(const std::filesystem::path& file, std::string* problem = nullptr);
// Writes through a temporary file and a rename, so a crash leaves the old file or the new one.
// Returns the error text, or nothing when written.
std::optional<std::string> SaveOptions(const std::filesystem::path& file,
                                       const PlayerOptions& options);

}  // namespace patrol
