/*
 * Drives the options screen from one table of lines, each with an id that selects the setting
 * behind it. Less and More hand the id to Step, Rebind marks a key or button as awaited, and
 * ValueText turns the id back into the text on screen. The settings live in the shared
 * PlayerOptions, and the awaited binding in the shared BindingCapture, which is cleared whenever
 * the page changes or the screen closes. OnFrame compares texts, so no setter has to refresh the
 * display itself.
 */
#include "menus/OptionsScreen.h"

#include <algorithm>
#include <array>

#include "platform/PlayerOptions.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

namespace {

// Ids of the settings that are not bindings. They must stay outside the ranges starting at
// kFirstKey and kFirstPad, because ValueText tests for those first. The order on screen comes from
// kLines and not from here, which is why kSmoothEdges can be last and still be shown after the
// shadows.
enum Setting {
    kMaster,
    kMusic,
    kEffects,
    kMute,
    kFullscreen,
    kUiScale,
    kShadows,
    kRain,
    kFps,
    kSteering,
    kStartView,
    kColourBlind,
    kTogglePedals,
    kReduceMotion,
    kGhost,
    kSmoothEdges,
};

// Shifts an action into the id range of the keys; ValueText and Rebind subtract the same base to
// get the action back.
constexpr int K(KeyAction a) {
    return OptionsScreen::kFirstKey + static_cast<int>(a);
}
constexpr int P(PadAction a) {
    return OptionsScreen::kFirstPad + static_cast<int>(a);
}

using Kind = OptionLine::Kind;
using S = OptionsScreen;

// clang-format off
constexpr std::array kLines = {
    OptionLine{kMaster,       S::Sound,      Kind::Stepped, "Master volume"},
    OptionLine{kMusic,        S::Sound,      Kind::Stepped, "Music volume"},
    OptionLine{kEffects,      S::Sound,      Kind::Stepped, "Effects volume"},
    OptionLine{kMute,         S::Sound,      Kind::Switch,  "Mute"},
    OptionLine{kFullscreen,   S::Display,    Kind::Switch,  "Full screen"},
    OptionLine{kUiScale,      S::Display,    Kind::Stepped, "Text size"},
    OptionLine{kShadows,      S::Display,    Kind::Switch,  "Shadows"},
    OptionLine{kSmoothEdges,  S::Display,    Kind::Stepped, "Smooth edges"},
    OptionLine{kRain,         S::Display,    Kind::Stepped, "Rain density"},
    OptionLine{kFps,          S::Display,    Kind::Switch,  "Frame-rate counter"},
    OptionLine{K(KeyAction::W),          S::Keyboard, Kind::Key, "Gas, forward"},
    OptionLine{K(KeyAction::S),          S::Keyboard, Kind::Key, "Brake, back"},
    OptionLine{K(KeyAction::A),          S::Keyboard, Kind::Key, "Left"},
    OptionLine{K(KeyAction::D),          S::Keyboard, Kind::Key, "Right"},
    OptionLine{K(KeyAction::Up),         S::Keyboard, Kind::Key, "Gas, more engine"},
    OptionLine{K(KeyAction::Down),       S::Keyboard, Kind::Key, "Brake, less engine"},
    OptionLine{K(KeyAction::Left),       S::Keyboard, Kind::Key, "Left (second key)"},
    OptionLine{K(KeyAction::Right),      S::Keyboard, Kind::Key, "Right (second key)"},
    OptionLine{K(KeyAction::C),          S::Keyboard, Kind::Key, "Camera view"},
    OptionLine{K(KeyAction::Space),      S::Keyboard, Kind::Key, "Start, first button"},
    OptionLine{K(KeyAction::Return),     S::Keyboard, Kind::Key, "Confirm"},
    OptionLine{K(KeyAction::Escape),     S::Keyboard, Kind::Key, "Pause, back"},
    OptionLine{K(KeyAction::Controls),   S::Keyboard, Kind::Key, "Controls page"},
    OptionLine{K(KeyAction::Fps),        S::Keyboard, Kind::Key, "Frame-rate counter"},
    OptionLine{K(KeyAction::Fullscreen), S::Keyboard, Kind::Key, "Full screen"},
    OptionLine{P(PadAction::Confirm),    S::Controller, Kind::Pad, "Confirm, press"},
    OptionLine{P(PadAction::Back),       S::Controller, Kind::Pad, "Pause, back"},
    OptionLine{P(PadAction::Pause),      S::Controller, Kind::Pad, "Pause (second button)"},
    OptionLine{P(PadAction::Camera),     S::Controller, Kind::Pad, "Camera view"},
    OptionLine{P(PadAction::Kick),       S::Controller, Kind::Pad, "Kick (animals)"},
    OptionLine{P(PadAction::Rear),       S::Controller, Kind::Pad, "Rear up (animals)"},
    OptionLine{P(PadAction::Stand),      S::Controller, Kind::Pad, "Stand still (animals)"},
    OptionLine{P(PadAction::Respawn),    S::Controller, Kind::Pad, "Respawn"},
    OptionLine{kSteering,     S::Controller, Kind::Stepped, "Steering sensitivity"},
    OptionLine{kStartView,    S::Assists,    Kind::Stepped, "Camera at the start"},
    OptionLine{kColourBlind,  S::Assists,    Kind::Switch,  "Colour-blind palette"},
    OptionLine{kTogglePedals, S::Assists,    Kind::Switch,  "Pedal keys"},
    OptionLine{kReduceMotion, S::Assists,    Kind::Switch,  "Reduce camera motion"},
    OptionLine{kGhost,        S::Assists,    Kind::Switch,  "Ghost of the best run"},
};
// clang-format on

constexpr std::array<const char*, SmoothFollow::kViews> kViewLabels = {"Close chase", "Far chase",
                                                                       "Top", "Driver"};

// The member pointer lets one piece of code read and step each of the whole-number settings. Both
// limits can be reached, and step is the change per press.
struct Range {
    int PlayerOptions::*field;
    int lo, hi, step;
};

// A null result tells the caller that the id is not a stepped number, so Step and ValueText can go
// on to the other kinds.
const Range* RangeOf(int id) {
    // Static, so the returned pointers stay valid after the call. The cases below pick rows by
    // index, so a row inserted in the middle means renumbering them.
    static constexpr Range kRanges[] = {
        {&PlayerOptions::masterVolume, 0, 100, 10},
        {&PlayerOptions::musicVolume, 0, 100, 10},
        {&PlayerOptions::effectsVolume, 0, 100, 10},
        {&PlayerOptions::uiScale, 100, 150, 10},
        {&PlayerOptions::rainDensity, 0, 100, 25},
        {&PlayerOptions::steeringSensitivity, 50, 200, 10},
    };
    switch (id) {
        case kMaster:
            return &kRanges[0];
        case kMusic:
            return &kRanges[1];
        case kEffects:
            return &kRanges[2];
        case kUiScale:
            return &kRanges[3];
        case kRain:
            return &kRanges[4];
        case kSteering:
            return &kRanges[5];
        default:
            return nullptr;
    }
}

// Points into `o` itself, so ValueText reads and Step flips the very member. Null means that the
// id is no switch.
bool* SwitchOf(PlayerOptions& o, int id) {
    switch (id) {
        case kMute:
            return &o.mute;
        case kFullscreen:
            return &o.fullscreen;
        case kShadows:
            return &o.shadows;
        case kFps:
            return &o.fpsCounter;
        case kColourBlind:
            return &o.colourBlind;
        case kTogglePedals:
            return &o.togglePedals;
        case kReduceMotion:
            return &o.reduceCameraMotion;
        case kGhost:
            return &o.ghost;
        default:
            return nullptr;
    }
}

// The end is exclusive: the last key id is kFirstKey + kKeyActions - 1.
bool IsKey(int id) {
    return id >= S::kFirstKey && id < S::kFirstKey + static_cast<int>(kKeyActions);
}
bool IsPad(int id) {
    return id >= S::kFirstPad && id < S::kFirstPad + static_cast<int>(kPadActions);
}

}  // namespace

