/*
 * Checks how the best result of each mission is kept in the settings as text, stars first and then
 * milliseconds. Wins go in through AddWin and are read back through Get, ModeStars or the raw
 * setting. The expected totals hold only if each test starts without stored records.
 */
#include <gtest/gtest.h>

#include "core/RunRecords.h"
#include "platform/Settings.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

using RunRecordsTest = test::EngineFixture;

// Stars and time are kept apart, so a record can join two runs: 3 stars from the 50 s win stay
// beside 45200 ms from the first. Only a faster time counts as newBest.
TEST_F(RunRecordsTest, KeepsTheMostStarsAndTheFastestTime) {
    const struct {
        const char* name;
        int stars;
        float seconds;
        bool newBest;
        int storedStars;
        int storedMs;
    } wins[] = {
        {"first win", 2, 45.2f, true, 2, 45200},
        {"slower, more stars", 3, 50.f, false, 3, 45200},
        {"faster, fewer stars", 1, 40.05f, true, 3, 40050},
        {"slower, fewer stars", 1, 60.f, false, 3, 40050},
    };
    for (const auto& w : wins) {
        SCOPED_TRACE(w.name);
        const auto u = RunRecords::AddWin(2, 3, w.stars, w.seconds);
        EXPECT_EQ(u.newBest, w.newBest);
        EXPECT_EQ(u.after.stars, w.storedStars);
        EXPECT_EQ(u.after.bestMs, w.storedMs);
        EXPECT_EQ(RunRecords::Get(2, 3).bestMs, w.storedMs);
    }
    // The key number is (mode - 1) * 10 + level: 10 + 3 = 13.
    EXPECT_EQ(Settings::GetString("RunRecord13"), "3 40050");
    EXPECT_EQ(RunRecords::Get(2, 4).stars, 0);
}

TEST_F(RunRecordsTest, AModeTotalsItsLevels) {
    RunRecords::AddWin(1, 1, 3, 10.f);
    RunRecords::AddWin(1, 10, 2, 10.f);
    RunRecords::AddWin(2, 1, 1, 10.f);
    EXPECT_EQ(RunRecords::ModeStars(1), 5);
    EXPECT_EQ(RunRecords::ModeStars(2), 1);
    EXPECT_EQ(RunRecords::ModeStars(3), 0);
}

TEST_F(RunRecordsTest, ABrokenRecordIsKeptAsideAndReadAsNone) {
    Settings::SetString("RunRecord1", "three stars");
    EXPECT_FALSE(RunRecords::Get(1, 1).Won());
    EXPECT_EQ(Settings::GetString(RunRecords::kBrokenKey), "RunRecord1=three stars");
    EXPECT_TRUE(
        Logged("RunRecords: RunRecord1 holds \"three stars\", not a record; kept in "
               "RunRecordBroken and read as none"));
    EXPECT_TRUE(RunRecords::AddWin(1, 1, 2, 30.f).newBest);
    EXPECT_EQ(Settings::GetString("RunRecord1"), "2 30000");
}

TEST_F(RunRecordsTest, NamesOnlyMissions) {
    EXPECT_EQ(RunRecords::Key(1, 1), "RunRecord1");
    EXPECT_EQ(RunRecords::Key(5, 10), "RunRecord50");
    EXPECT_EQ(RunRecords::Key(0, 1), "");
    // Level 11 of mode 1 would otherwise come out as 11, the key of mission 2:1.
    EXPECT_EQ(RunRecords::Key(1, 11), "");
    EXPECT_FALSE(RunRecords::AddWin(6, 1, 3, 1.f).newBest);
}

}  // namespace
}  // namespace patrol
