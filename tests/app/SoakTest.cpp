// A long session in a few seconds: every mission started and abandoned, round after round, in
// one process. What the session keeps in memory must stop growing once the first round is done.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/Game.h"
#include "core/LevelProgress.h"
#include "platform/PhysicsModule.h"
#include "scenes/SceneCatalogue.h"
#include "tests/support/EngineFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define PATROL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PATROL_SANITIZED 1
#endif
#endif

namespace patrol {
namespace {

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class SoakTest : public test::EngineFixture {
protected:
    void SetUp() override {
        StartEngine(dir.Path());
        InstallPhysics();
        RegisterScenes(engine->Scenes());
        console = std::make_unique<Console>(*engine, out);
        AddGameCommands(*console);
    }
    void Run(const std::string& line) {
        out.str("");
        console->Execute(line);
        ASSERT_EQ(out.str().rfind("error", 0), std::string::npos) << line << ": " << out.str();
    }
    // Each mission: chosen, loaded, started, a few frames driven, abandoned to the menu.
    void Round() {
        for (int mode = 1; mode <= LevelProgress::kModes; ++mode)
            for (int level = 1; level <= LevelProgress::kLevelsPerMode; ++level) {
                Run("settings set Mode " + std::to_string(mode));
                Run("settings set " + LevelProgress::KeysFor(mode)->currentLevelKey + " " +
                    std::to_string(level));
                Run("load PoliceGamePlay");
                Run("call PoliceGamePlay.StartLevel");
                Run("frames 2");
                Run("call PoliceGamePlay.GotoMenu");
                Run("frames 2");
            }
    }
    test::TempDir dir;
    std::ostringstream out;
    std::unique_ptr<Console> console;
};

TEST_F(SoakTest, ResidentMemoryStaysFlatAcrossRoundsOfEveryMission) {
#ifdef PATROL_SANITIZED
    // The sanitizer keeps freed memory in quarantine: resident size says nothing there.
    constexpr int kRounds = 2;
#else
    constexpr int kRounds = 20;
#endif
    Round();
    const long afterFirst = ResidentBytes();
    for (int r = 1; r < kRounds; ++r) Round();
    const long afterLast = ResidentBytes();
    RecordProperty("resident_growth_bytes", std::to_string(afterLast - afterFirst));
#ifdef PATROL_SANITIZED
    GTEST_SKIP() << "resident size not compared under the address sanitizer";
#else
    EXPECT_LE(afterLast - afterFirst, 2L * 1024 * 1024)
        << "after the first round " << afterFirst << " bytes, after round " << kRounds << " "
        << afterLast;
#endif
}

}  // namespace
}  // namespace patrol
