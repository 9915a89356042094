/*
 * Tests how the parking bar turns time spent parked into a completed mission. Each test starts a
 * mission through the fixture, calls StartLevel, switches the bar on by hand and lets simulated
 * time pass. With the fixture's speed of 0.5 per second the bar is full after two seconds; it then
 * freezes the vehicle and shows the completion camera, and the result panel follows six seconds
 * later. The last tests cover pausing, losing and running out of time while the bar fills.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Manager.h"
#include "gameplay/CollisionScript.h"
#include "gameplay/ParkingBar.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/Timer.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "tests/gameplay/MissionFixture.h"

namespace patrol {
namespace {

class ParkingBarTest : public test::MissionTest {
protected:
    ParkingBar& Bar() { return *Controller().parkingBar->GetComponent<ParkingBar>(); }
    SceneObject& BarObject() { return *Controller().parkingBar; }
    float InnerWidth() { return Object("Canvas/ParkingBar/Inner").transform().localScale().x; }
    // The collision rules arm the bar; here the bar is switched directly.
    void Arm(bool on) { BarObject().SetActive(on); }
};

TEST_F(ParkingBarTest, FillsWithFrameTimeFromEmptyOnEveryActivation) {
    Start(1, 1).StartLevel();
    Arm(true);
    Seconds(1);
    EXPECT_NEAR(Bar().fill, 0.5f, 0.02f);
    EXPECT_NEAR(InnerWidth(), Bar().fill, 1e-6f);
    Arm(false);
    Seconds(1);
    Arm(true);
    // Checked before a frame runs: activation itself must empty the bar, not the next update.
    EXPECT_EQ(Bar().fill, 0.f);
    EXPECT_EQ(InnerWidth(), 0.f);
    Seconds(0.5);
    EXPECT_NEAR(Bar().fill, 0.25f, 0.02f);
}

TEST_F(ParkingBarTest, FullBarFreezesTheVehicleAndCompletesSixSecondsLater) {
    PoliceGamePlay& c = Start(1, 1);
    c.StartLevel();
    Events();
    Arm(true);
    // 0.5 per second times 2 s is exactly full, and completion falls within the two frames that
    // follow.
    Seconds(2.0);
    EXPECT_FALSE(Manager::Instance().levelComplete);
    Frames(2);
    EXPECT_TRUE(Manager::Instance().levelComplete);
    EXPECT_TRUE(Bar().once);
    EXPECT_EQ(Bar().fill, 1.f);
    EXPECT_EQ(InnerWidth(), 1.f);
    EXPECT_TRUE(c.mainPlayer->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(c.mCam->ActiveSelf());
    EXPECT_TRUE(Object("car1/RotateCam").ActiveSelf());
    EXPECT_FALSE(BarObject().GetComponent<Image>()->Enabled());
    EXPECT_FALSE(Object("Canvas/ParkingBar/Inner/Fill").GetComponent<Image>()->Enabled());
    EXPECT_EQ(Object("Controls").transform().localScale(), Vector3::Zero());
    EXPECT_EQ(c.Phase(), "completing");

    // 5.9 s is still short of the six-second delay, and the next 0.15 s passes it at about 6.05.
    Seconds(5.9);
    EXPECT_FALSE(c.levelCompletePanel->ActiveSelf());
    Seconds(0.15);
    EXPECT_TRUE(c.levelCompletePanel->ActiveSelf());
    EXPECT_EQ(Events(), (std::vector<std::string>{"GP_Success1"}));
    EXPECT_EQ(c.Phase(), "won");

    // Never a second completion, however often the bar is switched again.
    Arm(false);
    Arm(true);
    Seconds(8);
    EXPECT_TRUE(Bar().once);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ParkingBarTest, CompletionCameraByLevelAndMode) {
    struct Case {
        int mode;
        int level;
        const char* camera;  // path of the "RotateCam" switched on
    };
    const Case cases[] = {
        {1, 1, "car1/RotateCam"},        {3, 2, "limo/RotateCam"},
        {5, 8, "animal2/RotateCam"},     {2, 1, "dummyTruck/RotateCam"},
        {4, 7, "dummyTruck/RotateCam"},  {2, 8, "dummyTruck/RotateCam"},
        {1, 4, "dummyHeli/RotateCam"},   {3, 5, "dummyHeli/RotateCam"},
        {1, 3, "lifterTruck/RotateCam"}, {2, 9, "truck/RotateCam"},
        {4, 10, "car2/RotateCam"},       {5, 6, "heli/RotateCam"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + ":" + std::to_string(k.level));
        SetUp();
        Start(k.mode, k.level).StartLevel();
        Arm(true);
        // 2.1 s is just past the two seconds a fill takes and well before the result panel.
        Seconds(2.1);
        ASSERT_TRUE(Bar().once);
        EXPECT_TRUE(Object(k.camera).ActiveSelf());
    }
}

TEST_F(ParkingBarTest, StoredModeChangedMidMissionKeepsTheMissionsCamera) {
    // Mode 1 level 2 turns the player's camera; modes 0 and 2 would pick the carrier truck's.
    for (int storedLater : {0, 2}) {
        SCOPED_TRACE(storedLater);
        SetUp();
        PoliceGamePlay& c = Start(1, 2);
        c.StartLevel();
        // Written after the scene was built, so a completion that read the store again would pick
        // the other camera.
        Settings::SetInt("Mode", storedLater);
        Arm(true);
        Seconds(2.1);
        EXPECT_TRUE(Object("car2/RotateCam").ActiveSelf());
        EXPECT_FALSE(Object("dummyTruck/RotateCam").ActiveSelf());
    }
}

TEST_F(ParkingBarTest, KeepsFillingWhilePaused) {
    PoliceGamePlay& c = Start(1, 1);
    c.StartLevel();
    Arm(true);
    // Pausing leaves the time scale at 1, so frame time still reaches the bar.
    c.Pause();
    Seconds(2.1);
    EXPECT_TRUE(Bar().once);
    EXPECT_TRUE(Manager::Instance().levelComplete);
}

TEST_F(ParkingBarTest, LostMissionIsNotCompletedByAFullBar) {
    PoliceGamePlay& c = Start(1, 1);
    c.StartLevel();
    Arm(true);
    Seconds(1);
    Manager::Instance().gameOver = true;
    c.GameOver();
    Events();
    // 8 s covers the remaining second of filling plus the six-second delay, so a wrong completion
    // would have shown by now.
    Seconds(8);
    EXPECT_FALSE(Bar().once);
    EXPECT_FALSE(Manager::Instance().levelComplete);
    EXPECT_FALSE(c.levelCompletePanel->ActiveSelf());
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(c.Phase(), "lost");
}

TEST_F(ParkingBarTest, TimedOutMissionIsNotCompletedByAFullBar) {
    PoliceGamePlay& c = Start(2, 2);
    c.StartLevel();
    // Set after StartLevel, so that nothing in starting the mission overwrites it. One second runs
    // out before the two that a full bar needs, so the mission times out first.
    c.timerScript->time = 1.f;
    Arm(true);
    Seconds(8);
    EXPECT_FALSE(Manager::Instance().levelComplete);
    EXPECT_EQ(c.Phase(), "timedout");
    EXPECT_FALSE(c.levelCompletePanel->ActiveSelf());
}

}  // namespace
}  // namespace patrol
