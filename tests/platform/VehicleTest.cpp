#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"
#include "tests/platform/PhysicsFixture.h"

namespace patrol {
namespace {

// Remembers trigger entries and exits of its vehicle, with the speed at that moment.
class ZoneLog : public Component {
    PATROL_COMPONENT(ZoneLog)
    std::vector<std::string> events;
    // Filled together with events by Note, so speeds[i] is the speed at events[i].
    std::vector<float> speeds;  // km/h
    // Counts stays in all volumes together, so it speaks for one zone only while the vehicle is in
    // no other.
    int stays = 0;
    void OnTriggerEntered(Collider& other) override { Note("enter " + other.Owner().Name()); }
    void OnTriggerExited(Collider& other) override { Note("exit " + other.Owner().Name()); }
    void OnTriggerStaying(Collider&) override { ++stays; }

private:
    void Note(std::string what) {
        events.push_back(std::move(what));
        // Needs a VehicleController on the same object, which the fixture's Vehicle adds along
        // with this component.
        speeds.push_back(Owner().GetComponent<VehicleController>()->SpeedKmh());
    }
};
PATROL_DEFINE_COMPONENT(ZoneLog, Component) {}

// Heading in degrees: 0 along +Z and positive to the right, which the signs in the steering tests
// rely on.
float Yaw(const SceneObject& o) {
    return o.transform().rotation().Yaw();
}

class VehicleTest : public test::PhysicsFixture {
protected:
    SceneObject& Vehicle(Scene& s, const char* name, VehicleController::Kind kind, Vector3 at) {
        SceneObject& o = s.CreateObject(name);
        o.transform().SetLocalPosition(at);
        o.AddComponent<VehicleController>().ApplyKind(kind);
        o.AddComponent<ZoneLog>();
        return o;
    }
    // A flat plane and a car at the origin facing +Z, settled on its wheels.
    VehicleController& CarOnPlane(std::function<void(Scene&)> extra = {}) {
        SceneObject* car = nullptr;
        LoadScene([&](Scene& s) {
            Ground(s);
            car = &Vehicle(s, "Car", VehicleController::Kind::Car, {0.f, 1.2f, 0.f});
            // The car exists by the time extra runs. The check is needed because calling an empty
            // std::function throws, and the default argument is an empty one.
            if (extra) extra(s);
        });
        // One second for the car to drop from 1.2 m and come to rest, so that tests measure from a
        // standing start.
        Steps(50);
        return *car->GetComponent<VehicleController>();
    }
    // Sets the input once and lets it stand for the whole time; it also stays in force after the
    // call, until something replaces it.
    void Drive(VehicleController& v, float throttle, float steer, float brake, float seconds) {
        v.SetDriveInput(throttle, steer, brake);
        // Rounded, not truncated: a float quotient that falls just under a whole number would
        // otherwise lose a step. Four seconds make 200 steps.
        Steps(static_cast<int>(std::lround(seconds / Clock::kFixedStep)));
    }
};

TEST_F(VehicleTest, ComesWithAChassisAndSettlesOnItsWheels) {
    VehicleController& car = CarOnPlane();
    auto* rb = car.Owner().GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 1200.f);
    ASSERT_NE(car.Owner().GetComponent<BoxCollider>(), nullptr);
    const auto wheels = car.Wheels();
    ASSERT_EQ(wheels.size(), 4u);
    for (const auto& w : wheels) {
        EXPECT_TRUE(w.grounded);
        // The plane is at y = 0, so the centre of a wheel standing on it is one radius up.
        EXPECT_NEAR(w.position.y, car.wheelRadius, 0.03f);
    }
    EXPECT_NEAR(car.SpeedKmh(), 0.f, 0.1f);
}

TEST_F(VehicleTest, AcceleratesBrakesAndHoldsItsLineOnAPlane) {
    VehicleController& car = CarOnPlane();
    SceneObject& o = car.Owner();
    // Drive input has no effect until this is on; InputActsOnlyWhilePlayerControlIsOn checks that.
    car.SetPlayerControl(true);
    Drive(car, 1.f, 0.f, 0.f, 4.f);
    EXPECT_GT(car.SpeedKmh(), 40.f);
    EXPECT_GT(o.transform().position().z, 15.f);
    EXPECT_NEAR(o.transform().position().x, 0.f, 0.3f);
    EXPECT_NEAR(Yaw(o), 0.f, 1.f);

    // Taken before braking starts, so that the difference below is the stopping distance alone.
    const float zAtBrake = o.transform().position().z;
    Drive(car, 0.f, 0.f, 1.f, 4.f);
    EXPECT_NEAR(car.SpeedKmh(), 0.f, 0.5f);
    const float stopping = o.transform().position().z - zAtBrake;
    EXPECT_GT(stopping, 3.f);
    EXPECT_LT(stopping, 33.f) << "the brake pedal ramps in over a fifth of a second";

    // Reverse is slower than forward.
    Drive(car, -1.f, 0.f, 0.f, 6.f);
    // SpeedKmh is signed and negative when the car rolls backwards. The next check therefore
    // bounds it from below, with 2 km/h to spare.
    EXPECT_LT(car.SpeedKmh(), -10.f);
    EXPECT_GE(car.SpeedKmh(), -car.maxReverseKmh - 2.f);
}

// The drawn wheels take their poses relative to the vehicle; hung from the vehicle's pose they
// must be the world poses, steering, spin and suspension included.
TEST_F(VehicleTest, LocalWheelPosesHungFromTheChassisAreTheWorldPoses) {
    VehicleController& car = CarOnPlane();
    car.SetPlayerControl(true);
    Drive(car, 1.f, 0.6f, 0.f, 1.5f);
    const auto world = car.Wheels();
    std::array<VehicleController::WheelPose, 4> local;
    ASSERT_EQ(car.LocalWheels(local), 4);
    ASSERT_EQ(world.size(), 4u);
    const Transform& t = car.Owner().transform();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Vector3 at = t.TransformPoint(local[i].position);
        EXPECT_NEAR(Vector3::Distance(at, world[i].position), 0.f, 1e-4f);
        const Quaternion q = t.rotation() * local[i].rotation;
        // Both turn the wheel's axle and its forward the same way.
        for (Vector3 axis : {Vector3::Right(), Vector3::Forward()})
            EXPECT_NEAR(Vector3::Distance(q.Rotate(axis), world[i].rotation.Rotate(axis)), 0.f,
                        1e-4f);
        EXPECT_EQ(local[i].grounded, world[i].grounded);
    }
}

