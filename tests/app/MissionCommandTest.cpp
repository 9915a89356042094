/*
 * Drives the game through console lines and compares the text each one answers with. A mission is
 * chosen by storing a mode and its level in the settings and then loading the gameplay scene;
 * before that, the mission and autopilot commands answer with an error. Phases change through
 * calls into the scene, elapsed time or the autopilot, and are mostly read back with the mission
 * command.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/app/GameConsoleFixture.h"

namespace patrol {
namespace {

using MissionCommandTest = test::GameConsoleFixture;

TEST_F(MissionCommandTest, ReportsModeLevelAndPhaseThroughAMission) {
    EXPECT_EQ(Run("mission"), "error no mission is loaded\n");
    Run("settings set Mode 3");
    // Each mode keeps its level under its own key: mode 3 reads this one, mode 1 the key without a
    // number.
    Run("settings set CurrentLevel3 7");
    EXPECT_EQ(Run("load PoliceGamePlay"), "scene PoliceGamePlay 4\n");
    // The rows share one mission and depend on their order: each starts in the phase the row
    // before left.
    const std::pair<const char*, const char*> steps[] = {
        {"", "mission 3:7 briefing\n"},
        {"call PoliceGamePlay.StartLevel", "mission 3:7 playing\n"},
        {"call PoliceGamePlay.Pause", "mission 3:7 paused\n"},
        {"call PoliceGamePlay.Resume", "mission 3:7 playing\n"},
        {"call PoliceGamePlay.GameOver", "mission 3:7 lost\n"},
    };
    for (const auto& [command, answer] : steps) {
        SCOPED_TRACE(command);
        // The empty first row runs nothing, so it reads the phase the load itself left.
        if (*command) {
            EXPECT_EQ(Run(command), "ok\n");
        }
        EXPECT_EQ(Run("mission"), answer);
    }
    EXPECT_EQ(Run("mission now"), "error mission takes no argument\n");
}

TEST_F(MissionCommandTest, TimedOutAndWon) {
    Run("settings set Mode 1");
    Run("settings set CurrentLevel 6");
    Run("load PoliceGamePlay");
    Run("call PoliceGamePlay.StartLevel");
    // With 0.5 s on the timer, the 1 s wait outlasts it.
    Run("set Timer.time 0.5");
    Run("wait 1");
    EXPECT_EQ(Run("mission"), "mission 1:6 timedout\n");

    Run("load PoliceGamePlay");
    Run("call PoliceGamePlay.StartLevel");
    Run("call PoliceGamePlay.LevelComplete");
    EXPECT_EQ(Run("mission"), "mission 1:6 won\n");
}

TEST_F(MissionCommandTest, AWinGoesToTheMissionLoadedNotToTheModeStoredSince) {
    Run("settings set Mode 1");
    Run("settings set CurrentLevel 1");
    Run("settings set LevelLock 1");
    Run("settings set LevelLock2 1");
    Run("load PoliceGamePlay");
    // Stored mode and loaded mission now differ, so the win must raise LevelLock from 1 to 2 and
    // leave LevelLock2 at 1.
    Run("settings set Mode 2");
    const std::string line = Run("autopilot");
    EXPECT_EQ(line.rfind("mission 1:1 won ", 0), 0u) << line;
    EXPECT_EQ(Run("settings get LevelLock"), "LevelLock=2\n");
    EXPECT_EQ(Run("settings get LevelLock2"), "LevelLock2=1\n");
}

TEST_F(MissionCommandTest, AutopilotPlaysTheLoadedMissionThroughTheControls) {
    EXPECT_EQ(Run("autopilot"), "error no mission is loaded\n");
    Run("settings set Mode 5");
    Run("settings set CurrentLevel5 1");
    Run("load PoliceGamePlay");
    EXPECT_EQ(Run("autopilot now"), "error autopilot takes no argument\n");
    const std::string line = Run("autopilot");
    EXPECT_EQ(line.rfind("mission 5:1 won ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 5), " 120\n") << line;
    EXPECT_EQ(Run("mission"), "mission 5:1 won\n");
    // A fuzzer's frame limit holds for the whole command: the mission is left where it got.
    Run("load PoliceGamePlay");
    // Three frames end the run before a win, with less than 0.1 s played.
    console->SetFrameLimit(3);
    EXPECT_EQ(Run("autopilot").rfind("mission 5:1 timedout 0.0", 0), 0u);
}

TEST_F(MissionCommandTest, ScreenshotNeedsTheDesktopBuild) {
    for (const char* line : {"screenshot shot.png", "screenshot"})
        EXPECT_EQ(Run(line), "error screenshot needs the desktop build\n") << line;
}

}  // namespace
}  // namespace patrol
