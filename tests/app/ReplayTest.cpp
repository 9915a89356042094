#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/Autopilot.h"
#include "app/Console.h"
#include "app/Game.h"
#include "core/RunRecords.h"
#include "core/StoredKeys.h"
#include "gameplay/Ghost.h"
#include "gameplay/RunRecorder.h"
#include "gameplay/RunScore.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/ProcessState.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

std::string PanelText(Engine& engine, const char* name) {
    SceneObject* o = engine.Scenes().Find(std::string("LevelCompletePanel/") + name);
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : std::string("(none)");
}

class ReplayTest : public ::testing::Test {
protected:
    void TearDown() override { ResetProcess(); }

    // Plays (mode, level) with the autopilot after `menuFrames` frames of the start screen,
    // recording it to run.replay; returns the autopilot's line.
    std::string Record(int mode, int level, int menuFrames) {
        GameOptions o;
        o.dataDir = data();
        o.recordTo = file();
        auto engine = StartGame(o);
        engine->RunFrames(menuFrames);
        Autopilot pilot(*engine);
        std::string line = pilot.Play(mode, level).Line();
        RunRecorder* recorder = RunRecorder::Of(*engine);
        if (line.find(" won ") != std::string::npos) {
            EXPECT_FALSE(PanelText(*engine, "Stars").empty());
            EXPECT_EQ(PanelText(*engine, "RunTime").rfind("Time ", 0), 0u);
        }
        EXPECT_TRUE(recorder->LastRun());
        if (recorder->LastRun()) {
            EXPECT_EQ(recorder->LastRun()->Line(), line);
        }
        engine.reset();  // what is queued is written
        ResetProcess();
        return line;
    }
    int Replay(std::string& printed) {
        testing::internal::CaptureStdout();
        const int code = RunReplay({}, file());
        printed = testing::internal::GetCapturedStdout();
        ResetProcess();
        return code;
    }
    std::filesystem::path data() const { return dir.Path() / "data"; }
    std::filesystem::path file() const { return dir.Path() / "run.replay"; }
    test::TempDir dir;
};

// Menus before the mission leave the clock at another phase of its physics step and the random
// numbers elsewhere: the replay starts from where the recording started regardless.
TEST_F(ReplayTest, ARunRecordedAfterMenusPlaysTheSameHeadless) {
    for (int menuFrames : {1, 37}) {
        SCOPED_TRACE(menuFrames);
        const std::string line = Record(1, 2, menuFrames);
        std::string printed;
        EXPECT_EQ(Replay(printed), 0);
        EXPECT_EQ(printed, line + "\n");
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(RunRecords::BestRunPath(data(), 1, 2)));
    EXPECT_TRUE(std::filesystem::is_regular_file(RunRecords::LastRunPath(data())));
}

TEST_F(ReplayTest, ARunThatEndsOtherwiseFailsAndADamagedOneIsRefused) {
    Record(5, 1, 1);
    std::string error;
    auto run = RunRecords::LoadRun(file(), error);
    ASSERT_TRUE(run) << error;
    const std::string recorded = run->Line();
    run->seconds += 1.f;  // the recording claims a slower run than its input gives
    ASSERT_TRUE(WriteFileAtomically(file(), run->Encode(), error));
    std::string printed;
    EXPECT_EQ(Replay(printed), 1);
    EXPECT_EQ(printed, recorded + "\n");

    std::string bytes = run->Encode();
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
    ASSERT_TRUE(WriteFileAtomically(file(), bytes, error));
    EXPECT_EQ(Replay(printed), 2);
    EXPECT_EQ(printed, "");
}