TEST_F(VehicleTest, SteersTheWayItIsTold) {
    struct Row {
        const char* name;
        float steer;
        float sign;  // of the heading change and of the sideways drift
    };
    for (const Row& row : {Row{"right", 1.f, 1.f}, Row{"left", -1.f, -1.f}}) {
        SCOPED_TRACE(row.name);
        StartEngine();
        VehicleController& car = CarOnPlane();
        car.SetPlayerControl(true);
        Drive(car, 0.6f, row.steer, 0.f, 2.5f);
        // Multiplying by the row's sign turns a left turn into a positive number, so one set of
        // bounds serves both rows.
        EXPECT_GT(Yaw(car.Owner()) * row.sign, 30.f);
        EXPECT_GT(car.Owner().transform().position().x * row.sign, 2.f);
        EXPECT_NEAR(car.Steer(), row.steer, 1e-6f);
    }
}

// A tap nudges the heading, a hold turns the car round a corner, the same at the keys as at the
// autopilot's wheel; at speed the same hold turns less sharply than at walking pace.
TEST_F(VehicleTest, TapsNudgeAndHoldsTurnPredictably) {
    struct Row {
        const char* name;
        float speedKmh;     // held with the throttle before and during the turn
        float holdSeconds;  // of full right lock
        bool keys;          // D and W on the keyboard instead of the drive input
        float minDegrees, maxDegrees;
    };
    const Row rows[] = {
        {"tap at 30 km/h", 30.f, 0.1f, false, 1.f, 5.f},
        {"tap with the key", 30.f, 0.1f, true, 1.f, 5.f},
        {"hold at 30 km/h", 30.f, 1.f, false, 40.f, 80.f},
        {"hold with the key", 30.f, 1.f, true, 40.f, 80.f},
        {"tap at 80 km/h", 80.f, 0.1f, false, 0.5f, 3.5f},
        {"hold at 80 km/h", 80.f, 1.f, false, 15.f, 40.f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartEngine();
        SceneObject* car = nullptr;
        LoadScene([&](Scene& s) {
            // Needs a long run-up: 80 km/h is about 22 m/s, so twelve seconds of cruising can take
            // some 270 m from z = -500.
            Ground(s, 600.f);
            car = &Vehicle(s, "Car", VehicleController::Kind::Car, {0.f, 1.2f, -500.f});
        });
        Steps(50);
        auto& v = *car->GetComponent<VehicleController>();
        v.SetPlayerControl(true);
        Input& keys = Engine::Get().Input();
        // Cruise at the row's speed, straight ahead.
        auto cruise = [&](float steer, int steps) {
            for (int i = 0; i < steps; ++i) {
                // The throttle is switched fully on below the wanted speed and off above it,
                // decided anew for each step. That is why cruise advances one step at a time.
                const bool gas = v.SpeedKmh() < row.speedKmh;
                if (row.keys) {
                    // SetKey also releases: passing false lifts the key, so the throttle can be
                    // pulsed and the steering let go.
                    keys.SetKey("W", gas);
                    keys.SetKey("D", steer > 0.f);
                } else {
                    v.SetDriveInput(gas ? 1.f : 0.f, steer, 0.f);
                }
                Steps(1);
            }
        };
        cruise(0.f, 600);
        // A run that never reached its speed would say nothing about turning at that speed, so the
        // row stops here.
        ASSERT_NEAR(v.SpeedKmh(), row.speedKmh, 3.f);
        const float before = Yaw(*car);
        // The hold in steps: 0.1 s makes 5 and 1 s makes 50.
        cruise(1.f, static_cast<int>(std::lround(row.holdSeconds / Clock::kFixedStep)));
        cruise(0.f, 50);  // let go: the wheel comes back and the heading settles
        // Wraps the difference into -180 to 180 degrees, so a turn across the seam still reads
        // correctly: from 170 to -170 the raw difference is -340, and the remainder is 20.
        const float turned = std::remainder(Yaw(*car) - before, 360.f);
        EXPECT_GT(turned, row.minDegrees);
        EXPECT_LT(turned, row.maxDegrees);
        keys.Clear();
    }
}

// Tipped over and lying still: after three seconds the driver is told to respawn; a vehicle on
// its wheels, or one only briefly tipped, is not.
TEST_F(VehicleTest, LyingOnItsSideOrNoseAsksForARespawn) {
    struct Row {
        const char* name;
        Vector3 euler;  // degrees, the pose it is dropped in
        bool hint;
    };
    const Row rows[] = {
        {"upright", {0.f, 0.f, 0.f}, false},
        {"on its side", {0.f, 0.f, 90.f}, true},
        {"on its nose", {90.f, 0.f, 0.f}, true},
        {"on its roof", {0.f, 0.f, 180.f}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartEngine();
        SceneObject* car = nullptr;
        LoadScene([&](Scene& s) {
            Ground(s);
            car = &Vehicle(s, "Car", VehicleController::Kind::Car, {0.f, 2.5f, 0.f});
            car->transform().SetLocalRotation(
                Quaternion::Euler(row.euler.x, row.euler.y, row.euler.z));
        });
        auto& v = *car->GetComponent<VehicleController>();
        v.SetPlayerControl(true);
        Steps(100);  // 2 s
        // Even the tipped rows must say no here: at 2 s the car has not yet lain still for three
        // seconds.
        EXPECT_FALSE(v.NeedsRespawn());
        Steps(125);  // 4.5 s: it fell for half a second, then lay still for more than 3
        // The printed value is the height of the car's up vector: near 1 on its wheels, near 0 on
        // its side or nose, near -1 on its roof.
        EXPECT_EQ(v.NeedsRespawn(), row.hint) << "up " << car->transform().Up().y;
    }
}

TEST_F(VehicleTest, InputActsOnlyWhilePlayerControlIsOn) {
    struct Row {
        const char* name;
        std::function<void(test::EngineFixture&, VehicleController&)> press;
        float forwardSign;  // where the car goes: +1 forward, -1 backward
        float yawSign;      // 0: straight
    };
    // Makes a press function for one key. It keeps only the pointer, which is enough for the
    // string literals used in the rows.
    auto key = [](const char* k) {
        return [k](test::EngineFixture&, VehicleController&) {
            Engine::Get().Input().SetKey(k, true);
        };
    };
    auto hud = [](test::EngineFixture&, VehicleController&) {
        // A finger down on the HUD's "Gas" hold button.
        Engine::Get().Ui().QueuePointer(UiSystem::PointerAction::Down, {1140.f, 110.f});
    };
    auto autopilot = [](test::EngineFixture&, VehicleController& v) {
        v.SetDriveInput(0.8f, 0.f, 0.f);
    };
    const Row rows[] = {
        {"key W", key("W"), 1.f, 0.f},
        {"arrow Up", key("Up"), 1.f, 0.f},
        {"HUD Gas", hud, 1.f, 0.f},
        {"autopilot", autopilot, 1.f, 0.f},
        {"key S from rest", key("S"), -1.f, 0.f},
        {"arrow Down", key("Down"), -1.f, 0.f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartEngine();
        VehicleController& car = CarOnPlane([](Scene& s) {
            SceneObject& canvas = s.CreateObject("HUD");
            canvas.AddComponent<UiRect>().size = {1280.f, 720.f};
            canvas.AddComponent<Canvas>();
            SceneObject& gas = s.CreateObject("Gas", &canvas);
            gas.transform().SetLocalPosition({500.f, -250.f, 0.f});  // screen (1140, 110)
            gas.AddComponent<UiRect>().size = {100.f, 100.f};
            gas.AddComponent<Image>();
            gas.AddComponent<HoldButton>();
        });
        SceneObject& o = car.Owner();
        const Vector3 start = o.transform().position();
        // Applied once, while control is still off, and not repeated. The same held input must do
        // nothing for two seconds and then move the car as soon as control is on.
        row.press(*this, car);
        Steps(100);
        EXPECT_LT(Vector3::Distance(o.transform().position(), start), 0.05f) << "control is off";
        EXPECT_NEAR(car.SpeedKmh(), 0.f, 0.2f);

        car.SetPlayerControl(true);
        Steps(100);
        // Distance moved along the car's own forward axis, negative when it went backwards, so
        // that forwardSign makes it positive in both cases.
        const float moved = (o.transform().position() - start).Dot(o.transform().Forward());
        EXPECT_GT(moved * row.forwardSign, 2.f);
        EXPECT_NEAR(Yaw(o), 0.f, 2.f);

        // Released: the hand brake brings it to rest.
        Engine::Get().Input().Clear();
        // The keys, the finger and the drive input are all released whichever the row used,
        // because one left on would keep the car driving.
        Engine::Get().Ui().QueuePointer(UiSystem::PointerAction::Up, {1140.f, 110.f});
        car.SetDriveInput(0.f, 0.f, 0.f);
        Steps(200);
        EXPECT_NEAR(car.SpeedKmh(), 0.f, 0.5f);
    }
}

TEST_F(VehicleTest, SteeringKeysAndButtonsTurnTheirWay) {
    struct Row {
        const char* name;
        const char* key;
        float yawSign;
    };
    for (const Row& row : {Row{"D", "D", 1.f}, Row{"Right", "Right", 1.f}, Row{"A", "A", -1.f},
                           Row{"Left", "Left", -1.f}}) {
        SCOPED_TRACE(row.name);
        StartEngine();
        VehicleController& car = CarOnPlane();
        car.SetPlayerControl(true);
        // A car only changes its heading while it moves, so the gas is held along with the
        // steering key.
        Engine::Get().Input().SetKey("W", true);
        Engine::Get().Input().SetKey(row.key, true);
        Steps(150);
        EXPECT_GT(Yaw(car.Owner()) * row.yawSign, 20.f);
    }
}

// A game controller's stick steers as far as it is pushed; the keys still steer fully.
TEST_F(VehicleTest, AStickSteersAsFarAsItIsPushed) {
    // Kept outside the loop because the three runs use separate engines and are compared only at
    // the end.
    float turned[3] = {};
    const float pushes[3] = {0.3f, 1.f, -1.f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(pushes[i]);
        StartEngine();
        VehicleController& car = CarOnPlane();
        car.SetPlayerControl(true);
        Engine::Get().Input().SetKey("PadGas", true);
        Engine::Get().Input().SetAxis("PadSteer", pushes[i]);
        Steps(100);
        turned[i] = Yaw(car.Owner());
    }
    EXPECT_GT(turned[0], 3.f);
    // A push of 0.3 must turn the car clearly less than a full push, under 60 per cent of its
    // heading, yet the check above wants more than 3 degrees, so a light push is not ignored.
    EXPECT_LT(turned[0], turned[1] * 0.6f);
    // Full left must mirror full right: the two headings have opposite signs and may differ by 1.5
    // degrees in size.
    EXPECT_NEAR(turned[2], -turned[1], 1.5f);
}

TEST_F(VehicleTest, TrucksAreHeavierAndSlowerThanCars) {
    using K = VehicleController::Kind;
    struct Row {
        const char* name;
        K kind;
    };
    // Car has to stay first: its mass and top speed are stored in the loop and the truck rows are
    // compared with them.
    const Row rows[] = {{"Car", K::Car},
                        {"Limousine", K::Limousine},
                        {"LifterTruck", K::LifterTruck},
                        {"Truck", K::Truck},
                        {"BigTruck", K::BigTruck}};
    float carMass = 0.f, carTop = 0.f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartEngine();
        VehicleController* v = nullptr;
        LoadScene([&](Scene& s) {
            Ground(s, 400.f);
            v = Vehicle(s, row.name, row.kind, {0.f, 2.2f, -350.f})
                    .GetComponent<VehicleController>();
        });
        v->SetPlayerControl(true);
        Steps(50);
        // Long enough for the slowest kind to come within 4 km/h of its own maxSpeedKmh, which the
        // check below asks of all five.
        Drive(*v, 1.f, 0.f, 0.f, 20.f);
        const float mass = v->Owner().GetComponent<Rigidbody>()->mass;
        const float top = v->SpeedKmh();
        EXPECT_NEAR(top, v->maxSpeedKmh, 4.f) << "reaches and keeps its top speed";
        if (row.kind == K::Car) {
            carMass = mass;
            carTop = top;
        } else if (row.kind != K::Limousine) {
            // Reached only by the three trucks; the limousine is held to its top speed alone. With
            // the car's 1200 kg a truck must weigh more than 4800 kg.
            EXPECT_GT(mass, 4.f * carMass);
            EXPECT_LT(top, carTop - 20.f);
        }
    }
}

// A ramp (triangle mesh) up to a deck 2.5 m high, with the "Finish" volume on the deck.
void BuildDeck(Scene& s) {
    SceneObject& ramp = s.CreateObject("Ramp");
    auto& mesh = ramp.AddComponent<MeshCollider>();
    mesh.vertices = {{-2.5f, 0.f, 8.f}, {2.5f, 0.f, 8.f}, {2.5f, 2.5f, 18.f}, {-2.5f, 2.5f, 18.f}};
    // Two triangles share the diagonal from vertex 0 to vertex 2 and make up the sloping
    // rectangle. It rises 2.5 m over 10 m, about 14 degrees.
    mesh.indices = {0, 1, 2, 0, 2, 3};
    SceneObject& deck = s.CreateObject("Deck");
    // The position is the box's centre: with a height of 2.5 the top lies at y = 2.5, and with a
    // length of 20 it starts at z = 18, exactly where the ramp ends. Moving one without the other
    // leaves a step or a gap.
    deck.transform().SetLocalPosition({0.f, 1.25f, 28.f});
    deck.AddComponent<BoxCollider>().size = {5.f, 2.5f, 20.f};
    SceneObject& finish = s.CreateObject("Finish");
    finish.SetTag("Finish");
    finish.transform().SetLocalPosition({0.f, 4.f, 28.f});
    auto& zone = finish.AddComponent<BoxCollider>();
    // Spans y from 2.5 to 5.5 and z from 24 to 32, so it stands on the deck and begins 6 m behind
    // the top of the ramp.
    zone.size = {4.6f, 3.f, 8.f};
    zone.isTrigger = true;
}

TEST_F(VehicleTest, ClimbsTheRampOntoTheDeckAndStaysParkedInTheZone) {
    VehicleController& car = CarOnPlane(BuildDeck);
    SceneObject& o = car.Owner();
    auto* log = o.GetComponent<ZoneLog>();
    car.SetPlayerControl(true);
    // Drive on until inside, brake to a stop, then let go.
    car.SetDriveInput(0.6f, 0.f, 0.f);
    // Stops at the first event or after 20 s. The count keeps a car that never arrives from
    // hanging the test, and the assertion after the loop then fails.
    for (int i = 0; i < 1000 && log->events.empty(); ++i) Steps(1);
    ASSERT_EQ(log->events, (std::vector<std::string>{"enter Finish"}));
    car.SetDriveInput(0.f, 0.f, 1.f);
    for (int i = 0; i < 500 && std::abs(car.SpeedKmh()) > 0.3f; ++i) Steps(1);
    // With all input at zero only the hand brake is left to hold the car, and that is what the
    // five seconds below check.
    car.SetDriveInput(0.f, 0.f, 0.f);
    Steps(100);
    const Vector3 parked = o.transform().position();
    // Stays were already counted while the car was braking inside the zone, so only the difference
    // belongs to the parked time.
    const int staysBefore = log->stays;
    Steps(250);  // 5 s parked on the slope-free deck, hand brake on

    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Finish"})) << "never left the zone";
    EXPECT_EQ(log->stays - staysBefore, 250) << "a stay on every step";
    EXPECT_GT(o.transform().position().y, 3.f) << "on the deck, not beside it";
    EXPECT_LT(Vector3::Distance(o.transform().position(), parked), 0.02f);
    EXPECT_NEAR(car.SpeedKmh(), 0.f, 0.1f);
    EXPECT_NEAR(o.transform().position().x, 0.f, 0.5f);
}

TEST_F(VehicleTest, ParkedOnTheRampTheHandBrakeHoldsIt) {
    VehicleController& car = CarOnPlane(BuildDeck);
    SceneObject& o = car.Owner();
    car.SetPlayerControl(true);
    car.SetDriveInput(0.6f, 0.f, 0.f);
    // z = 13 is halfway along the ramp, which runs from 8 to 18; the surface there is 1.25 m high.
    // Braking starts at that point and the car comes to rest further on.
    for (int i = 0; i < 1000 && o.transform().position().z < 13.f; ++i) Steps(1);
    car.SetDriveInput(0.f, 0.f, 1.f);
    Steps(100);
    car.SetDriveInput(0.f, 0.f, 0.f);
    Steps(50);
    const Vector3 parked = o.transform().position();
    // Without this a car that had rolled back to the flat ground would pass the check that it
    // stands still.
    ASSERT_GT(parked.y, 1.8f) << "stopped on the incline";
    Steps(250);
    EXPECT_LT(Vector3::Distance(o.transform().position(), parked), 0.05f);
}

TEST_F(VehicleTest, ATruckDrivesThroughATriggerUnhindered) {
    SceneObject* truck = nullptr;
    SceneObject* gate = nullptr;
    LoadScene([&](Scene& s) {
        Ground(s);
        truck = &Vehicle(s, "Truck", VehicleController::Kind::Truck, {0.f, 2.f, 0.f});
        // The volume is 2 m thick, from z = 39 to 41, so the truck must come out on the far side
        // to record an exit.
        gate = &Volume(s, "Gate", {0.f, 2.5f, 40.f}, {8.f, 5.f, 2.f});
    });
    auto& v = *truck->GetComponent<VehicleController>();
    v.SetPlayerControl(true);
    Steps(50);
    Drive(v, 1.f, 0.f, 0.f, 12.f);
    auto* log = truck->GetComponent<ZoneLog>();
    // Asserted, not just expected, because the next lines index speeds, which has one value for
    // each event.
    ASSERT_EQ(log->events, (std::vector<std::string>{"enter Gate", "exit Gate"}));
    EXPECT_GT(log->speeds[0], 30.f);
    EXPECT_GE(log->speeds[1], log->speeds[0] - 0.5f) << "not slowed by it";
    EXPECT_GT(truck->transform().position().z, 55.f);
    EXPECT_NEAR(truck->transform().position().x, 0.f, 0.3f);
    EXPECT_NEAR(Yaw(*truck), 0.f, 1.f);
    EXPECT_EQ(gate->transform().position(), (Vector3{0.f, 2.5f, 40.f}));
}

TEST_F(VehicleTest, SkidMarkSettingIsProcessWide) {
    EXPECT_TRUE(VehicleController::SkidMarksEnabled());
    CarOnPlane();
    // The setting is static and shared by all vehicles, so it must outlive the scene it was made
    // in. The reset at the end also keeps it from staying off for later tests.
    VehicleController::SetSkidMarks(false);
    LoadScene([](Scene& s) { Ground(s); }, 1, "Next");  // another scene, same process
    EXPECT_FALSE(VehicleController::SkidMarksEnabled());
    ResetProcess();  // a fresh start draws them again
    EXPECT_TRUE(VehicleController::SkidMarksEnabled());
}

}  // namespace
}  // namespace patrol

