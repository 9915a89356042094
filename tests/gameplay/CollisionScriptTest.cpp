/*
 * Contacts on the played vehicle decide a mission here: water and traffic lose it, hard bumps are
 * counted, and the finish zone either arms the parking bar or wins at once. The tests start a
 * mission by mode and level, dismiss the briefing with StartLevel, then make tagged volumes and
 * pass them to the script's hooks. Results are read from the Manager's flags, the panels and the
 * event list. Events() hands out what has gathered since the last call, so calling it before a
 * contact leaves just that contact's events to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Manager.h"
#include "gameplay/CollisionScript.h"
#include "gameplay/ParkingBar.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/Timer.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "tests/gameplay/MissionFixture.h"

namespace patrol {
namespace {

using EventList = std::vector<std::string>;

// Contacts are delivered by calling the hooks the physics world calls.
class CollisionScriptTest : public test::MissionTest {
protected:
    // The tag is what selects a rule in the script. Pass trigger = false for a solid to give to
    // Hit. Every call makes another object, so keep the reference when the same zone must be
    // entered, stayed in and left.
    Collider& Volume(const char* tag, bool trigger = true) {
        SceneObject& o = ActiveScene().CreateObject(std::string(tag) + "Volume");
        o.SetTag(tag);
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = trigger;
        return box;
    }
    // Looked up afresh on each call, so after another SetUp and Start it is the current mission's
    // script. Start must have run first, since the pointer is not checked.
    CollisionScript& Rules() { return *Controller().mainPlayer->GetComponent<CollisionScript>(); }
    void Enter(Collider& v) { Rules().OnTriggerEntered(v); }
    void Stay(Collider& v) { Rules().OnTriggerStaying(v); }
    void Leave(Collider& v) { Rules().OnTriggerExited(v); }
    // Without a velocity the contact has no speed, so the solid's tag alone decides the outcome.
    void Hit(Collider& solid, Vector3 relativeVelocity = {}) {
        Collision c;
        c.other = &solid.Owner();
        c.collider = &solid;
        c.relativeVelocity = relativeVelocity;
        Rules().OnCollisionEntered(c);
    }
    bool BarOn() { return Controller().parkingBar->ActiveSelf(); }
};

TEST_F(CollisionScriptTest, WaterAndTrafficLoseEveryKindOfMission) {
    struct Case {
        int mode;
        int level;
        bool water;
    };
    for (Case k : {Case{1, 1, true}, Case{1, 6, true}, Case{5, 1, true}, Case{2, 3, false},
                   Case{1, 6, false}}) {
        SCOPED_TRACE(std::to_string(k.mode) + ":" + std::to_string(k.level) +
                     (k.water ? " water" : " traffic"));
        // The test framework runs SetUp once per test, not per row. Without this call the gameOver
        // of one row would still stand in the next.
        SetUp();
        Start(k.mode, k.level).StartLevel();
        Events();
        if (k.water)
            Enter(Volume("Water"));
        else
            Hit(Volume("TrafficCar", false));
        EXPECT_TRUE(Manager::Instance().gameOver);
        EXPECT_TRUE(Controller().gameOverPanel->ActiveSelf());
        // The event number is the level plus ten for each mode after the first: mode 5 level 1
        // gives 41, mode 2 level 3 gives 13.
        EXPECT_EQ(Events(), (EventList{"GP_Fail" + std::to_string(k.level + 10 * (k.mode - 1))}));
    }
}

TEST_F(CollisionScriptTest, OtherSolidsAndTriggersChangeNothing) {
    Start(1, 1).StartLevel();
    Hit(Volume("Untagged", false));
    Enter(Volume("Player"));
    EXPECT_FALSE(Manager::Instance().gameOver);
    EXPECT_FALSE(BarOn());
}

// A bump across the ground at 4 m/s or more costs stars; a landing, a kerb, a bump before the
// start or traffic (which loses instead) does not count.
TEST_F(CollisionScriptTest, BumpsAcrossTheGroundCountAsHits) {
    Start(1, 1);
    Collider& wall = Volume("Untagged", false);
    Hit(wall, {5.f, 0.f, 0.f});
    EXPECT_EQ(Controller().hits, 0);  // the briefing is still up
    Controller().StartLevel();
    // hits is the running total, not the row's own share. The wall, 5 m/s across the ground, takes
    // it from 0 to 1; the kerb at 1.4 and the landing at 0.7 leave it there, although the landing
    // falls at 9; the post at 12 makes it 2.
    const struct {
        const char* name;
        Vector3 velocity;
        int hits;
    } bumps[] = {
        {"a wall at 18 km/h", {3.f, 0.f, 4.f}, 1},
        {"a kerb at walking pace", {1.f, 0.f, 1.f}, 1},
        {"a hard landing", {0.5f, -9.f, 0.5f}, 1},
        {"a post at speed", {-12.f, 1.f, 0.f}, 2},
    };
    for (const auto& b : bumps) {
        SCOPED_TRACE(b.name);
        Hit(wall, b.velocity);
        EXPECT_EQ(Controller().hits, b.hits);
    }
    EXPECT_FALSE(Manager::Instance().gameOver);
}

TEST_F(CollisionScriptTest, RoadVehicleArmsTheBarOnlyWhileStayingInTheZone) {
    Start(1, 1).StartLevel();
    Collider& zone = Volume("Finish");
    Enter(zone);
    EXPECT_FALSE(BarOn());
    EXPECT_FALSE(Manager::Instance().levelComplete);
    Stay(zone);
    EXPECT_TRUE(BarOn());
    Seconds(1);
    // A second Stay in the same zone must neither refill nor restart the bar, so the fill is
    // compared exactly, with no time run in between.
    const float filled = Controller().parkingBar->GetComponent<ParkingBar>()->fill;
    Stay(zone);
    EXPECT_EQ(Controller().parkingBar->GetComponent<ParkingBar>()->fill, filled);
    // Leaving any trigger volume, a checkpoint for example, resets the bar.
    Leave(Volume("Untagged"));
    EXPECT_FALSE(BarOn());
    // Arming again after a reset starts from an empty bar; the second already spent in the zone is
    // not kept.
    Stay(zone);
    EXPECT_EQ(Controller().parkingBar->GetComponent<ParkingBar>()->fill, 0.f);
}

TEST_F(CollisionScriptTest, HelicopterAndAnimalsFinishAtOnceWithoutTheBar) {
    struct Case {
        int mode;
        int level;
        const char* camera;
        const char* event;
    };
    for (Case k : {Case{3, 6, "heli/RotateCam", "GP_Success26"},
                   Case{5, 5, "animal1/RotateCam", "GP_Success45"}}) {
        SCOPED_TRACE(k.camera);
        SetUp();
        PoliceGamePlay& c = Start(k.mode, k.level);
        c.StartLevel();
        // Switched on by hand so that the win can be seen to switch it off and the row's own
        // RotateCam on.
        c.heliCam->SetActive(true);
        Events();
        Collider& zone = Volume("Finish");
        Enter(zone);
        Stay(zone);
        EXPECT_FALSE(BarOn());
        EXPECT_TRUE(Manager::Instance().levelComplete);
        EXPECT_FALSE(c.heliCam->ActiveSelf());
        EXPECT_TRUE(Object(k.camera).ActiveSelf());
        // The win leaves the body under physics rather than freezing it in place.
        EXPECT_FALSE(c.mainPlayer->GetComponent<Rigidbody>()->isKinematic());
        // Bouncing in and out during the wait completes the mission once.
        for (int i = 0; i < 3; ++i) {
            // Three rounds of one second and the 3.1 s below make 6.1 s since the win, by when the
            // panel must be up.
            Seconds(1);
            Leave(zone);
            Enter(zone);
        }
        Seconds(3.1);
        EXPECT_TRUE(c.levelCompletePanel->ActiveSelf());
        // Long enough for a second completion, started by the last re-entry, to send its event as
        // well; the list must still hold one.
        Seconds(7);
        EXPECT_EQ(Events(), (EventList{k.event}));
    }
}

TEST_F(CollisionScriptTest, RoadVehicleEnteringFinishDoesNotCompleteByItself) {
    Start(2, 1).StartLevel();
    Enter(Volume("Finish"));
    // Longer than the 6.1 s after which a won mission shows its panel, so a delayed win would be
    // caught too.
    Seconds(7);
    EXPECT_FALSE(Manager::Instance().levelComplete);
}

TEST_F(CollisionScriptTest, WonMissionStaysWonAfterLaterContacts) {
    struct Case {
        const char* name;
        bool duringWait;  // before the level-complete panel, or after it
        bool water;
    };
    for (Case k :
         {Case{"traffic during the wait", true, false}, Case{"water during the wait", true, true},
          Case{"traffic after the panel", false, false}}) {
        SCOPED_TRACE(k.name);
        SetUp();
        // On this level entering the zone is enough to win, with no Stay and no bar, unlike level
        // 1 of the same mode.
        PoliceGamePlay& c = Start(1, 6);
        c.StartLevel();
        Enter(Volume("Finish"));
        if (!k.duringWait) Seconds(6.1);
        // In the row after the panel this also takes the success event, so nothing is expected
        // later. In the other rows that event is still to come, as it is sent during the wait and
        // not on entry.
        Events();
        if (k.water)
            Enter(Volume("Water"));
        else
            Hit(Volume("TrafficCar", false));
        Seconds(6.2);
        EXPECT_FALSE(Manager::Instance().gameOver);
        EXPECT_FALSE(c.gameOverPanel->ActiveSelf());
        EXPECT_TRUE(c.levelCompletePanel->ActiveSelf());
        EXPECT_EQ(c.Phase(), "won");
        const EventList expected = k.duringWait ? EventList{"GP_Success6"} : EventList{};
        EXPECT_EQ(Events(), expected);
    }
}

TEST_F(CollisionScriptTest, LostMissionStaysLost) {
    struct Case {
        int mode;
        int level;
        const char* loss;
    };
    // Level 6 of mode 1 would win on entry and level 1 would arm the bar, so both ways of
    // finishing are tried after a loss.
    for (Case k :
         {Case{1, 6, "water"}, Case{5, 2, "traffic"}, Case{1, 6, "time"}, Case{1, 1, "traffic"}}) {
        SCOPED_TRACE(std::string(k.loss) + " " + std::to_string(k.mode) + ":" +
                     std::to_string(k.level));
        SetUp();
        PoliceGamePlay& c = Start(k.mode, k.level);
        c.StartLevel();
        if (std::string(k.loss) == "water")
            Enter(Volume("Water"));
        else if (std::string(k.loss) == "traffic")
            Hit(Volume("TrafficCar", false));
        else {
            // Cutting the clock to half a second lets the next 0.6 s run it out.
            c.timerScript->time = 0.5f;
            Seconds(0.6);
        }
        // Stops the test here if the loss did not happen, because the checks below would then say
        // nothing about a lost mission.
        ASSERT_TRUE(Manager::Instance().gameOver);
        Events();
        Collider& zone = Volume("Finish");
        Enter(zone);
        Stay(zone);
        Hit(Volume("TrafficCar", false));
        // Outlasts the wait before the level-complete panel, so a win scheduled by these contacts
        // would show.
        Seconds(9);
        EXPECT_FALSE(Manager::Instance().levelComplete);
        EXPECT_FALSE(BarOn());
        EXPECT_FALSE(c.levelCompletePanel->ActiveSelf());
        EXPECT_TRUE(Events().empty());
    }
}

}  // namespace
}  // namespace patrol