// A retry of a mission with a kept best run has the best run's ghost beside the player: drawn,
// see-through, nothing to collide with, and its presence changes nothing of the run.
TEST_F(ReplayTest, ARetryDrivesBesideTheGhostOfTheBestRun) {
    Record(1, 2, 1);
    GameOptions o;
    o.dataDir = data();
    o.recordTo = file();
    std::string line;
    {
        auto engine = StartGame(o);
        engine->RunFrames(1);
        Autopilot pilot(*engine);
        Settings::SetInt(StoredKey::kMode, 1);
        Settings::SetInt("CurrentLevel", 2);
        engine->Scenes().LoadScene("PoliceGamePlay");
        engine->RunFrames(2);
        SceneObject* ghost = engine->Scenes().Find("Ghost");
        ASSERT_TRUE(ghost);
        EXPECT_TRUE(ghost->GetComponent<Ghost>());
        int drawn = 0;
        std::function<void(const Transform&)> look = [&](const Transform& t) {
            const SceneObject& part = t.Owner();
            EXPECT_FALSE(part.GetComponent<Collider>()) << part.Name();
            EXPECT_FALSE(part.GetComponent<Rigidbody>()) << part.Name();
            if (const auto* mesh = part.GetComponent<MeshRenderer>()) {
                ++drawn;
                EXPECT_EQ(mesh->material->color.a, Ghost::kAlpha);
            }
            for (const Transform* child : t.Children()) look(*child);
        };
        look(ghost->transform());
        EXPECT_GT(drawn, 0);
        line = pilot.PlayLoaded().Line();
        EXPECT_EQ(RunRecorder::Of(*engine)->LastRun()->Line(), line);
        // The same drive again: as fast as the best, not faster.
        EXPECT_FALSE(RunRecorder::Of(*engine)->LastWasNewBest());
        EXPECT_EQ(PanelText(*engine, "NewBest"), "");
        EXPECT_EQ(PanelText(*engine, "BestTime"),
                  "Best " + RunRecords::ShownSeconds(RunRecords::Get(1, 2).bestMs));
        EXPECT_TRUE(engine->Scenes().Find("WatchBest"));
    }
    ResetProcess();
    std::string printed;
    EXPECT_EQ(Replay(printed), 0);
    EXPECT_EQ(printed, line + "\n");
}

// A console script's presses and fingers reach the UI between frames; they go on the tape as
// calls and the replay makes them at the same moments: the camera, a pause, a respawn.
TEST_F(ReplayTest, AScriptedRunWithPressesPausesAndARespawnReplays) {
    GameOptions o;
    o.dataDir = data();
    o.recordTo = file();
    std::string line;
    {
        auto engine = StartGame(o);
        std::ostringstream out;
        Console console(*engine, out);
        AddGameCommands(console);
        console.RunFrames(1);
        for (const char* command :
             {"settings set Mode 1", "settings set CurrentLevel 1", "load PoliceGamePlay",
              "frames 30", "press Play", "hold Gas", "wait 3", "release Gas", "press CameraButton",
              "hold Brake", "wait 1", "release Brake", "press PauseButton", "wait 2",
              "press Resume", "wait 2", "press RespawnButton", "wait 1", "autopilot"})
            console.Execute(command);
        EXPECT_FALSE(console.ErrorPrinted()) << out.str();
        ASSERT_TRUE(RunRecorder::Of(*engine)->LastRun());
        line = RunRecorder::Of(*engine)->LastRun()->Line();
        // The first win is the best, timed as the panel times it: the 2 s paused count for
        // neither.
        ASSERT_NE(line.find(" won "), std::string::npos) << line;
        EXPECT_EQ(PanelText(*engine, "NewBest"), "New best!");
        EXPECT_EQ(PanelText(*engine, "BestTime"),
                  "Best " + PanelText(*engine, "RunTime").substr(5));
    }
    ResetProcess();
    std::string printed;
    EXPECT_EQ(Replay(printed), 0);
    EXPECT_EQ(printed, line + "\n");
}

// The first win of a mission is its best at once: the panel offers "Watch best" while the run's
// file is still on its way to the disk, and the button plays that run, to the same end, in the
// game that has just played it (a clock wound back to the recording's start finds the HUD).
TEST_F(ReplayTest, TheFirstWinOffersItsRunToWatchAtOnce) {
    GameOptions o;
    o.dataDir = data();
    auto engine = StartGame(o);
    engine->RunFrames(1);
    Settings::SetInt("LevelLock", 3);
    Autopilot pilot(*engine);
    const std::string line = pilot.Play(1, 2).Line();
    ASSERT_NE(line.find(" won "), std::string::npos) << line;
    EXPECT_EQ(PanelText(*engine, "NewBest"), "New best!");
    SceneObject* watch = engine->Scenes().Find("LevelCompletePanel/WatchBest");
    ASSERT_TRUE(watch);
    ASSERT_TRUE(watch->ActiveInHierarchy());
    engine->Ui().Press(*watch);
    RunRecorder& recorder = *RunRecorder::Of(*engine);
    for (int i = 0; i < 60 * 60 && !recorder.ReplayOver(); ++i)
        engine->Frame(recorder.NextFrameSeconds());
    EXPECT_EQ(recorder.ReplayLine(), line);
}

