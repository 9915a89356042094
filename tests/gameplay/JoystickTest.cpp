/*
 * Checks how a finger's drag becomes whole-pixel stick offsets, input axes and a knob position on
 * the screen. The offset arithmetic is tested alone by table; the fixture then builds a canvas
 * with a knob and sends each pointer event through a frame, so those tests cover the path from the
 * UI to the input axes. Letting go or hiding the controls must bring offsets, axes and knob back
 * to rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/Joystick.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "scenes/UiBuilder.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

constexpr Vector2 kRest{300.f, 200.f};  // the knob's centre on the screen at rest

TEST(JoystickOffset, TruncatesTowardsZeroThenHoldsWithinTheTravel) {
    struct Case {
        float delta;
        int range;
        int expected;
    };
    // Truncation makes 5.9 into 5 and -5.9 into -5, where rounding down would give -6. The 1e12
    // rows do not fit an int, and converting such a float is undefined in C++, so the limit has to
    // apply before the conversion.
    const Case cases[] = {
        {5.9f, 100, 5},    {-5.9f, 100, -5},    {0.99f, 100, 0},   {-0.99f, 100, 0},
        {100.f, 100, 100}, {100.7f, 100, 100},  {150.f, 100, 100}, {-150.f, 100, -100},
        {1e12f, 100, 100}, {-1e12f, 100, -100}, {60.f, 50, 50},    {49.9f, 50, 49},
        {30.f, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.delta) + " px, range " + std::to_string(k.range));
        EXPECT_EQ(Joystick::Offset(k.delta, k.range), k.expected);
    }
}

class JoystickTest : public test::EngineFixture {
protected:
    void Build(Joystick::AxisOption axes = Joystick::AxisOption::Both) {
        LoadScene([=, this](Scene& s) {
            SceneObject& canvas = ui::Canvas(s, "canvas");
            controls = &ui::Group(s, canvas, "controls");
            // The panel is placed relative to the point (640, 360), so the knob's own offset is
            // (-340, -160).
            SceneObject& knob =
                ui::Panel(s, *controls, "knob", kRest - Vector2{640.f, 360.f}, {120.f, 120.f});
            stick = &knob.AddComponent<Joystick>();
            stick->axesToUse = axes;
        });
    }
    // The event is only queued here; the frame that follows delivers it.
    void Pointer(UiSystem::PointerAction action, Vector2 at) {
        engine->Ui().QueuePointer(action, at);
        Frames(1);
    }
    Vector2 KnobOnScreen() {
        const UiRect::Box b = stick->Owner().GetComponent<UiRect>()->ScreenBox();
        return (b.min + b.max) * 0.5f;
    }
    float Axis(const char* name) { return engine->Input().Axis(name); }

    SceneObject* controls = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, DragMovesTheKnobAndFeedsOffsetsAndAxes) {
    Build();
    // Pressing ten pixels off centre shows that offsets count from the knob's rest: the first
    // move, to 5.9, gives 5, whereas counting from the press would give -4.
    Pointer(UiSystem::PointerAction::Down, kRest + Vector2{10.f, 10.f});
    EXPECT_EQ(stick->h, 0);  // a touch alone does not move it
    EXPECT_EQ(stick->v, 0);
    struct Step {
        Vector2 offset;  // of the finger from the knob's rest
        int h, v;
    };
    const Step steps[] = {
        {{5.9f, -5.9f}, 5, -5},
        {{-42.5f, 77.f}, -42, 77},
        {{400.f, -100.4f}, 100, -100},
        {{-1000.f, 3000.f}, -100, 100},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.offset.x) + "," + std::to_string(s.offset.y));
        Pointer(UiSystem::PointerAction::Move, kRest + s.offset);
        EXPECT_EQ(stick->h, s.h);
        EXPECT_EQ(stick->v, s.v);
        // The knob stands at the truncated and limited offset, not under the finger.
        EXPECT_EQ(KnobOnScreen(),
                  (kRest + Vector2{static_cast<float>(s.h), static_cast<float>(s.v)}));
        EXPECT_FLOAT_EQ(Axis("Horizontal"), static_cast<float>(s.h) / 100.f);
        EXPECT_FLOAT_EQ(Axis("Vertical"), static_cast<float>(s.v) / 100.f);
    }
    // The release point is far from the knob, yet it must not count as a last move.
    Pointer(UiSystem::PointerAction::Up, {5.f, 5.f});
    EXPECT_EQ(stick->h, 0);
    EXPECT_EQ(stick->v, 0);
    EXPECT_EQ(KnobOnScreen(), kRest);
    EXPECT_EQ(Axis("Horizontal"), 0.f);
    EXPECT_EQ(Axis("Vertical"), 0.f);

    // A second drag measures from the rest again, not from where the first one ended.
    Pointer(UiSystem::PointerAction::Down, kRest);
    Pointer(UiSystem::PointerAction::Move, kRest + Vector2{20.f, 0.f});
    EXPECT_EQ(stick->h, 20);
    EXPECT_EQ(stick->v, 0);
}

TEST_F(JoystickTest, SingleAxisStickLeavesTheOtherAlone) {
    Build(Joystick::AxisOption::OnlyHorizontal);
    stick->horizontalAxisName = "Steer";
    engine->Input().SetAxis("Vertical", 0.25f);  // fed by someone else
    Pointer(UiSystem::PointerAction::Down, kRest);
    Pointer(UiSystem::PointerAction::Move, kRest + Vector2{-30.f, 90.f});
    EXPECT_EQ(stick->h, -30);
    EXPECT_EQ(stick->v, 0);
    EXPECT_EQ(KnobOnScreen(), (kRest + Vector2{-30.f, 0.f}));
    EXPECT_FLOAT_EQ(Axis("Steer"), -0.3f);
    // With the axis renamed to Steer, the default name receives nothing.
    EXPECT_EQ(Axis("Horizontal"), 0.f);
    EXPECT_EQ(Axis("Vertical"), 0.25f);
}

TEST_F(JoystickTest, HidingTheControlsMidDragReleasesTheStick) {
    Build();
    Pointer(UiSystem::PointerAction::Down, kRest);
    Pointer(UiSystem::PointerAction::Move, kRest + Vector2{60.f, 60.f});
    ASSERT_FLOAT_EQ(Axis("Vertical"), 0.6f);
    // No pointer release is sent and no frame runs before the checks, so the reset has to happen
    // within this call.
    controls->SetActive(false);
    EXPECT_EQ(stick->h, 0);
    EXPECT_EQ(stick->v, 0);
    EXPECT_EQ(Axis("Horizontal"), 0.f);
    EXPECT_EQ(Axis("Vertical"), 0.f);
    controls->SetActive(true);
    EXPECT_EQ(KnobOnScreen(), kRest);
}

}  // namespace
}  // namespace patrol
