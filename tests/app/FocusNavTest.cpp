// Keyboard and controller focus on the menus: which button a direction moves to, which buttons
// focus may rest on, when the arrows are left to the driving, and that a press of the focused
// button is a click.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/FocusNav.h"
#include "app/desktop/Gamepad.h"
#include "app/desktop/NavEvents.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerOptions.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "rewards/Coins_manager.h"
#include "rewards/TreasureHunt.h"
#include "scenes/UiBuilder.h"
#include "tests/app/GameConsoleFixture.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

using D = NavDirection;

// A box of `w` x `h` canvas px centred at (x, y).
UiRect::Box At(float x, float y, float w = 200.f, float h = 60.f) {
    // Corners are worked out from the centre: At(640, 500) spans (540, 470) to (740, 530). Y grows
    // upwards, so a button further down has the smaller y.
    return {{x - w / 2, y - h / 2}, {x + w / 2, y + h / 2}};
}

TEST(PickInDirection, NearestButtonThatWay) {
    // A menu column, a two-row grid of levels, and buttons off each other's line.
    const std::vector<UiRect::Box> column{At(640, 500), At(640, 360), At(640, 220)};
    // Indices run along the rows: 0 to 2 are the upper row at y 450, 3 to 5 the lower one at y
    // 250. Down from 1 is therefore expected to give 4.
    const std::vector<UiRect::Box> grid{At(340, 450, 120, 120), At(640, 450, 120, 120),
                                        At(940, 450, 120, 120), At(340, 250, 120, 120),
                                        At(640, 250, 120, 120), At(940, 250, 120, 120)};
    // From 2: 0 far along its row, 1 nearer but lower, 3 above it and further right than up.
    const std::vector<UiRect::Box> scattered{At(700, 600), At(500, 420), At(200, 600),
                                             At(700, 700)};
    // Two below the first, both overlapping its column; 2 is nearer its line.
    const std::vector<UiRect::Box> tie{At(640, 500), At(560, 300), At(700, 300)};
    // The cases hold references to the lists above. The empty list in the last case is a
    // temporary, which lives as long as the array only because the aggregate is initialised with
    // braces. An empty `from` means that nothing has focus yet. In the tie case both boxes lie 200
    // below the start, but 2 is 60 off its line and 1 is 80 off, so 2 wins.
    const struct {
        const char* name;
        const std::vector<UiRect::Box>& boxes;
        std::optional<std::size_t> from;
        NavDirection direction;
        std::optional<std::size_t> pick;
    } cases[] = {
        {"down the column", column, 0, D::Down, 1},
        {"up the column", column, 1, D::Up, 0},
        {"past the last one: nothing", column, 2, D::Down, std::nullopt},
        {"sideways out of a column: nothing", column, 1, D::Left, std::nullopt},
        {"the first press: the one nearest the middle", column, std::nullopt, D::Down, 1},
        {"grid: down stays in the column", grid, 1, D::Down, 4},
        {"grid: right along the row", grid, 1, D::Right, 2},
        {"grid: up from the second row", grid, 3, D::Up, 0},
        {"grid: right off the end: nothing", grid, 2, D::Right, std::nullopt},
        {"the first press, whatever the way: nearest the middle", grid, std::nullopt, D::Left, 1},
        {"in line beats near but out of line", scattered, 2, D::Right, 0},
        {"up: only what lies more up than sideways", scattered, 2, D::Up, std::nullopt},
        {"of two as near, the one nearer the line", tie, 0, D::Down, 2},
        {"nothing to walk", {}, std::nullopt, D::Down, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares optionals, so "no button that way" is a result of its own and cannot be
        // mistaken for index 0.
        EXPECT_EQ(PickInDirection(c.boxes, c.from, c.direction), c.pick);
    }
}

TEST(StickRepeat, StepsOnPushThenRepeatsAfterAPause) {
    // One object runs through all the frames, since a step depends on how long the stick has been
    // held and which way it pointed before. Reordering rows changes the expected steps.
    StickRepeat stick;
    const struct {
        float x, y, dt;
        std::optional<NavDirection> step;
    } frames[] = {
        {0.3f, 0.f, 0.1f, std::nullopt},    // inside the dead zone
        {0.9f, 0.2f, 0.1f, D::Right},       // out of it: one step at once
        {0.9f, 0.2f, 0.2f, std::nullopt},   // held: waits
        {0.9f, 0.2f, 0.15f, std::nullopt},  // 0.35 s
        {0.9f, 0.2f, 0.1f, D::Right},       // 0.45 s: the first repeat (due at 0.4 s)
        {0.9f, 0.2f, 0.05f, std::nullopt},  // 0.5 s
        {0.9f, 0.2f, 0.1f, D::Right},       // 0.6 s: the next one was due at 0.55 s
        {0.2f, -0.8f, 0.1f, D::Down},       // turned: a step the new way at once
        {0.f, 0.f, 0.1f, std::nullopt},     // released
        {0.f, -0.7f, 0.1f, D::Down},        // pushed again: at once
        {-0.6f, 0.55f, 0.1f, D::Left},      // the stronger axis decides
    };
    int i = 0;
    for (const auto& f : frames) {
        // The rows have no names, so a failure is traced by its index, counted from 0.
        SCOPED_TRACE(i++);
        EXPECT_EQ(stick.Update(f.x, f.y, f.dt), f.step);
    }
}

// On screen (origin bottom-left): "Top" at (640, 560), "Play" at (440, 360), "Exit" at
// (840, 360) under a panel, "Locked" (not interactable) at (640, 160), "Gone" (hidden) at
// (440, 160).
class FocusNavTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene([](Scene& s) {
            SceneObject& canvas = ui::Canvas(s, "Canvas");
            ui::ButtonObject(s, canvas, "Top", "TOP", {0.f, 200.f});
            ui::ButtonObject(s, canvas, "Play", "PLAY", {-200.f, 0.f});
            ui::ButtonObject(s, canvas, "Exit", "EXIT", {200.f, 0.f});
            // Added after Exit, so it lies on top. It spans (690, 260) to (990, 460) and hides the
            // centre of Exit at (840, 360).
            ui::Panel(s, canvas, "Cover", {200.f, 0.f}, {300.f, 200.f});
            ui::ButtonObject(s, canvas, "Locked", "LOCKED", {0.f, -200.f})
                .GetComponent<Button>()
                ->interactable = false;
            ui::ButtonObject(s, canvas, "Gone", "GONE", {-200.f, -200.f}).SetActive(false);
            // Lies over Play but starts inactive, so Play can take focus until a test switches the
            // curtain on.
            ui::Panel(s, canvas, "Curtain", {-200.f, 0.f}, {300.f, 200.f}).SetActive(false);
        });
    }
    // Gives a word for an empty focus, so that tests can compare plain strings without touching a
    // null pointer.
    std::string Focused() const {
        SceneObject* o = focus.Focused();
        return o ? o->Name() : "nothing";
    }
    FocusNav focus;
};