PATROL_DEFINE_COMPONENT(OptionsScreen, Component) {
    b.Field("page", &OptionsScreen::page);
    b.Op("Open", &OptionsScreen::Open);
    b.Op("Close", &OptionsScreen::Close);
    b.Op("ShowPage", &OptionsScreen::ShowPage);
    b.Op("Less", &OptionsScreen::Less);
    b.Op("More", &OptionsScreen::More);
    b.Op("Rebind", &OptionsScreen::Rebind);
    b.Op("ResetControls", &OptionsScreen::ResetControls);
}

std::span<const OptionLine> OptionsScreen::Lines() {
    return kLines;
}

std::string OptionsScreen::ValueText(int id) {
    PlayerOptions& o = PlayerOptions::Current();
    const BindingCapture& capture = BindingCapture::Current();
    if (IsKey(id)) {
        const auto a = static_cast<KeyAction>(id - kFirstKey);
        // The awaited line shows the prompt in place of its binding; with nothing awaited the
        // comparison fails for every action.
        if (capture.key == a) return "press a key...";
        return KeyLabel(o.Key(a));
    }
    if (IsPad(id)) {
        const auto a = static_cast<PadAction>(id - kFirstPad);
        if (capture.pad == a) return "press a button...";
        return PadButtonLabel(o.Pad(a));
    }
    if (const Range* r = RangeOf(id)) return std::to_string(o.*r->field) + " %";
    // Has to come before the general switch test, since SwitchOf knows this id too and would give
    // "On" or "Off".
    if (id == kTogglePedals) return o.togglePedals ? "Press to toggle" : "Hold";
    if (const bool* on = SwitchOf(o, id)) return *on ? "On" : "Off";
    // The labels are picked by the view's number, so kViewLabels must keep the order of
    // SmoothFollow::View.
    if (id == kStartView) return kViewLabels[static_cast<std::size_t>(o.startView)];
    if (id == kSmoothEdges) {
        constexpr std::array<const char*, 3> kLabels = {"Auto", "On", "Off"};
        return kLabels[static_cast<std::size_t>(o.smoothEdges)];
    }
    return {};
}

