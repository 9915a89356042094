#include <gtest/gtest.h>

#include <string>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/PlayerOptions.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

class HudSceneTest : public test::GamePlaySceneFixture {
protected:
    SceneObject& Find(std::string_view path) {
        SceneObject* o = ActiveScene().FindIncludingInactive(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // A click of the mouse at the centre of a HUD object, as the player would make it.
    void Click(std::string_view name) {
        const auto box = Find(name).GetComponent<UiRect>()->ScreenBox();
        const Vector2 at = (box.min + box.max) * 0.5f;
        engine->Ui().QueuePointer(UiSystem::PointerAction::Down, at);
        engine->Ui().QueuePointer(UiSystem::PointerAction::Up, at);
        Frames(1);
    }
    std::string Label(std::string_view name) { return Find(name).GetComponent<Text>()->text; }
};

// With the pause panel up, clicks on the respawn, camera and pause buttons beside it land on
// the shade under the panel; once resumed they work again.
TEST_F(HudSceneTest, TheShadeUnderThePausePanelTakesTheClicksMeantForTheHud) {
    PoliceGamePlay& c = Load(1, 2);
    c.StartLevel();
    Frames(2);
    Click("PauseButton");
    ASSERT_EQ(c.Phase(), "paused");
    Seconds(1.2);
    Transform& t = c.mainPlayer->transform();
    const Vector3 start = t.position();
    auto* body = c.mainPlayer->GetComponent<Rigidbody>();
    body->SetKinematic(false);
    body->SetPosition(start + Vector3{6.f, 0.f, 0.f});
    body->SetKinematic(true);
    for (const char* name : {"RespawnButton", "CameraButton", "PauseButton"}) {
        SCOPED_TRACE(name);
        const auto box = Find(name).GetComponent<UiRect>()->ScreenBox();
        SceneObject* hit = engine->Ui().HitTest((box.min + box.max) * 0.5f);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Name(), "Backdrop");
        Click(name);
        EXPECT_NEAR(t.position().x, start.x + 6.f, 0.01f);
        EXPECT_EQ(c.Phase(), "paused");
    }
    Click("PausePanel/Resume");
    Seconds(0.1);
    EXPECT_EQ(c.Phase(), "playing");
    // The panel still shrinks away, but the clicks are the HUD's again at once.
    Click("RespawnButton");
    EXPECT_NEAR(t.position().x, start.x, 0.01f);
}

// The bar fills up while the game is paused in the zone: resuming leaves the vehicle frozen
// and the controls away, and W drives nothing under the result.
TEST_F(HudSceneTest, AMissionWonWhilePausedStaysWonOnResume) {
    PoliceGamePlay& c = Load(1, 1);
    c.StartLevel();
    Frames(2);
    Click("PauseButton");
    c.parkingBar->SetActive(true);  // the car stands in the zone
    Seconds(3);
    ASSERT_TRUE(Manager::Instance().levelComplete);
    c.Resume();
    engine->Input().SetKey("W", true);
    const Vector3 at = c.mainPlayer->transform().position();
    Seconds(2);
    engine->Input().SetKey("W", false);
    EXPECT_TRUE(c.mainPlayer->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_LT(Vector3::Distance(c.mainPlayer->transform().position(), at), 0.01f);
    EXPECT_EQ(c.controlBt->transform().localScale().x, 0.f) << "the controls stay away";
}

// The speed readout shows the road vehicle's speed in whole km/h, and nothing for the flight.
TEST_F(HudSceneTest, TheSpeedReadoutShowsTheVehiclesSpeed) {
    PoliceGamePlay& c = Load(1, 1);
    c.StartLevel();
    Frames(2);
    EXPECT_EQ(Label("Controls/SpeedText"), "0 km/h");
    engine->Input().SetKey("W", true);
    Seconds(2);
    engine->Input().SetKey("W", false);
    Frames(1);
    const float kmh = c.mainPlayer->GetComponent<VehicleController>()->SpeedKmh();
    ASSERT_GT(kmh, 10.f);
    const std::string shown = Label("Controls/SpeedText");
    EXPECT_NEAR(std::stof(shown), kmh, 1.f) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 5), " km/h");
    Find("Controls/SpeedText").GetComponent<Text>()->text = "written over";
    Frames(1);
    EXPECT_EQ(Label("Controls/SpeedText").substr(shown.size() - 5), " km/h") << "shown again";

    PoliceGamePlay& flight = Load(1, 6);
    flight.StartLevel();
    Frames(2);
    EXPECT_EQ(Label("Controls/SpeedText"), "");
}

