#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"
#include "tests/platform/PhysicsFixture.h"

namespace patrol {
namespace {

struct Event {
    std::uint64_t step;
    std::string text;  // "<receiver> <what> <other>"
    bool operator==(const Event&) const = default;
};
std::vector<Event> gEvents;

std::uint64_t StepNow() {
    return Engine::Get().Clock().frameCount;
}

// Records the physics reports its object receives.
class Reports : public Component {
    PATROL_COMPONENT(Reports)
    void OnTriggerEntered(Collider& other) override { Note("enter", other.Owner().Name()); }
    void OnTriggerStaying(Collider& other) override { Note("stay", other.Owner().Name()); }
    void OnTriggerExited(Collider& other) override { Note("exit", other.Owner().Name()); }
    void OnCollisionEntered(const Collision& c) override {
        Note("hit", c.other ? c.other->Tag() : "?");
    }
    void OnCollisionExited(const Collision& c) override {
        Note("part", c.other ? c.other->Tag() : "?");
    }

private:
    void Note(const char* what, const std::string& other) {
        gEvents.push_back({StepNow(), Owner().Name() + " " + what + " " + other});
    }
};
PATROL_DEFINE_COMPONENT(Reports, Component) {}

// The events of one receiver, stays left out.
std::vector<std::string> Changes(const std::string& receiver) {
    std::vector<std::string> out;
    for (const Event& e : gEvents)
        if (e.text.rfind(receiver + " ", 0) == 0 && e.text.find(" stay ") == std::string::npos)
            out.push_back(e.text);
    return out;
}

std::uint64_t StepOf(const std::string& text) {
    for (const Event& e : gEvents)
        if (e.text == text) return e.step;
    ADD_FAILURE() << "no event " << text;
    return 0;
}

// Steps on which `text` was reported, in order.
std::vector<std::uint64_t> StepsOf(const std::string& text) {
    std::vector<std::uint64_t> out;
    for (const Event& e : gEvents)
        if (e.text == text) out.push_back(e.step);
    return out;
}

std::vector<std::uint64_t> Range(std::uint64_t first, std::uint64_t last) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t s = first; s <= last; ++s) out.push_back(s);
    return out;
}

class PhysicsTest : public test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        gEvents.clear();
    }

    // A floating probe that slides along +X at 5 m/s through "Outer" (|x| < 5) and "Inner"
    // (|x| < 1, inside Outer).
    void BuildCorridor() {
        LoadScene([this](Scene& s) {
            Volume(s, "Outer", {0.f, 0.f, 0.f}, {10.f, 4.f, 4.f}).AddComponent<Reports>();
            Volume(s, "Inner", {0.f, 0.f, 0.f}, {2.f, 4.f, 4.f}).AddComponent<Reports>();
            SceneObject& probe = Box(s, "Probe", {-8.f, 0.f, 0.f}, {0.5f, 0.5f, 0.5f});
            auto& rb = probe.AddComponent<Rigidbody>();
            rb.SetUseGravity(false);
            probe.AddComponent<Reports>();
            probe_ = &probe;
        });
        probe_->GetComponent<Rigidbody>()->SetVelocity({5.f, 0.f, 0.f});
    }
    SceneObject* probe_ = nullptr;
};

TEST_F(PhysicsTest, TriggerEntryStayExitAcrossNestedVolumes) {
    BuildCorridor();
    Steps(200);  // 4 s: from x = -8 to beyond x = 10

    EXPECT_EQ(Changes("Probe"), (std::vector<std::string>{"Probe enter Outer", "Probe enter Inner",
                                                          "Probe exit Inner", "Probe exit Outer"}));
    // The volumes hear the same story about the probe.
    EXPECT_EQ(Changes("Outer"),
              (std::vector<std::string>{"Outer enter Probe", "Outer exit Probe"}));
    EXPECT_EQ(Changes("Inner"),
              (std::vector<std::string>{"Inner enter Probe", "Inner exit Probe"}));

    // Stay on every step strictly between entry and exit, leaving Inner included: Outer's stays
    // go on while and after the probe leaves Inner.
    const auto enterOuter = StepOf("Probe enter Outer"), exitOuter = StepOf("Probe exit Outer");
    const auto enterInner = StepOf("Probe enter Inner"), exitInner = StepOf("Probe exit Inner");
    EXPECT_LT(enterOuter, enterInner);
    EXPECT_LT(exitInner, exitOuter);
    EXPECT_EQ(StepsOf("Probe stay Outer"), Range(enterOuter + 1, exitOuter - 1));
    EXPECT_EQ(StepsOf("Probe stay Inner"), Range(enterInner + 1, exitInner - 1));
    EXPECT_EQ(StepsOf("Outer stay Probe"), Range(enterOuter + 1, exitOuter - 1));

    // Entry happens where the boxes start to overlap (Outer's face at x = -5, probe half 0.25).
    // Steps run from the second frame on; a step detects contacts before it moves the bodies.
    const double enterX = -8.0 + 5.0 * 0.02 * static_cast<double>(enterOuter - 2);
    EXPECT_NEAR(enterX, -5.25, 0.1);
}

