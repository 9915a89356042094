/*
 * Loads the real gameplay scene for chosen missions and checks it at three depths: how it stands
 * once built, how it behaves while frames run, and what a full autopilot drive leaves behind. Load
 * stores the mode and level, then runs the frame that builds the mission; tests that play it call
 * StartLevel next. Outcomes are read from the Manager singleton's flags and from the controller's
 * phase text. One test needs no scene and compares layout results straight from the mission table.
 * Tests that play several missions in a loop run SetUp again for each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelProgress.h"
#include "core/Manager.h"
#include "gameplay/CheckpointController.h"
#include "gameplay/CollisionScript.h"
#include "gameplay/LookAtTargetController.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/Timer.h"
#include "gameplay/TrafficDriver.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"
#include "scenes/SceneCatalogue.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "tests/scenes/GamePlaySceneFixture.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// Leaves out height, because a route point and a zone centre can agree on the ground while lying
// at different heights; the height gap is checked apart with a looser limit.
float FlatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class GamePlaySceneTest : public test::GamePlaySceneFixture {
protected:
    // Looks through switched-off objects too, so a panel that is hidden when the mission loads can
    // still be found.
    SceneObject* Find(std::string_view path) { return ActiveScene().FindIncludingInactive(path); }
    // The zone volume of this mission: "Point", or "Point2" for the flight.
    SceneObject& Zone(PoliceGamePlay& c) {
        SceneObject* point = c.parkingPoint->FindChild("Point");
        // The choice rests on Point's own switch, not on whether its parents are active. Both
        // lookups are dereferenced unchecked, so this is for use after Load has built the mission.
        return point->ActiveSelf() ? *point : *c.parkingPoint->FindChild("Point2");
    }
};

// Walks all 50 pairs of mode and level without starting any of them, so it sees each mission as
// built. An ASSERT ends the whole walk at the first broken mission, while an EXPECT lets the later
// ones be checked too.
TEST_F(GamePlaySceneTest, EveryMissionHasItsPlayerZoneAndRoute) {
    for (int mode = 1; mode <= 5; ++mode)
        for (int level = 1; level <= 10; ++level) {
            SCOPED_TRACE(std::to_string(mode) + ":" + std::to_string(level));
            PoliceGamePlay& c = Load(mode, level);
            ASSERT_TRUE(c.mainPlayer);
            EXPECT_TRUE(c.mainPlayer->ActiveInHierarchy());
            EXPECT_TRUE(c.mainPlayer->CompareTag("Player"));
            EXPECT_NE(c.mainPlayer->GetComponent<Rigidbody>(), nullptr);
            EXPECT_NE(c.mainPlayer->GetComponent<CollisionScript>(), nullptr);
            EXPECT_NE(c.mainPlayer->FindChild("RotateCam"), nullptr);
            EXPECT_NE(c.mainPlayer->FindChild("CamTarget"), nullptr);

            SceneObject& zone = Zone(c);
            EXPECT_TRUE(zone.ActiveInHierarchy());
            EXPECT_TRUE(zone.CompareTag("Finish"));
            auto* box = zone.GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger);

            const auto route = layout::Route(mode, level);
            // Asserted rather than expected, since front() and back() below need a route that is
            // not empty.
            ASSERT_GE(route.size(), 2u);
            EXPECT_LT(FlatDistance(route.front(), c.mainPlayer->transform().position()), 0.01f);
            const Vector3 end = route.back();
            const Vector3 centre = zone.transform().position();
            EXPECT_LT(FlatDistance(end, centre), 0.01f);
            // The route's end lies within reach of the zone's floor.
            EXPECT_LT(std::fabs(end.y - centre.y),
                      box->size.y * 0.5f + layout::kZoneAboveDeck + 2.5f);

            // A parking zone on a carrier lies on a deck that is switched on.
            if (level == 1 || level == 2 || level == 7 || level == 8) {
                // Mode 1 parks on the lifter, modes 3 and 5 on the big truck, and modes 2 and 4 on
                // the truck. Mission 5:7, for example, takes dummyBigTruck.
                SceneObject* carrier = mode == 1                  ? c.dummyLifter.Get()
                                       : (mode == 3 || mode == 5) ? c.dummyBigTruck.Get()
                                                                  : c.dummyTruck.Get();
                ASSERT_TRUE(carrier->ActiveInHierarchy());
                // In the carrier's own axes x runs across the deck and z along it, so half the
                // width and half the length bound the zone however the carrier is turned.
                const Vector3 local = carrier->transform().InverseTransformPoint(centre);
                const auto& shape = layout::CarrierOfMode(mode);
                EXPECT_LT(std::fabs(local.x), shape.width * 0.5f);
                EXPECT_LT(std::fabs(local.z), shape.length * 0.5f);
            }
            if (level == 4 || level == 5) {
                ASSERT_TRUE(c.dummyHeli->ActiveInHierarchy());
                // Only the sideways offset is bounded here; how far along the bay the zone lies is
                // left open.
                const Vector3 local = c.dummyHeli->transform().InverseTransformPoint(centre);
                EXPECT_LT(std::fabs(local.x), layout::HelicopterBay().width * 0.5f);
            }
        }
}

TEST_F(GamePlaySceneTest, SceneHoldsEveryNamedObjectAndBinding) {
    PoliceGamePlay& c = Load(2, 1);
    for (const char* name :
         {"TypingSound", "TimeAlert", "SoundsHeli/HelicopterSound", "HUD/MobileDrag",
          "HUD/Controls/Gas", "HUD/Controls/Brake", "HUD/Controls/Right", "HUD/Controls/Left",
          "dummyTruck/RotateCam", "dummyHeli/RotateCam"}) {
        EXPECT_NE(Find(name), nullptr) << name;
    }
    EXPECT_NE(Find("TimeAlert")->GetComponent<AudioSource>(), nullptr);
    for (const char* hold : {"Gas", "Brake", "Right", "Left"})
        EXPECT_NE(c.controlBt->FindChild(hold)->GetComponent<HoldButton>(), nullptr) << hold;
    // Holds the addresses of the controller's own members, so each check reads the handle that the
    // game uses.
    for (auto* v : {&c.car1, &c.car2, &c.limo, &c.lifterTruck, &c.truck, &c.bigTruck}) {
        SCOPED_TRACE((*v)->Name());
        EXPECT_NE((*v)->FindChild("CamTarget"), nullptr);
        EXPECT_NE((*v)->FindChild("RotateCam"), nullptr);
        EXPECT_NE((*v)->GetComponent<VehicleController>(), nullptr);
    }
    for (const char* panel :
         {"Panels/PausePanel/Resume", "Panels/PausePanel/Replay", "Panels/PausePanel/Home",
          "Panels/GameOverPanel/Replay", "Panels/TimeOverPanel/Home",
          "Panels/LevelCompletePanel/Next", "Panels/StoryPanel/Play"})
        EXPECT_NE(Find(panel), nullptr) << panel;
    // Counts bindings rather than buttons: a button with two click handlers adds two. The lower
    // bound after the loop keeps a scene without any bindings from passing unnoticed.
    int buttons = 0;
    for (Button* b : ActiveScene().FindAll<Button>(true))
        for (const Binding& binding : b->onClick) {
            ++buttons;
            // CheckBinding reports a problem as a value, so an empty optional means the binding is
            // good.
            EXPECT_EQ(CheckBinding(binding), std::nullopt) << b->Owner().Name();
        }
    EXPECT_GT(buttons, 10);
    EXPECT_FALSE(ActiveScene().FindAllWithTag("Water").empty());
    const auto traffic = ActiveScene().FindAllWithTag("TrafficCar");
    EXPECT_FALSE(traffic.empty());
    for (SceneObject* car : traffic) EXPECT_NE(car->GetComponent<TrafficDriver>(), nullptr);
    ASSERT_EQ(c.levelHurdles.size(), 10u);
    ASSERT_EQ(c.mode4Levels.size(), 10u);
    // Slots are indexed by level minus one, so index 5 is level 6, the flight, which has no stunt
    // course object.
    EXPECT_FALSE(c.mode4Levels[5]);
}

TEST_F(GamePlaySceneTest, TrafficKeepsMovingWhileThePlayerIsPaused) {
    PoliceGamePlay& c = Load(1, 3);
    c.StartLevel();
    SceneObject* car = ActiveScene().FindAllWithTag("TrafficCar").front();
    const Vector3 before = car->transform().position();
    c.Pause();
    Seconds(2);
    // Measured in a straight line from the start, so a car that loops back within the two seconds
    // counts for less than it drove.
    EXPECT_GT(Vector3::Distance(before, car->transform().position()), 5.f);
}

// The zones are real trigger volumes: a vehicle, the helicopter or an animal held in one
// completes the mission.
TEST_F(GamePlaySceneTest, VehicleHeldInTheZoneWinsTheMission) {
    struct Case {
        int mode;
        int level;
    };
    for (Case k : {Case{1, 1}, Case{2, 3}, Case{3, 9}, Case{4, 10}, Case{2, 5}, Case{1, 6},
                   Case{5, 1}, Case{5, 4}, Case{5, 10}}) {
        SCOPED_TRACE(std::to_string(k.mode) + ":" + std::to_string(k.level));
        // Run by hand for each case, so that a mission does not begin in the state left by the one
        // won before it.
        SetUp();
        PoliceGamePlay& c = Load(k.mode, k.level);
        c.StartLevel();
        auto* body = c.mainPlayer->GetComponent<Rigidbody>();
        const Vector3 zone = Zone(c).transform().position();
        // Made kinematic before it is moved, so that physics does not carry the body out of the
        // zone during the wait.
        body->SetKinematic(true);
        body->SetPosition(zone);
        body->SetRotation(c.parkingPoint->transform().rotation());
        Seconds(3);
        EXPECT_TRUE(Manager::Instance().levelComplete);
        // levelComplete comes first and the phase turns to "won" only later, after a spell of
        // "completing". The win is therefore checked in two steps, 3 s and then 9.2 s after the
        // placing.
        Seconds(6.2);
        EXPECT_EQ(c.Phase(), "won");
    }
}

// What the layout makes of a mission follows its row, never its level number: the row numbered
// as any other level of its mode has the same way, cones and stunt course, so levels can be
// reordered by moving rows.
TEST(GamePlayLayoutTest, ARowMovedToAnotherLevelKeepsItsWayConesAndCourse) {
    // Two empty poses count as the same. The first test makes both sides agree on having a value,
    // so once `a` is known to hold one, `b` can be dereferenced as well.
    auto same = [](const std::optional<layout::Pose>& a, const std::optional<layout::Pose>& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->position == b->position && a->yaw == b->yaw));
    };
    for (const LevelCatalogue::Mission& row : LevelCatalogue::Table()) {
        const layout::StuntCourse course = layout::StuntCourseOf(row);
        for (int level = 1; level <= LevelProgress::kLevelsPerMode; ++level) {
            SCOPED_TRACE(std::to_string(row.mode) + ":" + std::to_string(row.level) + " as level " +
                         std::to_string(level));
            // A copy, so the shared table stays as it is; only the level changes and the mode is
            // kept. Row 4:3 is tried as 4:1, 4:2 and so on, its own number included.
            LevelCatalogue::Mission moved = row;
            moved.level = level;
            EXPECT_EQ(layout::Route(moved), layout::Route(row));
            EXPECT_EQ(layout::HurdleCones(moved), layout::HurdleCones(row));
            const layout::StuntCourse other = layout::StuntCourseOf(moved);
            EXPECT_EQ(other.present, course.present);
            EXPECT_EQ(other.carrierRamp, course.carrierRamp);
            EXPECT_EQ(other.carrierSpot, course.carrierSpot);
            EXPECT_EQ(other.helicopterRamp, course.helicopterRamp);
            EXPECT_EQ(other.checkpoints, course.checkpoints);
            EXPECT_EQ(other.rings, course.rings);
            EXPECT_EQ(other.coins, course.coins);
            EXPECT_TRUE(same(other.bridge, course.bridge));
            EXPECT_TRUE(same(other.planks, course.planks));
            EXPECT_TRUE(same(other.fires, course.fires));
        }
    }
}

// The exhaust shows while the driven vehicle moves and goes when it stands.
TEST_F(GamePlaySceneTest, ExhaustPuffsOnlyWhileTheVehicleMoves) {
    PoliceGamePlay& c = Load(1, 1);
    SceneObject& puffs = *c.mainPlayer->FindChild("Particles");
    Frames(1);
    EXPECT_FALSE(puffs.ActiveSelf());  // waiting behind the briefing
    c.StartLevel();
    bool puffed = false;
    // The pilot advances the engine only through this callback, so sampling here sees every frame
    // of the drive, and a single frame with puffs is enough.
    Autopilot pilot(*engine, [&] {
        engine->Frame(1.f / 60.f);
        puffed = puffed || puffs.ActiveSelf();
    });
    pilot.PlayLoaded();
    EXPECT_TRUE(puffed);
    Seconds(2);  // frozen in the zone
    EXPECT_FALSE(puffs.ActiveSelf());
}

// What the vehicle set off on its way through a stunt course: every coin and ring it drove
// through is gone, the planks rock, the fires burn, the bridge's last section has dropped.
void ExpectCourseSetOff(PoliceGamePlay& c, int level) {
    const layout::StuntCourse course = layout::StuntCourseOf(*LevelCatalogue::Find(4, level));
    // Has to come before the set is dereferenced, since a level without a course may have an empty
    // slot.
    if (!course.present) return;
    SceneObject& set = *c.mode4Levels[static_cast<std::size_t>(level - 1)];
    int coinsLeft = 0, flamesOut = 0;
    // Visits direct children only. A course with no coins, rings or burners passes, as both counts
    // stay at zero.
    for (Transform* child : set.transform().Children()) {
        SceneObject& o = child->Owner();
        if (o.Name() == "default" || o.Name() == "Circle") coinsLeft += o.ActiveSelf() ? 1 : 0;
        if (o.Name() == "Burner") flamesOut += o.FindChild("Flame")->ActiveSelf() ? 0 : 1;
    }
    EXPECT_EQ(coinsLeft, 0);
    EXPECT_EQ(flamesOut, 0);
    if (course.planks) {
        for (const char* plank : {"DownPlank", "UpPlank"})
            EXPECT_TRUE(set.FindChild(plank)->GetComponent<Animator>()->Enabled()) << plank;
    }
    if (course.bridge) {
        auto* section = set.FindChild("Bridge/BridgeSection")->GetComponent<Rigidbody>();
        // No longer kinematic means the section has been released to fall; the height below then
        // shows that it came down.
        EXPECT_FALSE(section->isKinematic());
        EXPECT_LT(section->position().y, 0.2f);  // resting on the ground
    }
}

// Every mission is won by the autopilot in its own CTest run; here what the drive through mode
// 4's stunt courses sets off on its way.
TEST_F(GamePlaySceneTest, DrivingAStuntCourseSetsOffWhatLiesOnItsRoute) {
    // Level 6 is absent because its slot in mode4Levels is empty.
    for (int level : {1, 2, 3, 4, 5, 7, 8, 10}) {
        SCOPED_TRACE("4:" + std::to_string(level));
        SetUp();
        PoliceGamePlay& c = Load(4, level);
        c.StartLevel();
        float seconds = 0.f;
        // The drive fills in `seconds` before the failure message is built, so the message reports
        // the real time and the place where the vehicle stopped.
        EXPECT_TRUE(test::DriveRoute(*engine, seconds))
            << "at " << c.mainPlayer->transform().position().x << ","
            << c.mainPlayer->transform().position().z << " after " << seconds << " s";
        ExpectCourseSetOff(c, level);
        if (level == 3) {
            // The stunt course's checkpoint chain lies on this route: all passed.
            auto* chain = ActiveScene().FindFirst<CheckpointController>();
            ASSERT_NE(chain, nullptr);
            EXPECT_EQ(chain->CheckpointId, 3);
            EXPECT_FALSE(chain->Arrow->Owner().ActiveSelf());
        }
        // No extra wait is needed here, unlike after a vehicle is merely held in the zone: the
        // autopilot keeps running frames until the phase has moved on.
        EXPECT_EQ(c.Phase(), "won");
    }
}

TEST_F(GamePlaySceneTest, DrivingIntoWaterLosesTheMission) {
    PoliceGamePlay& c = Load(1, 1);
    c.StartLevel();
    auto* body = c.mainPlayer->GetComponent<Rigidbody>();
    const layout::Box& lake = layout::WaterAreas().front();
    // The body stays under physics and drops from 1 m above the lake's centre. At 9.81 m/s² that
    // takes about 0.45 s, well inside the second that follows.
    body->SetPosition(lake.center + Vector3{0.f, 1.f, 0.f});
    Seconds(1);
    EXPECT_TRUE(Manager::Instance().gameOver);
    EXPECT_EQ(c.Phase(), "lost");
}

}  // namespace
}  // namespace patrol
