/*
 * Keeps the player's settings for the running game and turns them into a text file of `name =
 * value` lines and back. LoadOptions reads the file and hands it to ParseOptions, which passes
 * each usable line to ApplyLine and afterwards lets Untangle settle clashing key and button
 * bindings. FormatOptions writes from the same name tables that ApplyLine reads, so the two
 * directions share one spelling. The current options, the save path, the waiting binding and the
 * key namer are process-wide statics that go back to their first values on ResetProcess.
 * SaveCurrentOptions does nothing until SetOptionsFile has given it a path.
 */
#include "platform/PlayerOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/Log.h"
#include "platform/ProcessState.h"

namespace patrol {

namespace {

// USB HID usage numbers, as SDL's scancodes are.
constexpr int kMaxScancode = 511;
// Also sizes the label table in PadButtonLabel: buttons 0 to 20 need 21 names.
constexpr int kMaxPadButton = 20;
constexpr int kFirstDpadButton = 11;  // up, down, left, right move the focus ring
constexpr int kLastDpadButton = 14;

// Indexed by KeyAction, so the order must follow the enum. These are also the words after `key.`
// in the options file: renaming one makes files already saved with the old word report "no key
// action".
constexpr std::array<const char*, kKeyActions> kKeyNames = {
    "W", "S",     "A",      "D",      "Up",       "Down", "Left",      "Right",
    "C", "Space", "Return", "Escape", "Controls", "Fps",  "Fullscreen"};
constexpr std::array<const char*, kPadActions> kPadNames = {"Confirm", "Back", "Pause", "Camera",
                                                            "Kick",    "Rear", "Stand", "Respawn"};
// Indexed by the SmoothEdges value when writing: Auto 0, On 1, Off 2.
constexpr std::array<const char*, 3> kSmoothNames = {"auto", "on", "off"};
// The index is cast to SmoothFollow::View on reading and back on writing, so the order here has to
// match that enum.
constexpr std::array<const char*, SmoothFollow::kViews> kViewNames = {"close", "far", "top",
                                                                      "driver"};

// Strips the carriage return too, so a file with Windows line ends reads the same. Text made only
// of blanks comes back empty.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The whole text must be the number. "80%" stops from_chars before the end, an empty text and one
// too big for an int give an error, and each of these yields nothing, as does a value outside lo
// to hi.
std::optional<int> Number(std::string_view s, int lo, int hi) {
    int v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (error != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// Case matters: "on" is accepted, "On" is not.
std::optional<bool> Switch(std::string_view s) {
    if (s == "on" || s == "true" || s == "1" || s == "yes") return true;
    if (s == "off" || s == "false" || s == "0" || s == "no") return false;
    return std::nullopt;
}

// Gives the position in a name table, which callers cast to the matching enum.
template <std::size_t N>
std::optional<std::size_t> IndexOf(const std::array<const char*, N>& names, std::string_view s) {
    for (std::size_t i = 0; i < N; ++i)
        if (s == names[i]) return i;
    return std::nullopt;
}

// Accepts 0 to 10 and 15 to 20. The d-pad stays out because it moves the focus ring.
bool ValidPadButton(int b) {
    return b >= 0 && b <= kMaxPadButton && (b < kFirstDpadButton || b > kLastDpadButton);
}

// One row ties a file name to a member and its range. ApplyLine and FormatOptions both walk the
// table, so a new whole-number option needs one row here and is then read and written. The range
// is checked on reading, not on writing.
struct IntField {
    const char* name;
    int PlayerOptions::*field;
    int lo, hi;
};
struct BoolField {
    const char* name;
    bool PlayerOptions::*field;
};

// clang-format off
constexpr IntField kIntFields[] = {
    {"master_volume",        &PlayerOptions::masterVolume,        0,   100},
    {"music_volume",         &PlayerOptions::musicVolume,         0,   100},
    {"effects_volume",       &PlayerOptions::effectsVolume,       0,   100},
    {"window_width",         &PlayerOptions::windowWidth,         480, 16384},
    {"window_height",        &PlayerOptions::windowHeight,        270, 16384},
    {"ui_scale",             &PlayerOptions::uiScale,             100, 150},
    {"rain_density",         &PlayerOptions::rainDensity,         0,   100},
    {"steering_sensitivity", &PlayerOptions::steeringSensitivity, 50,  200},
};
constexpr BoolField kBoolFields[] = {
    {"mute",                 &PlayerOptions::mute},
    {"fullscreen",           &PlayerOptions::fullscreen},
    {"shadows",              &PlayerOptions::shadows},
    {"fps_counter",          &PlayerOptions::fpsCounter},
    {"colour_blind",         &PlayerOptions::colourBlind},
    {"toggle_pedals",        &PlayerOptions::togglePedals},
    {"reduce_camera_motion", &PlayerOptions::reduceCameraMotion},
    {"ghost",                &PlayerOptions::ghost},
};
// clang-format on

// One `name = value` line into `o`; the problem with it otherwise.
struct Bound {
    // ParseOptions counts lines from 1, which leaves 0 free to mean "not set". Untangle uses that
    // to tell a binding from the file from an untouched default.
    std::array<int, kKeyActions> keys{};  // line that set it; 0 when the file did not
    std::array<int, kPadActions> pad{};
    int line = 0;
};

// Returns nothing when the line was applied and the problem's text otherwise, without the line
// number, which ParseOptions puts in front. `o` changes only when the value was accepted, so a
// refused line leaves the default standing.
std::optional<std::string> ApplyLine(PlayerOptions& o, Bound& fromFile, std::string_view name,
                                     std::string_view value) {
    for (const IntField& f : kIntFields) {
        if (name != f.name) continue;
        const auto v = Number(value, f.lo, f.hi);
        if (!v)
            return std::string(name) + " wants a whole number from " + std::to_string(f.lo) +
                   " to " + std::to_string(f.hi);
        o.*f.field = *v;
        return std::nullopt;
    }
    for (const BoolField& f : kBoolFields) {
        if (name != f.name) continue;
        const auto v = Switch(value);
        if (!v) return std::string(name) + " wants on or off";
        o.*f.field = *v;
        return std::nullopt;
    }
    // Not in the tables because it has three states. The words Switch knows work here as well, so
    // `smooth_edges = yes` means On.
    if (name == "smooth_edges") {
        using S = PlayerOptions::SmoothEdges;
        if (value == "auto") {
            o.smoothEdges = S::Auto;
        } else if (const auto v = Switch(value)) {
            o.smoothEdges = *v ? S::On : S::Off;
        } else {
            return std::string("smooth_edges wants auto, on or off");
        }
        return std::nullopt;
    }
    if (name == "start_camera") {
        const auto v = IndexOf(kViewNames, value);
        if (!v) return std::string("start_camera wants close, far, top or driver");
        o.startView = static_cast<SmoothFollow::View>(*v);
        return std::nullopt;
    }
    if (name.starts_with("key.")) {
        const auto a = IndexOf(kKeyNames, name.substr(4));
        if (!a) return "no key action " + std::string(name.substr(4));
        const auto v = Number(value, 1, kMaxScancode);
        if (!v) return std::string(name) + " wants a scancode from 1 to 511";
        // Stored without looking for a clash, since a later line may still move the other action.
        // Untangle decides once the whole file is read.
        o.keys[*a] = *v;
        fromFile.keys[*a] = fromFile.line;
        return std::nullopt;
    }
    if (name.starts_with("pad.")) {
        const auto a = IndexOf(kPadNames, name.substr(4));
        if (!a) return "no controller action " + std::string(name.substr(4));
        const auto v = Number(value, 0, kMaxPadButton);
        // The range check alone would let 11 to 14 through, so the d-pad is tested separately.
        if (!v || !ValidPadButton(*v))
            return std::string(name) + " wants a button from 0 to 20, not the d-pad (11-14)";
        o.pad[*a] = *v;
        fromFile.pad[*a] = fromFile.line;
        return std::nullopt;
    }
    return "unknown option " + std::string(name);
}

// A key or button bound to two actions would do both. The file's own bindings come first, in
// its order; a repeat is reported, and it and every action the file left alone get their
// default, or where that is taken a default no one holds (there is always one: N distinct
// defaults and fewer than N other bindings). Moving one action onto another's key thus swaps
// them, as the options screen does.
template <std::size_t N>
void Untangle(std::array<int, N>& bound, const std::array<int, N>& fromFile,
              const std::array<int, N>& defaults, const std::array<const char*, N>& names,
              const char* what, std::vector<std::string>& problems) {
    // Marks the actions whose binding is final. `taken` looks only at these, so a value that is
    // still to be replaced blocks nobody.
    std::array<bool, N> kept{};
    const auto taken = [&](int value) {
        for (std::size_t k = 0; k < N; ++k)
            if (kept[k] && bound[k] == value) return true;
        return false;
    };
    for (std::size_t i = 0; i < N; ++i) {
        if (fromFile[i] == 0) continue;
        if (taken(bound[i]))
            problems.push_back("line " + std::to_string(fromFile[i]) + ": " + what + names[i] +
                               " repeats an earlier line's binding");
        else
            kept[i] = true;
    }
    // Example: a file with only `key.W = 22` takes the default key of S. W is kept at 22; S finds
    // its own default 22 taken, tries the first default, 26, finds it free and ends up there.
    for (std::size_t i = 0; i < N; ++i) {
        if (kept[i]) continue;
        bound[i] = defaults[i];
        // `taken` is asked again before each step, so the loop stops at the first free default. It
        // relies on the defaults being distinct.
        for (std::size_t d = 0; taken(bound[i]) && d < N; ++d) bound[i] = defaults[d];
        kept[i] = true;
    }
}

// A static inside a function is built on the first call, so it does not depend on the order in
// which files initialise their statics. A reset assigns to the same object, so references handed
// out earlier stay valid and then show the defaults.
ProcessStatic<PlayerOptions>& CurrentOptions() {
    static ProcessStatic<PlayerOptions> current{PlayerOptions{}};
    return current;
}

struct OptionsStore {
    std::filesystem::path file;
    std::string lastError;  // logged once, until a save works again
};
// A reset empties the path, which turns saving off again until SetOptionsFile is called.
ProcessStatic<OptionsStore>& Store() {
    static ProcessStatic<OptionsStore> store{OptionsStore{}};
    return store;
}

ProcessStatic<BindingCapture>& Capture() {
    static ProcessStatic<BindingCapture> capture{BindingCapture{}};
    return capture;
}

// Null means no layout is known, and KeyLabel then uses the US names.
ProcessStatic<KeyNamer>& Namer() {
    static ProcessStatic<KeyNamer> namer{nullptr};
    return namer;
}

// Letters run in alphabetical order from 4, so 26 gives 'A' + 22 = "W". Digits start with 1 at 30
// and 0 comes after 9, hence its own case. F1 is 58. A code without a name here is shown by
// number, such as "Key 100".
std::string UsKeyName(int sc) {
    if (sc >= 4 && sc <= 29) return std::string(1, static_cast<char>('A' + (sc - 4)));
    if (sc >= 30 && sc <= 38) return std::string(1, static_cast<char>('1' + (sc - 30)));
    if (sc == 39) return "0";
    if (sc >= 58 && sc <= 69) return "F" + std::to_string(sc - 57);
    switch (sc) {
        case 40:
            return "Return";
        case 41:
            return "Escape";
        case 42:
            return "Backspace";
        case 43:
            return "Tab";
        case 44:
            return "Space";
        case 79:
            return "Right";
        case 80:
            return "Left";
        case 81:
            return "Down";
        case 82:
            return "Up";
        case 224:
            return "Left Ctrl";
        case 225:
            return "Left Shift";
        case 226:
            return "Left Alt";
        case 228:
            return "Right Ctrl";
        case 229:
            return "Right Shift";
        case 230:
            return "Right Alt";
        default:
            return "Key " + std::to_string(sc);
    }
}

}  // namespace

// Listed in KeyAction order. The values must differ from each other, or Untangle could run out of
// free defaults.
std::array<int, kKeyActions> PlayerOptions::DefaultKeys() {
    // W S A D, Up Down Left Right, C, Space, Return, Escape, F1, F3, F11.
    return {26, 22, 4, 7, 82, 81, 80, 79, 6, 44, 40, 41, 58, 60, 68};
}

// Listed in PadAction order. The values must be distinct and outside the d-pad range, because
// Untangle hands them out without calling ValidPadButton.
std::array<int, kPadActions> PlayerOptions::DefaultPad() {
    // A, B, Start, Y, X, right shoulder, left shoulder, Back.
    return {0, 1, 6, 3, 2, 10, 9, 4};
}

// Returns the first match, which is the only one as long as BindKey and Untangle keep the bindings
// unique.
std::optional<KeyAction> PlayerOptions::ActionOfKey(int scancode) const {
    for (std::size_t i = 0; i < kKeyActions; ++i)
        if (keys[i] == scancode) return static_cast<KeyAction>(i);
    return std::nullopt;
}

std::optional<PadAction> PlayerOptions::ActionOfPad(int button) const {
    for (std::size_t i = 0; i < kPadActions; ++i)
        if (pad[i] == button) return static_cast<PadAction>(i);
    return std::nullopt;
}

// The scancode is not range-checked here. Binding an action to the key it already has changes
// nothing.
void PlayerOptions::BindKey(KeyAction a, int scancode) {
    // The other action must get its key before `a` is overwritten, or the old key is lost. With W
    // on 26 and S on 22, BindKey(W, 22) first puts S on 26 and then W on 22.
    if (auto other = ActionOfKey(scancode)) keys[static_cast<std::size_t>(*other)] = Key(a);
    keys[static_cast<std::size_t>(a)] = scancode;
}

// The same swap as BindKey, except that a button outside the allowed set is ignored and the old
// binding stays.
void PlayerOptions::BindPad(PadAction a, int button) {
    if (!ValidPadButton(button)) return;
    if (auto other = ActionOfPad(button)) pad[static_cast<std::size_t>(*other)] = Pad(a);
    pad[static_cast<std::size_t>(a)] = button;
}

PlayerOptions& PlayerOptions::Current() {
    return CurrentOptions().value;
}

void SetOptionsFile(std::filesystem::path file) {
    Store().value.file = std::move(file);
}

// Reports failures to the log and not to the caller, so the options in memory stay changed even
// when the file could not be written.
void SaveCurrentOptions() {
    OptionsStore& store = Store().value;
    if (store.file.empty()) return;
    if (auto error = SaveOptions(store.file, PlayerOptions::Current())) {
        // Only the latest error text is remembered: the same failure repeated is logged once,
        // while a different one is logged when it appears.
        if (*error != store.lastError) Log::Error("options: not saved: " + *error);
        store.lastError = *error;
        return;
    }
    // Forgetting the error here lets the same failure be logged again if it returns after a good
    // save.
    store.lastError.clear();
}

BindingCapture& BindingCapture::Current() {
    return Capture().value;
}

void SetKeyNamer(KeyNamer namer) {
    Namer().value = namer;
}

// An empty name from the layout counts as no answer, so the label falls back to the US name and is
// not left blank.
std::string KeyLabel(int scancode) {
    if (KeyNamer namer = Namer().value) {
        std::string name = namer(scancode);
        if (!name.empty()) return name;
    }
    return UsKeyName(scancode);
}

// Covers the d-pad as well, though those buttons cannot be bound. A number outside the table gives
// "?".
std::string PadButtonLabel(int button) {
    static constexpr std::array<const char*, kMaxPadButton + 1> kNames = {
        "A",  "B",    "X",    "Y",     "Back", "Guide", "Start", "L3", "R3", "LB",      "RB",
        "Up", "Down", "Left", "Right", "Misc", "P1",    "P2",    "P3", "P4", "Touchpad"};
    if (button < 0 || button > kMaxPadButton) return "?";
    return kNames[static_cast<std::size_t>(button)];
}

const char* KeyActionName(KeyAction a) {
    return kKeyNames[static_cast<std::size_t>(a)];
}

const char* PadActionName(PadAction a) {
    return kPadNames[static_cast<std::size_t>(a)];
}

// Problems are collected and reading goes on, so one bad line costs only its own option.
OptionsRead ParseOptions(std::string_view text) {
    OptionsRead read;
    Bound fromFile;
    std::map<std::string, int, std::less<>> seen;  // option name -> line it was first set on
    int number = 0;
    while (!text.empty()) {
        // Blank and comment lines count too, so the reported number matches what a text editor
        // shows.
        ++number;
        const auto end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The last line may have no line break. Without this test npos + 1 would wrap to 0, the
        // whole text would be kept and the loop would never end.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::string at = "line " + std::to_string(number) + ": ";
        // Splits at the first '=', so any further one belongs to the value.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            read.problems.push_back(at + "not name = value");
            continue;
        }
        const std::string_view name = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        // The first usable line wins and later ones are reported.
        if (auto first = seen.find(name); first != seen.end()) {
            read.problems.push_back(at + std::string(name) + " was already set on line " +
                                    std::to_string(first->second));
            continue;
        }
        // Must be set before ApplyLine, which copies it next to the binding it stores.
        fromFile.line = number;
        if (auto problem = ApplyLine(read.options, fromFile, name, value)) {
            read.problems.push_back(at + *problem);
            continue;
        }
        // Reached only by lines that worked. After a refused `master_volume = 500`, a later
        // `master_volume = 50` is therefore still accepted.
        seen.emplace(std::string(name), number);
    }
    // Has to wait for the end of the file, when it is known which actions were set and which kept
    // their default.
    Untangle(read.options.keys, fromFile.keys, PlayerOptions::DefaultKeys(), kKeyNames, "key.",
             read.problems);
    Untangle(read.options.pad, fromFile.pad, PlayerOptions::DefaultPad(), kPadNames, "pad.",
             read.problems);
    return read;
}

// Writes every option, defaults included, from the struct alone. Comments and unknown lines a
// player had put in the file are not carried over by a save.
std::string FormatOptions(const PlayerOptions& o) {
    std::ostringstream out;
    out << "# Patrol Haul options, written by the game's options screen.\n"
           "# Volumes and sizes are whole numbers, switches on or off. key.* are physical key\n"
           "# positions (USB HID scancodes: 26 is the key left of E, W on a US keyboard);\n"
           "# pad.* are game-controller buttons (0 A, 1 B, 2 X, 3 Y, 4 Back, 6 Start,\n"
           "# 9 left shoulder, 10 right shoulder).\n";
    for (const IntField& f : kIntFields) out << f.name << " = " << o.*f.field << '\n';
    for (const BoolField& f : kBoolFields)
        out << f.name << " = " << (o.*f.field ? "on" : "off") << '\n';
    out << "smooth_edges = " << kSmoothNames[static_cast<std::size_t>(o.smoothEdges)] << '\n';
    out << "start_camera = " << kViewNames[static_cast<std::size_t>(o.startView)] << '\n';
    for (std::size_t i = 0; i < kKeyActions; ++i)
        out << "key." << kKeyNames[i] << " = " << o.keys[i] << '\n';
    for (std::size_t i = 0; i < kPadActions; ++i)
        out << "pad." << kPadNames[i] << " = " << o.pad[i] << '\n';
    return out.str();
}

std::filesystem::path DefaultOptionsPath() {
    // Relative XDG paths are to be ignored: they would follow the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "patrol-haul" / "options.conf";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "patrol-haul" / "options.conf";
    // With neither variable usable, the file goes in a folder below the working directory.
    return std::filesystem::path(".patrol-haul") / "options.conf";
}

// A file that cannot be opened counts as missing. `problem` is written only when there is
// something to report, so the caller should pass an empty string to tell the cases apart.
PlayerOptions LoadOptions(const std::filesystem::path& file, std::string* problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return PlayerOptions{};
    std::ostringstream text;
    text << in.rdbuf();
    OptionsRead read = ParseOptions(text.str());
    if (read.problems.empty()) return read.options;

    // Copied, not moved, so the player's file stays in place until a save replaces it. An older
    // .bad copy is overwritten.
    std::filesystem::path aside = file;
    aside += ".bad";
    std::error_code error;
    std::filesystem::copy_file(file, aside, std::filesystem::copy_options::overwrite_existing,
                               error);
    std::string message = "options: " + file.string() + ": ";
    for (std::size_t i = 0; i < read.problems.size(); ++i)
        message += (i ? "; " : "") + read.problems[i];
    // The copy is mentioned only if it was made.
    message += error ? "; the defaults are used for these"
                     : "; the defaults are used for these; the file as it was is kept as " +
                           aside.filename().string();
    if (problem)
        *problem = std::move(message);
    else
        Log::Error(message);
    return read.options;
}

std::optional<std::string> SaveOptions(const std::filesystem::path& file,
                                       const PlayerOptions& options) {
    std::error_code error;
    // A bare file name has no folder to create. A folder that already exists is no error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return "cannot create " + file.parent_path().string() + ": " + error.message();
    std::filesystem::path temporary = file;
    // Kept in the same folder, since a rename cannot cross file systems.
    temporary += ".new";
    {
        // The braces around the stream close it before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << FormatOptions(options);
        // Pushes buffered text out so that a failed write, such as on a full disk, shows in the
        // stream's state before the old file is replaced.
        out.flush();
        if (!out) return "cannot write " + temporary.string();
    }
    std::filesystem::rename(temporary, file, error);
    if (error) return "cannot replace " + file.string() + ": " + error.message();
    return std::nullopt;
}

}  // namespace patrol