TEST_F(PhysicsTest, SwitchingTheBodyOffInsideAVolumeReportsTheExitAtOnce) {
    struct Row {
        const char* name;
        std::function<void(SceneObject&)> switchOff;
        bool canComeBack;
        std::vector<std::string> reported;
    };
    // Pairs go in registration order (Outer, Inner, Probe), the earlier collider's side first.
    const std::vector<std::string> volumesOnly{"Outer exit Probe", "Inner exit Probe"};
    const std::vector<std::string> bothSides{"Outer exit Probe", "Probe exit Outer",
                                             "Inner exit Probe", "Probe exit Inner"};
    const Row rows[] = {
        // The probe's own components are off with it: only the volumes hear.
        {"object deactivated", [](SceneObject& p) { p.SetActive(false); }, true, volumesOnly},
        {"object destroyed", [](SceneObject& p) { p.Destroy(); }, false, volumesOnly},
        {"collider disabled",
         [](SceneObject& p) { p.GetComponent<BoxCollider>()->SetEnabled(false); }, true, bothSides},
        // Its collider stays on as a static one, which triggers do not meet.
        {"body disabled", [](SceneObject& p) { p.GetComponent<Rigidbody>()->SetEnabled(false); },
         false, bothSides},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartEngine();
        gEvents.clear();
        BuildCorridor();
        Steps(75);  // x = -0.5: inside both volumes
        ASSERT_EQ(Changes("Outer"), (std::vector<std::string>{"Outer enter Probe"}));
        const std::size_t before = gEvents.size();
        const auto step = StepNow();
        row.switchOff(*probe_);
        // Reported during the call itself, to the volumes (the probe's own components are off).
        std::vector<std::string> atOnce;
        for (std::size_t i = before; i < gEvents.size(); ++i) {
            EXPECT_EQ(gEvents[i].step, step);
            atOnce.push_back(gEvents[i].text);
        }
        EXPECT_EQ(atOnce, row.reported);
        Steps(10);
        EXPECT_EQ(StepsOf("Outer stay Probe").back(), step) << "no stay after the exit";
        if (row.canComeBack) {
            if (!probe_->ActiveSelf()) probe_->SetActive(true);
            probe_->GetComponent<BoxCollider>()->SetEnabled(true);
            Steps(1);
            EXPECT_EQ(Changes("Outer").back(), "Outer enter Probe");
        }
    }
}

TEST_F(PhysicsTest, KinematicFreezesWhereItStandsAndReleasesFromRest) {
    Rigidbody* rb = nullptr;
    LoadScene([&](Scene& s) {
        Ground(s);
        SceneObject& box = Box(s, "Crate", {0.f, 20.f, 0.f}, {1.f, 1.f, 1.f});
        rb = &box.AddComponent<Rigidbody>();
    });
    Steps(25);  // falling for 0.5 s
    ASSERT_LT(rb->velocity().y, -4.f);
    rb->SetKinematic(true);
    const Vector3 frozen = rb->position();
    EXPECT_EQ(rb->velocity(), Vector3::Zero());
    Steps(50);
    EXPECT_EQ(rb->position(), frozen);
    EXPECT_EQ(rb->velocity(), Vector3::Zero());

    // Moved by code while frozen, then released: falls from rest at the new place.
    rb->GetTransform().SetPosition({3.f, 10.f, 0.f});
    rb->SetKinematic(false);
    Steps(1);
    EXPECT_NEAR(rb->position().x, 3.f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 10.f, 0.01f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 0.01f);
    Steps(200);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f) << "lands on the ground";
}