TEST_F(FocusNavTest, OnlyShownUncoveredInteractableButtonsTakeFocus) {
    std::vector<std::string> names;
    for (const FocusCandidate& c : FocusCandidates(*engine)) names.push_back(c.control->Name());
    // The order counts as well as the names: candidates come in the order they were drawn, which
    // settles the tie on the first press below.
    EXPECT_EQ(names, (std::vector<std::string>{"Top", "Play"}));

    EXPECT_EQ(Focused(), "nothing") << "no focus until a direction is pressed";
    // Each step starts where the one before left the focus. Top and Play are 200 apart both across
    // and up, an exact diagonal, and that is enough for Down to lead from Top to Play and for
    // Right to lead back.
    const std::pair<NavDirection, const char*> walk[] = {
        {D::Down, "Top"},   // of the two as near the middle, the first drawn
        {D::Down, "Play"},  // "Exit" is covered
        {D::Down, "Play"},  // "Locked" and "Gone" are skipped: it stays
        {D::Right, "Top"},  // "Exit", straight that way, is covered
        {D::Up, "Top"},     // nothing above: it stays
    };
    int step = 0;
    for (const auto& [direction, name] : walk) {
        SCOPED_TRACE(step++);
        focus.Move(*engine, direction);
        EXPECT_EQ(Focused(), name);
    }
}

