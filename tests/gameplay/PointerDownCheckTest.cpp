/*
 * Presses and releases one on-screen control with queued pointer events and checks how
 * PointerDownCheck answers: the pressed flag, the shrink while held and the slider's return to
 * 0.5. Each test builds a one-control scene, lets a frame run after every pointer event, then
 * reads the state back from the component and its transform. The last test leaves the pointer out
 * and calls the scene-bound operation by name, which changes the flag alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/PointerDownCheck.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "scenes/UiBuilder.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

constexpr Vector2 kCentre{640.f, 360.f};  // where the control sits on the screen

class PointerDownCheckTest : public test::EngineFixture {
protected:
    // One control in the middle of the screen, drawn at `scale`, optionally a slider.
    void Build(bool pressState, bool withSlider, Vector3 scale = Vector3::One()) {
        // Copies the parameters by value, so the builder does not rely on Build still being on the
        // stack; `this` is needed to set check and count clicks.
        LoadScene([=, this](Scene& s) {
            SceneObject& canvas = ui::Canvas(s, "canvas");
            SceneObject& o = ui::Panel(s, canvas, "control", {}, {100.f, 100.f});
            o.transform().SetLocalScale(scale);
            auto& b = o.AddComponent<Button>();
            b.listeners.push_back([this] { ++clicks; });
            // The slider starts at the value it should spring back to, so a test has to move it
            // first for the final comparison to mean anything.
            if (withSlider) o.AddComponent<Slider>().value = 0.5f;
            check = &o.AddComponent<PointerDownCheck>();
            check->pressState = pressState;
        });
    }
    void Pointer(UiSystem::PointerAction action, Vector2 at) {
        engine->Ui().QueuePointer(action, at);
        // A queued event takes effect only when a frame handles it, so callers can check the
        // result as soon as Pointer returns.
        Frames(1);
    }
    Vector3 Scale() { return check->GetTransform().localScale(); }

    PointerDownCheck* check = nullptr;
    int clicks = 0;
};

TEST_F(PointerDownCheckTest, RecordsThePressAndShrinksOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool pressState;
        Vector3 scale;    // as the scene drew it
        Vector3 pressed;  // while a finger is on it
        Vector3 released;
    };
    // The 1.2 row uses a scale other than one, so a press or release that wrote a fixed size would
    // show up.
    const Case cases[] = {
        {"shrinks", true, Vector3::One(), {0.9f, 0.9f, 1.f}, Vector3::One()},
        {"keeps its size", false, Vector3::One(), Vector3::One(), Vector3::One()},
        {"keeps a scene-set size", false, {1.2f, 1.2f, 1.f}, {1.2f, 1.2f, 1.f}, {1.2f, 1.2f, 1.f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Runs once more than the framework's own call, so each case builds its scene on a fixture
        // that has just been set up.
        SetUp();
        // The fixture object lives through the whole loop, so the count has to be cleared by hand.
        clicks = 0;
        Build(k.pressState, false, k.scale);
        EXPECT_NE(check->button.Get(), nullptr);
        EXPECT_EQ(check->slider.Get(), nullptr);
        Pointer(UiSystem::PointerAction::Down, kCentre);
        EXPECT_TRUE(check->pressing);
        EXPECT_EQ(Scale(), k.pressed);
        // Holding without new events must not end the press; only Up does.
        Frames(5);
        EXPECT_TRUE(check->pressing);
        Pointer(UiSystem::PointerAction::Up, kCentre);
        EXPECT_FALSE(check->pressing);
        EXPECT_EQ(Scale(), k.released);
        EXPECT_EQ(clicks, 1);  // the control's own click still happens
    }
}

TEST_F(PointerDownCheckTest, ReleasedSliderSpringsToTheMiddleWhereverTheFingerLeft) {
    struct Case {
        const char* name;
        bool pressState;
        float dragged;  // the value the finger left the lever at
        Vector2 releasedAt;
    };
    const Case cases[] = {
        {"off the control, top", false, 1.f, {640.f, 700.f}},
        {"far off the control, bottom corner", false, 0.f, {3.f, 2.f}},
        {"on the control", true, 0.83f, kCentre},
        {"off the screen", true, 0.2f, {-400.f, 2000.f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        Build(k.pressState, true);
        Slider& slider = *check->slider;
        Pointer(UiSystem::PointerAction::Down, kCentre);
        // Sets the value directly instead of working out a drag distance, so the lever is exactly
        // at the table's value, such as 0.83, before release.
        slider.SetValue(k.dragged);
        Pointer(UiSystem::PointerAction::Move, k.releasedAt);
        Pointer(UiSystem::PointerAction::Up, k.releasedAt);
        EXPECT_FALSE(check->pressing);
        EXPECT_EQ(slider.value, 0.5f);
        EXPECT_EQ(Scale(), Vector3::One());
    }
}

TEST_F(PointerDownCheckTest, SceneBindingSetsPressingWithoutTouchingTheControl) {
    Build(true, true);
    // 0.9 is away from the middle, so finding it unchanged at the end shows that this route does
    // not recentre the slider.
    check->slider->SetValue(0.9f);
    ASSERT_TRUE(check->CallOperation("OnPress", 1));
    EXPECT_TRUE(check->pressing);
    EXPECT_EQ(Scale(), Vector3::One());
    ASSERT_TRUE(check->CallOperation("OnPress", 0));
    EXPECT_FALSE(check->pressing);
    EXPECT_EQ(check->slider->value, 0.9f);
}

}  // namespace
}  // namespace patrol