TEST_F(PhysicsTest, MovePositionOfAKinematicBodyPushesWhatItMeets) {
    Rigidbody* pusher = nullptr;
    Rigidbody* crate = nullptr;
    LoadScene([&](Scene& s) {
        Ground(s);
        SceneObject& p = Box(s, "Pusher", {-3.f, 1.f, 0.f}, {1.f, 2.f, 2.f});
        pusher = &p.AddComponent<Rigidbody>();
        pusher->SetKinematic(true);
        SceneObject& c = Box(s, "Crate", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f});
        crate = &c.AddComponent<Rigidbody>();
    });
    for (int i = 0; i < 100; ++i) {
        pusher->MovePosition(pusher->position() + Vector3{0.04f, 0.f, 0.f});  // 2 m/s
        Steps(1);
    }
    EXPECT_NEAR(pusher->position().x, 1.f, 1e-3f);
    EXPECT_GT(crate->position().x, 1.4f) << "pushed ahead of the pusher";
}

// Game code places a kinematic body through its transform, then moves it before any step:
// the move must start from the placed pose, not from where the body was before.
TEST_F(PhysicsTest, AMoveRightAfterATransformWriteKeepsTheWrittenPose) {
    Rigidbody* car = nullptr;
    LoadScene([&](Scene& s) {
        Ground(s);
        SceneObject& c = Box(s, "Car", {0.f, 1.f, 0.f}, {2.f, 1.f, 4.f});
        car = &c.AddComponent<Rigidbody>();
        car->SetKinematic(true);
    });
    Steps(2);
    car->GetTransform().SetPositionAndRotation({5.f, 1.f, 5.f},
                                               Quaternion::AngleAxis(90.f, Vector3::Up()));
    car->MovePosition({6.f, 1.f, 5.f});
    Steps(2);
    EXPECT_NEAR(car->position().x, 6.f, 1e-3f);
    EXPECT_NEAR(car->GetTransform().rotation().Yaw(), 90.f, 1e-2f);
}

// Rocks its body a little more every step, through the transform or in place for the step.
class Tilter : public Component {
    PATROL_COMPONENT(Tilter)
    bool inPlace = false;
    bool alsoMove = false;  // writes the position through the transform first
    int step = 0;
    void OnPhysicsStep() override {
        const Quaternion turn = Quaternion::Euler(5.f * std::sin(0.1f * static_cast<float>(step)),
                                                  static_cast<float>(step), 0.f);
        ++step;
        Transform& t = GetTransform();
        if (alsoMove && step == 20) t.SetPosition(t.position() + Vector3{0.f, 0.f, 3.f});
        if (inPlace)
            Owner().GetComponent<Rigidbody>()->SetLocalRotationForStep(turn);
        else
            t.SetLocalRotation(turn);
    }
};
PATROL_DEFINE_COMPONENT(Tilter, Component) {}

// Turning a body in place for the coming step plays exactly as writing its transform does,
// landing on the ground included; a position written in the same step still teleports it.
TEST_F(PhysicsTest, ATurnForTheStepPlaysAsATransformWrite) {
    auto fly = [&](bool inPlace, bool alsoMove) {
        Rigidbody* body = nullptr;
        LoadScene([&](Scene& s) {
            Ground(s);
            SceneObject& o = Box(s, "Heli", {0.f, 3.f, 0.f}, {3.f, 2.f, 6.f});
            body = &o.AddComponent<Rigidbody>();
            body->mass = 3000.f;
            auto& tilt = o.AddComponent<Tilter>();
            tilt.inPlace = inPlace;
            tilt.alsoMove = alsoMove;
        });
        Steps(120);
        return std::pair{body->position(), body->rotation()};
    };
    for (bool alsoMove : {false, true}) {
        SCOPED_TRACE(alsoMove ? "with a position write" : "turns only");
        const auto [wantAt, wantTurn] = fly(false, alsoMove);
        const auto [at, turn] = fly(true, alsoMove);
        EXPECT_EQ(at.x, wantAt.x);
        EXPECT_EQ(at.y, wantAt.y);
        EXPECT_EQ(at.z, wantAt.z);
        EXPECT_EQ(turn.x, wantTurn.x);
        EXPECT_EQ(turn.w, wantTurn.w);
        EXPECT_LT(at.y, 1.5f) << "it fell and landed";
        if (alsoMove) {
            EXPECT_GT(at.z, 2.f) << "the position write was kept";
        }
    }
}

