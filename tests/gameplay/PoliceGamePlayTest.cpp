/*
 * Tests the mission controller from briefing to result. A test stores a mode and a level, loads
 * the fixture scene through Start, calls the controller's operations directly, and reads the
 * outcome from Phase, object states, stored settings and analytics events. Many events end in one
 * number, the level plus ten for each mode before the played one, so mode 3 level 4 reports 24.
 * Panels and controls change by scale over time, so the waits are chosen to fall just before or
 * after the end of such a change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/LevelProgress.h"
#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/Timer.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "platform/Vehicle.h"
#include "tests/gameplay/MissionFixture.h"

namespace patrol {
namespace {

using EventList = std::vector<std::string>;

class PoliceGamePlayTest : public test::MissionTest {
protected:
    // The tests read the visibility of the map and the driving controls from scale: zero is
    // hidden, one is shown. For panels they check both scale and ActiveSelf.
    Vector3 Scale(std::string_view name) { return Object(name).transform().localScale(); }
    // Needs a built mission, since mainPlayer is empty when mode or level is out of range. True
    // means physics is not moving the vehicle.
    bool Kinematic() { return Controller().mainPlayer->GetComponent<Rigidbody>()->isKinematic(); }
};

TEST_F(PoliceGamePlayTest, PublishesItselfWhenCreated) {
    PoliceGamePlay& c = Start(2, 3);
    EXPECT_EQ(PoliceGamePlay::gamePlayScript.Get(), &c);
}

TEST_F(PoliceGamePlayTest, FirstFrameShowsTheBriefingWithControlsHidden) {
    // Leftovers as from an earlier mission, written before the load so that the new scene has
    // something to reset: three flags and a halved time scale.
    Manager::Instance().gameOver = true;
    Manager::Instance().pause = true;
    Manager::Instance().levelComplete = true;
    Time::SetTimeScale(0.5f);
    PoliceGamePlay& c = Start(2, 3);
    EXPECT_FALSE(Manager::Instance().gameOver || Manager::Instance().pause ||
                 Manager::Instance().levelComplete);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(AudioSystem::Paused());
    EXPECT_FALSE(c.levelStarted);
    EXPECT_TRUE(c.storyPanel->ActiveSelf());
    EXPECT_EQ(Scale("Map"), Vector3::Zero());
    EXPECT_EQ(Scale("Controls"), Vector3::Zero());
    EXPECT_FALSE(c.heliUI->ActiveSelf());
    EXPECT_FALSE(c.animalUI->ActiveSelf());
    EXPECT_TRUE(Logged("3"));
    // Level 3 plus ten for mode 2 gives 13, while the log line above holds the bare level.
    EXPECT_EQ(Events(), (EventList{"Level13"}));
    EXPECT_EQ(c.Phase(), "briefing");
    EXPECT_EQ(Object("Map").GetComponent<Minimap>()->target.Get(), c.truck.Get());
    // The driven vehicle waits for the player.
    EXPECT_TRUE(Kinematic());
    EXPECT_FALSE(c.mainPlayer->GetComponent<VehicleController>()->PlayerControl());
}

TEST_F(PoliceGamePlayTest, StartLevelHandsOverControlAndStartsTheCountdown) {
    PoliceGamePlay& c = Start(2, 3);
    // Started by hand, so that the check after StartLevel proves it was stopped and not just never
    // played.
    Object("TypingSound").GetComponent<AudioSource>()->Play();
    c.StartLevel();
    EXPECT_FALSE(Object("TypingSound").GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(c.storyPanel->ActiveSelf());
    EXPECT_TRUE(c.mainPlayer->GetComponent<VehicleController>()->PlayerControl());
    EXPECT_FALSE(Kinematic());
    EXPECT_EQ(Scale("Map"), Vector3::One());
    EXPECT_EQ(Scale("Controls"), Vector3::One());
    EXPECT_TRUE(Object("Canvas/Controls/Gas").ActiveSelf());
    EXPECT_EQ(c.timerScript->time, 210.f);
    EXPECT_TRUE(c.levelStarted);
    EXPECT_TRUE(Logged("ShowSmartBanner"));
    EXPECT_EQ(c.Phase(), "playing");
}

TEST_F(PoliceGamePlayTest, PauseFreezesThePlayerAndResumeBringsControlsBackAfterTheShrink) {
    PoliceGamePlay& c = Start(3, 4);
    c.StartLevel();
    Events();
    c.Pause();
    EXPECT_EQ(Events(), (EventList{"GP_Pause24"}));
    EXPECT_TRUE(Manager::Instance().pause);
    EXPECT_TRUE(Kinematic());
    EXPECT_TRUE(AudioSystem::Paused());
    EXPECT_EQ(Scale("Controls"), Vector3::Zero());
    EXPECT_TRUE(c.pausePanel->ActiveSelf());
    EXPECT_EQ(c.Phase(), "paused");
    Seconds(1.1);
    EXPECT_EQ(Scale("PausePanel"), Vector3::One());
    // Pausing does not stop time, which is why the panel could grow to full size during the pause.
    EXPECT_EQ(Time::timeScale(), 1.f);

    c.Resume();
    EXPECT_EQ(Events(), (EventList{"GP_Resume"}));
    EXPECT_FALSE(Manager::Instance().pause);
    EXPECT_FALSE(Kinematic());
    EXPECT_FALSE(AudioSystem::Paused());
    EXPECT_EQ(c.Phase(), "playing");
    // The controls come back only when the panel has had time to shrink. At 0.9 s they are still
    // hidden, at 1.05 s they are back while the panel is still active, and by 1.15 s the panel is
    // off.
    Seconds(0.9);
    EXPECT_EQ(Scale("Controls"), Vector3::Zero());
    Seconds(0.15);
    EXPECT_EQ(Scale("Controls"), Vector3::One());
    EXPECT_TRUE(c.pausePanel->ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(c.pausePanel->ActiveSelf());
}

// Once the mission is decided the HUD's pause button is dead: no pause panel over the result,
// no resume that would bring the controls back or free the frozen vehicle.
TEST_F(PoliceGamePlayTest, AfterAResultPauseAndResumeChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(PoliceGamePlay&)> end;
        // Whether the vehicle is kinematic after the ending: of these four, only running out of
        // time leaves it so.
        bool frozen;
    };
    const Case cases[] = {
        {"game over", [](PoliceGamePlay& c) { c.GameOver(); }, false},
        {"time over", [](PoliceGamePlay& c) { c.TimeOver(); }, true},
        {"won", [](PoliceGamePlay& c) { c.LevelComplete(); }, false},
        {"completing",
         [](PoliceGamePlay& c) {
             // Recreates the wait between a full parking bar and the result: the flag is up and
             // the controls are hidden, but LevelComplete has not run.
             Manager::Instance().levelComplete = true;
             c.HideControlles();
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        PoliceGamePlay& c = Start(3, 4);
        c.StartLevel();
        k.end(c);
        const std::string phase = c.Phase();
        // Lets the result panel finish growing. The Events call then drops what the ending itself
        // reported, so that anything seen later comes from Pause or Resume.
        Seconds(1.5);
        Events();
        c.Pause();
        EXPECT_EQ(Events(), EventList{});
        EXPECT_FALSE(Manager::Instance().pause);
        EXPECT_FALSE(c.pausePanel->ActiveSelf());
        // A resume with no pause behind it: the controls must stay hidden and the vehicle must
        // keep the state the ending gave it, even 1.5 s later, past the time a real resume takes.
        c.Resume();
        Seconds(1.5);
        EXPECT_EQ(Events(), EventList{});
        EXPECT_EQ(Scale("Controls"), Vector3::Zero());
        EXPECT_EQ(Scale("Map"), Vector3::Zero());
        EXPECT_EQ(Kinematic(), k.frozen);
        EXPECT_EQ(c.Phase(), phase);
    }
}

// Paused in the briefing, resumed: back to the briefing, vehicle still waiting, no controls.
TEST_F(PoliceGamePlayTest, ResumeReturnsToTheBriefingThatWasPaused) {
    PoliceGamePlay& c = Start(2, 3);
    c.Pause();
    EXPECT_EQ(c.Phase(), "paused");
    Seconds(1.2);
    c.StartLevel();  // the briefing's Start lies under the pause panel
    EXPECT_FALSE(c.levelStarted);
    c.Resume();
    Seconds(1.5);
    EXPECT_EQ(c.Phase(), "briefing");
    EXPECT_TRUE(c.storyPanel->ActiveSelf());
    EXPECT_FALSE(c.pausePanel->ActiveSelf());
    EXPECT_EQ(Scale("Controls"), Vector3::Zero());
    EXPECT_EQ(Scale("Map"), Vector3::Zero());
    EXPECT_TRUE(Kinematic());
    c.StartLevel();
    EXPECT_EQ(Scale("Controls"), Vector3::One());
    EXPECT_FALSE(Kinematic());
    EXPECT_EQ(c.Phase(), "playing");
}

// The respawn button under the pause panel or a result takes no press; in the briefing it
// puts the vehicle back without releasing it.
TEST_F(PoliceGamePlayTest, RespawnDoesNothingWhilePausedOrDecided) {
    struct Case {
        const char* name;
        std::function<void(PoliceGamePlay&)> phase;
        bool moves;
    };
    const Case cases[] = {
        {"playing", [](PoliceGamePlay&) {}, true},
        {"paused", [](PoliceGamePlay& c) { c.Pause(); }, false},
        {"lost", [](PoliceGamePlay& c) { c.GameOver(); }, false},
        {"timed out", [](PoliceGamePlay& c) { c.TimeOver(); }, false},
        {"won", [](PoliceGamePlay& c) { c.LevelComplete(); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        PoliceGamePlay& c = Start(1, 9);
        c.StartLevel();
        k.phase(c);
        const Vector3 away{10.f, 0.f, 5.f};
        c.mainPlayer->transform().SetPosition(away);
        c.Respawn();
        EXPECT_EQ(c.mainPlayer->transform().position() != away, k.moves);
    }
    // The briefing case stands apart from the table, since StartLevel is not called and the
    // vehicle must come back yet stay kinematic.
    SetUp();
    PoliceGamePlay& c = Start(1, 9);
    c.mainPlayer->transform().SetPosition({10.f, 0.f, 5.f});
    c.Respawn();
    EXPECT_EQ(c.mainPlayer->transform().position(),
              test::FixtureMarkerPosition("dummy_truck_position", 2));
    EXPECT_TRUE(Kinematic()) << "still waiting for the briefing to end";
}

TEST_F(PoliceGamePlayTest, EndingsShowTheirPanelsAndReport) {
    struct Case {
        const char* name;
        void (PoliceGamePlay::*end)();
        const char* event;
        const char* panel;
        float growDelay;  // s before the panel starts growing
        bool frozen;
        const char* phase;
    };
    const Case cases[] = {
        {"game over", &PoliceGamePlay::GameOver, "GP_Fail24", "GameOverPanel", 0.5f, false, "lost"},
        {"time over", &PoliceGamePlay::TimeOver, "GP_TimesUp24", "TimeOverPanel", 0.f, true,
         "timedout"},
        {"complete", &PoliceGamePlay::LevelComplete, "GP_Success24", "LevelCompletePanel", 0.f,
         false, "won"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        PoliceGamePlay& c = Start(3, 4);
        c.StartLevel();
        Object("TimeAlert").GetComponent<AudioSource>()->Play();
        Events();
        (c.*k.end)();
        EXPECT_EQ(Events(), (EventList{k.event}));
        EXPECT_TRUE(Object(k.panel).ActiveSelf());
        EXPECT_TRUE(AudioSystem::Paused());
        EXPECT_EQ(Scale("Controls"), Vector3::Zero());
        EXPECT_EQ(Kinematic(), k.frozen);
        EXPECT_EQ(c.Phase(), k.phase);
        // Only time over silences the alarm; in the other two endings the source still counts as
        // playing, although the audio system as a whole is paused.
        EXPECT_EQ(Object("TimeAlert").GetComponent<AudioSource>()->isPlaying(),
                  std::string(k.name) != "time over");
        // Just past the delay the panel has started to grow but is below half size. For game over
        // this also shows that it was not already growing from the start of the 0.5 s.
        Seconds(k.growDelay + 0.01);
        Frames(1);
        const float early = Scale(k.panel).x;
        EXPECT_GT(early, 0.f);
        EXPECT_LT(early, 0.5f);
        Seconds(1.0);
        EXPECT_EQ(Scale(k.panel), Vector3::One());
    }
}

TEST_F(PoliceGamePlayTest, WinningRaisesTheLockOnlyFromTheNewestLevel) {
    struct Case {
        int mode;
        int level;
        int lockBefore;
        int lockAfter;
    };
    // For mode 2 level 3, a lock at 3 is raised to 4, while a lock at 5 stays, since a later level
    // is already open. Level 10 leaves the lock at 10, as there is no eleventh. In the last row
    // level 7 is won with the lock at 6, and that does not raise it either.
    const Case cases[] = {
        {2, 3, 3, 4}, {2, 3, 5, 5}, {1, 9, 9, 10}, {4, 10, 10, 10}, {5, 1, 1, 2}, {3, 7, 6, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + ":" + std::to_string(k.level) + " lock " +
                     std::to_string(k.lockBefore));
        SetUp();
        // Mode 1 uses the key without a number; the other modes append theirs, as in LevelLock3.
        const std::string lockKey =
            k.mode == 1 ? "LevelLock" : "LevelLock" + std::to_string(k.mode);
        Settings::SetInt(lockKey, k.lockBefore);
        // LevelComplete is called straight from the briefing; the credit does not depend on
        // StartLevel.
        Start(k.mode, k.level).LevelComplete();
        EXPECT_EQ(Settings::GetInt(lockKey), k.lockAfter);
    }
}

TEST_F(PoliceGamePlayTest, AStoreChangedMidMissionChangesNeitherTheMissionNorItsCredit) {
    // Mode 1 level 3 (a 210 s truck run with the hint) is built; then a script stores another
    // mission. Each row is what the store says once the scene is built.
    struct Case {
        const char* name;
        int storedMode;
        int storedLevel;  // written to the stored mode's current-level key
    };
    const Case cases[] = {
        {"another mode", 2, 1},
        {"no mode", 0, 0},
        {"another level", 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        Settings::SetInt("LevelLock", 3);
        Settings::SetInt("LevelLock2", 1);
        Settings::SetInt("CurrentLevel2", 1);
        PoliceGamePlay& c = Start(1, 3);
        Settings::SetInt("Mode", k.storedMode);
        if (auto keys = LevelProgress::KeysFor(k.storedMode))
            Settings::SetInt(keys->currentLevelKey, k.storedLevel);
        c.StartLevel();
        EXPECT_EQ(c.timerScript->time, 210.f);
        EXPECT_TRUE(c.indicationText->ActiveSelf());
        c.LevelComplete();
        EXPECT_EQ(PoliceGamePlay::MissionLine(), "mission 1:3 won");
        EXPECT_EQ(Settings::GetInt("LevelLock"), 4);
        EXPECT_EQ(Settings::GetInt("LevelLock2"), 1);
        // "Next" raises the stored current level of the mode played, whatever it holds now.
        const int currentBefore = Settings::GetInt("CurrentLevel");
        // In the last row the store was set back to level 1, so it goes to 2; in the others it
        // still holds 3 and goes to 4.
        c.NextLevel();
        EXPECT_EQ(Settings::GetInt("CurrentLevel"), currentBefore + 1);
        EXPECT_EQ(Settings::GetInt("CurrentLevel2"), 1);
    }
}

TEST_F(PoliceGamePlayTest, NextAdvancesTheStoredLevelAndLeavesForTheSelection) {
    struct Case {
        int mode;
        int level;
        int storedBefore;
        int storedAfter;
        const char* scene;
    };
    // Level 10 is the last of a mode, so the stored level stays there and the player is sent to
    // the mode selection.
    const Case cases[] = {
        {1, 9, 9, 10, "PoliceLevelSelection"},
        {2, 10, 10, 10, "PoliceModeSelection"},
        {3, 4, 4, 5, "PoliceLevelSelection"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + ":" + std::to_string(k.level));
        SetUp();
        const std::string key =
            k.mode == 1 ? "CurrentLevel" : "CurrentLevel" + std::to_string(k.mode);
        PoliceGamePlay& c = Start(k.mode, k.level);
        Settings::SetInt(key, k.storedBefore);
        Events();
        c.NextLevel();
        EXPECT_EQ(Events(), (EventList{"GP_Next" + std::to_string(k.level + 10 * (k.mode - 1))}));
        EXPECT_EQ(Settings::GetInt(key), k.storedAfter);
        // The scene change takes effect on the next frame, not inside the call.
        Frames(1);
        EXPECT_EQ(SceneName(), k.scene);
    }
}

TEST_F(PoliceGamePlayTest, ReplayAndHomeLeaveWithTimeScaleOne) {
    PoliceGamePlay& c = Start(1, 2);
    Events();
    Time::SetTimeScale(0.f);
    c.Replay();
    EXPECT_EQ(Time::timeScale(), 1.f);
    Frames(1);
    EXPECT_EQ(SceneName(), "PoliceGamePlay");
    // GP_Restart2 comes from the scene being left and Level2 from the newly loaded one, so the
    // order matters.
    EXPECT_EQ(Events(), (EventList{"GP_Restart2", "Level2"}));
    // Fetched anew, because c belonged to the scene that the replay replaced.
    Controller().GotoMenu();
    Frames(1);
    EXPECT_EQ(SceneName(), "PoliceMainMenu");
    EXPECT_EQ(Events(), (EventList{"GP_Home2"}));
}

TEST_F(PoliceGamePlayTest, CameraAndButtonsFollowThePlayer) {
    struct Case {
        int mode;
        int level;
        const char* camera;
        bool respawn;
        bool cameraButton;
    };
    const Case cases[] = {
        {1, 1, "MainCamera", true, true},     {1, 6, "HeliCamera", false, false},
        {5, 1, "AnimalCamera", false, false}, {5, 2, "AnimalCamera", false, false},
        {3, 3, "MainCamera", false, true},    {2, 3, "MainCamera", true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + ":" + std::to_string(k.level));
        SetUp();
        Start(k.mode, k.level);
        for (const char* cam : {"MainCamera", "HeliCamera", "AnimalCamera"})
            EXPECT_EQ(Object(cam).ActiveSelf(), std::string(cam) == k.camera) << cam;
        EXPECT_EQ(Object("RespawnButton").ActiveSelf(), k.respawn);
        EXPECT_EQ(Object("CameraButton").ActiveSelf(), k.cameraButton);
    }
}

TEST_F(PoliceGamePlayTest, FlyingAndWalkingMissionsSwapTheDrivingControls) {
    struct Case {
        int mode;
        int level;
        const char* shownSet;
        const char* hiddenSet;
    };
    for (Case k : {Case{2, 6, "HeliControls", "AnimalControls"},
                   Case{5, 4, "AnimalControls", "HeliControls"}}) {
        SCOPED_TRACE(k.shownSet);
        SetUp();
        PoliceGamePlay& c = Start(k.mode, k.level);
        c.StartLevel();
        // Gas and brake are switched off, while right and left are hidden by scale zero, so the
        // two pairs are checked differently.
        EXPECT_FALSE(Object("Canvas/Controls/Gas").ActiveSelf());
        EXPECT_FALSE(Object("Canvas/Controls/Brake").ActiveSelf());
        EXPECT_EQ(Scale("Canvas/Controls/Right"), Vector3::Zero());
        EXPECT_EQ(Scale("Canvas/Controls/Left"), Vector3::Zero());
        EXPECT_FALSE(Object("MobileDrag").ActiveSelf());
        EXPECT_TRUE(Object(k.shownSet).ActiveSelf());
        EXPECT_FALSE(Object(k.hiddenSet).ActiveSelf());
        // Neither flies nor walks through the vehicle controller.
        EXPECT_TRUE(c.mainPlayer->GetComponent<Rigidbody>() != nullptr);
    }
}

TEST_F(PoliceGamePlayTest, RespawnReturnsToTheCapturedStartEveryTime) {
    PoliceGamePlay& c = Start(1, 9);
    c.StartLevel();
    const Vector3 start = test::FixtureMarkerPosition("dummy_truck_position", 2);
    // Three rounds, each from another place (x 0, 10 and 20), show that respawning does not
    // overwrite the captured start.
    for (int i = 0; i < 3; ++i) {
        c.mainPlayer->transform().SetPosition({10.f * static_cast<float>(i), 0.f, 5.f});
        c.mainPlayer->transform().SetRotation(Quaternion::Euler(0.f, 33.f, 0.f));
        c.Respawn();
        EXPECT_EQ(c.mainPlayer->transform().position(), start);
        // The marker's heading was built from 2102 degrees, which wraps, so both sides are
        // compared as the Yaw of a quaternion.
        EXPECT_NEAR(c.mainPlayer->transform().rotation().Yaw(),
                    Quaternion::Euler(0.f, start.x, 0.f).Yaw(), 1e-3f);
        EXPECT_FALSE(Kinematic());
    }
}

TEST_F(PoliceGamePlayTest, ModeOutsideOneToFiveBuildsNoMission) {
    PoliceGamePlay& c = Start(0, 3);
    // Start was given level 3, yet the controller ends with 0: without a valid mode the requested
    // level does not count.
    EXPECT_EQ(c.currentLevel, 0);
    EXPECT_EQ(c.tempLevel, 0);
    EXPECT_FALSE(c.mainPlayer);
    // The carriers are active in the fixture, so the controller has switched them off. With a
    // valid mode and a bad level, by contrast, the dummy truck stays on.
    EXPECT_FALSE(c.dummyLifter->ActiveSelf());
    EXPECT_FALSE(c.dummyTruck->ActiveSelf());
    EXPECT_FALSE(c.dummyBigTruck->ActiveSelf());
    EXPECT_EQ(Events(), (EventList{"Level0"}));
    // The scene still runs: the controls and panels answer.
    c.StartLevel();
    // There is no mainPlayer here, so these calls must cope without one.
    c.Pause();
    c.Resume();
    Seconds(2);
    EXPECT_EQ(c.Phase(), "playing");
}

TEST_F(PoliceGamePlayTest, LevelOutsideOneToTenKeepsTheSceneAsBuilt) {
    for (int level : {0, 11}) {
        SCOPED_TRACE(level);
        SetUp();
        PoliceGamePlay& c = Start(2, level);
        EXPECT_EQ(c.currentLevel, level);
        EXPECT_FALSE(c.mainPlayer);
        EXPECT_TRUE(c.dummyTruck->ActiveSelf());
        c.StartLevel();
        // 55 is the fixture's own value; no mission has written a limit over it.
        EXPECT_EQ(c.timerScript->time, 55.f);
    }
}

TEST_F(PoliceGamePlayTest, StoredLevelsAtTheIntLimitsNeitherOverflowNorBuildAMission) {
    struct Case {
        int mode;
        int level;
        int tempLevel;
    };
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // tempLevel is the level plus ten for each mode before this one, held at the int limit. Mode 5
    // adds 40: kMax stays where it is, and kMin becomes kMin + 40. Mode 1 adds nothing. Mode 2
    // adds 10 to kMax - 5, which would pass the limit by 5 and so ends at kMax.
    for (Case k : {Case{5, kMax, kMax}, Case{5, kMin, kMin + 40}, Case{1, kMin, kMin},
                   Case{2, kMax - 5, kMax}}) {
        SCOPED_TRACE(std::to_string(k.mode) + ":" + std::to_string(k.level));
        SetUp();
        PoliceGamePlay& c = Start(k.mode, k.level);
        EXPECT_EQ(c.currentLevel, k.level);
        EXPECT_EQ(c.tempLevel, k.tempLevel);
        EXPECT_FALSE(c.mainPlayer);
        c.StartLevel();
        Seconds(1);
        EXPECT_EQ(c.Phase(), "playing");
    }
}

TEST_F(PoliceGamePlayTest, FlightSwitchesSkidMarksOffForTheRestOfTheRun) {
    // The switch belongs to the class and not to one vehicle, so the test first makes sure it is
    // on. SetUp is not called between the missions, because they must belong to one run.
    ASSERT_TRUE(VehicleController::SkidMarksEnabled());
    Start(2, 5);
    EXPECT_TRUE(VehicleController::SkidMarksEnabled());
    Start(2, 6);
    EXPECT_FALSE(VehicleController::SkidMarksEnabled());
    Start(3, 1);  // a later mission of the same run
    EXPECT_FALSE(VehicleController::SkidMarksEnabled());
}

TEST_F(PoliceGamePlayTest, SceneBoundOperationsResolve) {
    // Operations are looked up by these exact strings, odd spellings included, so renaming one in
    // the controller's type fails here. Each must also be registered as taking no int argument.
    const char* names[] = {
        "StartLevel",       "HideControlles", "ShowControlles",  "ChangeControlles",
        "Respawn",          "PlayIdle",       "Pause",           "Resume",
        "LevelComplete",    "GameOver",       "TimeOver",        "Replay",
        "NextLevel",        "GotoMenu",       "FalsePausePanel", "PauseAd",
        "FailAndCompleteAd"};
    for (const char* name : names) {
        const OperationInfo* op = PoliceGamePlay::StaticType().FindOperation(name);
        ASSERT_NE(op, nullptr) << name;
        EXPECT_FALSE(op->takesInt) << name;
    }
}

}  // namespace
}  // namespace patrol
