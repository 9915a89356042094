#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "core/RunRecords.h"
#include "gameplay/RunRecorder.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/ProcessState.h"
#include "platform/Settings.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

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

}  // namespace
}  // namespace patrol