TEST_F(PhysicsTest, CollisionReportsNameTheOtherBodysTag) {
    Rigidbody* traffic = nullptr;
    LoadScene([&](Scene& s) {
        Ground(s);
        SceneObject& player = Box(s, "Player", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f});
        player.SetTag("Player");
        player.AddComponent<Rigidbody>().mass = 100.f;
        player.AddComponent<Reports>();
        // The traffic car's collider is on an untagged child: the report names the body's tag.
        SceneObject& car = s.CreateObject("Traffic");
        car.SetTag("TrafficCar");
        car.transform().SetLocalPosition({-6.f, 0.5f, 0.f});
        Box(s, "Shell", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, &car);
        traffic = &car.AddComponent<Rigidbody>();
        traffic->mass = 100.f;
        car.AddComponent<Reports>();
    });
    Steps(10);
    EXPECT_EQ(Changes("Player"), (std::vector<std::string>{"Player hit Road"}));
    traffic->SetVelocity({12.f, 0.f, 0.f});
    Steps(60);
    traffic->GetTransform().SetPosition({-20.f, 0.5f, 0.f});  // taken away
    Steps(5);

    const auto player = Changes("Player");
    ASSERT_GE(player.size(), 3u);
    EXPECT_EQ(player[1], "Player hit TrafficCar");
    EXPECT_EQ(player.back(), "Player part TrafficCar");
    const auto car = Changes("Traffic");
    ASSERT_GE(car.size(), 2u);
    EXPECT_EQ(car[0], "Traffic hit Road");
    EXPECT_NE(std::find(car.begin(), car.end(), "Traffic hit Player"), car.end());
    EXPECT_EQ(car.back(), "Traffic part Player");
    // Never a trigger report between solids.
    for (const Event& e : gEvents) EXPECT_EQ(e.text.find(" enter "), std::string::npos) << e.text;
}

TEST_F(PhysicsTest, ABodyAsleepOnAStaticThatMovesAwayFallsAndReportsTheParting) {
    SceneObject* shelf = nullptr;
    Rigidbody* crate = nullptr;
    LoadScene([&](Scene& s) {
        shelf = &Box(s, "Shelf", {0.f, 2.f, 0.f}, {2.f, 0.2f, 2.f});
        shelf->SetTag("Shelf");
        SceneObject& c = Box(s, "Crate", {0.f, 2.6f, 0.f}, {1.f, 1.f, 1.f});
        crate = &c.AddComponent<Rigidbody>();
        c.AddComponent<Reports>();
    });
    Steps(250);  // long enough to fall asleep
    ASSERT_EQ(Changes("Crate"), (std::vector<std::string>{"Crate hit Shelf"}));
    const float restingY = crate->position().y;
    shelf->transform().SetPosition({10.f, 2.f, 0.f});
    Steps(50);
    EXPECT_LT(crate->position().y, restingY - 1.f) << "left hanging in the air";
    EXPECT_EQ(Changes("Crate"), (std::vector<std::string>{"Crate hit Shelf", "Crate part Shelf"}));
}

TEST_F(PhysicsTest, RaycastHitsSolidsOnlyAndSkipsTheAskingBody) {
    Rigidbody* self = nullptr;
    LoadScene([&](Scene& s) {
        Ground(s);
        Volume(s, "Zone", {0.f, 1.f, 5.f}, {4.f, 2.f, 2.f});
        SceneObject& wall = Box(s, "Wall", {0.f, 1.f, 10.f}, {4.f, 2.f, 1.f});
        wall.SetTag("TrafficCar");
        SceneObject& me = Box(s, "Me", {0.f, 1.f, 0.f}, {1.f, 1.f, 1.f});
        self = &me.AddComponent<Rigidbody>();
        self->SetKinematic(true);
    });
    auto hit = ActiveScene().Physics()->Raycast({0.f, 1.f, 0.f}, Vector3::Forward(), 50.f, self);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Tag(), "TrafficCar");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);
    EXPECT_FALSE(ActiveScene().Physics()->Raycast({0.f, 1.f, 0.f}, Vector3::Forward(), 9.f, self));
    // Without the ignore, the ray starts inside its own box and hits it.
    auto own = ActiveScene().Physics()->Raycast({0.f, 1.f, -3.f}, Vector3::Forward(), 50.f);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->object->Name(), "Me");
}

