#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/RotatingFile.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Ten-byte lines ("line 00..." plus the break) into a 35-byte file: three fit, the fourth
// starts a new file and the full one becomes ".1".
TEST(RotatingFileTest, AFullFileMovesAsideAndTheNewestLinesAreKept) {
    test::TempDir dir;
    const auto path = dir.Path() / "game.log";
    {
        RotatingFile file(path, 35);
        for (int i = 0; i < 7; ++i) file.WriteLine("line 0000" + std::to_string(i));
    }
    EXPECT_EQ(LinesOf(path), (std::vector<std::string>{"line 00006"}));
    EXPECT_EQ(LinesOf(dir.Path() / "game.log.1"),
              (std::vector<std::string>{"line 00003", "line 00004", "line 00005"}));
    EXPECT_LE(std::filesystem::file_size(path), 35u);
}

// A file left big by an earlier run counts from its size, so it rotates on the first write.
TEST(RotatingFileTest, ASizeLeftByAnEarlierRunCounts) {
    test::TempDir dir;
    const auto path = dir.Path() / "game.log";
    std::ofstream(path) << std::string(40, 'x') << '\n';
    RotatingFile(path, 35).WriteLine("fresh");
    EXPECT_EQ(LinesOf(path), (std::vector<std::string>{"fresh"}));
    EXPECT_EQ(LinesOf(dir.Path() / "game.log.1"), (std::vector<std::string>{std::string(40, 'x')}));
}

// One line longer than the limit is still written whole: the limit bounds growth, never a line.
TEST(RotatingFileTest, ALineLongerThanTheLimitIsWrittenWhole) {
    test::TempDir dir;
    const auto path = dir.Path() / "game.log";
    RotatingFile(path, 8).WriteLine("a line longer than eight bytes");
    EXPECT_EQ(LinesOf(path), (std::vector<std::string>{"a line longer than eight bytes"}));
}

// The log file gets what the log keeps in memory: one escaped line per write, even for text
// that a viewer would break or turn around.
TEST(RotatingFileTest, TheLogFileHoldsOneEscapedLinePerWrite) {
    test::TempDir dir;
    const auto path = dir.Path() / "patrol-haul.log";
    {
        Log log(path);
        log.Write(Log::Level::Error, "name\xE2\x80\xA8injected");
        log.Write(Log::Level::Info, "evil\xE2\x80\xAEtxt.exe");
    }
    EXPECT_EQ(LinesOf(path), (std::vector<std::string>{"error name\\xE2\\x80\\xA8injected",
                                                       "info evil\\xE2\\x80\\xAEtxt.exe"}));
}

}  // namespace
}  // namespace patrol
