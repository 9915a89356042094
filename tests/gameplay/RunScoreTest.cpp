/*
 * Checks, through plain tables and with no scene, how mode and level pick a mission's kind and how
 * time left and hits turn into stars.
 */
#include <gtest/gtest.h>

#include "gameplay/RunScore.h"

namespace patrol {
namespace {

using RunScore::Kind;

// Mode alone does not decide: in mode 5, level 1 is Animal, 3 TruckRun and 6 Flight. Mode 0 gives
// Park.
TEST(RunScore, KindsFollowTheMissions) {
    const struct {
        int mode, level;
        Kind kind;
    } rows[] = {
        {1, 1, Kind::Park},     {1, 3, Kind::TruckRun}, {3, 9, Kind::TruckRun},
        {2, 6, Kind::Flight},   {5, 6, Kind::Flight},   {5, 1, Kind::Animal},
        {5, 3, Kind::TruckRun}, {4, 10, Kind::Park},    {0, 1, Kind::Park},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.mode) + ":" + std::to_string(r.level));
        EXPECT_EQ(RunScore::KindOf(r.mode, r.level), r.kind);
    }
}

// The share of time needed depends on the kind: 105 of 210 s (0.5) earns a truck run three stars,
// 80 of 180 s (0.44) leaves a clean flight at two. A zero countdown gives none.
TEST(RunScore, StarsFromTimeLeftAndHits) {
    const struct {
        const char* name;
        Kind kind;
        float left, countdown;
        int hits, stars;
    } rows[] = {
        {"clean and quick", Kind::Park, 100.f, 120.f, 0, 3},
        {"clean, just quick enough", Kind::Park, 72.f, 120.f, 0, 3},
        {"clean but slow", Kind::Park, 20.f, 120.f, 0, 2},
        {"quick with a hit", Kind::Park, 100.f, 120.f, 1, 2},
        {"slow with hits", Kind::Park, 20.f, 120.f, 3, 1},
        {"a truck run at half time", Kind::TruckRun, 105.f, 210.f, 0, 3},
        {"a flight short of half", Kind::Flight, 80.f, 180.f, 0, 2},
        {"a flight with a bump", Kind::Flight, 50.f, 180.f, 1, 1},
        {"no countdown", Kind::Park, 0.f, 0.f, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(RunScore::Stars(r.kind, r.left, r.countdown, r.hits), r.stars);
    }
    EXPECT_EQ(RunScore::StarText(2), "\u2605\u2605\u2606");
}

}  // namespace
}  // namespace patrol
