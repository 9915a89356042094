// A physics wheel of the reward scene spun to rest: eight tagged sector bodies on one wheel,
// slowed by angular damping, then the pointer's sensor switched on to meet the sector under it.
// The baseline builds the same Box2D bodies directly and steps them; the runtime spins the
// wheel through the engine's frame (physics-step hooks, transform sync, contact reports).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "rewards/Spin_wheel_1.h"

namespace {

using namespace patrol;

constexpr int kSectors = 8;
constexpr float kRadius = 190.f;      // px; 100 px a metre in Box2D
constexpr float kSpinSpeed = 1800.f;  // degrees/s at the start of every spin
constexpr float kRestSpeed = 6.f;     // degrees/s
constexpr float kAngularDrag = 1.5f;
constexpr float kMass = 5.f;
constexpr Vector2 kCentre{640.f, 350.f};  // px on the canvas
constexpr Vector2 kSensorSize{4.f, 16.f};
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

// The sector fan of slice i, in the wheel's frame (px): the centre and six arc points.
std::vector<Vector2> SectorPoints(int i) {
    const float sweep = 360.f / kSectors;
    const float from = 90.f + sweep * static_cast<float>(i) - sweep / 2.f;
    std::vector<Vector2> points{{0.f, 0.f}};
    for (int k = 0; k < 6; ++k) {
        const float a = (from + sweep * static_cast<float>(k) / 5.f) * kDegToRad;
        points.push_back({kRadius * std::cos(a), kRadius * std::sin(a)});
    }
    return points;
}

// ---------------- baseline: Box2D alone ----------------

struct BareWheel {
    b2World world{b2Vec2(0.f, -9.81f)};
    b2Body* wheel = nullptr;
    b2Body* pointer = nullptr;
    int contacts = 0;
    struct Counter : b2ContactListener {
        int* count = nullptr;
        void BeginContact(b2Contact*) override { ++*count; }
    } counter;

    BareWheel() {
        counter.count = &contacts;
        world.SetContactListener(&counter);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {kCentre.x / 100.f, kCentre.y / 100.f};
        def.allowSleep = false;
        def.angularDamping = kAngularDrag;
        def.gravityScale = 0.f;
        wheel = world.CreateBody(&def);
        for (int i = 0; i < kSectors; ++i) {
            std::vector<b2Vec2> v;
            for (Vector2 p : SectorPoints(i)) v.push_back({p.x / 100.f, p.y / 100.f});
            b2PolygonShape shape;
            shape.Set(v.data(), static_cast<int32>(v.size()));
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1.f;
            fd.friction = 0.3f;
            wheel->CreateFixture(&fd);
        }
        b2MassData md;
        wheel->GetMassData(&md);
        md.I = md.I * kMass / md.mass;
        md.mass = kMass;
        wheel->SetMassData(&md);
        b2BodyDef still;
        still.position = {kCentre.x / 100.f, (kCentre.y + kRadius - 20.f) / 100.f};
        pointer = world.CreateBody(&still);
    }

    // One spin: off at kSpinSpeed, stepped to rest, then the sensor meets its sector.
    int Spin() {
        wheel->SetAngularVelocity(-kSpinSpeed * kDegToRad);
        int steps = 0;
        while (std::abs(wheel->GetAngularVelocity()) >= kRestSpeed * kDegToRad) {
            world.Step(Clock::kFixedStep, 8, 3);
            ++steps;
        }
        wheel->SetAngularVelocity(0.f);
        b2PolygonShape box;
        box.SetAsBox(kSensorSize.x / 200.f, kSensorSize.y / 200.f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = true;
        b2Fixture* sensor = pointer->CreateFixture(&fd);
        world.Step(Clock::kFixedStep, 8, 3);
        pointer->DestroyFixture(sensor);
        return steps + 1;
    }
};

void BM_PhysicsWheelBareBox2D(benchmark::State& state) {
    BareWheel bare;
    int steps = 0;
    for (auto _ : state) steps = bare.Spin();
    state.counters["steps"] = steps;
    state.counters["contacts"] = bare.contacts;
    state.counters["angle"] = std::fmod(bare.wheel->GetAngle() / kDegToRad, 360.f);
}
BENCHMARK(BM_PhysicsWheelBareBox2D)->Unit(benchmark::kMicrosecond)->Iterations(200);

// ---------------- the runtime: the same wheel as a scene ----------------

void BuildWheel(Scene& s) {
    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<UiRect>().size = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    SceneObject& game = s.CreateObject("Game", &canvas);
    game.transform().SetLocalPosition({kCentre.x - 640.f, kCentre.y - 360.f, 0.f});
    SceneObject& wheel = s.CreateObject("Wheel", &game);
    auto& body = wheel.AddComponent<Rigidbody2D>();
    body.gravityScale = 0.f;
    body.angularDrag = kAngularDrag;
    body.mass = kMass;
    for (int i = 0; i < kSectors; ++i) {
        SceneObject& sector = s.CreateObject("Sector", &wheel);
        sector.SetTag(i % 2 ? "Coins" : "Empty");
        sector.AddComponent<PolygonCollider2D>().points = SectorPoints(i);
    }
    SceneObject& tip = s.CreateObject("Detector", &game);
    tip.transform().SetLocalPosition({0.f, kRadius - 20.f, 0.f});
    auto& sensor = tip.AddComponent<BoxCollider2D>();
    sensor.size = kSensorSize;
    sensor.isTrigger = true;
    sensor.SetEnabled(false);
    tip.AddComponent<Spin_wheel_1>().random_spinwheel = true;
    auto& spinner = game.AddComponent<PhysicsWheelSpinner>();
    spinner.wheels.emplace_back(body);
    spinner.detectors.emplace_back(sensor);
    spinner.minSpeed = spinner.maxSpeed = kSpinSpeed;
    spinner.restSpeed = kRestSpeed;
    spinner.chargesSpin = false;
}

void BM_PhysicsWheelRuntime(benchmark::State& state) {
    ResetProcess();
    InstallPhysics();
    EngineOptions options;
    options.persistLog = false;
    {
        Engine engine(options);
        engine.Scenes().Register(0, "Bench", BuildWheel);
        engine.Scenes().LoadScene(0);
        engine.Frame(Clock::kFixedStep);
        auto* spinner = engine.Scenes().Active()->FindFirst<PhysicsWheelSpinner>();
        int steps = 0;
        for (auto _ : state) {
            spinner->Spin();
            steps = 0;
            // One fixed step per frame; the step that finds the wheel at rest switches the
            // sensor on and reports its sector, as the baseline's last step does.
            do {
                engine.Frame(Clock::kFixedStep);
                ++steps;
            } while (spinner->Spinning());
        }
        state.counters["steps"] = steps;
        state.counters["results"] =
            static_cast<double>(engine.Log().Contains("Better Luck Next Time") ||
                                engine.Log().Contains("You Won Coins"));
        auto* wheel = engine.Scenes().Active()->FindFirst<Rigidbody2D>();
        state.counters["angle"] = std::fmod(wheel->rotation(), 360.f);
    }
    ResetProcess();
}
BENCHMARK(BM_PhysicsWheelRuntime)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
