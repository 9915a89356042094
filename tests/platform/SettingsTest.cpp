/*
 * Checks a key-value store kept in an SQLite file, mostly by writing, restarting and reading back.
 * The fixture starts an engine on a temporary directory; a test writes through the static calls or
 * the engine's own store, then starts the engine again on the same directory, so that what it
 * reads next had to come from disk. Tests that need damaged or foreign content drop the engine
 * first, which closes the file, and then edit it as raw bytes or through SQLite. The last test
 * opens stores of its own, some in forked children, to end a process at a chosen commit.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class SettingsTest : public test::EngineFixture {
protected:
    // Stays the same for the whole test, so every later StartEngine(dir.Path()) opens the file the
    // previous engine left behind.
    test::TempDir dir;
    void SetUp() override { StartEngine(dir.Path()); }
};

TEST_F(SettingsTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(Settings::GetInt("Mode"), 0);
    EXPECT_EQ(Settings::GetString("GameId"), "");
    EXPECT_EQ(Settings::GetInt("Mode", 7), 7);
    // KindOf tells an absent key (0) from a stored number ('i') or text ('s'). Here it also shows
    // that reading with a default of 7 did not create the key.
    EXPECT_EQ(engine->Settings().KindOf("Mode"), 0);
}

TEST_F(SettingsTest, WritesSurviveARestartOfTheRuntime) {
    Settings::SetInt("LevelLock2", 4);
    Settings::SetInt("Coins", -20);
    Settings::SetString("GameId", "patrolhaul");
    Settings::SetInt("LevelLock2", 5);  // overwrite keeps one row
    StartEngine(dir.Path());
    EXPECT_EQ(Settings::GetInt("LevelLock2"), 5);
    EXPECT_EQ(Settings::GetInt("Coins"), -20);
    EXPECT_EQ(Settings::GetString("GameId"), "patrolhaul");
    EXPECT_EQ(engine->Settings().KindOf("GameId"), 's');
    EXPECT_EQ(engine->Settings().KindOf("Coins"), 'i');
}

TEST_F(SettingsTest, KeysAndValuesAreDataNotSql) {
    // Pasted into a statement, the quote would end the literal and the rest would run as SQL. The
    // value tries the same with a DELETE, and adds bytes outside ASCII that must come back
    // unchanged.
    const std::string key = "x'); DROP TABLE settings; --";
    const std::string value = "Robert'); DELETE FROM settings; -- \xE2\x9C\x93";
    Settings::SetInt("Coins", 10);
    Settings::SetString(key, value);
    StartEngine(dir.Path());
    EXPECT_EQ(Settings::GetString(key), value);
    // The same key goes through the integer write as well. Coins still reading 10 at the end shows
    // that neither the DROP nor the DELETE ran.
    Settings::SetInt(key, 3);
    StartEngine(dir.Path());
    EXPECT_EQ(Settings::GetInt(key), 3);
    EXPECT_EQ(Settings::GetInt("Coins"), 10);
}

TEST_F(SettingsTest, AnIntegerReadOfTextOrOfANumberOutsideTheIntRangeGivesTheDefault) {
    // Text that looks like a number is still text: "12" is not parsed, so the caller's default
    // comes back.
    Settings::SetString("Coins", "12");
    EXPECT_EQ(Settings::GetInt("Coins"), 0);
    EXPECT_EQ(Settings::GetInt("Coins", 7), 7);
    engine.reset();
    {
        // Written by another program: numbers an int cannot hold, and text in the int column.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.Path() / Settings::kFileName).c_str(), &db), SQLITE_OK);
        // 'Big' is 2^32 and 'Small' is one below the smallest int, while 'Edge' is the largest int
        // and must still be read. SQLite keeps 'ten' as text even in an integer column, unless the
        // table is strict.
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO settings(key, int_value) VALUES"
                               " ('Big', 4294967296), ('Small', -2147483649), ('Word', 'ten'),"
                               " ('Edge', 2147483647)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    StartEngine(dir.Path());
    // A default of -1 exposes a careless conversion: cut to 32 bits, 'Big' would read as 0 and
    // 'Small' as 2147483647, and SQLite itself would turn 'ten' into 0.
    EXPECT_EQ(Settings::GetInt("Big", -1), -1);
    EXPECT_EQ(Settings::GetInt("Small", -1), -1);
    EXPECT_EQ(Settings::GetInt("Word", -1), -1);
    EXPECT_EQ(Settings::GetInt("Edge"), 2147483647);
}

TEST_F(SettingsTest, ADamagedFileIsMovedAsideAndTheGameStartsWithDefaults) {
    Settings::SetInt("Coins", 99);
    engine.reset();
    const auto file = dir.Path() / Settings::kFileName;
    // No journal may be left to supply pages beside the garbage written below. Removing a file
    // that is not there just returns false, so it does not matter whether closing already took
    // them away.
    for (auto extra : {"-wal", "-shm"}) std::filesystem::remove(file.string() + extra);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "this is not a database, just some bytes of a broken save";
    }
    StartEngine(dir.Path());
    EXPECT_EQ(Settings::GetInt("Coins"), 0);
    const auto aside = engine->Settings().MovedAside();
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(std::filesystem::exists(aside));
    // The damaged file has to be kept byte for byte, since it may be the only trace of the
    // player's progress.
    std::ifstream kept(aside);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, "this is not a database, just some bytes of a broken save");
    bool reported = false;
    for (const auto& l : engine->Log().Lines())
        if (l.level == Log::Level::Error && l.text.find("moved it to") != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);
    Settings::SetInt("Coins", 5);
    StartEngine(dir.Path());
    EXPECT_EQ(Settings::GetInt("Coins"), 5) << "the fresh store works and persists";
}

TEST_F(SettingsTest, AKeyReadsAsTheKindWrittenLast) {
    Settings::SetString("LevelLock", "lots");
    Settings::SetInt("LevelLock", 6);
    Settings::SetInt("GameId", 3);
    Settings::SetString("GameId", "patrolhaul");
    // The first pass reads from the engine that did the writing, the second from one started
    // afresh on the file, so memory and disk must agree on the kind.
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart ? "after a restart" : "at once");
        EXPECT_EQ(engine->Settings().KindOf("LevelLock"), 'i');
        EXPECT_EQ(Settings::GetString("LevelLock"), "") << "no stale text";
        EXPECT_EQ(Settings::GetInt("LevelLock"), 6);
        EXPECT_EQ(engine->Settings().KindOf("GameId"), 's');
        EXPECT_EQ(Settings::GetInt("GameId", -1), -1) << "no stale number";
        StartEngine(dir.Path());
    }
}

namespace {
// Compared whole with the application's notice, so a change of wording there has to be made here
// too.
const char* const kDamagedNotice = "Your saved progress was damaged; what could be read was kept";

// Overwrites `bytes` of the file at `offset`, as a bad sector or a torn write would.
void Scribble(const std::filesystem::path& file, std::streamoff offset, std::size_t bytes) {
    // Opening for both reading and writing keeps the rest of the file; opening for output alone
    // would empty it first.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(offset);
    const std::string junk(bytes, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}
}  // namespace

TEST_F(SettingsTest, ADamagedStoreKeepsWhatCanStillBeReadAndSaysSo) {
    engine->Settings().SetIntValue("Coins", 1234);
    engine->Settings().SetStringValue("GameId", "patrolhaul");
    const std::string filler(300, 'f');  // enough rows for several pages
    // 200 rows of 300 characters come to some 60,000 bytes, about 15 pages, which puts the page
    // damaged below well away from Coins and GameId, written first.
    for (int i = 0; i < 200; ++i)
        engine->Settings().SetStringValue("Filler" + std::to_string(i), filler);
    engine.reset();  // closing folds the journal into the file
    const auto file = dir.Path() / Settings::kFileName;
    // With a journal still present, an intact copy of the overwritten page could be read from it
    // and the damage would go unnoticed.
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    const auto size = static_cast<std::streamoff>(std::filesystem::file_size(file));
    // SQLite's default page size. The file is a whole number of pages, so counting back from its
    // end hits exactly one page: in a file of 20 pages, bytes 69632 to 73727.
    constexpr std::streamoff kPage = 4096;
    Scribble(file, size - 3 * kPage, 4096);  // a page near the end; the first rows stay readable

    StartEngine(dir.Path());
    EXPECT_FALSE(engine->Settings().MovedAside().empty());
    EXPECT_EQ(engine->App().Notice(), kDamagedNotice);
    EXPECT_EQ(Settings::GetInt("Coins"), 1234);
    EXPECT_EQ(Settings::GetString("GameId"), "patrolhaul");
    EXPECT_EQ(engine->Settings().UnsavedReason(), "");
    bool told = false;
    // Both phrases must stand in the same log line: where the damaged file went and that something
    // was rescued from it.
    for (const auto& l : engine->Log().Lines())
        told = told || (l.text.find("moved it to") != std::string::npos &&
                        l.text.find("that could be read") != std::string::npos);
    EXPECT_TRUE(told);
    StartEngine(dir.Path());
    EXPECT_TRUE(engine->Settings().MovedAside().empty()) << "what was kept is a sound store";
    EXPECT_EQ(Settings::GetInt("Coins"), 1234);
}

TEST_F(SettingsTest, AStoreNothingCanBeReadOfStartsFromTheLastGoodCopy) {
    engine->Settings().SetIntValue("Coins", 500);
    StartEngine(dir.Path());  // a sound start: the copy is made, holding 500
    // Written after the copy was made, so the two differ. Reading 500 below can only mean the copy
    // was used: the damaged file held 600 and an empty store would give 0.
    engine->Settings().SetIntValue("Coins", 600);
    engine.reset();
    const auto file = dir.Path() / Settings::kFileName;
    Scribble(file, 0, 100);  // the header: not a database any more

    StartEngine(dir.Path());
    EXPECT_EQ(Settings::GetInt("Coins"), 500);
    EXPECT_EQ(engine->App().Notice(), kDamagedNotice);
    bool told = false;
    for (const auto& l : engine->Log().Lines())
        told = told || l.text.find("started from the last good copy") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_TRUE(engine->Settings().SetIntValue("Coins", 700).stored);
    StartEngine(dir.Path());
    EXPECT_EQ(Settings::GetInt("Coins"), 700);
}

TEST_F(SettingsTest, AGroupOfChangesIsReadAtOnceAndKeptAcrossARestart) {
    Settings::SetInt("Coins", 100);
    Settings::SetString("PendingPrize", "Coins 300");
    Settings::Changes changes;
    // Each call returns the group, so changes chain, and they apply in the order given: Coins is
    // set to 400 and then 450, and 450 must remain.
    changes.SetInt("Coins", 400)
        .Remove("PendingPrize")
        .SetString("TurnId", "7")
        .SetInt("Coins", 450);
    EXPECT_TRUE(Settings::Commit(changes).stored);
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart ? "after a restart" : "at once");
        EXPECT_EQ(Settings::GetInt("Coins"), 450) << "the later write of a key wins";
        // The default "absent" tells a removed key from one that holds an empty string.
        EXPECT_EQ(Settings::GetString("PendingPrize", "absent"), "absent");
        EXPECT_EQ(engine->Settings().KindOf("PendingPrize"), 0);
        EXPECT_EQ(Settings::GetString("TurnId"), "7");
        StartEngine(dir.Path());
    }
    EXPECT_TRUE(Settings::Commit(Settings::Changes{}).stored) << "an empty group is no error";
}

// A row the file refuses, planted by another program: the group it belongs to fails whole.
TEST_F(SettingsTest, AGroupThatFailsPartWayLeavesNoneOfItInTheFile) {
    Settings::SetInt("Coins", 42);
    Settings::SetInt("Diamonds", 1);
    engine.reset();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.Path() / Settings::kFileName).c_str(), &db), SQLITE_OK);
        // The trigger is stored in the file, so it still acts after the engine restarts.
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
        // group's earlier changes vanish only if the store rolls them back.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refuse BEFORE INSERT ON settings"
                               " WHEN NEW.key = 'Poison' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    StartEngine(dir.Path());
    Settings::Changes changes;
    // The refused key stands in the middle: an overwrite and a removal come before it and a new
    // key after it, so a group kept in part on either side would show.
    changes.SetInt("Coins", 5).Remove("Diamonds").SetInt("Poison", 1).SetInt("Gems", 3);
    EXPECT_FALSE(engine->Settings().CommitChanges(changes).stored);
    EXPECT_EQ(Settings::GetInt("Coins"), 5) << "the group is kept in memory";
    EXPECT_EQ(Settings::GetInt("Gems"), 3);
    EXPECT_EQ(engine->Settings().UnsavedReason(), "") << "the store takes other writes";
    // A later write must succeed alone, without carrying the failed group into the file. After the
    // restart Mode is 2, but Coins is back at 42, Diamonds is there again and Gems is absent.
    EXPECT_TRUE(engine->Settings().SetIntValue("Mode", 2).stored);
    StartEngine(dir.Path());
    EXPECT_EQ(Settings::GetInt("Mode"), 2);
    EXPECT_EQ(Settings::GetInt("Coins"), 42);
    EXPECT_EQ(Settings::GetInt("Diamonds"), 1);
    EXPECT_EQ(Settings::GetInt("Gems", -1), -1);
}

// What a crash-point sweep relies on: a child stopped from the hook right after its N-th
// commit leaves exactly the first N commits in the file.
TEST_F(SettingsTest, TheCommitHookStopsAProcessRightAfterItsNthCommit) {
    // Closed before the fork, because an SQLite connection must not be carried into a child
    // process.
    engine.reset();
    struct Row {
        std::uint64_t stopAt;
        int coins, gems;  // what the file holds after the stop
    };
    // Commits count from 1 and a group counts as one: the first sets Coins to 10, the second sets
    // Coins to 20 and Gems to 2 together, the third sets Coins to 30. Opening a new store takes no
    // number.
    const Row rows[] = {{1, 10, 0}, {2, 20, 2}, {3, 30, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE("stop after commit " + std::to_string(row.stopAt));
        test::TempDir d;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child inherits the parent's count, so it is reset for the first commit to be
            // number 1. This comes before the hook is set, as a reset drops the hook too.
            ResetProcess();
            Settings::SetCommitHook([&](std::uint64_t index) {
                // _exit runs no destructors, so the store is never closed in order and the file
                // stays as the commit left it.
                if (index == row.stopAt) _exit(7);
            });
            Settings s(d.Path());
            s.SetIntValue("Coins", 10);
            s.CommitChanges(Settings::Changes().SetInt("Coins", 20).SetInt("Gems", 2));
            s.SetIntValue("Coins", 30);
            s.SetIntValue("Coins", 40);
            // Reached only if the hook never stopped the child. The code differs from 7 so the
            // parent can tell, and leaving here keeps the child from running on into the parent's
            // checks.
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 7) << "the hook was not called at that index";
        Settings check(d.Path());
        EXPECT_EQ(check.GetIntValue("Coins"), row.coins);
        EXPECT_EQ(check.GetIntValue("Gems"), row.gems);
    }
    // The count and the hook belong to one process: a reset starts both afresh.
    std::vector<std::uint64_t> seen;
    Settings::SetCommitHook([&](std::uint64_t index) { seen.push_back(index); });
    {
        Settings s(dir.Path());
        s.SetIntValue("Coins", 1);
        s.SetIntValue("Coins", 2);
    }
    ResetProcess();
    {
        Settings s(dir.Path());
        s.SetIntValue("Coins", 3);
    }
    // The write after the reset is missing from the list because the hook was gone by then; had
    // only the count been reset, a second 1 would follow.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
}  // namespace patrol
