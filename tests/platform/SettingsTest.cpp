/*
 * Checks what the settings store gives back for absent, overwritten, mistyped, out-of-range and
 * damaged data. Values are written through the static Settings calls, then read back, often after
 * StartEngine has been called again on the same folder to act as a restart. Tests that touch the
 * file directly reset the engine first, so that it is not open in the game at the same time.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/Log.h"
#include "platform/Settings.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class SettingsTest : public test::EngineFixture {
protected:
    test::TempDir dir;
    // Replaces the base set-up without calling it, so that the engine uses this test's own folder.
    void SetUp() override { StartEngine(dir.Path()); }
};

TEST_F(SettingsTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(Settings::GetInt("Mode"), 0);
    EXPECT_EQ(Settings::GetString("GameId"), "");
    EXPECT_EQ(Settings::GetInt("Mode", 7), 7);
    // Still 0 after the reads above: reading with a default does not store it.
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
    const std::string key = "x'); DROP TABLE settings; --";
    const std::string value = "Robert'); DELETE FROM settings; -- \xE2\x9C\x93";
    Settings::SetInt("Coins", 10);
    Settings::SetString(key, value);
    // Text and integer are held side by side under one key, so this write must leave the string in
    // place.
    Settings::SetInt(key, 3);
    EXPECT_EQ(Settings::GetString(key), value);
    EXPECT_EQ(Settings::GetInt(key), 3);
    EXPECT_EQ(Settings::GetInt("Coins"), 10);
}

TEST_F(SettingsTest, AnIntegerReadOfTextOrOfANumberOutsideTheIntRangeGivesTheDefault) {
    Settings::SetString("Coins", "12");
    // Text is not parsed as a number, even when it looks like one.
    EXPECT_EQ(Settings::GetInt("Coins"), 0);
    EXPECT_EQ(Settings::GetInt("Coins", 7), 7);
    engine.reset();
    {
        // Written by another program: numbers an int cannot hold, and text in the int column.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.Path() / Settings::kFileName).c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO settings(key, int_value) VALUES"
                               " ('Big', 4294967296), ('Small', -2147483649), ('Word', 'ten'),"
                               " ('Edge', 2147483647)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    StartEngine(dir.Path());
    // Cut to 32 bits, 4294967296 would read as 0 and -2147483649 as 2147483647, so the default -1
    // shows that the range is checked and not wrapped.
    EXPECT_EQ(Settings::GetInt("Big", -1), -1);
    EXPECT_EQ(Settings::GetInt("Small", -1), -1);
    EXPECT_EQ(Settings::GetInt("Word", -1), -1);
    EXPECT_EQ(Settings::GetInt("Edge"), 2147483647);
}

TEST_F(SettingsTest, ADamagedFileIsMovedAsideAndTheGameStartsWithDefaults) {
    Settings::SetInt("Coins", 99);
    engine.reset();
    const auto file = dir.Path() / Settings::kFileName;
    // SQLite's side files belong to the old database; without them the broken main file is all the
    // next start finds. Removing an absent one is no error.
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
    std::ifstream kept(aside);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    // The damaged bytes are kept as they were.
    EXPECT_EQ(content, "this is not a database, just some bytes of a broken save");
    bool reported = false;
    for (const auto& l : engine->Log().Lines())
        if (l.level == Log::Level::Error && l.text.find("moved it to") != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);
    Settings::SetInt("Coins", 5);
    // A second restart shows that the 5 reached the disk and was not just held in memory.
    StartEngine(dir.Path());
    EXPECT_EQ(Settings::GetInt("Coins"), 5) << "the fresh store works and persists";
}

}  // namespace
}  // namespace patrol
