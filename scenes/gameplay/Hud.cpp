// The gameplay scene's screen: the HUD (timer, minimap, driving, flying and animal controls,
// the parking bar, the hint) and the panels over it (briefing, pause, loss, time-out, win).

#include <array>
#include <utility>
#include <vector>

#include "gameplay/CameraSwitch.h"
#include "gameplay/IndicationText.h"
#include "gameplay/Joystick.h"
#include "gameplay/PanelBackdrop.h"
#include "gameplay/ParkingBar.h"
#include "gameplay/PointerDownCheck.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/RespawnHint.h"
#include "gameplay/SpeedReadout.h"
#include "gameplay/TextPlate.h"
#include "gameplay/TextReading.h"
#include "gameplay/Timer.h"
#include "gameplay/WatchBest.h"
#include "menus/OptionsScreen.h"
#include "platform/Audio.h"
#include "platform/KeyboardAxes.h"
#include "platform/Minimap.h"
#include "platform/TargetPointer.h"
#include "scenes/Overlays.h"
#include "scenes/UiBuilder.h"
#include "scenes/gameplay/ScenePieces.h"
#include "services/AdPlacements.h"

namespace patrol::gameplay_scene {

namespace {

// Positions are px from the screen centre on the 1280x720 reference screen; sizes are px.
constexpr Vector2 kFullScreen{1280.f, 720.f};
constexpr Color kPanelColor{0.05f, 0.1f, 0.25f, 0.92f};

constexpr float kCountdownSeconds = 120.f;  // until the mission sets its own
constexpr Vector2 kTimerPosition{0.f, 320.f};
constexpr Vector2 kTimerSize{240.f, 60.f};
constexpr int kTimerFontSize = 40;
constexpr Vector2 kTimerPlateSize{130.f, 52.f};
constexpr Color kTimerPlateColor{0.f, 0.f, 0.f, 0.45f};

constexpr Vector2 kMapPosition{-520.f, 240.f};
constexpr Vector2 kMapSize{220.f, 220.f};
constexpr Color kMapColor{0.f, 0.f, 0.f, 0.5f};
constexpr float kMapMetres = 160.f;  // across the minimap
// Where the edge arrow and its distance may stand, share of the half screen: inside the map on
// the left, the button column on the right, the timer above and the pedals and banner below.
constexpr Vector2 kArrowBandMin{-0.58f, -0.36f};
constexpr Vector2 kArrowBandMax{0.62f, 0.72f};

// A button of the HUD; bound to the mission controller's `operation` when one is named.
struct HudButton {
    const char* name;
    const char* caption;
    Vector2 position;
    Vector2 size;
    const char* operation;
};
constexpr HudButton kRespawnButton{
    "RespawnButton", "Respawn", {540.f, 300.f}, {180.f, 70.f}, "Respawn"};
constexpr HudButton kCameraButton{"CameraButton", "Camera", {540.f, 210.f}, {180.f, 70.f}, nullptr};
constexpr HudButton kPauseButton{"PauseButton", "II", {540.f, 120.f}, {90.f, 70.f}, "Pause"};
// The two actions are operations of the walked animal, not of the mission controller.
constexpr HudButton kKickButton{"Kick", "Kick", {540.f, -250.f}, {140.f, 90.f}, nullptr};
constexpr HudButton kUpButton{"Up", "Up", {380.f, -250.f}, {140.f, 90.f}, nullptr};
constexpr const char* kKickOperation = "Kick";
constexpr const char* kUpOperation = "_downstate";
constexpr HudButton kIdleButton{"Idle", "Stand", {540.f, -140.f}, {140.f, 70.f}, "PlayIdle"};

// Controls held down rather than clicked.
constexpr Vector2 kHoldSize{120.f, 120.f};
constexpr Color kHoldColor{1.f, 1.f, 1.f, 0.35f};
constexpr int kHoldFontSize = 24;
struct Hold {
    const char* name;
    const char* caption;
    Vector2 position;
};
constexpr std::array<Hold, 4> kDrivingControls = {{
    {"Gas", "Gas", {540.f, -250.f}},
    {"Brake", "Brake", {400.f, -250.f}},
    {"Left", "<", {-540.f, -250.f}},
    {"Right", ">", {-400.f, -250.f}},
}};
// The speed readout, between the pedals and the steering buttons, over the hint.
constexpr Vector2 kSpeedPosition{0.f, -195.f};
constexpr Vector2 kSpeedSize{240.f, 50.f};
constexpr int kSpeedFontSize = 36;
constexpr Vector2 kSpeedPlateSize{170.f, 46.f};
constexpr Hold kHeliJoystick{"HeliJoystick", "o", {-470.f, -220.f}};
constexpr Hold kAnimalJoystick{"AnimalJoystick", "o", {-470.f, -220.f}};
constexpr Vector2 kLiftSliderPosition{540.f, -180.f};
constexpr Vector2 kLiftSliderSize{80.f, 260.f};
constexpr Color kLiftSliderColor{1.f, 1.f, 1.f, 0.3f};
// The flight readouts: height and climb in the top right corner, clear of the edge arrow; the
// pilot's advice under the timer.
constexpr Vector2 kHeliHeightPosition{440.f, 320.f};
constexpr Vector2 kHeliHeightSize{380.f, 44.f};
constexpr Vector2 kHeliAttitudePosition{440.f, 282.f};
constexpr int kHeliHeightFontSize = 26;
constexpr Vector2 kHeliAdvicePosition{0.f, 215.f};
constexpr Vector2 kHeliAdviceSize{760.f, 50.f};
constexpr int kHeliAdviceFontSize = 30;

constexpr Vector2 kParkingBarPosition{0.f, 250.f};
constexpr Vector2 kParkingBarSize{400.f, 30.f};
constexpr Vector2 kParkingFillSize{400.f, 24.f};
constexpr Color kParkingFillColor{0.1f, 0.9f, 0.2f, 1.f};
constexpr float kParkingBarSpeed = 0.5f;  // share of the bar per second inside the zone

constexpr Vector2 kHintPosition{
    0.f, -290.f};  // under the briefing panel's bottom edge, between the pedals
constexpr Vector2 kHintSize{620.f, 40.f};
constexpr int kHintFontSize = 26;

// Beside the countdown, on a plate like it: under it lies the parking bar, which shows at the
// same time near the zone.
constexpr Vector2 kGhostSplitPlateSize{150.f, 52.f};
constexpr float kGhostSplitGap = 20.f;  // px between its plate and the countdown's
// As the text size grows both plates do: the split's moves right by their two half widths.
constexpr float kGhostSplitPush = (kTimerPlateSize.x + kGhostSplitPlateSize.x) * 0.5f;
constexpr Vector2 kGhostSplitPosition{kGhostSplitPush + kGhostSplitGap, kTimerPosition.y};
constexpr Vector2 kGhostSplitSize{230.f, 52.f};
constexpr int kGhostSplitFontSize = 34;

constexpr Vector2 kRespawnHintPosition{0.f, 120.f};
constexpr Vector2 kRespawnHintSize{800.f, 60.f};
constexpr int kRespawnHintFontSize = 34;

constexpr Color kBackdropColor{0.f, 0.f, 0.f, 0.45f};  // the shade under the pause and results

constexpr Vector2 kStorySize{900.f, 420.f};
constexpr Vector2 kStoryTitlePosition{0.f, 150.f};
constexpr Vector2 kStoryTitleSize{800.f, 60.f};
constexpr Vector2 kStoryTextPosition{0.f, 30.f};
constexpr Vector2 kStoryTextSize{820.f, 160.f};
constexpr int kStoryFontSize = 32;
constexpr Vector2 kStoryPlayPosition{0.f, -140.f};

// The panels of the mission's end and of the pause: a title and a row of buttons.
constexpr Vector2 kScreenSize{760.f, 460.f};
constexpr Vector2 kScreenTitlePosition{0.f, 160.f};
constexpr Vector2 kScreenTitleSize{700.f, 70.f};
constexpr int kTitleFontSize = 40;
constexpr float kScreenButtonSpacing = 260.f;
constexpr float kScreenButtonsY = -120.f;
constexpr Vector2 kReasonPosition{0.f, 60.f};  // why the mission was lost, under the title
constexpr Vector2 kReasonSize{700.f, 60.f};
constexpr int kReasonFontSize = 34;
constexpr Vector2 kPauseOptionsPosition{-130.f, -20.f};
constexpr Vector2 kPauseControlsPosition{130.f, -20.f};
constexpr Vector2 kPauseSetUpSize{220.f, 64.f};

struct Action {
    const char* name;
    const char* caption;
    const char* operation;  // of the mission controller
};
constexpr Action kReplay{"Replay", "Replay", "Replay"};
constexpr Action kHome{"Home", "Home", "GotoMenu"};
constexpr Action kNext{"Next", "Next", "NextLevel"};
constexpr Action kResume{"Resume", "Resume", "Resume"};

SceneObject& Button(Scene& s, SceneObject& parent, PoliceGamePlay& c, const HudButton& b) {
    SceneObject& o = ui::ButtonObject(s, parent, b.name, b.caption, b.position, b.size);
    if (b.operation) ui::Bind(o, c, b.operation);
    return o;
}

SceneObject& HoldControl(Scene& s, SceneObject& parent, const Hold& h) {
    SceneObject& o = ui::Panel(s, parent, h.name, h.position, kHoldSize, kHoldColor);
    o.AddComponent<HoldButton>();
    o.AddComponent<PointerDownCheck>().pressState = true;
    ui::Label(s, o, "Text", h.caption, {}, kHoldSize, kHoldFontSize);
    return o;
}

SceneObject& Screen(Scene& s, SceneObject& canvas, const char* name, const char* title) {
    SceneObject& panel = ui::Panel(s, canvas, name, {}, kScreenSize, kPanelColor);
    ui::Label(s, panel, "Title", title, kScreenTitlePosition, kScreenTitleSize, kTitleFontSize);
    panel.transform().SetLocalScale(Vector3::Zero());
    return panel;
}

SceneObject& ActionPanel(Scene& s, SceneObject& canvas, PoliceGamePlay& c, const char* name,
                         const char* title, const std::vector<Action>& actions) {
    SceneObject& p = Screen(s, canvas, name, title);
    float x = -kScreenButtonSpacing * static_cast<float>(actions.size() - 1) * 0.5f;
    for (const Action& a : actions) {
        SceneObject& b = ui::ButtonObject(s, p, a.name, a.caption, {x, kScreenButtonsY});
        ui::Bind(b, c, a.operation);
        x += kScreenButtonSpacing;
    }
    p.AddComponent<PanelAds>();
    p.SetActive(false);
    return p;
}

// The options screen and the controls page, opened from a row above the pause panel's
// buttons (after them, so Enter on the panel still presses Resume).
void AddPauseSetUp(Scene& s, SceneObject& pause) {
    OptionsScreen& options = AddOptionsScreen(s);
    SceneObject& controls = AddControlsPage(s, "");
    SceneObject& open = ui::ButtonObject(s, pause, "PauseOptions", "Options", kPauseOptionsPosition,
                                         kPauseSetUpSize);
    ui::Bind(open, options, "Open");
    SceneObject& show = ui::ButtonObject(s, pause, "PauseControls", "Controls",
                                         kPauseControlsPosition, kPauseSetUpSize);
    Ref<SceneObject> page(controls);
    show.GetComponent<patrol::Button>()->listeners.push_back([page] {
        if (page) page->SetActive(true);
    });
}

void BuildControls(Scene& s, SceneObject& hud, PoliceGamePlay& c) {
    SceneObject& controls = ui::Group(s, hud, "Controls");
    for (const Hold& h : kDrivingControls) HoldControl(s, controls, h);
    // With the pedals, so it hides and shows with them.
    SceneObject& speedPlate =
        ui::Panel(s, controls, "SpeedPlate", kSpeedPosition, kSpeedPlateSize, kTimerPlateColor);
    SceneObject& speed =
        ui::Label(s, controls, "SpeedText", "", kSpeedPosition, kSpeedSize, kSpeedFontSize);
    speed.AddComponent<SpeedReadout>();
    speedPlate.AddComponent<TextPlate>().label = speed.GetComponent<Text>();
    c.controlBt = controls;

    SceneObject& heliUI = ui::Group(s, hud, "HeliControls");
    SceneObject& lift =
        ui::Panel(s, heliUI, "LiftSlider", kLiftSliderPosition, kLiftSliderSize, kLiftSliderColor);
    auto& slider = lift.AddComponent<Slider>();
    slider.value = 0.5f;  // neutral; released anywhere it springs back here
    lift.AddComponent<PointerDownCheck>();
    auto& stick = HoldControl(s, heliUI, kHeliJoystick).AddComponent<Joystick>();
    ui::Label(s, heliUI, "HeliHeight", "", kHeliHeightPosition, kHeliHeightSize,
              kHeliHeightFontSize);
    ui::Label(s, heliUI, "HeliAttitude", "", kHeliAttitudePosition, kHeliHeightSize,
              kHeliHeightFontSize);
    ui::Label(s, heliUI, "HeliAdvice", "", kHeliAdvicePosition, kHeliAdviceSize,
              kHeliAdviceFontSize);
    WireHelicopterControls(c, slider, stick);
    heliUI.SetActive(false);
    c.heliUI = heliUI;

    SceneObject& animalUI = ui::Group(s, hud, "AnimalControls");
    HoldControl(s, animalUI, kAnimalJoystick).AddComponent<Joystick>();
    // The actions go to the animal this mission walks; the other one stays switched off and
    // untouched.
    const std::pair<HudButton, const char*> actions[] = {{kKickButton, kKickOperation},
                                                         {kUpButton, kUpOperation}};
    for (const auto& [look, op] : actions) {
        auto& button = *Button(s, animalUI, c, look).GetComponent<patrol::Button>();
        button.listeners.push_back([mission = Ref<PoliceGamePlay>(c), op = op] {
            if (mission && mission->mainPlayer) mission->mainPlayer->SendMessage(op);
        });
    }
    Button(s, animalUI, c, kIdleButton);
    // At a keyboard the arrows or WASD push the same axes as the stick, while the set shows.
    animalUI.AddComponent<KeyboardAxes>().bindings = {
        {"W", "Vertical", 1.f},     {"Up", "Vertical", 1.f},     {"S", "Vertical", -1.f},
        {"Down", "Vertical", -1.f}, {"A", "Horizontal", -1.f},   {"Left", "Horizontal", -1.f},
        {"D", "Horizontal", 1.f},   {"Right", "Horizontal", 1.f}};
    animalUI.SetActive(false);
    c.animalUI = animalUI;
}

void BuildParkingBar(Scene& s, SceneObject& hud, PoliceGamePlay& c) {
    SceneObject& bar = ui::Panel(s, hud, "ParkingBar", kParkingBarPosition, kParkingBarSize,
                                 {0.f, 0.f, 0.f, 0.6f});
    // The fill grows from the bar's left end: its parent sits there and is scaled.
    SceneObject& inner = ui::Group(s, bar, "Inner", {-kParkingBarSize.x * 0.5f, 0.f}, {1.f, 1.f});
    ui::Panel(s, inner, "Fill", {kParkingBarSize.x * 0.5f, 0.f}, kParkingFillSize,
              kParkingFillColor);
    auto& parking = bar.AddComponent<ParkingBar>();
    parking.speed = kParkingBarSpeed;
    parking.inner = inner;
    bar.SetActive(false);
    c.parkingBar = bar;
}

// The run's score on the win panel, filled by the recorder when the mission is decided.
constexpr Vector2 kStarsPosition{0.f, 95.f};
constexpr Vector2 kRunTimePosition{-170.f, 30.f};
constexpr Vector2 kBestTimePosition{170.f, 30.f};
constexpr Vector2 kNewBestPosition{0.f, -35.f};
constexpr Vector2 kRunLineSize{320.f, 50.f};
constexpr Vector2 kWatchBestPosition{0.f, -195.f};
constexpr Vector2 kWatchBestSize{220.f, 52.f};
constexpr Color kNewBestColor{1.f, 0.82f, 0.2f, 1.f};

void BuildRunResults(Scene& s, SceneObject& panel) {
    ui::Label(s, panel, "Stars", "", kStarsPosition, {400.f, 70.f}, 56)
        .GetComponent<Text>()
        ->color = kNewBestColor;
    ui::Label(s, panel, "RunTime", "", kRunTimePosition, kRunLineSize, 30);
    ui::Label(s, panel, "BestTime", "", kBestTimePosition, kRunLineSize, 30);
    ui::Label(s, panel, "NewBest", "", kNewBestPosition, kRunLineSize, 32)
        .GetComponent<Text>()
        ->color = kNewBestColor;
    SceneObject& watch =
        ui::ButtonObject(s, panel, "WatchBest", "Watch best", kWatchBestPosition, kWatchBestSize);
    ui::Bind(watch, watch.AddComponent<WatchBest>(), "Watch");
    watch.SetActive(false);
}

void BuildPanels(Scene& s, PoliceGamePlay& c) {
    SceneObject& panels = ui::Canvas(s, "Panels", 10);
    // First, so that every panel lies over it.
    SceneObject& backdrop = ui::Panel(s, panels, "Backdrop", {}, kFullScreen, kBackdropColor);
    auto& shade = backdrop.AddComponent<PanelBackdrop>();
    SceneObject& story = ui::Panel(s, panels, "StoryPanel", {}, kStorySize, kPanelColor);
    ui::Label(s, story, "Title", "Mission", kStoryTitlePosition, kStoryTitleSize, kTitleFontSize);
    SceneObject& storyText =
        ui::Label(s, story, "StoryText", "", kStoryTextPosition, kStoryTextSize, kStoryFontSize);
    auto& reading = story.AddComponent<TextReading>();
    reading.thisText = storyText.GetComponent<Text>();
    reading.mission = c.mission;
    SceneObject& go = ui::ButtonObject(s, story, "Play", "Start", kStoryPlayPosition);
    ui::Bind(go, c, "StartLevel");
    c.storyPanel = story;

    c.pausePanel = ActionPanel(s, panels, c, "PausePanel", "Paused", {kResume, kReplay, kHome});
    AddPauseSetUp(s, *c.pausePanel);
    c.gameOverPanel =
        ActionPanel(s, panels, c, "GameOverPanel", "Mission failed", {kReplay, kHome});
    ui::Label(s, *c.gameOverPanel, "Reason", "", kReasonPosition, kReasonSize, kReasonFontSize);
    c.timeOverPanel = ActionPanel(s, panels, c, "TimeOverPanel", "Time is up", {kReplay, kHome});
    c.levelCompletePanel = ActionPanel(s, panels, c, "LevelCompletePanel", "Mission complete",
                                       {kNext, kReplay, kHome});
    BuildRunResults(s, *c.levelCompletePanel);
    shade.panels = {c.pausePanel, c.gameOverPanel, c.timeOverPanel, c.levelCompletePanel};
    auto jingle = [](SceneObject* panel, AudioClip::Voice voice, float root) {
        auto& a = panel->AddComponent<AudioSource>();
        a.clip = std::make_shared<AudioClip>(AudioClip{"jingle", 1.6f, voice, root, 0.8f});
        a.playOnAwake = true;
        a.ignoreListenerPause = true;  // the result pauses the game's sound, not its own
    };
    jingle(c.levelCompletePanel.Get(), AudioClip::Voice::Win, 523.f);
    jingle(c.gameOverPanel.Get(), AudioClip::Voice::Lose, 392.f);
    jingle(c.timeOverPanel.Get(), AudioClip::Voice::Lose, 392.f);
    SceneObject& complete = Screen(s, panels, "GameCompletePanel", "All missions complete");
    complete.SetActive(false);
    c.gameCompletePanel = complete;
}

// What the minimap shows: the roads and pads, the water, the carriers that stand in the mission,
// the zone, the traffic.
void ShowOnMap(Scene& s, Minimap& map, PoliceGamePlay& c) {
    using Layer = Minimap::Layer;
    Minimap::Source roads{Layer::Road, {}, {}};
    for (const auto& o : s.Objects())
        if (o->Name() == "Road" || o->Name() == "Helipad") roads.objects.emplace_back(*o);
    map.sources = {
        roads,
        {Layer::Water, {}, "Water"},
        {Layer::Carrier, {c.dummyLifter, c.dummyTruck, c.dummyBigTruck, c.dummyHeli}, {}},
        {Layer::Zone,
         {c.parkingPoint->FindChild("Point"), c.parkingPoint->FindChild("Point2")},
         {}},
        {Layer::Traffic, {}, "TrafficCar"},
    };
    map.viewMetres = kMapMetres;
}

}  // namespace

void BuildHud(Scene& s, PoliceGamePlay& c) {
    SceneObject& hud = ui::Canvas(s, "HUD", 1);
    // Camera drag area, first so that every control lies over it.
    ui::Group(s, hud, "MobileDrag", {0.f, 0.f}, kFullScreen).AddComponent<HoldButton>();
    SceneObject& plate =
        ui::Panel(s, hud, "TimerPlate", kTimerPosition, kTimerPlateSize, kTimerPlateColor);
    SceneObject& timerLabel =
        ui::Label(s, hud, "TimerText", "", kTimerPosition, kTimerSize, kTimerFontSize);
    plate.AddComponent<TextPlate>().label = timerLabel.GetComponent<Text>();
    auto& timer = timerLabel.AddComponent<Timer>();
    timer.timerText = timerLabel.GetComponent<Text>();
    timer.time = kCountdownSeconds;
    c.timerScript = timer;

    SceneObject& map = ui::Panel(s, hud, "Map", kMapPosition, kMapSize, kMapColor);
    ShowOnMap(s, map.AddComponent<Minimap>(), c);
    c.map = map;
    // The arrow to the target when it is off screen; hidden with the map.
    auto& pointer = ui::Group(s, map, "TargetArrow").AddComponent<TargetPointer>();
    pointer.targets = {c.parkingPoint->FindChild("Point"), c.parkingPoint->FindChild("Point2")};
    pointer.bandMin = kArrowBandMin;
    pointer.bandMax = kArrowBandMax;
    // A zone seen only under the map or a stick at the left edge is as good as off screen.
    auto cover = [](Vector2 centre, Vector2 size) {
        const Vector2 half{kFullScreen.x * 0.5f, kFullScreen.y * 0.5f};
        return TargetPointer::Cover{
            {(centre.x - size.x * 0.5f) / half.x, (centre.y - size.y * 0.5f) / half.y},
            {(centre.x + size.x * 0.5f) / half.x, (centre.y + size.y * 0.5f) / half.y}};
    };
    pointer.covered = {cover(kMapPosition, kMapSize), cover(kAnimalJoystick.position, kHoldSize)};

    c.respawnBt = Button(s, hud, c, kRespawnButton);
    c.camBt = Button(s, hud, c, kCameraButton);
    ui::Bind(*c.camBt, c.camBt->AddComponent<CameraSwitch>(), "NextView");
    Button(s, hud, c, kPauseButton);

    BuildControls(s, hud, c);
    BuildParkingBar(s, hud, c);

    SceneObject& hint =
        ui::Label(s, hud, "IndicationText", "Park inside the green zone and hold still",
                  kHintPosition, kHintSize, kHintFontSize);
    hint.AddComponent<IndicationText>();
    hint.SetActive(false);
    c.indicationText = hint;

    // Ahead of or behind the best run's ghost, at its split points.
    SceneObject& splitPlate = ui::Panel(s, hud, "GhostSplitPlate", kGhostSplitPosition,
                                        kGhostSplitPlateSize, kTimerPlateColor);
    SceneObject& split = ui::Label(s, hud, "GhostSplit", "", kGhostSplitPosition, kGhostSplitSize,
                                   kGhostSplitFontSize);
    auto& splitBack = splitPlate.AddComponent<TextPlate>();
    splitBack.label = split.GetComponent<Text>();
    splitBack.pushRight = kGhostSplitPush;

    ui::Label(s, hud, "RespawnHint", "", kRespawnHintPosition, kRespawnHintSize,
              kRespawnHintFontSize)
        .AddComponent<RespawnHint>();

    BuildPanels(s, c);
}

}  // namespace patrol::gameplay_scene