// The wheels and the cameras read the ground by ray: a face must be where it is, however wide
// the box, however it is turned, and whether it stands alone or is one part of a body.
TEST_F(PhysicsTest, RaycastFindsTheFaceOfABoxOfAnySizeExactly) {
    struct Row {
        const char* name;
        Vector3 size;
        float yaw;    // degrees
        bool onBody;  // one of two boxes of a kinematic body
    };
    const Row rows[] = {
        {"a crate", {1.f, 1.f, 1.f}, 0.f, false},
        {"a deck", {3.f, 0.3f, 14.f}, 30.f, false},
        {"a field", {400.f, 1.f, 400.f}, 0.f, false},
        {"the world's ground", {1400.f, 1.f, 1400.f}, 0.f, false},
        {"the ground turned", {1400.f, 1.f, 1400.f}, 45.f, false},
        {"a wide part of a body", {900.f, 1.f, 900.f}, 10.f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadScene([&](Scene& s) {
            SceneObject& box = Box(s, "Box", {0.f, -0.5f * row.size.y, 0.f}, row.size);
            box.transform().SetLocalRotation(Quaternion::Euler(0.f, row.yaw, 0.f));
            if (row.onBody) {
                Box(s, "Other", {0.f, -5.f, 0.f}, {1.f, 1.f, 1.f}, &box);
                box.AddComponent<Rigidbody>().SetKinematic(true);
            }
        });
        float worst = 0.f;
        for (int i = 0; i < 40; ++i) {
            const float t = static_cast<float>(i);
            const Vector3 from{std::sin(t) * 0.3f * std::min(row.size.x, row.size.z),
                               0.65f + 0.01f * t,
                               std::cos(t * 1.3f) * 0.3f * std::min(row.size.x, row.size.z)};
            auto hit = ActiveScene().Physics()->Raycast(from, {0.f, -1.f, 0.f}, 0.68f + 0.01f * t);
            ASSERT_TRUE(hit.has_value()) << "ray " << i;
            EXPECT_EQ(hit->object->Name(), "Box");
            worst = std::max(worst, std::abs(hit->point.y));
            EXPECT_NEAR(hit->normal.y, 1.f, 1e-4f);
        }
        EXPECT_LT(worst, 1e-3f) << "the face is at height 0";
    }
}

// The look-ahead of the traffic relies on this: only bodies come back, wherever the last step
// left them, and a body that leaves the world leaves the answer.
TEST_F(PhysicsTest, OverlapBodiesFindsBodiesInTheBoxWhereTheyNowStand) {
    Rigidbody* mover = nullptr;
    LoadScene([&](Scene& s) {
        Ground(s);
        Volume(s, "Zone", {0.f, 1.f, 5.f}, {4.f, 2.f, 2.f});
        Box(s, "Wall", {0.f, 1.f, 6.f}, {4.f, 2.f, 1.f});
        Box(s, "Crate", {1.f, 0.5f, 5.f}, {1.f, 1.f, 1.f}).AddComponent<Rigidbody>();
        SceneObject& far = Box(s, "Far", {40.f, 0.5f, 5.f}, {1.f, 1.f, 1.f});
        far.AddComponent<Rigidbody>().SetKinematic(true);
        // Its centre stands outside the box, its nose inside.
        SceneObject& lorry = Box(s, "Lorry", {-4.f, 1.f, 4.f}, {6.f, 2.f, 2.f});
        lorry.AddComponent<Rigidbody>().SetKinematic(true);
        SceneObject& m = Box(s, "Mover", {0.f, 1.f, 30.f}, {1.f, 1.f, 1.f});
        mover = &m.AddComponent<Rigidbody>();
        mover->SetKinematic(true);
    });
    PhysicsWorld& world = *ActiveScene().Physics();
    std::vector<Rigidbody*> found;
    auto names = [&] {
        world.OverlapBodies({-2.f, 0.f, 3.f}, {2.f, 3.f, 8.f}, found);
        std::vector<std::string> out;
        out.reserve(found.size());
        for (Rigidbody* rb : found) out.push_back(rb->Owner().Name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // Before any step: the structure is resolved on demand.
    EXPECT_EQ(names(), (std::vector<std::string>{"Crate", "Lorry"}));
    for (int i = 0; i < 10; ++i) {
        mover->MovePosition({0.f, 1.f, 30.f - 2.5f * static_cast<float>(i + 1)});
        Steps(1);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"Crate", "Lorry", "Mover"}));
    ActiveScene().Find("Lorry")->SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Crate", "Mover"}));
    world.OverlapBodies({100.f, 0.f, 100.f}, {110.f, 3.f, 110.f}, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(PhysicsTest, ScaleAppliesToColliderSizes) {
    Rigidbody* ball = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& ground = Box(s, "Ground", {0.f, -0.5f, 0.f}, {1.f, 1.f, 1.f});
        ground.transform().SetLocalScale({100.f, 1.f, 100.f});  // 100 m wide only by scale
        SceneObject& b = s.CreateObject("Ball");
        b.transform().SetLocalPosition({30.f, 3.f, 0.f});
        b.transform().SetLocalScale({2.f, 2.f, 2.f});
        b.AddComponent<SphereCollider>().radius = 0.5f;  // 1 m by scale
        ball = &b.AddComponent<Rigidbody>();
    });
    Steps(150);
    EXPECT_NEAR(ball->position().y, 1.f, 0.05f);
}

TEST_F(PhysicsTest, BadMeshIsReportedAndIgnored) {
    LoadScene([&](Scene& s) {
        SceneObject& m = s.CreateObject("Broken");
        auto& mesh = m.AddComponent<MeshCollider>();
        mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        mesh.indices = {0, 1, 7};
        Box(s, "Crate", {0.f, 2.f, 0.f}, {1.f, 1.f, 1.f}).AddComponent<Rigidbody>();
    });
    Steps(5);
    EXPECT_TRUE(
        Logged("MeshCollider on 'Broken' has an index outside its vertices; it is ignored"));
    EXPECT_LT(ActiveScene().Find("Crate")->transform().position().y, 2.f) << "the world goes on";
}

// ---------------- determinism ----------------

std::uint64_t Fnv(std::uint64_t h, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
    }
    return h;
}