void OptionsScreen::Open() {
    if (panel) panel->SetActive(true);
    // Opening starts at the sound page whatever page was shown last, and drops any binding still
    // awaited.
    ShowPage(Sound);
}

void OptionsScreen::Close() {
    BindingCapture::Current() = {};
    if (panel) panel->SetActive(false);
    SaveCurrentOptions();
}

void OptionsScreen::ShowPage(int p) {
    // A number out of range changes nothing: the page stays, and so does a binding being awaited.
    if (p < 0 || p >= kPages) return;
    page = p;
    // The line that was waiting may be on the page now being hidden, so its request ends here.
    BindingCapture::Current() = {};
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == p);
    // The tab of the page shown is drawn lighter.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i])
            if (auto* image = tabs[i]->GetComponent<Image>())
                image->color = static_cast<int>(i) == p ? Color{0.25f, 0.55f, 0.95f, 1.f}
                                                        : Color{0.13f, 0.25f, 0.45f, 1.f};
}

// Tries the kinds in turn: number, switch, then the two lists that wrap round. A switch ignores
// the direction, so Less and More both flip it.
void OptionsScreen::Step(int id, int direction) {
    PlayerOptions& o = PlayerOptions::Current();
    if (const Range* r = RangeOf(id)) {
        // Clamping lets an odd value land on the limit: a volume of 95 goes up to 100, and from
        // there down to 90.
        o.*r->field = std::clamp(o.*r->field + direction * r->step, r->lo, r->hi);
    } else if (bool* on = SwitchOf(o, id)) {
        *on = !*on;
    } else if (id == kSmoothEdges) {
        // Adding 3 keeps the remainder from going negative: from 0, one step down gives (0 - 1 +
        // 3) % 3 = 2, and from 2, one step up gives 6 % 3 = 0.
        o.smoothEdges = static_cast<PlayerOptions::SmoothEdges>(
            (static_cast<int>(o.smoothEdges) + direction + 3) % 3);
    } else if (id == kStartView) {
        const int n = SmoothFollow::kViews;
        o.startView =
            static_cast<SmoothFollow::View>((static_cast<int>(o.startView) + direction + n) % n);
    } else {
        // Keys, buttons and unknown ids end here, with nothing changed and so nothing to save.
        return;
    }
    SaveCurrentOptions();
}

void OptionsScreen::Less(int id) {
    Step(id, -1);
}

void OptionsScreen::More(int id) {
    Step(id, 1);
}

void OptionsScreen::Rebind(int id) {
    BindingCapture& capture = BindingCapture::Current();
    // Cleared first, so at most one key or one button is awaited and a new request replaces the
    // old. An id that is neither leaves nothing awaited. The binding itself is not touched here.
    capture = {};
    if (IsKey(id)) capture.key = static_cast<KeyAction>(id - kFirstKey);
    if (IsPad(id)) capture.pad = static_cast<PadAction>(id - kFirstPad);
}

void OptionsScreen::ResetControls() {
    PlayerOptions& o = PlayerOptions::Current();
    BindingCapture::Current() = {};
    o.keys = PlayerOptions::DefaultKeys();
    o.pad = PlayerOptions::DefaultPad();
    // Steering sensitivity shares the controller page, so it goes back along with the bindings. A
    // fresh PlayerOptions supplies the default, which saves repeating the number here.
    o.steeringSensitivity = PlayerOptions{}.steeringSensitivity;
    SaveCurrentOptions();
}

void OptionsScreen::OnFrame() {
    // The sizes differ on the first frame with any values, or when the list has changed length.
    // Blank copies then make each line that has text be written again.
    if (shown_.size() != values.size()) shown_.assign(values.size(), std::string());
    // Value texts and table lines are matched by position, so the list must keep the order of
    // kLines. The shorter of the two ends the loop.
    for (std::size_t i = 0; i < values.size() && i < kLines.size(); ++i) {
        std::string text = ValueText(kLines[i].id);
        if (text == shown_[i]) continue;
        if (values[i]) values[i]->text = text;
        shown_[i] = std::move(text);
    }
    if (hint) {
        const BindingCapture& capture = BindingCapture::Current();
        hint->text = capture.key   ? "Press the key for it; Escape keeps the old one."
                     : capture.pad ? "Press the controller button for it; Escape keeps the old one."
                                   : "";
    }
}

void OptionsScreen::OnDisabled() {
    // Covers the screen being switched off by a route other than Close, which would otherwise
    // leave a binding awaited.
    BindingCapture::Current() = {};
}

}  // namespace patrol
