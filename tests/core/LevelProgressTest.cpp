/*
 * Pins how level progress is kept as plain integers in the settings, with one lock key and one
 * current-level key for each of five modes. The tests write keys with Store, call a LevelProgress
 * operation and read the keys back with ExpectStored. The settings carry all state between calls,
 * so within one test a later step may rest on what an earlier one stored.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/LevelProgress.h"
#include "platform/Settings.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

using Keys = std::map<std::string, int>;

class LevelProgressTest : public test::EngineFixture {
protected:
    void Store(const Keys& keys) {
        for (const auto& [k, v] : keys) Settings::SetInt(k, v);
    }
    // Compares only the keys it is given, so a case has to name each key it cares about, including
    // those that must stay unchanged.
    void ExpectStored(const Keys& keys) {
        for (const auto& [k, v] : keys) EXPECT_EQ(Settings::GetInt(k), v) << k;
    }
};

TEST_F(LevelProgressTest, KeysAndOverallNumbersPerMode) {
    struct Row {
        int mode;
        const char* lock;
        const char* current;
        int overallOfLevel3;
    };
    // Modes hold ten levels each, so the overall number is (mode - 1) * 10 + level: level 3 of
    // mode 3 gives 20 + 3 = 23. The keys of mode 1 carry no number.
    const Row rows[] = {{1, "LevelLock", "CurrentLevel", 3},
                        {2, "LevelLock2", "CurrentLevel2", 13},
                        {3, "LevelLock3", "CurrentLevel3", 23},
                        {4, "LevelLock4", "CurrentLevel4", 33},
                        {5, "LevelLock5", "CurrentLevel5", 43}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        auto keys = LevelProgress::KeysFor(r.mode);
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->lockKey, r.lock);
        EXPECT_EQ(keys->currentLevelKey, r.current);
        EXPECT_EQ(LevelProgress::OverallLevel(r.mode, 3), r.overallOfLevel3);
    }
    // Modes run from 1 to 5, and both lookups come back empty on either side of that range.
    for (int bad : {0, 6, -1}) {
        EXPECT_FALSE(LevelProgress::KeysFor(bad));
        EXPECT_FALSE(LevelProgress::OverallLevel(bad, 3));
    }
}

TEST_F(LevelProgressTest, OpeningModes) {
    struct Row {
        const char* name;
        int mode;
        Keys before;
        Keys after;
    };
    // Mode 1 opens unconditionally, while a later mode needs the lock of the mode before it to
    // reach 10, so 9 leaves mode 2 closed. Opening raises only keys that are still unset: in the
    // last row lock 3 survives while the current level becomes 1.
    const Row rows[] = {
        {"fresh install, mode 1", 1, {}, {{"LevelLock", 1}, {"CurrentLevel", 1}}},
        {"fresh install, mode 2 stays closed", 2, {}, {{"LevelLock2", 0}, {"CurrentLevel2", 0}}},
        {"mode 2 closed while mode 1 is at 9", 2, {{"LevelLock", 9}}, {{"LevelLock2", 0}}},
        {"mode 3 opens at lock 10 of mode 2",
         3,
         {{"LevelLock2", 10}},
         {{"LevelLock3", 1}, {"CurrentLevel3", 1}}},
        {"an opened mode keeps its keys",
         1,
         {{"LevelLock", 6}, {"CurrentLevel", 4}},
         {{"LevelLock", 6}, {"CurrentLevel", 4}}},
        {"current opened separately",
         2,
         {{"LevelLock", 10}, {"LevelLock2", 3}},
         {{"LevelLock2", 3}, {"CurrentLevel2", 1}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Restarts the engine for each row, so that it starts from its own `before` keys and not
        // from what the last row stored.
        StartEngine();
        Store(r.before);
        LevelProgress::OpenMode(r.mode);
        ExpectStored(r.after);
    }
}

TEST_F(LevelProgressTest, PickCompleteAndNext) {
    Store({{"LevelLock", 3}, {"CurrentLevel", 1}});
    // With the lock at 3, level 4 is refused and level 3 is still allowed: the lock names the
    // highest level that can be picked.
    EXPECT_FALSE(LevelProgress::PickLevel(1, 4));
    EXPECT_TRUE(LevelProgress::PickLevel(1, 3));
    ExpectStored({{"CurrentLevel", 3}});

    EXPECT_TRUE(LevelProgress::CompleteLevel(1, 3));
    ExpectStored({{"LevelLock", 4}});
    EXPECT_FALSE(LevelProgress::CompleteLevel(1, 2)) << "replaying an older level unlocks nothing";
    ExpectStored({{"LevelLock", 4}});

    Store({{"LevelLock2", 9}});
    EXPECT_TRUE(LevelProgress::CompleteLevel(2, 9));
    ExpectStored({{"LevelLock2", 10}});
    // Ten is the ceiling, so finishing the last level changes nothing and reports false. The lock
    // of 10 reached just above is what lets mode 3 open next.
    EXPECT_FALSE(LevelProgress::CompleteLevel(2, 10));
    ExpectStored({{"LevelLock2", 10}});
    LevelProgress::OpenMode(3);
    ExpectStored({{"LevelLock3", 1}, {"CurrentLevel3", 1}});

    Store({{"CurrentLevel", 2}});
    EXPECT_TRUE(LevelProgress::AdvanceCurrent(1, 2));
    ExpectStored({{"CurrentLevel", 3}});
    Store({{"CurrentLevel", 10}});
    EXPECT_FALSE(LevelProgress::AdvanceCurrent(1, 10));
    ExpectStored({{"CurrentLevel", 10}});
    EXPECT_FALSE(LevelProgress::AdvanceCurrent(1, 9)) << "never raised past 10";
    ExpectStored({{"CurrentLevel", 10}});
}

}  // namespace
}  // namespace patrol