namespace patrol {
namespace {

TEST_F(VehicleTest, APedalAgainstTheMotionBrakesFirstThenDrivesThatWay) {
    struct Row {
        const char* name;
        float rollingKmh;  // reached before the pedal; negative rolls back
        const char* key;
        float brake;
        float throttle;
    };
    // While the car moves against the pedal the expected answer is full brake and no throttle; at
    // a standstill the same key gives throttle, negative for "S". Slow rolling at 3 km/h still
    // counts as motion.
    const Row rows[] = {
        {"Gas while rolling back slowly", -3.f, "W", 1.f, 0.f},
        {"Gas while rolling back fast", -12.f, "W", 1.f, 0.f},
        {"Gas at a standstill", 0.f, "W", 0.f, 1.f},
        {"Brake while rolling forward slowly", 3.f, "S", 1.f, 0.f},
        {"Brake at a standstill", 0.f, "S", 0.f, -1.f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartEngine();
        VehicleController& car = CarOnPlane();
        car.SetPlayerControl(true);
        if (row.rollingKmh != 0.f) {
            car.SetDriveInput(row.rollingKmh > 0.f ? 1.f : -1.f, 0.f, 0.f);
            // At full throttle in the row's direction until the speed is reached, for at most 10
            // s. Comparing absolute values lets the same loop serve rolling back.
            for (int i = 0; i < 500 && std::abs(car.SpeedKmh()) < std::abs(row.rollingKmh); ++i)
                Steps(1);
            ASSERT_GE(std::abs(car.SpeedKmh()), std::abs(row.rollingKmh));
        }
        // The run-up input is cleared first, so that only the key can account for the pedals read
        // below.
        car.SetDriveInput(0.f, 0.f, 0.f);
        Engine::Get().Input().SetKey(row.key, true);
        // A single step, since the choice between braking and driving must be made at once, before
        // the speed has changed much.
        Steps(1);
        EXPECT_EQ(car.Brake(), row.brake);
        EXPECT_EQ(car.Throttle(), row.throttle);
        Engine::Get().Input().Clear();
    }
}

// Braking hard to a stop with the pedal held: the car stays level, the brake holds it still for a
// moment before the same pedal reverses; let go and pressed again, it reverses at once.
TEST_F(VehicleTest, TheBrakeHoldsAtAStopBeforeTheHeldPedalReverses) {
    VehicleController& car = CarOnPlane();
    car.SetPlayerControl(true);
    Drive(car, 1.f, 0.f, 0.f, 2.f);
    ASSERT_GT(car.SpeedKmh(), 15.f);
    car.SetDriveInput(0.f, 0.f, 0.f);
    Input& keys = Engine::Get().Input();
    keys.SetKey("S", true);
    int steps = 0;
    float deepestDive = 0.f;
    while (car.SpeedKmh() > 0.5f && steps++ < 500) {
        Steps(1);
        deepestDive = std::max(deepestDive, car.Owner().transform().Up().z);
    }
    EXPECT_LT(deepestDive, 0.1f) << "a hard stop does not stand the car on its nose";
    const Vector3 stoppedAt = car.Owner().transform().position();
    Steps(20);  // 0.4 s held at the stop
    EXPECT_EQ(car.Throttle(), 0.f) << "still holding";
    EXPECT_LT(Vector3::Distance(car.Owner().transform().position(), stoppedAt), 0.05f);
    Steps(30);
    EXPECT_EQ(car.Throttle(), -1.f) << "held on: reverse";
    keys.SetKey("S", false);
    Steps(100);
    EXPECT_NEAR(car.SpeedKmh(), 0.f, 0.5f) << "let go, the hand brake stops it";
    keys.SetKey("S", true);
    Steps(1);
    EXPECT_EQ(car.Throttle(), -1.f) << "a fresh press at a standstill reverses at once";
    keys.Clear();
}

}  // namespace
}  // namespace patrol

namespace patrol {
namespace {

// Drawn wheels on a car: four child objects posed by VehicleWheels after every frame.
struct WheeledCar {
    // The pointers here are borrowed from the loaded scene, so a row that starts a new engine has
    // to build a new car.
    VehicleController* car = nullptr;
    std::array<SceneObject*, 4> wheels{};
};

// Where a wheel points and how far it has turned on its axle, seen from the chassis.
struct WheelView {
    Vector3 at;       // centre, chassis frame
    float heading;    // degrees, from the chassis' forward towards its right
    float spinAngle;  // radians; grows as the top of the wheel moves forward
};

// Turns the wheel's pose into the chassis frame, so the car's own heading drops out; the conjugate
// serves as the inverse of a unit rotation. A forward vector of (1, 0, 0) gives a heading of 90
// degrees, and an up vector tipped to (0, 0, 1) a spin of pi / 2. Spinning also swings the forward
// vector round, so the heading holds only while the wheel has rolled less than a quarter turn.
WheelView View(const SceneObject& chassis, const SceneObject& wheel) {
    const Quaternion toChassis = chassis.transform().rotation().Conjugate();
    const Quaternion local = toChassis * wheel.transform().rotation();
    const Vector3 forward = local.Rotate(Vector3::Forward());
    const Vector3 up = local.Rotate(Vector3::Up());
    return {toChassis.Rotate(wheel.transform().position() - chassis.transform().position()),
            std::atan2(forward.x, forward.z) / Quaternion::kDegToRad, std::atan2(up.z, up.y)};
}

class VehicleWheelsTest : public test::PhysicsFixture {
protected:
    WheeledCar CarWithWheels() {
        WheeledCar out;
        LoadScene([&](Scene& s) {
            Ground(s);
            SceneObject& o = s.CreateObject("Car");
            o.transform().SetLocalPosition({0.f, 1.2f, -150.f});
            out.car = &o.AddComponent<VehicleController>();
            auto& drawn = o.AddComponent<VehicleWheels>();
            for (std::size_t i = 0; i < 4; ++i) {
                out.wheels[i] = &s.CreateObject("Wheel" + std::to_string(i), &o);
                // The index ties the drawn wheel to the controller's wheel of the same number: 0
                // and 1 in front, even numbers on the left.
                drawn.wheels[i] = *out.wheels[i];
            }
        });
        Steps(50);
        out.car->SetPlayerControl(true);
        return out;
    }
};

TEST_F(VehicleWheelsTest, DrawnWheelsHangWhereTheControllerHangsThem) {
    const WheeledCar c = CarWithWheels();
    const SceneObject& chassis = c.car->Owner();
    const auto poses = c.car->Wheels();
    ASSERT_EQ(poses.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const WheelView v = View(chassis, *c.wheels[i]);
        // Wheel 3, for instance, is expected at plus halfTrack across and minus half the wheelBase
        // along: rear right.
        EXPECT_NEAR(v.at.x, (i % 2 == 0 ? -1.f : 1.f) * c.car->halfTrack, 1e-3f);
        EXPECT_NEAR(v.at.z, (i < 2 ? 0.5f : -0.5f) * c.car->wheelBase, 1e-3f);
        EXPECT_NEAR(c.wheels[i]->transform().position().y, c.car->wheelRadius, 0.03f);
        EXPECT_NEAR(v.heading, 0.f, 0.01f);
        EXPECT_NEAR(Vector3::Distance(c.wheels[i]->transform().position(), poses[i].position), 0.f,
                    1e-4f);
    }
}

TEST_F(VehicleWheelsTest, WheelsRollAsFarAsTheCarDrives) {
    const WheeledCar c = CarWithWheels();
    const SceneObject& chassis = c.car->Owner();
    std::array<float, 4> rolled{}, last{};
    // The settled wheels need not stand at angle 0, so rolling is counted from where they are now.
    for (std::size_t i = 0; i < 4; ++i) last[i] = View(chassis, *c.wheels[i]).spinAngle;
    const Vector3 start = chassis.transform().position();
    c.car->SetDriveInput(0.4f, 0.f, 0.f);
    for (int step = 0; step < 150; ++step) {
        Steps(1);
        for (std::size_t i = 0; i < 4; ++i) {
            const float now = View(chassis, *c.wheels[i]).spinAngle;
            // The angle jumps from pi to -pi, so the shortest difference is added: from 3.1 to
            // -3.1 that is about 0.083, not -6.2. This is right only while a wheel turns less than
            // half a turn between readings, hence one reading per step.
            rolled[i] += std::remainder(now - last[i], 2.f * 3.14159265f);
            last[i] = now;
        }
    }
    const float driven = Vector3::Distance(chassis.transform().position(), start);
    // Over a very short drive the 5 per cent allowed below would be too small a distance to
    // measure rolling against.
    ASSERT_GT(driven, 10.f);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // A wheel that rolls without slipping covers its angle in radians times its radius.
        EXPECT_NEAR(rolled[i] * c.car->wheelRadius, driven, driven * 0.05f);
    }
}

TEST_F(VehicleWheelsTest, FrontWheelsSteerWithTheInputAndTheRearOnesDoNot) {
    struct Row {
        const char* name;
        float steer;
        float sign;  // of the front wheels' heading
    };
    for (const Row& row :
         {Row{"right", 1.f, 1.f}, Row{"left", -1.f, -1.f}, Row{"none", 0.f, 0.f}}) {
        SCOPED_TRACE(row.name);
        StartEngine();
        const WheeledCar c = CarWithWheels();
        c.car->SetDriveInput(0.3f, row.steer, 0.f);
        Steps(25);  // half a second: the wheel has reached its lock
        const float lock = c.car->maxSteerDegrees;
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const float heading = View(c.car->Owner(), *c.wheels[i]).heading;
            // Only the front pair of a steered row takes this branch. Its wheels must stand
            // between half and full lock on the right side; rear wheels, and all four without
            // steering, must point straight ahead.
            if (i < 2 && row.sign != 0.f) {
                EXPECT_GT(heading * row.sign, lock * 0.5f);
                EXPECT_LE(heading * row.sign, lock + 0.01f);
            } else {
                EXPECT_NEAR(heading, 0.f, 0.01f);
            }
        }
    }
}

// A key pressed turns the wheel over a moment, not at once: a tap is a nudge. At a standstill
// the whole lock is allowed, so what limits the first steps is the easing alone.
TEST_F(VehicleWheelsTest, TheFrontWheelsEaseTowardsTheInputInsteadOfSnapping) {
    const WheeledCar c = CarWithWheels();
    const float lock = c.car->maxSteerDegrees;
    auto front = [&] { return View(c.car->Owner(), *c.wheels[0]).heading; };
    c.car->SetDriveInput(0.f, 1.f, 0.f);
    Steps(1);
    const float first = front();
    EXPECT_GT(first, 0.f) << "the wheel starts turning on the first step";
    EXPECT_LT(first, lock * 0.5f) << "but is far from the lock after 0.02 s";
    Steps(2);
    EXPECT_GT(front(), first) << "and goes on turning";
    Steps(25);
    EXPECT_NEAR(front(), lock, 0.05f) << "until it reaches the lock";
    c.car->SetDriveInput(0.f, 0.f, 0.f);
    Steps(1);
    EXPECT_GT(front(), lock * 0.5f) << "let go, it eases back too";
    Steps(25);
    EXPECT_NEAR(front(), 0.f, 0.05f);
}

// A thin plate on the wide ground, as a carrier's deck lies over the road: every wheel must read
// the plate, the nearer of the two. Bullet's own estimate of a box hit falls short of its face by
// an amount that grows with the box, so the ground's estimate can come in nearer than the plate
// and, once refined, replace it with the farther hit.
TEST_F(VehicleWheelsTest, EveryWheelReadsAPlateLyingOnTheGroundNotTheGroundUnderIt) {
    for (float halfSize : {200.f, 700.f}) {
        SCOPED_TRACE("ground half size " + std::to_string(halfSize));
        StartEngine();
        WheeledCar c;
        LoadScene([&](Scene& s) {
            Ground(s, halfSize);
            Box(s, "Plate", {0.f, 0.02f, -150.f}, {4.f, 0.04f, 8.f});
            SceneObject& o = s.CreateObject("Car");
            o.transform().SetLocalPosition({0.f, 1.2f, -150.f});
            c.car = &o.AddComponent<VehicleController>();
        });
        Steps(100);
        const auto poses = c.car->Wheels();
        ASSERT_EQ(poses.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(poses[i].position.y, 0.04f + c.car->wheelRadius, 0.01f);
        }
    }
}

// The same drive (away, a hard turn, braking to a stop) with the wheels read after every
// step and without: reading them must leave the vehicle exactly where it would be.
TEST_F(VehicleWheelsTest, ReadingTheWheelsBetweenStepsChangesNothing) {
    auto drive = [&](bool read) {
        StartEngine();
        SceneObject* car = nullptr;
        LoadScene([&](Scene& s) {
            Ground(s);
            car = &s.CreateObject("Car");
            car->transform().SetLocalPosition({0.f, 1.2f, 0.f});
            car->AddComponent<VehicleController>();
        });
        auto& v = *car->GetComponent<VehicleController>();
        v.SetPlayerControl(true);
        struct Leg {
            float throttle, steer, brake;
            int steps;
        };
        // One second to settle, two straight ahead, two in a hard right turn, then three of
        // braking with the wheel hard left, so both straight running and sliding loads are covered
        // before the poses are compared.
        for (const Leg& leg : {Leg{0.f, 0.f, 0.f, 50}, Leg{1.f, 0.f, 0.f, 100},
                               Leg{1.f, 1.f, 0.f, 100}, Leg{0.f, -1.f, 1.f, 150}}) {
            for (int i = 0; i < leg.steps; ++i) {
                v.SetDriveInput(leg.throttle, leg.steer, leg.brake);
                Steps(1);
                if (read) {
                    EXPECT_EQ(v.Wheels().size(), 4u);
                }
            }
        }
        // The pair holds copies, so the result stays good when the second run starts a new engine
        // and the first car is gone.
        return std::pair{car->transform().position(), car->transform().rotation()};
    };
    const auto [untouchedAt, untouchedTurn] = drive(false);
    const auto [readAt, readTurn] = drive(true);
    // Compared exactly, without a tolerance: a repeated run must give the same numbers, and even a
    // tiny effect of reading the wheels has to show.
    EXPECT_EQ(readAt, untouchedAt);
    EXPECT_EQ(readTurn, untouchedTurn);
}

// Destroys the source it is given in the frame pass, ahead of the car's own hooks.
class SourceDropper : public Component {
    PATROL_COMPONENT(SourceDropper)
    AudioSource* victim = nullptr;
    void OnFrame() override {
        if (victim) Destroy(*victim);
        // Cleared after use, so that the source is destroyed once and the stale pointer is not
        // used in a later frame.
        victim = nullptr;
    }
};
PATROL_DEFINE_COMPONENT(SourceDropper, Component) {}

TEST_F(VehicleTest, TheEngineSoundPlaysOnTheFirstTwoSourcesLeftWhenOneIsDestroyedMidFrame) {
    std::array<AudioSource*, 3> sources{};
    SourceDropper* dropper = nullptr;
    EngineSound* sound = nullptr;
    LoadScene([&](Scene& s) {
        Ground(s);
        // Keep the dropper ahead of the car: the test needs its OnFrame to run before the car's
        // hooks in the same frame.
        dropper = &s.CreateObject("Dropper").AddComponent<SourceDropper>();
        SceneObject& car = Vehicle(s, "Car", VehicleController::Kind::Car, {0.f, 1.2f, 0.f});
        sound = &car.AddComponent<EngineSound>();
        // Binds each array slot by reference and fills it, so the array has the order in which the
        // sources were added. The sound picks its sources by that same order.
        for (AudioSource*& source : sources) source = &car.AddComponent<AudioSource>();
    });
    Steps(50);
    ASSERT_NEAR(sources[0]->pitch, sound->idlePitch, 0.05f) << "the first source is the engine";
    ASSERT_EQ(sources[1]->pitch, 1.f) << "the second is the tyres: its pitch is left alone";
    ASSERT_EQ(sources[2]->volume, 1.f) << "the third is not the sound's";

    // The engine goes while the frame runs: the sound must pass over it in that same frame.
    dropper->victim = sources[0];
    // After this step sources[0] points to a destroyed component and must not be read; the checks
    // below use the other two.
    Steps(1);
    EXPECT_NEAR(sources[1]->pitch, sound->idlePitch, 0.05f)
        << "the tyres' source is the engine now";
    // The volume was 1 before the step, so the drop shows that the sound has taken this source
    // over.
    EXPECT_LT(sources[2]->volume, 0.1f) << "and the third sounds the tyres of a car at rest";
}

}  // namespace
}  // namespace patrol