// A button that cannot be pressed loses the ring; one that is only busy or covered for now (a
// spin turning, a dialog over it) gets it back as soon as it can be pressed again.
TEST_F(FocusNavTest, FocusGoesWhenItsButtonCannotBePressed) {
    SceneObject& play = *ActiveScene().Find("Play");
    SceneObject& curtain = *ActiveScene().FindIncludingInactive("Curtain");
    Button& button = *play.GetComponent<Button>();
    const struct {
        const char* name;
        std::function<void(bool)> spoil;
        bool comesBack;
    } cases[] = {
        {"hidden", [&](bool on) { play.SetActive(!on); }, false},
        {"disabled", [&](bool on) { button.interactable = !on; }, true},
        {"covered", [&](bool on) { curtain.SetActive(on); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        focus.Drop();
        focus.Move(*engine, D::Down);
        focus.Move(*engine, D::Down);
        ASSERT_EQ(Focused(), "Play");
        c.spoil(true);
        focus.Check(*engine);
        EXPECT_EQ(Focused(), "nothing");
        EXPECT_FALSE(focus.Activate(*engine)) << "nothing to press";
        focus.Check(*engine);
        EXPECT_EQ(Focused(), "nothing");
        c.spoil(false);
        focus.Check(*engine);
        EXPECT_EQ(Focused(), c.comesBack ? "Play" : "nothing");
    }
}

TEST_F(FocusNavTest, FocusGoesWithItsScene) {
    focus.Move(*engine, D::Down);
    ASSERT_EQ(Focused(), "Top");
    // The new scene also has a button called "Top", so an empty focus afterwards proves that focus
    // follows the object and not its name.
    LoadScene([](Scene& s) { ui::ButtonObject(s, ui::Canvas(s, "Canvas"), "Top", "TOP", {}); }, 1,
              "Other");
    focus.Check(*engine);
    EXPECT_EQ(Focused(), "nothing");
}

TEST_F(FocusNavTest, APressThatSwapsTheButtonKeepsTheRingInPlace) {
    // A tick box: a click on "Tick" hides it and shows "Untick" in its place, and back.
    LoadScene(
        [](Scene& s) {
            SceneObject& canvas = ui::Canvas(s, "Canvas");
            SceneObject& tick = ui::ButtonObject(s, canvas, "Tick", "", {});
            SceneObject& untick = ui::ButtonObject(s, canvas, "Untick", "", {});
            ui::ButtonObject(s, canvas, "Ok", "OK", {0.f, -200.f});
            untick.SetActive(false);
            // The listeners run long after this builder has returned, so they capture these
            // handles by value instead of its local variables by reference.
            Ref<SceneObject> a(tick), b(untick);
            tick.GetComponent<Button>()->listeners.push_back([a, b] {
                a->SetActive(false);
                b->SetActive(true);
            });
            untick.GetComponent<Button>()->listeners.push_back([a, b] {
                b->SetActive(false);
                a->SetActive(true);
            });
        },
        1, "Ticks");
    focus.Move(*engine, D::Down);
    ASSERT_EQ(Focused(), "Tick");
    // Three presses show the swap working in both directions and leave Untick focused, so the Down
    // after the loop starts from a button that took the focus over.
    for (const char* next : {"Untick", "Tick", "Untick"}) {
        ASSERT_TRUE(focus.Activate(*engine));
        Frames(1);
        // The focused button has just hidden itself, yet the focus is not lost: it passes to the
        // button now shown in the same place. When Play is hidden in the test above, nothing
        // replaces it and the focus goes.
        focus.Check(*engine);
        EXPECT_EQ(Focused(), next);
    }
    focus.Move(*engine, D::Down);
    EXPECT_EQ(Focused(), "Ok");
}

// A key event as SDL makes it on a US keyboard: the key's position and what it prints.
SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    switch (key) {
        case SDLK_RETURN:
            e.key.keysym.scancode = SDL_SCANCODE_RETURN;
            break;
        case SDLK_SPACE:
            e.key.keysym.scancode = SDL_SCANCODE_SPACE;
            break;
        case SDLK_ESCAPE:
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            break;
        case SDLK_UP:
            e.key.keysym.scancode = SDL_SCANCODE_UP;
            break;
        case SDLK_DOWN:
            e.key.keysym.scancode = SDL_SCANCODE_DOWN;
            break;
        case SDLK_LEFT:
            e.key.keysym.scancode = SDL_SCANCODE_LEFT;
            break;
        case SDLK_RIGHT:
            e.key.keysym.scancode = SDL_SCANCODE_RIGHT;
            break;
        default:
            ADD_FAILURE() << "no scancode for key " << key;
            break;
    }
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event PadDown(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

TEST(StickRepeat, AStickHeldForTheDrivingTakesNoStepUntilPushedAgain) {
    StickRepeat stick;
    stick.Hold(0.9f, 0.f);  // steering right when the pause panel came up
    // Ten updates of 0.2 s make two seconds, far beyond the 0.4 s after which an ordinary push
    // would repeat, so the hold does not simply run out.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(stick.Update(0.9f, 0.f, 0.2f), std::nullopt);
    EXPECT_EQ(stick.Update(0.9f, 0.8f, 0.1f), std::nullopt) << "still more right than up";
    // Back at the centre, the hold ends; the next push to the right is a fresh one and steps at
    // once.
    EXPECT_EQ(stick.Update(0.f, 0.f, 0.1f), std::nullopt);
    EXPECT_EQ(stick.Update(0.9f, 0.f, 0.1f), D::Right) << "pushed again";
    // A hold covers only the direction it was given: a turn from down to left steps without
    // passing through the centre.
    stick.Hold(0.f, -0.9f);
    EXPECT_EQ(stick.Update(-0.9f, 0.f, 0.1f), D::Left) << "turned another way";
}

TEST_F(FocusNavTest, KeysAndPadMoveFocusAndPressIt) {
    int clicks = 0;
    ActiveScene().Find("Top")->GetComponent<Button>()->listeners.push_back([&] { ++clicks; });
    // `taken` is what NavigateEvent returns, and false leaves the event to the game. `focused` and
    // `clicks` are the state after the step, with clicks adding up over the table, so the steps
    // depend on their order. An arrow that repeats with no focus is taken but moves nothing, while
    // with a focus it moves. Enter is the other way round: its repeats are not taken.
    const struct {
        const char* name;
        SDL_Event event;
        bool taken;
        const char* focused;
        int clicks;
    } steps[] = {
        {"Enter with nothing focused is the game's", KeyDown(SDLK_RETURN), false, "nothing", 0},
        {"an arrow held from before starts nothing", KeyDown(SDLK_DOWN, true), true, "nothing", 0},
        {"d-pad down", PadDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN), true, "Top", 0},
        {"arrow down", KeyDown(SDLK_DOWN), true, "Play", 0},
        {"a held arrow repeats", KeyDown(SDLK_UP, true), true, "Top", 0},
        {"Enter presses it", KeyDown(SDLK_RETURN), true, "Top", 1},
        {"a held Enter does not press again", KeyDown(SDLK_RETURN, true), false, "Top", 1},
        {"Space presses it", KeyDown(SDLK_SPACE), true, "Top", 2},
        {"the pad's A presses it", PadDown(SDL_CONTROLLER_BUTTON_A), true, "Top", 3},
        {"the pad's B is the game's", PadDown(SDL_CONTROLLER_BUTTON_B), false, "Top", 3},
        {"Escape is the game's", KeyDown(SDLK_ESCAPE), false, "Top", 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(NavigateEvent(focus, *engine, s.event), s.taken);
        // Clicks are counted only after a frame has run, so that a press has had its chance to
        // reach the button's listeners.
        Frames(1);
        EXPECT_EQ(Focused(), s.focused);
        EXPECT_EQ(clicks, s.clicks);
    }
}

// A controller SDL makes up (a virtual one with every button and axis), plugged in through
// SDL's own events, so the pad's whole path is what a real one takes.
class VirtualPadTest : public FocusNavTest {
protected:
    void SetUp() override {
        FocusNavTest::SetUp();
        // SDL needs this subsystem before a pad can be attached. Where it cannot start, the tests
        // are skipped rather than failed.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no game controller support: " << SDL_GetError();
        pad = std::make_unique<Gamepad>();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Shifting 1 by the number of buttons and subtracting 1 sets one low bit per button, which
        // declares them all present; the axis mask works the same way.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.name = "test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // Attaching the device only queues SDL's events. The pad learns of it when they are
        // pumped, so Connected is checked afterwards.
        Pump();
        ASSERT_TRUE(pad->Connected());
    }
    void TearDown() override {
        // Taken down in reverse: the joystick is closed before its device is detached, and the pad
        // is destroyed while SDL's controller subsystem is still running.
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        pad.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        FocusNavTest::TearDown();
    }
    // SDL's events to the pad and the focus, as the desktop's loop hands them on; true when the
    // focus took one.
    bool Pump() {
        // Turns the virtual buttons and axes set so far into queued events; the loop below then
        // finds them.
        SDL_JoystickUpdate();
        bool taken = false;
        SDL_Event e;
        // The else belongs to the inner if. The focus has first choice of each event, and the pad
        // gets only those it did not take, so one press never works both.
        while (SDL_PollEvent(&e))
            if (NavigateEvent(focus, *engine, e))
                taken = true;
            else
                pad->HandleEvent(e, *engine);
        return taken;
    }
    // Pumps between press and release. Without the first pump the button would be up again before
    // SDL looked at it, and no event would come.
    void Tap(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(joystick, b, 1);
        Pump();
        SDL_JoystickSetVirtualButton(joystick, b, 0);
        Pump();
    }
    std::unique_ptr<Gamepad> pad;
    // -1 and the null joystick mean "not opened". TearDown also runs after a skip or a failed
    // assertion in SetUp, and uses these values to decide what there is to close.
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPadTest, DpadStickAndAWorkTheMenu) {
    int clicks = 0;
    ActiveScene().Find("Top")->GetComponent<Button>()->listeners.push_back([&] { ++clicks; });
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "Top");
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "Play");

    StickRepeat steps;
    // SDL's vertical axis is negative upwards, while LeftStick gives a positive y for up, hence
    // the check against 0.9 below.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    Pump();
    EXPECT_GT(pad->LeftStick().y, 0.9f);
    // A single frame of 1/60 s is enough, because a fresh push steps at once. Up leads from Play
    // back to Top.
    NavigateByStick(focus, steps, *engine, pad->LeftStick(), 1.f / 60.f, false);
    EXPECT_EQ(Focused(), "Top");
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Pump();

    Tap(SDL_CONTROLLER_BUTTON_A);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Focused(), "Top");
}