TEST(GhostSplits, AQuarterHalfAndThreeQuartersOfTheWay) {
    RunTrack straight;
    for (int i = 0; i <= 40; ++i)
        straight.Add({{0.f, 0.f, 2.5f * static_cast<float>(i)}, Quaternion::Identity()});
    const auto splits = Ghost::SplitsOf(straight);
    ASSERT_EQ(splits.size(), 3u);
    EXPECT_EQ(splits[0].at.z, 25.f);
    EXPECT_EQ(splits[1].at.z, 50.f);
    EXPECT_EQ(splits[2].at.z, 75.f);
    EXPECT_FLOAT_EQ(splits[1].seconds, 20.f * RunTrack::kEverySeconds);
    RunTrack shortOne;
    shortOne.Add({{0.f, 0.f, 0.f}, Quaternion::Identity()});
    shortOne.Add({{0.f, 0.f, 20.f}, Quaternion::Identity()});
    EXPECT_TRUE(Ghost::SplitsOf(shortOne).empty());
    // The mission's checkpoints, timed where the track came nearest, in their order.
    const auto at = Ghost::SplitsAt(straight, {{1.f, 0.f, 30.f}, {0.f, 0.f, 61.f}});
    ASSERT_EQ(at.size(), 2u);
    EXPECT_FLOAT_EQ(at[0].seconds, 12.f * RunTrack::kEverySeconds);
    EXPECT_FLOAT_EQ(at[1].seconds, 24.f * RunTrack::kEverySeconds);
    EXPECT_TRUE(Ghost::SplitsAt(straight, {{40.f, 0.f, 30.f}}).empty());  // never near it
    EXPECT_EQ(Ghost::SplitLabel(-1.24f), "-1.2 s");
    EXPECT_EQ(Ghost::SplitLabel(0.8f), "+0.8 s");
}

// The level selection shows a won level's stars and its "Watch best"; the button plays the kept
// run in the gameplay scene to the line it was recorded with, and the panel shows its score.
TEST_F(ReplayTest, WatchBestFromTheLevelSelectionPlaysTheKeptRun) {
    const std::string line = Record(1, 2, 1);
    GameOptions o;
    o.dataDir = data();
    auto engine = StartGame(o);
    Settings::SetInt(StoredKey::kMode, 1);
    Settings::SetInt("LevelLock", 3);
    engine->Scenes().LoadScene("PoliceLevelSelection");
    engine->RunFrames(3);
    auto text = [&](const char* name) {
        SceneObject* found = engine->Scenes().Find(name);
        const Text* t = found ? found->GetComponent<Text>() : nullptr;
        return t ? t->text : std::string("(none)");
    };
    const int stars = RunRecords::Get(1, 2).stars;
    ASSERT_GE(stars, 1);
    EXPECT_EQ(text("Stars2"), RunScore::StarText(stars));
    EXPECT_EQ(text("Stars3"), "");
    SceneObject* watch = engine->Scenes().Find("WatchBest2");
    ASSERT_TRUE(watch);
    EXPECT_FALSE(engine->Scenes().Find("WatchBest3"));
    engine->Ui().Press(*watch);
    RunRecorder& recorder = *RunRecorder::Of(*engine);
    for (int i = 0; i < 60 * 60 && !recorder.ReplayOver(); ++i)
        engine->Frame(recorder.NextFrameSeconds());
    EXPECT_EQ(recorder.ReplayLine(), line);
    EXPECT_EQ(text("Stars"), RunScore::StarText(stars));
    EXPECT_EQ(text("NewBest"), "");
    EXPECT_EQ(Settings::GetInt("CurrentLevel"), 2);
}

}  // namespace
}  // namespace patrol
