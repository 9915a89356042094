// Which control the mouse lights up: the one a click at the same point would press, and only
// when the click would do something.
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/UiHover.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "scenes/UiBuilder.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// On screen (origin bottom-left): "Play" centred at (440, 360), "Exit" at (840, 360) under a
// panel that covers it, "Locked" (not interactable) at (640, 160), a held pedal at (640, 560).
class UiHoverTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Offsets count from the canvas centre, which falls at (640, 360) on screen. An offset of
        // {-200, 0} therefore puts "Play" at (440, 360), the point the tests aim at.
        LoadScene([](Scene& s) {
            SceneObject& canvas = ui::Canvas(s, "Canvas");
            ui::ButtonObject(s, canvas, "Play", "PLAY", {-200.f, 0.f});
            ui::ButtonObject(s, canvas, "Exit", "EXIT", {200.f, 0.f});
            // Made after "Exit" and centred on the same point, so it lies on top. At 300 by 200 it
            // spans x 690 to 990 and y 260 to 460, clear of the other controls' test points.
            ui::Panel(s, canvas, "Cover", {200.f, 0.f}, {300.f, 200.f});
            ui::ButtonObject(s, canvas, "Locked", "LOCKED", {0.f, -200.f})
                .GetComponent<Button>()
                ->interactable = false;
            SceneObject& pedal = ui::Panel(s, canvas, "Pedal", {0.f, 200.f}, {120.f, 120.f});
            // The HoldButton is what turns this panel into a control; "Cover" is a panel without
            // one and lights nothing.
            pedal.AddComponent<HoldButton>();
        });
    }
    // Turns a null target into a word, so that hits and misses can be compared the same way.
    std::string HoverAt(Vector2 p) {
        SceneObject* o = HoverTarget(engine->Ui(), p);
        return o ? o->Name() : "nothing";
    }
};

TEST_F(UiHoverTest, LightsWhatAClickWouldPress) {
    // The edge case probes x = 329, which is 111 left of the centre of "Play" and must already
    // miss.
    const struct {
        const char* name;
        Vector2 at;
        const char* lit;
    } cases[] = {
        {"a button", {440.f, 360.f}, "Play"},
        {"its caption is part of it", {440.f, 370.f}, "Play"},
        {"just outside its edge", {440.f - 111.f, 360.f}, "nothing"},
        {"a button under a panel", {840.f, 360.f}, "nothing"},
        {"a button that is not interactable", {640.f, 160.f}, "nothing"},
        {"a held control", {640.f, 560.f}, "Pedal"},
        {"empty screen", {100.f, 100.f}, "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HoverAt(c.at), c.lit);
    }
}

TEST_F(UiHoverTest, NothingLightsWhileAPointerIsDown) {
    engine->Ui().QueuePointer(UiSystem::PointerAction::Down, {640.f, 560.f});
    Frames(1);
    // Queued pointer events take effect when a frame runs. This confirms the press first, since
    // otherwise the check below would not be testing a held pointer.
    ASSERT_TRUE(engine->Ui().Held(*ActiveScene().Find("Pedal")));
    EXPECT_EQ(HoverAt({440.f, 360.f}), "nothing") << "the held pedal is drawn pressed instead";
    engine->Ui().QueuePointer(UiSystem::PointerAction::Up, {640.f, 560.f});
    Frames(1);
    EXPECT_EQ(HoverAt({440.f, 360.f}), "Play");
}

TEST_F(UiHoverTest, AButtonMadeInteractableLightsAgain) {
    Button* locked = ActiveScene().Find("Locked")->GetComponent<Button>();
    EXPECT_EQ(HoverAt({640.f, 160.f}), "nothing");
    locked->interactable = true;
    // No frame runs between the change and this check, so the flag has to be read at the time of
    // the query.
    EXPECT_EQ(HoverAt({640.f, 160.f}), "Locked");
}

}  // namespace
}  // namespace patrol