// The timer and the speed readout sit on dark plates, so that they read over the target's
// glowing column and the zone's white stripes; a plate shows only under a label with text.
TEST_F(HudSceneTest, TheTimerAndTheSpeedSitOnPlatesOnlyWhileTheyShowSomething) {
    auto plateShown = [&](std::string_view plate) {
        SceneObject& o = Find(plate);
        return o.ActiveInHierarchy() && o.GetComponent<Image>()->Enabled();
    };
    PoliceGamePlay& c = Load(1, 1);
    Frames(1);
    EXPECT_EQ(Label("TimerText"), "");
    EXPECT_FALSE(plateShown("TimerPlate")) << "an empty plate over the briefing";
    c.StartLevel();
    Frames(2);
    EXPECT_NE(Label("TimerText"), "");
    EXPECT_TRUE(plateShown("TimerPlate"));
    EXPECT_TRUE(plateShown("SpeedPlate"));
    Find("TimerText").SetActive(false);
    Frames(1);
    EXPECT_FALSE(plateShown("TimerPlate")) << "a plate left behind its hidden label";

    PoliceGamePlay& flight = Load(1, 6);  // no speed readout for the helicopter
    flight.StartLevel();
    Frames(2);
    EXPECT_TRUE(plateShown("TimerPlate"));
    EXPECT_FALSE(plateShown("SpeedPlate"));
}

// The player's larger text sizes draw the labels larger: their plates grow with them, and the
// ghost's split moves aside so that its plate stays clear of the countdown's.
TEST_F(HudSceneTest, ThePlatesGrowWithTheTextSize) {
    auto box = [&](std::string_view name) {
        return Find(name).GetComponent<UiRect>()->ScreenBox();
    };
    auto width = [](UiRect::Box b) { return b.max.x - b.min.x; };
    float normal = 0.f;
    for (int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        PlayerOptions::Current().uiScale = percent;
        Load(1, 1);
        Frames(1);
        const UiRect::Box timer = box("TimerPlate"), split = box("GhostSplitPlate");
        if (percent == 100) normal = width(timer);
        EXPECT_NEAR(width(timer), normal * static_cast<float>(percent) / 100.f, 0.5f);
        EXPECT_GT(split.min.x, timer.max.x + 10.f) << "the split's plate over the countdown's";
        const UiRect::Box label = box("GhostSplit");
        EXPECT_NEAR((label.min.x + label.max.x) * 0.5f, (split.min.x + split.max.x) * 0.5f, 0.5f)
            << "the split moves with its plate";
    }
    PlayerOptions::Current().uiScale = 100;
}

// Over a result, the HUD's buttons beside the panel are shaded off too.
TEST_F(HudSceneTest, AfterAResultTheHudButtonsTakeNoClicks) {
    PoliceGamePlay& c = Load(1, 2);
    c.StartLevel();
    Frames(2);
    c.TimeOver();
    Frames(1);
    Click("PauseButton");
    EXPECT_FALSE(c.pausePanel->ActiveSelf());
    EXPECT_EQ(c.Phase(), "timedout");
}

// The fail panel says why the mission was lost.
TEST_F(HudSceneTest, TheFailPanelSaysWhy) {
    PoliceGamePlay& c = Load(1, 1);
    c.StartLevel();
    auto* body = c.mainPlayer->GetComponent<Rigidbody>();
    body->SetPosition(layout::WaterAreas().front().center + Vector3{0.f, 1.f, 0.f});
    Seconds(1);
    ASSERT_EQ(c.Phase(), "lost");
    EXPECT_EQ(Label("GameOverPanel/Reason"), "Into the water");

    SetUp();
    PoliceGamePlay& again = Load(1, 1);
    again.StartLevel();
    const auto traffic = ActiveScene().FindAllWithTag("TrafficCar");
    ASSERT_FALSE(traffic.empty());
    auto* car = again.mainPlayer->GetComponent<Rigidbody>();
    car->SetPosition(traffic.front()->transform().position() + Vector3{0.f, 0.5f, 0.f});
    Seconds(1);
    ASSERT_EQ(again.Phase(), "lost");
    EXPECT_EQ(Label("GameOverPanel/Reason"), "Hit traffic");
}

// A car on its roof: after three seconds the HUD says to respawn, and respawning clears it.
TEST_F(HudSceneTest, ATippedVehicleAsksForARespawnAfterThreeSeconds) {
    PoliceGamePlay& c = Load(1, 2);
    c.StartLevel();
    Frames(2);
    auto* body = c.mainPlayer->GetComponent<Rigidbody>();
    body->SetPosition(c.mainPlayer->transform().position() + Vector3{8.f, 2.f, 0.f});
    body->SetRotation(Quaternion::Euler(0.f, 0.f, 180.f));
    Seconds(2);
    EXPECT_EQ(Label("RespawnHint"), "");
    Seconds(2);
    EXPECT_EQ(Label("RespawnHint"), "Press Respawn");
    c.Respawn();
    Frames(2);
    EXPECT_EQ(Label("RespawnHint"), "");
}

}  // namespace
}  // namespace patrol
