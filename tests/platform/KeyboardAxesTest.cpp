/*
 * Checks how held keys drive named input axes through a component that maps each key to an axis
 * and a value. Tests set key states on the engine's input, run a frame so the component can react,
 * then read the axes back. A touch stick writes to the same axes, so the tests also pin down which
 * writer wins and when.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyboardAxes.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class KeyboardAxesTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene([this](Scene& s) {
            keys = &s.CreateObject("Controls").AddComponent<KeyboardAxes>();
            // W and Up share one axis and direction, which the case table needs to show that two
            // keys do not give 2.
            keys->bindings = {{"W", "Vertical", 1.f},
                              {"Up", "Vertical", 1.f},
                              {"S", "Vertical", -1.f},
                              {"A", "Horizontal", -1.f}};
        });
    }
    Input& In() { return engine->Input(); }
    // The frame after the key change is needed: the component turns key states into axis values as
    // frames run.
    void Key(const char* name, bool down) {
        In().SetKey(name, down);
        Frames(1);
    }
    KeyboardAxes* keys = nullptr;
};

TEST_F(KeyboardAxesTest, HeldKeysPushTheirAxes) {
    struct Case {
        const char* name;
        const char* down[2];
        float vertical;
        float horizontal;
    };
    const Case cases[] = {
        {"nothing held", {nullptr, nullptr}, 0.f, 0.f},
        {"forward", {"W", nullptr}, 1.f, 0.f},
        {"two keys of one axis do not add past the end", {"W", "Up"}, 1.f, 0.f},
        {"opposite keys cancel", {"W", "S"}, 0.f, 0.f},
        {"back and left", {"S", "A"}, -1.f, -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up anew for each row, so keys held by the row before do not count in this one.
        SetUp();
        for (const char* k : c.down)
            if (k) In().SetKey(k, true);
        Frames(1);
        EXPECT_FLOAT_EQ(In().Axis("Vertical"), c.vertical);
        EXPECT_FLOAT_EQ(In().Axis("Horizontal"), c.horizontal);
    }
}

TEST_F(KeyboardAxesTest, LeavesAStickAloneUntilAKeyChanges) {
    In().SetAxis("Vertical", 0.3f);  // a finger on the stick
    Frames(5);
    EXPECT_FLOAT_EQ(In().Axis("Vertical"), 0.3f);
    Key("W", true);
    EXPECT_FLOAT_EQ(In().Axis("Vertical"), 1.f);
    // W is still down but did not change, so the component leaves this value alone. Releasing W is
    // a change, and it sets the axis to 0, not back to -0.4.
    In().SetAxis("Vertical", -0.4f);  // the finger again, while W stays down
    Frames(5);
    EXPECT_FLOAT_EQ(In().Axis("Vertical"), -0.4f);
    Key("W", false);
    EXPECT_FLOAT_EQ(In().Axis("Vertical"), 0.f);
}

TEST_F(KeyboardAxesTest, SwitchedOffPutsItsAxesBack) {
    Key("W", true);
    Key("A", true);
    // The axes return to 0 within this call; no frame runs before the checks.
    keys->Owner().SetActive(false);
    EXPECT_FLOAT_EQ(In().Axis("Vertical"), 0.f);
    EXPECT_FLOAT_EQ(In().Axis("Horizontal"), 0.f);
    Frames(3);  // keys still held, but the controls are hidden
    EXPECT_FLOAT_EQ(In().Axis("Vertical"), 0.f);
    keys->Owner().SetActive(true);
    // W was never released, so one frame after reactivation is enough to push the axis again
    // without a new key press.
    Frames(1);
    EXPECT_FLOAT_EQ(In().Axis("Vertical"), 1.f);
}

}  // namespace
}  // namespace patrol