// A pile of crates tumbling down a slope onto each other, and a car weaving past them.
std::uint64_t RunPile(Engine& engine) {
    engine.Scenes().Register(0, "Pile", [](Scene& s) {
        SceneObject& ground = s.CreateObject("Ground");
        ground.AddComponent<BoxCollider>().size = {60.f, 1.f, 60.f};
        SceneObject& slope = s.CreateObject("Slope");
        slope.transform().SetLocalPosition({0.f, 2.f, 0.f});
        slope.transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, 20.f));
        slope.AddComponent<BoxCollider>().size = {10.f, 0.5f, 6.f};
        for (int i = 0; i < 12; ++i) {
            SceneObject& crate = s.CreateObject("Crate" + std::to_string(i));
            const int layer = i / 4;  // four crates side by side, three layers
            crate.transform().SetLocalPosition({-2.f + 0.37f * static_cast<float>(i % 4),
                                                5.f + 1.1f * static_cast<float>(layer),
                                                -1.f + 0.6f * static_cast<float>(i % 3)});
            crate.transform().SetLocalRotation(
                Quaternion::Euler(7.f * static_cast<float>(i), 0.f, 0.f));
            if (i % 2)
                crate.AddComponent<SphereCollider>().radius = 0.45f;
            else
                crate.AddComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
            crate.AddComponent<Rigidbody>().mass = 1.f + static_cast<float>(i);
        }
        SceneObject& car = s.CreateObject("Car");
        car.transform().SetLocalPosition({0.f, 1.7f, -15.f});
        car.AddComponent<VehicleController>().SetPlayerControl(true);
    });
    engine.Scenes().LoadScene(0);
    VehicleController* car = nullptr;
    for (int step = 0; step < 300; ++step) {
        if (!car) car = engine.Scenes().FindFirst<VehicleController>();
        if (car) car->SetDriveInput(0.8f, step % 100 < 50 ? 0.6f : -0.6f, 0.f);
        engine.Frame(Clock::kFixedStep);
    }
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& o : engine.Scenes().Active()->Objects()) {
        const Vector3 p = o->transform().position();
        const Quaternion q = o->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h = Fnv(h, v);
    }
    return h;
}

TEST_F(PhysicsTest, SameInputsGiveTheSameTrajectoryBitForBit) {
    const std::uint64_t first = RunPile(*engine);
    StartEngine();
    const std::uint64_t second = RunPile(*engine);
    EXPECT_EQ(first, second);
    // Pinned for this build: a change here means the simulation changed.
    constexpr std::uint64_t kGolden = 0x5d7028a357a2a261ull;
    EXPECT_EQ(first, kGolden) << "actual state hash: 0x" << std::hex << first;
}

}  // namespace
}  // namespace patrol