// A CHANGE of the options screen takes the next button; the button it took from another
// action gives that one its old button, and the d-pad stays the focus ring's.
TEST_F(VirtualPadTest, ButtonsAreRemappedByTheNextPress) {
    PlayerOptions& o = PlayerOptions::Current();
    BindingCapture::Current().pad = PadAction::Camera;
    Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_TRUE(BindingCapture::Current().Waiting()) << "the d-pad is not bindable";
    Tap(SDL_CONTROLLER_BUTTON_X);
    EXPECT_FALSE(BindingCapture::Current().Waiting());
    EXPECT_EQ(o.Pad(PadAction::Camera), SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(o.Pad(PadAction::Kick), SDL_CONTROLLER_BUTTON_Y);
    EXPECT_FALSE(engine->Input().KeyDown("PadCamera")) << "the answer does nothing else";
    Tap(SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(engine->Input().KeyDown("PadCamera"));
    Tap(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_TRUE(engine->Input().KeyDown("PadCamera")) << "still down from X";
    Frames(1);
    Tap(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_FALSE(engine->Input().KeyDown("PadCamera")) << "Y kicks now";
}

// The game's own screens and mission.
class FocusNavGameTest : public test::GameConsoleFixture {
protected:
    FocusNav focus;
};

TEST_F(FocusNavGameTest, ArrowsDriveInAMissionAndMoveFocusOnItsPanels) {
    // Mode and level are set before the load, so that they are in place when the mission scene
    // starts.
    Run("settings set Mode 1");
    Run("settings set CurrentLevel 2");
    Run("load PoliceGamePlay");
    Run("call PoliceGamePlay.StartLevel");
    Run("wait 0.5");
    EXPECT_FALSE(FocusNav::Navigable(*engine)) << "driving";
    // A false return leaves the arrow to the driving, and the focus must not have started as a
    // side effect.
    EXPECT_FALSE(NavigateEvent(focus, *engine, KeyDown(SDLK_UP))) << "the arrow drives";
    EXPECT_EQ(focus.Focused(), nullptr);

    Run("call PoliceGamePlay.Pause");
    Run("wait 1.5");
    EXPECT_TRUE(FocusNav::Navigable(*engine)) << "paused";
    EXPECT_TRUE(NavigateEvent(focus, *engine, KeyDown(SDLK_DOWN)));
    ASSERT_NE(focus.Focused(), nullptr) << "a button of the pause panel";

    Run("call PoliceGamePlay.Resume");
    // Asked straight after Resume with no wait in between, so the arrows must return to driving
    // without delay.
    EXPECT_FALSE(FocusNav::Navigable(*engine)) << "driving again while the panel shrinks";
    // Navigable turning false does not by itself clear a focus set earlier; the test runs Check
    // before expecting it gone.
    focus.Check(*engine);
    EXPECT_EQ(focus.Focused(), nullptr) << "the panel's focus went with it";

    Run("call PoliceGamePlay.GameOver");
    Run("wait 2");
    EXPECT_TRUE(FocusNav::Navigable(*engine)) << "lost";
    focus.Move(*engine, D::Down);
    EXPECT_NE(focus.Focused(), nullptr) << "a button of the game-over panel";
}

// The reward scene from the keys alone: Escape closes the welcome panel, the ring reaches the
// chests and opens them with Enter, rests on the SPIN button through a spin and comes back
// after it, and Escape with nothing open leaves the scene.
TEST_F(FocusNavGameTest, TheRewardSceneIsPlayedFromTheKeys) {
    auto tapEscape = [&] {
        engine->Input().SetKey("Escape", true);
        Run("wait 0.05");
        engine->Input().SetKey("Escape", false);
        Run("wait 0.05");
    };
    auto focusedName = [&] {
        focus.Check(*engine);
        return focus.Focused() ? focus.Focused()->Name() : std::string("nothing");
    };
    Run("settings set first_time 1");
    Run("settings set Coins 5000");
    Coins_manager::MiniGamesIndex.value = 3;  // the treasure hunt
    Run("load SpinWheel");
    Run("wait 1");
    SceneObject& welcome = *engine->Scenes().Active()->Find("WelcomePanel");
    ASSERT_TRUE(welcome.ActiveInHierarchy());
    tapEscape();
    EXPECT_FALSE(welcome.ActiveInHierarchy());

    std::vector<std::string> reachable;
    for (const FocusCandidate& c : FocusCandidates(*engine)) reachable.push_back(c.control->Name());
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(std::find(reachable.begin(), reachable.end(), "Chest" + std::to_string(i)),
                  reachable.end())
            << "Chest" << i;
    focus.Move(*engine, D::Down);
    ASSERT_EQ(focusedName().rfind("Chest", 0), 0u) << focusedName();
    const std::string first = focusedName();
    auto opened = [&](const std::string& chest) {
        return engine->Scenes().Active()->Find(chest)->GetComponent<TreasureHunt_Slot>()->IsOpen();
    };
    EXPECT_TRUE(NavigateEvent(focus, *engine, KeyDown(SDLK_RETURN)));
    Run("wait 0.1");
    EXPECT_TRUE(opened(first));
    EXPECT_EQ(Run("settings get PendingPrize"), "PendingPrize=\n") << "paid as it opened";
    Run("wait 5");  // the touch lock
    focus.Move(*engine, D::Right);
    ASSERT_NE(focusedName(), first) << "the open chest is no choice";
    ASSERT_EQ(focusedName().rfind("Chest", 0), 0u) << focusedName();
    const std::string second = focusedName();
    EXPECT_TRUE(NavigateEvent(focus, *engine, KeyDown(SDLK_RETURN)));
    Run("wait 0.1");
    EXPECT_TRUE(opened(second));

    tapEscape();
    EXPECT_EQ(engine->Scenes().Active()->Name(), "PoliceMainMenu");
}

TEST_F(FocusNavGameTest, TheRingComesBackToSpinAfterASpin) {
    Run("settings set first_time 1");
    Run("settings set Coins 5000");
    Coins_manager::MiniGamesIndex.value = 0;  // the fortune wheel
    Run("load SpinWheel");
    Run("wait 1");
    Run("press WelcomePanel/Box/Go");
    Run("wait 0.1");
    for (int i = 0; i < 8 && (!focus.Focused() || focus.Focused()->Name() != "SpinButton"); ++i)
        focus.Move(*engine, D::Down);
    std::string names;
    for (const FocusCandidate& c : FocusCandidates(*engine)) names += c.control->Name() + " ";
    ASSERT_NE(focus.Focused(), nullptr) << names;
    ASSERT_EQ(focus.Focused()->Name(), "SpinButton");
    EXPECT_TRUE(NavigateEvent(focus, *engine, KeyDown(SDLK_RETURN)));
    Run("wait 1");
    focus.Check(*engine);
    EXPECT_EQ(focus.Focused(), nullptr) << "no ring on a button that cannot be pressed";
    Run("wait 7");  // the spin, then the first spin's interstitial behind its loading panel
    focus.Check(*engine);
    ASSERT_NE(focus.Focused(), nullptr) << "the ring is back";
    EXPECT_EQ(focus.Focused()->Name(), "SpinButton");
}

class FocusNavPressTest : public test::GameConsoleFixture {
protected:
    // What one press logs of the button focus reaches on `scene` with a first Down and then
    // `moves`: pressed with Enter through focus, or clicked with the mouse at its centre.
    std::vector<std::string> LinesOfAPress(const char* scene,
                                           const std::vector<NavDirection>& moves,
                                           bool throughFocus) {
        // Set on both kinds of run, so a press through focus and a click start from the same mode.
        Run("settings set Mode 1");
        Run(std::string("load ") + scene);
        Run("wait 1");
        Engine& game = *engine;
        FocusNav focus;
        focus.Move(game, D::Down);
        for (NavDirection d : moves) focus.Move(game, d);
        SceneObject* focused = focus.Focused();
        EXPECT_NE(focused, nullptr) << scene;
        // EXPECT reports the failure but carries on, and a gtest ASSERT cannot be used in a
        // function that returns a value, so the null case leaves here by hand.
        if (!focused) return {};
        std::vector<std::string> lines;
        // The button's name goes first, so comparing two runs also compares which button was
        // reached.
        lines.push_back("pressed " + focused->Name());
        // Throws away the lines logged by loading and by moving the focus, leaving only what the
        // press causes.
        game.Log().TakeNew();
        if (throughFocus) {
            EXPECT_TRUE(NavigateEvent(focus, game, KeyDown(SDLK_RETURN)));
        } else {
            const UiRect::Box box = focused->GetComponent<UiRect>()->ScreenBox();
            const Vector2 centre = (box.min + box.max) * 0.5f;
            // Down and up at the same point make a click; the centre is half the sum of the box's
            // corners.
            game.Ui().QueuePointer(UiSystem::PointerAction::Down, centre);
            game.Ui().QueuePointer(UiSystem::PointerAction::Up, centre);
        }
        // Gives the press six seconds to play out, so later effects are logged too and both runs
        // cover the same span.
        Run("wait 6");
        for (const Log::Line& line : game.Log().TakeNew()) lines.push_back(line.text);
        return lines;
    }
};

TEST_F(FocusNavPressTest, EnterOnAFocusedButtonLogsWhatAClickLogs) {
    const struct {
        const char* scene;
        std::vector<NavDirection> moves;
    } cases[] = {
        {"PoliceMainMenu", {}},
        {"PoliceModeSelection", {}},
        {"PoliceLevelSelection", {D::Left}},  // level 1: the middle one is still locked
        {"PoliceLevelSelection", {D::Up}},
    };
    for (const auto& [scene, moves] : cases) {
        SCOPED_TRACE(scene);
        const std::vector<std::string> clicked = LinesOfAPress(scene, moves, false);
        // Starts the fixture afresh between the two runs, so what the first press changed cannot
        // affect the second. Each pass ends with SetUp, because gtest calls the final TearDown
        // itself.
        TearDown();
        SetUp();
        const std::vector<std::string> entered = LinesOfAPress(scene, moves, true);
        TearDown();
        SetUp();
        // The first entry is the "pressed" line written by the helper, so more than one entry
        // means that the press itself logged something. Without this check two silent runs would
        // count as equal.
        EXPECT_GT(clicked.size(), 1u) << "the press did something: " << clicked.front();
        EXPECT_EQ(entered, clicked);
    }
}

}  // namespace
}  // namespace patrol
