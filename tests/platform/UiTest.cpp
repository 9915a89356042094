/*
 * Exercises buttons, hold buttons and sliders by queuing pointer events and running frames, and in
 * one case by pressing a button directly. Bindings call operations on a Target component, which
 * append to gClicks, and a button's own listener appends the button's name, so that one list shows
 * what fired and in which order. Screen points count from the lower left of a 1280 x 720 canvas,
 * while controls are placed from its centre: local (0, 0) is (640, 360) on screen.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

std::vector<std::string> gClicks;

class Target : public Component {
    PATROL_COMPONENT(Target)
    void Hit() { gClicks.push_back("hit"); }
    void Level(int n) { gClicks.push_back("level " + std::to_string(n)); }
};
PATROL_DEFINE_COMPONENT(Target, Component) {
    b.Op("Hit", &Target::Hit);
    b.Op("Level", &Target::Level);
}

SceneObject& MakeCanvas(Scene& s, const char* name, int order) {
    SceneObject& c = s.CreateObject(name);
    c.AddComponent<UiRect>().size = {1280.f, 720.f};
    c.AddComponent<Canvas>().sortingOrder = order;
    return c;
}

// Gives the button two ways to report a click, a binding to an operation on the controller's
// Target and a listener. The controller therefore needs a Target if the binding is to resolve. The
// button is 100 px square, so it reaches 50 px from its centre to each side.
SceneObject& MakeButton(Scene& s, SceneObject& parent, const char* name, Vector2 pos,
                        SceneObject& controller, const char* op = "Hit") {
    SceneObject& b = s.CreateObject(name, &parent);
    b.transform().SetLocalPosition({pos.x, pos.y, 0.f});
    b.AddComponent<UiRect>().size = {100.f, 100.f};
    b.AddComponent<Image>();
    auto& button = b.AddComponent<Button>();
    button.AddBinding(controller, "Target", op);
    // The lambda keeps the pointer, not a copy of the text, so name must live as long as the
    // button. The string literals passed in this file do.
    button.listeners.push_back([name] { gClicks.push_back(name); });
    return b;
}

class UiTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list is global, so clicks of an earlier test would otherwise be counted in this one.
        gClicks.clear();
    }
    // Press and release are queued together and handled in the one frame that follows, so a whole
    // click takes a single frame.
    void Tap(Vector2 p) {
        engine->Ui().QueuePointer(UiSystem::PointerAction::Down, p);
        engine->Ui().QueuePointer(UiSystem::PointerAction::Up, p);
        Frames(1);
    }
};

TEST_F(UiTest, HigherSortingOrderAndLaterSiblingsWin) {
    LoadScene([](Scene& s) {
        SceneObject& ctl = s.CreateObject("ctl");
        ctl.AddComponent<Target>();
        SceneObject& low = MakeCanvas(s, "low", 0);
        SceneObject& high = MakeCanvas(s, "high", 5);
        // "top" is made before "under" at the same spot, so it has to win by its canvas's
        // sortingOrder and not by being the later button.
        MakeButton(s, high, "top", {0.f, 0.f}, ctl);
        MakeButton(s, low, "under", {0.f, 0.f}, ctl);
        MakeButton(s, low, "first", {300.f, 0.f}, ctl);
        MakeButton(s, low, "second", {320.f, 0.f}, ctl);  // overlaps "first", drawn later
    });
    const Vector2 centre{640.f, 360.f};
    EXPECT_EQ(engine->Ui().HitTest(centre)->Name(), "top");
    // x = 950 lies in both buttons: "first" spans 890 to 990 and "second" 910 to 1010.
    EXPECT_EQ(engine->Ui().HitTest({640.f + 310.f, 360.f})->Name(), "second");
    // The canvas covers this point too, but a canvas with no graphic of its own is not a hit.
    EXPECT_EQ(engine->Ui().HitTest({10.f, 10.f}), nullptr);
    Tap(centre);
    EXPECT_EQ(gClicks, (std::vector<std::string>{"hit", "top"})) << "bindings, then listeners";
}

TEST_F(UiTest, ClickNeedsTheReleaseOverThePressedControl) {
    LoadScene([](Scene& s) {
        SceneObject& ctl = s.CreateObject("ctl");
        ctl.AddComponent<Target>();
        SceneObject& c = MakeCanvas(s, "canvas", 0);
        MakeButton(s, c, "a", {0.f, 0.f}, ctl);
    });
    engine->Ui().QueuePointer(UiSystem::PointerAction::Down, {640.f, 360.f});
    // The button spans 590 to 690 across, so the pointer is well outside it when it is released.
    engine->Ui().QueuePointer(UiSystem::PointerAction::Move, {900.f, 360.f});
    engine->Ui().QueuePointer(UiSystem::PointerAction::Up, {900.f, 360.f});
    Frames(1);
    EXPECT_TRUE(gClicks.empty());
}

TEST_F(UiTest, NonInteractableOrHiddenButtonsIgnoreClicks) {
    SceneObject* button = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& ctl = s.CreateObject("ctl");
        ctl.AddComponent<Target>();
        SceneObject& c = MakeCanvas(s, "canvas", 0);
        button = &MakeButton(s, c, "a", {0.f, 0.f}, ctl);
    });
    button->GetComponent<Button>()->interactable = false;
    Tap({640.f, 360.f});
    button->GetComponent<Button>()->interactable = true;
    button->transform().SetLocalScale(Vector3::Zero());  // hidden by scaling, like the HUD
    Tap({640.f, 360.f});
    EXPECT_TRUE(gClicks.empty());
    button->transform().SetLocalScale(Vector3::One());
    Tap({640.f, 360.f});
    // One accepted tap adds two entries, the binding's and the listener's. Exactly two also shows
    // that the refused taps were not kept for later.
    EXPECT_EQ(gClicks.size(), 2u);
}

TEST_F(UiTest, BindingsPassTheirIntAndBrokenOnesAreReported) {
    SceneObject* good = nullptr;
    SceneObject* bad = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& ctl = s.CreateObject("ctl");
        ctl.AddComponent<Target>();
        SceneObject& c = MakeCanvas(s, "canvas", 0);
        good = &MakeButton(s, c, "level", {0.f, 0.f}, ctl, "Level");
        // MakeButton has no parameter for the argument, so it is set afterwards on the single
        // binding it made.
        good->GetComponent<Button>()->onClick[0].argument = 3;
        bad = &MakeButton(s, c, "bad", {300.f, 0.f}, ctl, "Missing");
    });
    // CheckBinding returns no value when the binding resolves, and an error otherwise.
    EXPECT_FALSE(CheckBinding(good->GetComponent<Button>()->onClick[0]).has_value());
    EXPECT_TRUE(CheckBinding(bad->GetComponent<Button>()->onClick[0]).has_value());
    engine->Ui().Press(*good);
    engine->Ui().Press(*bad);
    // "bad" is there although its binding failed: a binding that does not resolve does not keep
    // the listeners from running.
    EXPECT_EQ(gClicks, (std::vector<std::string>{"level 3", "level", "bad"}));
    EXPECT_TRUE(
        Logged("button binding Target.Missing does not resolve: Target has no operation Missing"));
}

TEST_F(UiTest, TypedBindingTakesTheClassFromTheComponentAndRefusesWhatCannotResolve) {
    struct Case {
        const char* name;
        const char* operation;
        std::optional<int> argument;
        bool bound;
        const char* error;  // logged when refused
    };
    const Case cases[] = {
        {"plain", "Hit", std::nullopt, true, ""},
        {"with its int", "Level", 4, true, ""},
        {"unregistered", "Missing", std::nullopt, false,
         "button binding Target.Missing is not a registered operation"},
        {"int missing", "Level", std::nullopt, false,
         "button binding Target.Level needs an int argument"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Repeats the fixture's set-up inside the test body, so that each case starts with a new
        // button and no bindings left from the case before.
        SetUp();
        Target* target = nullptr;
        Button* button = nullptr;
        LoadScene([&](Scene& s) {
            target = &s.CreateObject("ctl").AddComponent<Target>();
            SceneObject& c = MakeCanvas(s, "canvas", 0);
            SceneObject& b = s.CreateObject("button", &c);
            b.AddComponent<UiRect>();
            button = &b.AddComponent<Button>();
        });
        // Bind takes the class name from the component and checks the operation at once, where
        // AddBinding accepts the name "Missing" and the fault shows up later. A refused binding
        // must not be left in onClick.
        EXPECT_EQ(button->Bind(*target, k.operation, k.argument), k.bound);
        if (k.bound) {
            ASSERT_EQ(button->onClick.size(), 1u);
            EXPECT_EQ(button->onClick[0].component, "Target");
            EXPECT_EQ(CheckBinding(button->onClick[0]), std::nullopt);
        } else {
            EXPECT_TRUE(button->onClick.empty());
            EXPECT_TRUE(Logged(k.error));
        }
    }
}

TEST_F(UiTest, HoldButtonIsPressedWhileThePointerIsDown) {
    HoldButton* gas = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& c = MakeCanvas(s, "canvas", 0);
        SceneObject& g = s.CreateObject("Gas", &c);
        g.AddComponent<UiRect>().size = {100.f, 100.f};
        g.AddComponent<Image>();
        gas = &g.AddComponent<HoldButton>();
    });
    engine->Ui().QueuePointer(UiSystem::PointerAction::Down, {640.f, 360.f});
    Frames(1);
    EXPECT_TRUE(gas->pressed);
    // No new event arrives in these frames; the state has to last until the release.
    Frames(3);
    EXPECT_TRUE(gas->pressed);
    engine->Ui().QueuePointer(UiSystem::PointerAction::Up, {640.f, 360.f});
    Frames(1);
    EXPECT_FALSE(gas->pressed);
}

TEST_F(UiTest, SliderFollowsTheFingerAlongItsTrackAndStaysWithinIt) {
    struct Case {
        const char* name;
        Slider::Direction direction;
        Vector2 press, drag;  // screen px; the track spans 540..740 across, 260..460 upwards
        float pressed, dragged;
    };
    // The value is the pointer's share of the track: across, (590 - 540) / 200 = 0.25 and (690 -
    // 540) / 200 = 0.75. Only the coordinate along the track counts, so the drag's change in y
    // does nothing in the first row. Points beyond an end are held at 0 or 1, as with y = 900 and
    // y = -50.
    const Case cases[] = {
        {"across, pressed at a quarter",
         Slider::Direction::LeftToRight,
         {590.f, 360.f},
         {690.f, 300.f},
         0.25f,
         0.75f},
        {"upwards, dragged past the top",
         Slider::Direction::BottomToTop,
         {640.f, 310.f},
         {640.f, 900.f},
         0.25f,
         1.f},
        {"upwards, dragged below the bottom",
         Slider::Direction::BottomToTop,
         {600.f, 410.f},
         {100.f, -50.f},
         0.75f,
         0.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        Slider* slider = nullptr;
        LoadScene([&](Scene& s) {
            SceneObject& c = MakeCanvas(s, "canvas", 0);
            SceneObject& o = s.CreateObject("Lever", &c);
            o.AddComponent<UiRect>().size = {200.f, 200.f};
            o.AddComponent<Image>();
            slider = &o.AddComponent<Slider>();
            slider->direction = k.direction;
            // Differs from the expected pressed values, so the press alone has to move the slider.
            slider->value = 0.5f;
        });
        engine->Ui().QueuePointer(UiSystem::PointerAction::Down, k.press);
        Frames(1);
        EXPECT_FLOAT_EQ(slider->value, k.pressed);
        engine->Ui().QueuePointer(UiSystem::PointerAction::Move, k.drag);
        Frames(1);
        EXPECT_FLOAT_EQ(slider->value, k.dragged);
        engine->Ui().QueuePointer(UiSystem::PointerAction::Up, k.drag);
        Frames(1);
        EXPECT_FLOAT_EQ(slider->value, k.dragged);  // no spring of its own
        // PointOf and ValueAt must undo each other, in both directions the cases use.
        EXPECT_FLOAT_EQ(slider->ValueAt(slider->PointOf(0.3f)), 0.3f);
    }
}

}  // namespace
}  // namespace patrol
