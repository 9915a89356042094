#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gameplay/PoliceGamePlay.h"
#include "gameplay/TrafficDriver.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/SceneObject.h"
#include "tests/gameplay/MissionFixture.h"

namespace patrol {
namespace {

class TrafficDriverTest : public test::MissionTest {
protected:
    // Drivers find each other through the physics world, as in the game.
    void SetUp() override {
        InstallPhysics();
        MissionTest::SetUp();
    }
    void TearDown() override {
        MissionTest::TearDown();
        Engine::SetPhysicsFactories(nullptr, nullptr);  // the next test's own choice
    }
    // A car with the scene's body, on `lane`, standing on its first waypoint.
    TrafficDriver& Car(const std::string& name, std::vector<Vector3> lane, float speed,
                       float length = 4.4f) {
        SceneObject& o = ActiveScene().CreateObject(name);
        o.SetTag("TrafficCar");
        o.AddComponent<Rigidbody>().SetKinematic(true);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {1.8f, 1.4f, length};
        box.center = {0.f, 0.7f, 0.f};
        auto& d = o.AddComponent<TrafficDriver>();
        d.lane = std::move(lane);
        d.cruiseSpeed = speed;
        d.PlaceOnLane(0);
        return d;
    }
    // A car on a long straight lane heading +x from `x`.
    TrafficDriver& Car(const std::string& name, float x, float speed) {
        return Car(name, {{x, 0.f, 0.f}, {1000.f, 0.f, 0.f}, {1000.f, 0.f, 8.f}, {x, 0.f, 8.f}},
                   speed);
    }
    float X(TrafficDriver& d) { return d.Owner().transform().position().x; }
};

TEST_F(TrafficDriverTest, DrivesItsLaneAtCruiseSpeed) {
    Start(1, 1);
    TrafficDriver& car = Car("a", 0.f, 10.f);
    Seconds(5);
    EXPECT_NEAR(car.speed, 10.f, 1e-3f);
    // 2.5 s to reach 10 m/s at 4 m/s^2, then cruising.
    EXPECT_NEAR(X(car), 12.5f + 25.f, 1.f);
    EXPECT_NEAR(car.Owner().transform().rotation().Yaw(), 90.f, 1e-2f);
}

TEST_F(TrafficDriverTest, StopsBehindAStandingCarAndGoesOnWhenItLeaves) {
    Start(1, 1);
    TrafficDriver& ahead = Car("ahead", 60.f, 0.f);
    TrafficDriver& behind = Car("behind", 0.f, 10.f);
    Seconds(15);
    EXPECT_EQ(behind.speed, 0.f);
    const float gap = X(ahead) - X(behind);
    EXPECT_GT(gap, 4.5f);
    EXPECT_LE(gap, behind.brakeDistance);
    ahead.cruiseSpeed = 10.f;
    Seconds(5);
    EXPECT_GT(behind.speed, 5.f);
}

TEST_F(TrafficDriverTest, GoesOnWhenTheCarAheadIsSwitchedOffOrDestroyed) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        SetUp();
        Start(1, 1);
        TrafficDriver& ahead = Car("ahead", 60.f, 0.f);
        TrafficDriver& behind = Car("behind", 0.f, 10.f);
        Seconds(15);
        ASSERT_EQ(behind.speed, 0.f);
        if (destroy)
            ahead.Owner().Destroy();
        else
            ahead.Owner().SetActive(false);
        Seconds(5);
        EXPECT_GT(behind.speed, 5.f);
    }
}

// Traffic that joins the road later is seen as well as the traffic that was there first.
TEST_F(TrafficDriverTest, StopsBehindACarThatJoinsItsLaneLater) {
    Start(1, 1);
    TrafficDriver& behind = Car("behind", 0.f, 10.f);
    Seconds(2);
    TrafficDriver& ahead = Car("ahead", 60.f, 0.f);
    Seconds(13);
    EXPECT_EQ(behind.speed, 0.f);
    EXPECT_GT(X(ahead) - X(behind), 4.5f);
}

// A lorry standing across the lane stops the car with its nose, though its centre is beside.
TEST_F(TrafficDriverTest, StopsForTheNoseOfALorryAcrossItsLane) {
    struct Case {
        float centreZ;  // m beside the lane's centre line; the lorry reaches 3 m towards it
        bool stops;
    };
    for (Case k : {Case{4.f, true}, Case{7.f, false}}) {
        SCOPED_TRACE(k.centreZ);
        SetUp();
        Start(1, 1);
        Car("lorry", {{50.f, 0.f, k.centreZ}, {50.f, 0.f, -500.f}}, 0.f, 6.f);
        TrafficDriver& car = Car("car", 0.f, 10.f);
        Seconds(12);
        if (k.stops) {
            EXPECT_EQ(car.speed, 0.f);
            EXPECT_LT(X(car), 50.f);
        } else {
            EXPECT_GT(X(car), 60.f);
        }
    }
}

TEST_F(TrafficDriverTest, BrakesForThePlayerInItsLaneButNotBeside) {
    struct Case {
        float side;  // m from the lane's centre line
        bool stops;
    };
    for (Case k : {Case{0.f, true}, Case{1.5f, true}, Case{4.f, false}}) {
        SCOPED_TRACE(k.side);
        SetUp();
        PoliceGamePlay& c = Start(1, 1);
        c.mainPlayer->transform().SetPosition({50.f, 0.5f, k.side});
        TrafficDriver& car = Car("car", 0.f, 10.f);
        Seconds(12);
        if (k.stops) {
            EXPECT_EQ(car.speed, 0.f);
            EXPECT_LT(X(car), 50.f - 4.f);
        } else {
            EXPECT_GT(X(car), 60.f);
        }
    }
}

TEST_F(TrafficDriverTest, PlacesAlongTheLoopByDistance) {
    Start(1, 1);
    TrafficDriver& car = Car("car", 0.f, 0.f);
    struct Case {
        float metres;
        Vector3 at;
    };
    // The loop: 1000 m east, 8 m north, 1000 m back west, 8 m south (2016 m).
    for (Case k : {Case{0.f, {0.f, 0.f, 0.f}}, Case{250.f, {250.f, 0.f, 0.f}},
                   Case{1004.f, {1000.f, 0.f, 4.f}}, Case{1508.f, {500.f, 0.f, 8.f}},
                   Case{2016.f + 10.f, {10.f, 0.f, 0.f}}, Case{-8.f, {0.f, 0.f, 8.f}}}) {
        SCOPED_TRACE(k.metres);
        car.PlaceAlongLane(k.metres);
        const Vector3 p = car.Owner().transform().position();
        EXPECT_NEAR(p.x, k.at.x, 1e-2f);
        EXPECT_NEAR(p.z, k.at.z, 1e-2f);
    }
}

}  // namespace
}  // namespace patrol
